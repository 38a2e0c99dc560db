// ShowPrintPreview: the print preview of the suite's views and editors, the toolkit's preview
// frame over two printouts of the same pages, one drawn for the screen and one for the printer.
//
// The frame opens on page 1, over the program's window (its size and place), and keeps the
// program's window from input while it is open. A printout draws as on the printer: in the
// pixels of the page size and resolution it is given (MetricsOfPrintout), which the preview
// maps onto its picture of the page; its pages are counted (GetPageInfo after
// OnPreparePrinting) before the first is drawn, and every page counts as chosen (the range
// OnBeginDocument gets, a footer's "Page 1 of 3"). Its Print button prints through the
// program's own print dialog (CPrintDlgGood, common/ui/print_dialog.h) over the pages the
// preview counted, and PrintChosenPages, never through the toolkit's dialog; Close ends it.
//
//   if (!CheckPrinterAvailable()) return;
//   ShowPrintPreview(view, new CMyPrintout(...), new CMyPrintout(...), app->GetPrintData());
//
// The frame owns both printouts from the call on (also when the preview cannot be made) and
// deletes them when it closes: whatever they draw from must live as long, or be theirs.
#pragma once

#include <string>

class wxPreviewFrame;
class wxPrintPreviewBase;
class wxPrintData;
class wxPrintout;
class wxWindow;

// The frame, shown (null after the message "There was a problem previewing.\nPerhaps your
// current printer is not set correctly?" when no preview can be made of the print data's
// paper).
// `printData`: the paper, orientation and printer the pages are laid out for (copied).
wxPreviewFrame* ShowPrintPreview(wxWindow* parent, wxPrintout* preview, wxPrintout* printing,
                                 const wxPrintData& printData,
                                 const std::string& title = "Print Preview");

// The preview frame open at the moment (null: none), for the views that must not start another
// print job while it is open, and for the tests.
wxPreviewFrame* GetOpenPrintPreview();
// The pages a frame of ShowPrintPreview shows (its current page, its page range); null for
// another frame.
wxPrintPreviewBase* GetPreviewPages(wxPreviewFrame* frame);
