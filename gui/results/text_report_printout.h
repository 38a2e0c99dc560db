// The printing of a text report: its lines in the report's font (8.5-point "Courier New") on
// the printable rectangle of the print margins, whole lines a page, measured on the context
// that prints. The page starts are kept when the pages are counted, and each page prints from
// its start; a report always makes at least one page, and a page beyond the starts prints
// nothing.
//
//   CTextReportPrintout printout(lines, margins);   // both copied
//   PrintChosenPages(view, printout, info);
#pragma once

#include "common/ui/print_margins.h"

#include <wx/print.h>

#include <string>
#include <vector>

inline constexpr const char* kTextReportFontFace = "Courier New";
inline constexpr double kTextReportFontPoints = 8.5;

// The first line of every page for pages of `linesPerPage` lines (at least one line a page):
// {0} for an empty report.
std::vector<int> TextReportPageStarts(int lineCount, int linesPerPage);

// The text split into lines (LF or CR LF).
std::vector<std::string> SplitReportLines(const std::string& text);

// The page layout on a device: the lines that fit on a page of the margins' printable
// rectangle, and the page starts.
std::vector<int> LayoutTextReport(wxDC& dc, const SDeviceMetrics& device,
                                  const CPrintMargins& margins, int lineCount);
// One page (1-based) with the header and footer the margins switch on; false for a page
// beyond `starts`, which draws nothing.
bool PrintTextReportPage(wxDC& dc, const SDeviceMetrics& device, const CPrintMargins& margins,
                         const std::vector<std::string>& lines, const std::vector<int>& starts,
                         int page);

class CTextReportPrintout : public wxPrintout {
public:
    CTextReportPrintout(std::vector<std::string> lines, const CPrintMargins& margins);

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    int GetPageCount() const { return static_cast<int>(m_starts.size()); }

private:
    std::vector<std::string> m_lines;
    CPrintMargins m_margins;
    std::vector<int> m_starts{0};
};
