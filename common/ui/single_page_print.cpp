/*
 * Overwrites the range and selection in the dialog data with a single page.
 */
#include "common/ui/single_page_print.h"

void SetSinglePagePrintJob(wxPrintDialogData& data) {
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    data.SetAllPages(true);
    data.EnableSelection(false);
    data.SetSelection(false);
}
