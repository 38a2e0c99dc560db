// CPrintMargins: the page set-up of every printout: the margins with the printer's unprintable
// border, a page header (title, subtitle, owner line, a rule) and a page footer (date, page
// number, a rule).
//
// Lengths are kept in thousandths of an inch. The page arithmetic needs only the printing
// device's metrics (SDeviceMetrics), which come from a printer DC or a printout during a print
// job and can be given directly, so that it runs without a printer; the header and footer draw
// on any wxDC with the metrics of the device it stands for.
//
// One instance lives with the program: loaded at start (without a printer every minimum is a
// quarter inch), saved at exit, changed by the page set-up (ToPageSetupData and
// FromPageSetupData convert to and from the toolkit's millimetres), and read by the printing
// code of the views:
//
//   margins.SetTitles(taskName, solvedAt);      // while the header is switched on
//   SPrintInfo info{DrawRectOf(metrics), page, from, to};
//   const SPrintRect content = margins.GetPrintRect(metrics, info);
//   ... draw the page into content ...
//   if (margins.GetHeader()) margins.PrintHeader(dc, metrics, info);
//   if (margins.GetFooter()) margins.PrintFooter(dc, metrics, info);
#pragma once

#include <ctime>
#include <string>

#include <wx/gdicmn.h>

class CRegistry;
class wxDC;
class wxPageSetupDialogData;
class wxPrintout;

// What the printing code knows of a device, in its pixels.
struct SDeviceMetrics {
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;
    int offsetX = 0;       // the unprintable border at the left of the sheet
    int offsetY = 0;       // ... and at its top
    int physicalWidth = 0; // the whole sheet
    int physicalHeight = 0;
    int printableWidth = 0; // the part the device can print on
    int printableHeight = 0;
};

// The metrics of a printer DC: its resolution, its printable area, and the sheet around it.
SDeviceMetrics MetricsOfPrinterDC(const wxDC& dc);
// The metrics of the printer of a running print job.
SDeviceMetrics MetricsOfPrintout(const wxPrintout& printout);
// A sheet that is all printable (a bitmap standing for a page): no unprintable border.
SDeviceMetrics MetricsOfSheet(int pixelsPerInch, int width, int height);

// A rectangle by its edges (right and bottom excluded), as the page arithmetic works with them.
struct SPrintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    wxRect ToWx() const { return wxRect(left, top, right - left, bottom - top); }
    bool operator==(const SPrintRect&) const = default;
};

// The part of a print job the page decoration needs.
struct SPrintInfo {
    SPrintRect drawRect; // the page's drawing rectangle: the printable area, in device pixels
    int currentPage = 1;
    int fromPage = 1; // the range the print dialog chose
    int toPage = 1;
};

// The drawing rectangle of a device: its printable area from (0, 0).
SPrintRect DrawRectOf(const SDeviceMetrics& metrics);

class CPrintMargins {
public:
    // Every minimum without a printer: a quarter inch.
    static constexpr int kNoPrinterMinimum = 250;

    // Margins and minima 0, header and footer on, empty title and subtitle, the default owner
    // line, and now as the date.
    CPrintMargins();
    virtual ~CPrintMargins() = default;

    // Minima from the printer (null: none), then the four stored margins when all four can be
    // read (else the minima), each raised to its minimum; the header and footer switches from
    // "Printing.Options" (bit 0 header, bit 1 footer; both on when it is missing).
    void Load(CRegistry& registry, const SDeviceMetrics* printer);
    // Stores the four margins and "Printing.Options" = header + 2 * footer.
    void Save(CRegistry& registry) const;

    // Takes the four margins, each raised to at least its minimum.
    void SetMargins(const SPrintRect& margins);
    // The printer's unprintable border as the minima; the margins are raised where needed. A
    // device without a resolution changes nothing.
    void UpdateMinimumMargins(const SDeviceMetrics& printer);
    SPrintRect GetMargins() const { return m_margins; }
    SPrintRect GetMinimumMargins() const { return m_minimum; }

    // 30 points (header) and 14 points (footer) in the device's vertical pixels when switched
    // on, else 0.
    int GetHeaderHeight(const SDeviceMetrics& device) const;
    int GetFooterHeight(const SDeviceMetrics& device) const;
    // The part of the page the content goes into: the drawing rectangle less each margin
    // beyond the unprintable border, less the header and footer; edges that crossed are put
    // back in order.
    SPrintRect GetPrintRect(const SDeviceMetrics& device, const SPrintInfo& info) const;

    // The owner line: the product title and the suite's identification.
    void SetDefaultTitle();
    // What a view does before it prints: `first` becomes the title and `second` the subtitle
    // (null: an empty text), the owner line is set again (SetDefaultTitle) and the header is
    // switched on.
    void SetTitles(const char* first, const char* second);
    // The header band: the strip of header height just above the print rectangle. The owner
    // line at its right end (in 8-point "MS Sans Serif"), the title at its left up to the owner
    // line (12-point "Times New Roman"), the subtitle below the title (8-point "Courier New"),
    // a rule 3 points above the band's bottom; an owner line as wide as the band or wider is
    // drawn alone, from the left.
    void PrintHeader(wxDC& dc, const SDeviceMetrics& device, const SPrintInfo& info) const;
    // The footer band: the strip of footer height just below the print rectangle. In 8-point
    // "Courier New" at the band's bottom the date ("%x %X") at the left and "Page %i of %i" at
    // the right (the page count being the chosen range's), a rule 3 points below its top.
    void PrintFooter(wxDC& dc, const SDeviceMetrics& device, const SPrintInfo& info) const;

    bool GetHeader() const { return m_header; }
    void SetHeader(bool on) { m_header = on; }
    bool GetFooter() const { return m_footer; }
    void SetFooter(bool on) { m_footer = on; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetSubtitle() const { return m_subtitle; }
    void SetSubtitle(const std::string& subtitle) { m_subtitle = subtitle; }
    const std::string& GetOwnerLine() const { return m_ownerLine; }
    void SetOwnerLine(const std::string& ownerLine) { m_ownerLine = ownerLine; }
    std::time_t GetDate() const { return m_date; }
    void SetDate(std::time_t date) { m_date = date; }

private:
    SPrintRect m_margins;
    SPrintRect m_minimum;
    bool m_header = true;
    bool m_footer = true;
    std::string m_title;
    std::string m_subtitle;
    std::string m_ownerLine;
    std::time_t m_date = 0;
};

// The toolkit's page set-up works in whole millimetres: the margins and minima go over
// rounded to the nearest millimetre, and come back in thousandths of an inch, raised to the
// minima. A margin whose millimetres were not changed keeps its exact value, so that opening
// and closing the page set-up never moves a margin.
void ToPageSetupData(const CPrintMargins& margins, wxPageSetupDialogData& data);
void FromPageSetupData(const wxPageSetupDialogData& data, CPrintMargins& margins);
