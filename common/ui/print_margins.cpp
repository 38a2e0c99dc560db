/*
 * Keeps the margins, header and footer of printed pages and works out the rectangle left for the
 * content. Margins are in thousandths of an inch and device metrics in pixels, so they are
 * converted with the device's resolution. Load sets the minimum margins before the margins
 * themselves, since SetMargins raises each margin to its minimum. GetPrintRect takes margins and
 * bands off the drawing rectangle, and PrintHeader and PrintFooter call it again to find their
 * bands just outside the result. ToPageSetupData and FromPageSetupData exchange the margins with
 * the toolkit's page set-up in whole millimetres.
 */
#include "common/ui/print_margins.h"

#include "common/mul_div.h"
#include "common/registry.h"
#include "common/ui/fonts.h"
#include "common/ui/wx_text.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/dcprint.h>
#include <wx/print.h>

#include <algorithm>
#include <cstdio>

namespace {

// The owner line: the product title and the identification the suite's result files and
// reports carry after it.
constexpr const char* kProductTitle = "Lumavex 6.7.1";
// The leading space separates this from the product title, as SetDefaultTitle joins the two
// directly.
constexpr const char* kOwnerText = " Grating Efficiency Data";

// Heights of the page decoration, in points.
constexpr int kHeaderPoints = 30;
constexpr int kFooterPoints = 14;
// The rules' distance from the band's edge, in points, and their widths: 3/504 and 2/504 of
// an inch (a 3/7 and 2/7 point line), at least one pixel.
constexpr int kRuleGapPoints = 3;
constexpr int kHeaderRuleWidth = 3;
constexpr int kFooterRuleWidth = 2;
constexpr int kRuleWidthDivisor = 504;
// The subtitle's distance below the title's line, in points.
constexpr int kSubtitleGapPoints = 3;

// Thousandths of an inch per millimetre: 1000 / 25.4.
int ToMillimetres(int thousandths) {
    // Whole millimetres are coarser than thousandths: 1000 becomes 25, and ToThousandths makes 984
    // of that. FromPageSetupData allows for this loss.
    return MulDiv(thousandths, 254, 10000);
}

int ToThousandths(int millimetres) {
    return MulDiv(millimetres, 10000, 254);
}

void Order(int& low, int& high) {
    if (low > high)
        std::swap(low, high);
}

int LineHeight(wxDC& dc, const wxFont& font) {
    wxCoord w = 0, h = 0;
    // The sample has a tall letter and a descender. Passing the font measures it without selecting
    // it into the DC.
    dc.GetTextExtent("Hg", &w, &h, nullptr, nullptr, &font);
    return h;
}

// The middle of the header's rule, a few points above the band's bottom.
int HeaderRuleY(const SPrintRect& band, int ppi) {
    return band.bottom - MulDiv(kRuleGapPoints, ppi, 72);
}

wxSize Extent(wxDC& dc, const wxString& text, const wxFont& font) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
    return wxSize(w, h);
}

// One line of text at (x, y), clipped to `clip` as a text cut at its box is.
void DrawLine(wxDC& dc, const wxString& text, const wxFont& font, int x, int y,
              const SPrintRect& clip) {
    // An empty box has to be caught here, before a clipping region is made from it; the title's
    // box, for one, shrinks with the space the owner line leaves.
    if (text.empty() || clip.Width() <= 0 || clip.Height() <= 0)
        return;
    wxDCClipper clipper(dc, clip.ToWx());
    dc.SetFont(font);
    dc.DrawText(text, x, y);
}

// A solid rule of `width` rows centred on row `y`, across [left, right).
void DrawRule(wxDC& dc, int left, int right, int y, int width) {
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brush(dc, *wxBLACK_BRUSH);
    // With no pen only the fill counts, so the rule is exactly `width` rows high. A width of 3
    // covers y - 1 to y + 1; an even width of 4 covers y - 2 to y + 1.
    dc.DrawRectangle(left, y - width / 2, right - left, width);
}

int RuleWidth(int points, int pixelsPerInch) {
    // At 1200 pixels per inch the header rule's 3 * 1200 / 504 gives 7 pixels. At 96 the footer
    // rule's 192 / 504 is below half a pixel, and the lower limit keeps the rule visible.
    return std::max(1, MulDiv(points, pixelsPerInch, kRuleWidthDivisor));
}

std::string FormatDate(std::time_t date) {
    std::tm local{};
    localtime_r(&date, &local);
    char text[128];
    // Date and time follow the C locale in force. strftime returns 0 when the text does not fit,
    // which makes the result empty, and DrawLine then draws nothing.
    const size_t n = std::strftime(text, sizeof text, "%x %X", &local);
    return std::string(text, n);
}

} // namespace

SDeviceMetrics MetricsOfPrinterDC(const wxDC& dc) {
    SDeviceMetrics m;
    const wxSize ppi = dc.GetPPI();
    m.pixelsPerInchX = ppi.x;
    m.pixelsPerInchY = ppi.y;
    dc.GetSize(&m.printableWidth, &m.printableHeight);
    // Without a printer DC the sheet is taken to be just the drawable area, with no unprintable
    // border.
    m.physicalWidth = m.printableWidth;
    m.physicalHeight = m.printableHeight;
    if (const auto* printer = dynamic_cast<const wxPrinterDC*>(&dc)) {
        // The sheet, relative to the origin of the printable area.
        const wxRect paper = printer->GetPaperRect();
        // The paper's corner lies at or before the origin, so its coordinates are zero or
        // negative: a paper.x of -150 means an offset of 150 pixels.
        m.offsetX = -paper.x;
        m.offsetY = -paper.y;
        m.physicalWidth = paper.width;
        m.physicalHeight = paper.height;
    }
    return m;
}

// Gives the same metrics as MetricsOfPrinterDC, but from what the print framework has stored in
// the printout, so no printer DC is needed.
SDeviceMetrics MetricsOfPrintout(const wxPrintout& printout) {
    SDeviceMetrics m;
    printout.GetPPIPrinter(&m.pixelsPerInchX, &m.pixelsPerInchY);
    printout.GetPageSizePixels(&m.printableWidth, &m.printableHeight);
    const wxRect paper = printout.GetPaperRectPixels();
    m.offsetX = -paper.x;
    m.offsetY = -paper.y;
    m.physicalWidth = paper.width;
    m.physicalHeight = paper.height;
    return m;
}

SDeviceMetrics MetricsOfSheet(int pixelsPerInch, int width, int height) {
    SDeviceMetrics m;
    m.pixelsPerInchX = m.pixelsPerInchY = pixelsPerInch;
    m.physicalWidth = m.printableWidth = width;
    m.physicalHeight = m.printableHeight = height;
    return m;
}

SPrintRect DrawRectOf(const SDeviceMetrics& metrics) {
    // The origin is the corner of the printable area, not of the sheet; GetPrintRect relies on
    // this when it subtracts the minimum margins.
    return SPrintRect{0, 0, metrics.printableWidth, metrics.printableHeight};
}

// The time is taken once, at construction, so the footers printed through one object all carry the
// same date and time.
CPrintMargins::CPrintMargins() : m_date(std::time(nullptr)) {
    SetDefaultTitle();
}

void CPrintMargins::Load(CRegistry& registry, const SDeviceMetrics* printer) {
    if (printer != nullptr && printer->pixelsPerInchX > 0 && printer->pixelsPerInchY > 0) {
        const SDeviceMetrics& p = *printer;
        // The border in thousandths of an inch: an offset of 150 pixels at 600 pixels per inch
        // gives 250. This must come before SetMargins below, which compares with m_minimum.
        m_minimum.left = MulDiv(p.offsetX, 1000, p.pixelsPerInchX);
        m_minimum.top = MulDiv(p.offsetY, 1000, p.pixelsPerInchY);
        // Rounded once here; UpdateMinimumMargins at the end rounds the parts apart.
        m_minimum.right =
            MulDiv(p.physicalWidth - p.printableWidth - p.offsetX, 1000, p.pixelsPerInchX);
        m_minimum.bottom =
            MulDiv(p.physicalHeight - p.printableHeight - p.offsetY, 1000, p.pixelsPerInchY);
    } else {
        // Metrics without a resolution count as no printer; clearing the pointer also skips the
        // update at the end.
        printer = nullptr;
        m_minimum =
            SPrintRect{kNoPrinterMinimum, kNoPrinterMinimum, kNoPrinterMinimum, kNoPrinterMinimum};
    }
    uint32_t left = 0, right = 0, top = 0, bottom = 0;
    // All four values are needed. If one cannot be read, those already read are dropped and the
    // minimum margins are used.
    if (registry.ReadDword(CRegistry::DwordLeftMargin, &left) &&
        registry.ReadDword(CRegistry::DwordRightMargin, &right) &&
        registry.ReadDword(CRegistry::DwordTopMargin, &top) &&
        registry.ReadDword(CRegistry::DwordBottomMargin, &bottom)) {
        SetMargins(SPrintRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                              static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
    } else {
        SetMargins(m_minimum);
    }
    uint32_t options = 0;
    if (registry.ReadDword(CRegistry::DwordPrintOptions, &options)) {
        // Bit 0 is the header and bit 1 the footer, as Save writes them: 3 means both and 2 the
        // footer alone. With no stored value both are on.
        m_header = (options & 1u) != 0;
        m_footer = (options & 2u) != 0;
    } else {
        m_header = m_footer = true;
    }
    if (printer != nullptr)
        UpdateMinimumMargins(*printer);
}

void CPrintMargins::Save(CRegistry& registry) const {
    registry.WriteDword(CRegistry::DwordLeftMargin, static_cast<uint32_t>(m_margins.left));
    registry.WriteDword(CRegistry::DwordRightMargin, static_cast<uint32_t>(m_margins.right));
    registry.WriteDword(CRegistry::DwordTopMargin, static_cast<uint32_t>(m_margins.top));
    registry.WriteDword(CRegistry::DwordBottomMargin, static_cast<uint32_t>(m_margins.bottom));
    registry.WriteDword(CRegistry::DwordPrintOptions, (m_header ? 1u : 0u) + (m_footer ? 2u : 0u));
}

// Raises each margin to its minimum but sets no upper limit, so opposite margins may together
// exceed the sheet; GetPrintRect puts crossed edges back in order.
void CPrintMargins::SetMargins(const SPrintRect& margins) {
    m_margins.left = std::max(margins.left, m_minimum.left);
    m_margins.top = std::max(margins.top, m_minimum.top);
    m_margins.right = std::max(margins.right, m_minimum.right);
    m_margins.bottom = std::max(margins.bottom, m_minimum.bottom);
}

void CPrintMargins::UpdateMinimumMargins(const SDeviceMetrics& p) {
    if (p.pixelsPerInchX <= 0 || p.pixelsPerInchY <= 0)
        return;
    m_minimum.left = MulDiv(p.offsetX, 1000, p.pixelsPerInchX);
    m_minimum.top = MulDiv(p.offsetY, 1000, p.pixelsPerInchY);
    // Each term is rounded by itself, so the result can differ slightly from the one Load computes
    // first.
    m_minimum.right = MulDiv(p.physicalWidth, 1000, p.pixelsPerInchX) - m_minimum.left -
                      MulDiv(p.printableWidth, 1000, p.pixelsPerInchX);
    m_minimum.bottom = MulDiv(p.physicalHeight, 1000, p.pixelsPerInchY) - m_minimum.top -
                       MulDiv(p.printableHeight, 1000, p.pixelsPerInchY);
    // Applies the new minimums to the current margins. This can only raise them: a margin lifted
    // for one printer does not come down again for another with a narrower border.
    SetMargins(m_margins);
}

int CPrintMargins::GetHeaderHeight(const SDeviceMetrics& device) const {
    // 30 points at 600 pixels per inch are 250 pixels. The height is 0 when the header is off,
    // which leaves GetPrintRect's edge alone and makes PrintHeader return early.
    return m_header ? MulDiv(kHeaderPoints, device.pixelsPerInchY, 72) : 0;
}

int CPrintMargins::GetFooterHeight(const SDeviceMetrics& device) const {
    return m_footer ? MulDiv(kFooterPoints, device.pixelsPerInchY, 72) : 0;
}

SPrintRect CPrintMargins::GetPrintRect(const SDeviceMetrics& device, const SPrintInfo& info) const {
    // The drawing rectangle starts at the unprintable border already: only what a margin asks
    // beyond it moves the edges.
    SPrintRect r = info.drawRect;
    // With a margin of 1000, a minimum of 250 and 600 pixels per inch, the edge moves 750 * 600 /
    // 1000 = 450 pixels. Together with the border of 150 pixels that is 600 from the sheet's edge,
    // one inch.
    r.left += MulDiv(m_margins.left - m_minimum.left, device.pixelsPerInchX, 1000);
    r.right -= MulDiv(m_margins.right - m_minimum.right, device.pixelsPerInchX, 1000);
    r.top += MulDiv(m_margins.top - m_minimum.top, device.pixelsPerInchY, 1000);
    r.bottom -= MulDiv(m_margins.bottom - m_minimum.bottom, device.pixelsPerInchY, 1000);
    // The bands come off inside the margins, so turning the header or footer on shrinks the
    // content, not the margin.
    r.top += GetHeaderHeight(device);
    r.bottom -= GetFooterHeight(device);
    Order(r.left, r.right);
    Order(r.top, r.bottom);
    return r;
}

void CPrintMargins::SetDefaultTitle() {
    m_ownerLine = std::string(kProductTitle) + kOwnerText;
}

// Null titles become empty ones. Setting titles also switches the header on, even if the loaded
// options had it off.
void CPrintMargins::SetTitles(const char* first, const char* second) {
    m_title = first != nullptr ? first : "";
    m_subtitle = second != nullptr ? second : "";
    SetDefaultTitle();
    m_header = true;
}

void CPrintMargins::PrintHeader(wxDC& dc, const SDeviceMetrics& device,
                                const SPrintInfo& info) const {
    const SPrintRect page = GetPrintRect(device, info);
    // GetPrintRect has already moved the top down by the header's height, so going back up by it
    // gives the band.
    const SPrintRect band{page.left, page.top - GetHeaderHeight(device), page.right, page.top};
    if (band.Height() <= 0)
        return;
    const int ppi = device.pixelsPerInchY;
    const wxFont ownerFont = MakeDeviceFont(dc, ppi, "MS Sans Serif", 8);
    const wxFont titleFont = MakeDeviceFont(dc, ppi, "Times New Roman", 12);
    const wxFont subtitleFont = MakeDeviceFont(dc, ppi, "Courier New", 8);
    wxDCFontChanger font(dc);
    wxDCTextColourChanger colour(dc, *wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const wxString owner = ToWx(m_ownerLine);
    const int ownerWidth = Extent(dc, owner, ownerFont).x;
    // The owner line has priority: it stands at the right and the titles get what is left beside
    // it. If it does not fit, it is drawn alone from the left edge and cut at the band's right.
    if (ownerWidth < band.Width()) {
        const int ownerLeft = band.right - ownerWidth;
        DrawLine(dc, owner, ownerFont, ownerLeft, band.top, band);
        const SPrintRect titleBox{band.left, band.top, ownerLeft, band.bottom};
        DrawLine(dc, ToWx(m_title), titleFont, band.left, band.top, titleBox);
        // Faces with taller lines than the usual printer faces (the metric twins of Times and
        // Courier among them) would run the subtitle into the rule: it then rises to end just
        // above the rule's top.
        const int ruleTop = HeaderRuleY(band, ppi) - RuleWidth(kHeaderRuleWidth, ppi) / 2;
        // At 1200 pixels per inch, with the band's top at 0, its bottom is at 500 and the rule, 7
        // rows around 450, starts at 447. A title line of 230 puts the subtitle at 280; if the
        // subtitle's own line is 180 high, it rises to 447 - 2 - 180 = 265.
        const int subtitleTop =
            std::min(band.top + LineHeight(dc, titleFont) + MulDiv(kSubtitleGapPoints, ppi, 72),
                     ruleTop - 2 - LineHeight(dc, subtitleFont));
        const SPrintRect subtitleBox{band.left, subtitleTop, ownerLeft, band.bottom};
        DrawLine(dc, ToWx(m_subtitle), subtitleFont, band.left, subtitleTop, subtitleBox);
    } else {
        DrawLine(dc, owner, ownerFont, band.left, band.top, band);
    }
    DrawRule(dc, band.left, band.right, HeaderRuleY(band, ppi), RuleWidth(kHeaderRuleWidth, ppi));
}

void CPrintMargins::PrintFooter(wxDC& dc, const SDeviceMetrics& device,
                                const SPrintInfo& info) const {
    const SPrintRect page = GetPrintRect(device, info);
    // The footer hangs below the content: its rule lies near the band's top and its texts stand on
    // the band's bottom. With the footer off the band has no height.
    const SPrintRect band{page.left, page.bottom, page.right,
                          page.bottom + GetFooterHeight(device)};
    if (band.Height() <= 0)
        return;
    const int ppi = device.pixelsPerInchY;
    const wxFont footerFont = MakeDeviceFont(dc, ppi, "Courier New", 8);
    wxDCFontChanger font(dc);
    wxDCTextColourChanger colour(dc, *wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const wxString date = ToWx(FormatDate(m_date));
    const wxSize dateSize = Extent(dc, date, footerFont);
    DrawLine(dc, date, footerFont, band.left, band.bottom - dateSize.y, band);
    // The total counts both ends of the range: pages 3 to 7 give 5.
    const wxString pageText =
        wxString::Format("Page %i of %i", info.currentPage, info.toPage - info.fromPage + 1);
    const wxSize pageSize = Extent(dc, pageText, footerFont);
    DrawLine(dc, pageText, footerFont, band.right - pageSize.x, band.bottom - pageSize.y, band);
    DrawRule(dc, band.left, band.right, band.top + MulDiv(kRuleGapPoints, ppi, 72),
             RuleWidth(kFooterRuleWidth, ppi));
}

void ToPageSetupData(const CPrintMargins& margins, wxPageSetupDialogData& data) {
    const SPrintRect m = margins.GetMargins();
    const SPrintRect minimum = margins.GetMinimumMargins();
    data.EnableMargins(true);
    // Makes the toolkit use the minimums set below and not take its own from the selected printer.
    data.SetDefaultMinMargins(false);
    data.SetMarginTopLeft(wxPoint(ToMillimetres(m.left), ToMillimetres(m.top)));
    data.SetMarginBottomRight(wxPoint(ToMillimetres(m.right), ToMillimetres(m.bottom)));
    data.SetMinMarginTopLeft(wxPoint(ToMillimetres(minimum.left), ToMillimetres(minimum.top)));
    data.SetMinMarginBottomRight(
        wxPoint(ToMillimetres(minimum.right), ToMillimetres(minimum.bottom)));
}

void FromPageSetupData(const wxPageSetupDialogData& data, CPrintMargins& margins) {
    const SPrintRect old = margins.GetMargins();
    // A value that still equals what ToPageSetupData showed is taken as unchanged and keeps its
    // exact thousandths: 1000 is shown as 25 mm and stays 1000, where converting back would give
    // 984.
    const auto take = [](int millimetres, int thousandths) {
        return millimetres == ToMillimetres(thousandths) ? thousandths : ToThousandths(millimetres);
    };
    const wxPoint topLeft = data.GetMarginTopLeft();
    const wxPoint bottomRight = data.GetMarginBottomRight();
    // SetMargins also corrects millimetres that fall just short of a minimum: 250 is shown as 6
    // mm, and a margin changed to 6 mm converts to 236 and is raised to 250.
    margins.SetMargins(SPrintRect{take(topLeft.x, old.left), take(topLeft.y, old.top),
                                  take(bottomRight.x, old.right), take(bottomRight.y, old.bottom)});
}
