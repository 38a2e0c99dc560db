// SetSinglePagePrintJob: the print range of a view that prints one page (a picture, a graph):
// pages 1 to 1, the minimum and maximum page too, all of them chosen and no selection, so that
// the print dialog (CPrintDlgGood, common/ui/print_dialog.h) offers that one page only:
//
//   wxPrintDialogData data(printData);
//   SetSinglePagePrintJob(data);
//   CPrintDlgGood dialog(view, data);
//   if (dialog.ShowModal() == wxID_OK)
//       PrintChosenPages(view, printout, dialog.GetPrintDialogData());
#pragma once

#include <wx/cmndata.h>

void SetSinglePagePrintJob(wxPrintDialogData& data);
