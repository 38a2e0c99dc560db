/*
 * Splits a report into lines, shares them out over pages and draws one page at a time.
 * OnPreparePrinting has to run first, since it measures the font and stores the page starts that
 * the page count, HasPage and OnPrintPage all read. Layout and drawing go through the same
 * rectangle and line height helpers, so the lines counted for a page are the lines drawn on it.
 */
#include "gui/results/text_report_printout.h"

#include "common/ui/fonts.h"
#include "common/ui/wx_text.h"

#include <wx/dc.h>

#include <algorithm>

// The strict comparison keeps a full last page from being followed by an empty one: 100 lines at
// 50 a page give {0, 50}, 101 lines give {0, 50, 100}.
std::vector<int> TextReportPageStarts(int lineCount, int linesPerPage) {
    std::vector<int> starts{0};
    const int perPage = std::max(1, linesPerPage);
    for (int start = perPage; start < lineCount; start += perPage)
        starts.push_back(start);
    return starts;
}

// A final line break adds no empty line, but blank lines inside the text stay: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> SplitReportLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        begin = end + 1;
    }
    return lines;
}

namespace {

SPrintInfo InfoOf(const SDeviceMetrics& device, int page, int pages) {
    SPrintInfo info;
    info.drawRect = DrawRectOf(device);
    info.currentPage = page;
    info.fromPage = 1;
    info.toPage = std::max(1, pages);
    return info;
}

// Leaves the report font selected in the context, which the drawing of the lines relies on. The
// minimum of one keeps the division in LayoutTextReport defined.
int LineHeight(wxDC& dc, const SDeviceMetrics& device) {
    dc.SetFont(
        MakeDeviceFont(dc, device.pixelsPerInchY, kTextReportFontFace, kTextReportFontPoints));
    return std::max(1, dc.GetCharHeight());
}

} // namespace

std::vector<int> LayoutTextReport(wxDC& dc, const SDeviceMetrics& device,
                                  const CPrintMargins& margins, int lineCount) {
    // The number of pages is still unknown here, so the rectangle is asked for as page 1 of 1.
    const SPrintRect rect = margins.GetPrintRect(device, InfoOf(device, 1, 1));
    return TextReportPageStarts(lineCount, rect.Height() / LineHeight(dc, device));
}

bool PrintTextReportPage(wxDC& dc, const SDeviceMetrics& device, const CPrintMargins& margins,
                         const std::vector<std::string>& lines, const std::vector<int>& starts,
                         int page) {
    if (page < 1 || page > static_cast<int>(starts.size()))
        return false;
    const SPrintInfo info = InfoOf(device, page, static_cast<int>(starts.size()));
    const SPrintRect rect = margins.GetPrintRect(device, info);
    const int height = LineHeight(dc, device);
    const int first = starts[static_cast<size_t>(page - 1)];
    // A page ends where the next one starts; the last page runs to the end of the lines.
    const int end = page < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(page)]
                                                           : static_cast<int>(lines.size());
    dc.SetTextForeground(*wxBLACK);
    dc.SetClippingRegion(rect.ToWx());
    int y = rect.top;
    for (int i = first; i < end && i < static_cast<int>(lines.size()); ++i, y += height)
        dc.DrawText(ToWx(lines[static_cast<size_t>(i)]), rect.left, y);
    dc.DestroyClippingRegion();
    if (margins.GetHeader())
        margins.PrintHeader(dc, device, info);
    if (margins.GetFooter())
        margins.PrintFooter(dc, device, info);
    return true;
}

CTextReportPrintout::CTextReportPrintout(std::vector<std::string> lines,
                                         const CPrintMargins& margins)
    : wxPrintout("Lumavex report"), m_lines(std::move(lines)), m_margins(margins) {}

void CTextReportPrintout::OnPreparePrinting() {
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return;
    m_starts = LayoutTextReport(*dc, MetricsOfPrintout(*this), m_margins,
                                static_cast<int>(m_lines.size()));
}

// Zero for both ends of the selection means that no page range is preselected.
void CTextReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
    *minPage = 1;
    *maxPage = GetPageCount();
    *fromPage = *toPage = 0;
}

bool CTextReportPrintout::HasPage(int page) {
    return page >= 1 && page <= GetPageCount();
}

bool CTextReportPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return false;
    return PrintTextReportPage(*dc, MetricsOfPrintout(*this), m_margins, m_lines, m_starts, page);
}
