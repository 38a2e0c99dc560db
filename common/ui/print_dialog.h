// CPrintDlgGood: the views' print dialog (dialog 1317), and the print job it starts.
//
// The dialog shows the printer ("System Default"), its print quality and "Print to File", and
// the range to print: all pages, or the pages from one number to another. The controls of a
// fuller print dialog (copies, collation, selection, help, printer name and "&Setup...") are
// there but hidden and disabled, and "&Setup..." does nothing: the printer is set up through
// the page set-up alone. The toolkit's own print dialog is never shown:
//
//   wxPrintDialogData data(printData);       // the program's printer settings
//   data.SetMinPage(1); data.SetMaxPage(pages); data.SetFromPage(1); data.SetToPage(pages);
//   CPrintDlgGood dialog(view, data);
//   if (dialog.ShowModal() == wxID_OK)
//       PrintChosenPages(view, printout, dialog.GetPrintDialogData());
#pragma once

#include "common/ui/dialog_template.h"

#include <wx/cmndata.h>
#include <wx/dialog.h>

#include <string>

class wxPrintout;

// The control ids of dialog 1317: those shown, then those kept hidden and disabled.
enum EPrintDialogControl {
    kPrintPrinterGroup = 1075,
    kPrintPrinterText = 1088, // "System Default"
    kPrintQualityLabel = 1091,
    kPrintQualityList = 1136,
    kPrintToFileCheck = 1040,
    kPrintRangeGroup = 1072,
    kPrintAllRadio = 1056,
    kPrintPagesRadio = 1058,
    kPrintFromLabel = 1089,
    kPrintFromEdit = 1152,
    kPrintToLabel = 1090,
    kPrintToEdit = 1153,
    // hidden and disabled
    kPrintSetupButton = 1024,
    kPrintHelpButton = 1038,
    kPrintCollateCheck = 1041,
    kPrintSelectionRadio = 1057,
    kPrintCollateIcon = 1086,
    kPrintCopiesLabel = 1092,
    kPrintPrinterName = 1093,
    kPrintCopiesEdit = 1154,
};

// Dialog 1317: caption "Print", 8-point "Microsoft Sans Serif", laid out by sizers.
SDialogTemplate PrintDialogTemplate();

class CPrintDlgGood : public wxDialog {
public:
    // `data`: the printer settings, and the pages that can be printed (minimum and maximum)
    // with the range to offer (all pages, or from and to).
    CPrintDlgGood(wxWindow* parent, const wxPrintDialogData& data);

    // After OK: the settings with the range, print-to-file switch and quality chosen.
    const wxPrintDialogData& GetPrintDialogData() const { return m_data; }

private:
    void OnOk(wxCommandEvent& event);
    // Checks one page number of the range; reports what is wrong and gives the edit the focus.
    bool ReadPage(int editId, int& page);

    wxPrintDialogData m_data;
};

// Prints the pages chosen in `chosen` (all of them, or from and to) of `printout`, without the
// toolkit's print dialog: on the printer of its print data, or, with "Print to File", into a
// PostScript file (the print data's file name; when it has none, asked with a save dialog
// "Print to File"). The printout's GetPageInfo gives its minimum and maximum page and 0 as its
// from and to page, so that the chosen range is what prints. False when the job was cancelled
// or failed; `file` (when given) receives the file written.
bool PrintChosenPages(wxWindow* parent, wxPrintout& printout, const wxPrintDialogData& chosen,
                      std::string* file = nullptr);
