/*
 * Lays a table out for a device and prints it page by page. The layout must come before any page
 * count is read: OnPreparePrinting makes it for the job, InitTablePrintPages for the print dialog.
 * Both leave it in the table, which is shared by reference.
 */
#include "gui/shell/table_printout.h"

#include "gui/shell/printable_table.h"

#include <wx/dcprint.h>

#include <algorithm>

CTablePrintout::CTablePrintout(CPrintableTable& table, const CPrintMargins& margins,
                               const std::string& title)
    : wxPrintout(wxString::FromUTF8(title.c_str())), m_table(table), m_margins(margins) {}

SPrintInfo CTablePrintout::InfoOf(const SDeviceMetrics& device, int page) const {
    SPrintInfo info;
    info.drawRect = DrawRectOf(device);
    info.currentPage = page;
    // Still 1 and 1 while OnPreparePrinting runs, because the toolkit calls OnBeginDocument, which
    // sets the real range, after it.
    info.fromPage = m_fromPage;
    info.toPage = m_toPage;
    return info;
}

void CTablePrintout::OnPreparePrinting() {
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return;
    const SDeviceMetrics device = MetricsOfPrintout(*this);
    m_table.CalculatePages(*dc, device, m_margins, InfoOf(device, 1));
}

void CTablePrintout::GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
    *minPage = 1;
    *maxPage = std::max(1, m_table.GetPageCount());
    *fromPage = *toPage = 0;
}

bool CTablePrintout::HasPage(int page) {
    // Uses the bare page count, so a layout of no pages has nothing to print although GetPageInfo
    // reports a maximum of 1.
    return page >= 1 && page <= m_table.GetPageCount();
}

bool CTablePrintout::OnBeginDocument(int startPage, int endPage) {
    m_fromPage = startPage;
    m_toPage = endPage;
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool CTablePrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return false;
    const SDeviceMetrics device = MetricsOfPrintout(*this);
    return PrintTablePage(*dc, device, m_table, m_margins, InfoOf(device, page));
}

bool PrintTablePage(wxDC& dc, const SDeviceMetrics& device, CPrintableTable& table,
                    const CPrintMargins& margins, const SPrintInfo& info) {
    // The table goes first; if its page fails, neither header nor footer is drawn and the false
    // result reaches the toolkit through OnPrintPage.
    if (!table.PrintPage(dc, device, margins, info))
        return false;
    if (margins.GetHeader())
        margins.PrintHeader(dc, device, info);
    if (margins.GetFooter())
        margins.PrintFooter(dc, device, info);
    return true;
}

bool InitTablePrintPages(CPrintableTable& table, const wxPrintData& printer,
                         const CPrintMargins& margins, wxPrintDialogData& info) {
    // Serves only for measuring; the printout lays the table out again on the job's own device.
    wxPrinterDC dc(printer);
    if (!dc.IsOk())
        return false;
    const SDeviceMetrics device = MetricsOfPrinterDC(dc);
    SPrintInfo layout;
    layout.drawRect = DrawRectOf(device);
    table.CalculatePages(dc, device, margins, layout);
    // At least one page, so an empty table still gives the valid range 1 … 1.
    const int pages = std::max(1, table.GetPageCount());
    info.SetMinPage(1);
    info.SetMaxPage(pages);
    info.SetFromPage(1);
    info.SetToPage(pages);
    return true;
}
