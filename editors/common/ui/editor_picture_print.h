// The printing of the editors' pictures (Sulcarel's profile, Indexelle's refractive index): one
// page, the picture drawn into the print rectangle of the program's margins, the page header
// and footer where they are switched on.
//
// Before a job the margins take the page texts (PreparePictureMargins: the program's title and
// the document window's title while the header is on, the time now while the footer is); the
// print dialog offers the one page (AskSinglePagePrint: CPrintDlgGood with pages 1 to 1); the
// printout draws it on the printer, and the preview draws it as well:
//
//   PreparePictureMargins(app.GetPrintMargins(), "Sulcarel", frameTitle);
//   wxPrintDialogData data(app.GetPrintData());
//   if (AskSinglePagePrint(frame, data)) {
//       CEditorPicturePrintout printout(app.GetPrintMargins(), draw);
//       PrintChosenPages(frame, printout, data);
//   }
//   ShowPrintPreview(frame, new CEditorPicturePrintout(margins, draw),
//                    new CEditorPicturePrintout(margins, draw), app.GetPrintData());
#pragma once

#include "common/ui/print_margins.h"

#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/prntbase.h>

#include <functional>
#include <string>

class wxDC;
class wxWindow;

// Draws the picture into `rect` of a device of `pixelsPerInch` (the printer's, also in the
// preview, which maps the printer's pixels onto its page).
using FDrawPicture = std::function<void(wxDC& dc, const wxRect& rect, const wxSize& pixelsPerInch)>;

// The page texts of a job: the header's title and subtitle become `program` and `frameTitle`
// while the header is switched on (CPrintMargins::SetTitles), and the footer's time is now
// while the footer is.
void PreparePictureMargins(CPrintMargins& margins, const char* program,
                           const std::string& frameTitle);
// The print dialog of a one-page job over `data` (SetSinglePagePrintJob, CPrintDlgGood); after
// OK `data` holds what was chosen. False when it was cancelled.
bool AskSinglePagePrint(wxWindow* parent, wxPrintDialogData& data);
// The page on a device of `device`'s metrics: the picture in the margins' print rectangle,
// then the header and the footer where switched on. The print rectangle drawn into.
SPrintRect PrintPicturePage(wxDC& dc, const SDeviceMetrics& device, const CPrintMargins& margins,
                            const FDrawPicture& draw);

class CEditorPicturePrintout : public wxPrintout {
public:
    // The margins are copied: a preview's printouts outlive the call.
    CEditorPicturePrintout(const CPrintMargins& margins, FDrawPicture draw,
                           const std::string& title = "Printout");

    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

private:
    CPrintMargins m_margins;
    FDrawPicture m_draw;
};
