// The print preview of the suite under a display, over a printout of three pages that fills
// each page with a box inside a tenth of its size: the frame over the window it stands in for,
// page 1 first with the pages counted before it, the page's pixels mapped onto the picture,
// the Print button through the program's print dialog, and the window free again after Close.
#include "common/ui/print_dialog.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/textctrl.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct SPrintoutLog {
    int prepared = 0;
    int from = 0;
    int to = 0;
    std::vector<int> printed;
};

class CBoxesPrintout : public wxPrintout {
public:
    explicit CBoxesPrintout(SPrintoutLog& log) : m_log(log) {}

    void OnPreparePrinting() override { ++m_log.prepared; }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
        *minPage = 1;
        *maxPage = m_log.prepared > 0 ? 3 : 1;
        *fromPage = *toPage = 0;
    }
    bool HasPage(int page) override { return page >= 1 && page <= 3; }
    bool OnBeginDocument(int startPage, int endPage) override {
        m_log.from = startPage;
        m_log.to = endPage;
        return wxPrintout::OnBeginDocument(startPage, endPage);
    }
    bool OnPrintPage(int page) override {
        m_log.printed.push_back(page);
        const SDeviceMetrics device = MetricsOfPrintout(*this);
        wxDC* dc = GetDC();
        dc->SetBrush(*wxBLACK_BRUSH);
        dc->SetPen(*wxBLACK_PEN);
        dc->DrawRectangle(device.printableWidth / 10, device.printableHeight / 10,
                          device.printableWidth * 8 / 10, device.printableHeight * 8 / 10);
        return true;
    }

private:
    SPrintoutLog& m_log;
};

TEST(PrintPreview, OpensOnPageOneOverItsWindowAndMapsThePrintersPixelsOntoThePage) {
    auto* owner = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(0, 0), wxSize(900, 800));
    owner->Show();
    lvxtest::Pump(100ms);
    SPrintoutLog shown, printed;
    wxPrintData paper;
    paper.SetPaperId(wxPAPER_A4);
    wxPreviewFrame* frame =
        ShowPrintPreview(owner, new CBoxesPrintout(shown), new CBoxesPrintout(printed), paper);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetOpenPrintPreview(), frame);
    wxPrintPreviewBase* pages = GetPreviewPages(frame);
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return !shown.printed.empty(); }));
    lvxtest::Pump(200ms);
    EXPECT_EQ(pages->GetCurrentPage(), 1);
    EXPECT_EQ(shown.printed, std::vector<int>{1});
    EXPECT_EQ(shown.prepared, 1);
    EXPECT_EQ(pages->GetMaxPage(), 3) << "counted before the first page";
    EXPECT_EQ(shown.from, 1);
    EXPECT_EQ(shown.to, 3);
    EXPECT_EQ(frame->GetRect(), owner->GetRect());
    EXPECT_FALSE(owner->IsEnabled()) << "the window waits while its pages are shown";

    // The box lies a tenth inside the page's picture.
    wxPreviewCanvas* canvas = pages->GetCanvas();
    const wxImage picture = lvxtest::CaptureWindow(canvas);
    lvxtest::SaveScreenshot(picture, "print_preview_boxes");
    wxRect page, paperRect;
    pages->CalcRects(canvas, page, paperRect);
    const wxRect box = lvxtest::InkBounds(picture, wxRect(page).Deflate(3), 100);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_NEAR(box.x - page.x, page.width / 10, 3);
    EXPECT_NEAR(box.width, page.width * 8 / 10, 4);
    EXPECT_NEAR(box.y - page.y, page.height / 10, 3);
    EXPECT_NEAR(box.height, page.height * 8 / 10, 4);

    // Print: the program's dialog over the pages counted.
    lvxtest::OnNextModal([](wxDialog* d) {
        EXPECT_NE(dynamic_cast<CPrintDlgGood*>(d), nullptr);
        EXPECT_EQ(lvxtest::FindChild<wxTextCtrl>(d, kPrintFromEdit)->GetValue(), "1");
        EXPECT_EQ(lvxtest::FindChild<wxTextCtrl>(d, kPrintToEdit)->GetValue(), "3");
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    EXPECT_FALSE(pages->Print(true));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(printed.printed.empty());

    frame->Close(true);
    ASSERT_TRUE(lvxtest::PumpUntil([] { return GetOpenPrintPreview() == nullptr; }));
    EXPECT_TRUE(owner->IsEnabled());
    owner->Destroy();
    lvxtest::Pump(50ms);
}

} // namespace
