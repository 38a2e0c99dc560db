#include "gui/editor/lvx_optics_dialog_view.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/shell/lvx_property_sheet.h"

#include <gtest/gtest.h>

namespace {
class OpticsViewTest : public lvxtest::ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CLvxOpticsDialogView::kViewId] = [](wxWindow* parent) {
            return new CLvxOpticsDialogView(parent);
        };
    }
};

TEST_F(OpticsViewTest, Shows) {
    auto* view = ShowGeneralItem<CLvxOpticsDialogView>(2);
    ASSERT_NE(view, nullptr);
    lvxtest::Pump(std::chrono::milliseconds(300));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "optics_first");

    for (int p = 0; p < 6; ++p) {
        view->GetSheet()->SetSelection(p);
        lvxtest::Pump(std::chrono::milliseconds(200));
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "optics_page" + std::to_string(p));
        lvxtest::ExpectNotCutOff(view);
    }
    for (auto& r : reporter.shown) std::cout << "MSG " << r.text << "\n";
    std::cout << "STATUS " << StatusText() << "\n";
}
} // namespace
