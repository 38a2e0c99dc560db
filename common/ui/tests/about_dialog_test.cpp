// The About box every program shows, with its own version line and control ids, and the system
// information it opens.
#include "common/ui/about_dialog.h"
#include "common/ui/static_link.h"
#include "common/ui/system_info_dialog.h"
#include "common/ui/tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <string>

namespace {

using lvxtest::ClickButton;
using lvxtest::FindChild;
using lvxtest::OnNextModal;

std::string TextOf(wxWindow* dialog, int id) {
    auto* text = FindChild<wxStaticText>(dialog, id);
    return text != nullptr ? std::string(text->GetLabel().utf8_str())
                           : "<no text " + std::to_string(id) + ">";
}

// The value of a row of the system information, "<missing>" when there is none.
std::string RowValue(wxListCtrl* list, const std::string& item) {
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i) == item)
            return std::string(list->GetItemText(i, 1).utf8_str());
    return "<missing>";
}

TEST(AboutBox, ShowsTheProgramsVersionLineAndBuildTextUnderItsOwnIds) {
    SAboutBox box;
    box.caption = "About Lumavex Sulcarel";
    box.versionLine = "Lumavex Sulcarel Version 6.7.1";
    box.buildText = MakeBuildText("Jul 22 2020", "17:04:44");
    box.versionId = 1262;
    box.buildTextId = 1206;
    box.systemInfoId = 1257;
    CAboutDlg about(nullptr, box);
    EXPECT_EQ(about.GetTitle(), "About Lumavex Sulcarel");
    EXPECT_EQ(TextOf(&about, 1262), "Lumavex Sulcarel Version 6.7.1");
    EXPECT_EQ(TextOf(&about, 1206), "Jul 22 2020, 17:04:44");
    EXPECT_EQ(TextOf(&about, 1273), "Build date:");
    // The version in the larger serif face, the build date in the small one.
    auto* version = FindChild<wxStaticText>(&about, 1262);
    auto* date = FindChild<wxStaticText>(&about, 1206);
    ASSERT_NE(version, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(version->GetFont().GetFamily(), wxFONTFAMILY_ROMAN);
    EXPECT_GT(version->GetFont().GetFractionalPointSize(),
              date->GetFont().GetFractionalPointSize());
    auto* info = FindChild<wxButton>(&about, 1257);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetLabel(), "System Info...");
    EXPECT_EQ(about.GetLink(), nullptr); // no link asked for
}

TEST(AboutBox, SystemInfoOpensTheMachinesDescriptionWithItsMemory) {
    SAboutBox box;
    box.caption = "About Lumavex";
    box.versionLine = "Lumavex Version 6.7.1";
    box.systemInfoId = 1257;
    box.linkId = 1266;
    box.linkText = "Lumavex Help";
    box.link = "/nonexistent/help.html";
    CAboutDlg about(nullptr, box);
    ASSERT_NE(about.GetLink(), nullptr);
    EXPECT_EQ(about.GetLink()->GetId(), 1266);
    EXPECT_EQ(about.GetLink()->GetLink(), "/nonexistent/help.html");

    bool seen = false;
    OnNextModal([&](wxDialog* aboutShown) {
        OnNextModal([&](wxDialog* system) {
            seen = true;
            EXPECT_EQ(system->GetTitle(), "System Information");
            EXPECT_EQ(
                lvxtest::SaveScreenshot(lvxtest::CaptureWindow(system), "system_info").empty(),
                false);
            auto* list = FindChild<wxListCtrl>(system, CSystemInfoDlg::kListId);
            ASSERT_NE(list, nullptr);
            // Linux always tells the memory; a row that could not be learnt says so.
            const std::string memory = RowValue(list, "Memory");
            EXPECT_NE(memory, "<missing>");
            EXPECT_NE(memory, "Not available");
            EXPECT_NE(RowValue(list, "Logical processors"), "<missing>");
            system->EndModal(wxID_OK);
        });
        EXPECT_FALSE(
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(aboutShown), "about_box").empty());
        ClickButton(aboutShown, 1257); // returns once the system information is closed
        aboutShown->EndModal(wxID_OK);
    });
    about.ShowModal();
    EXPECT_TRUE(seen);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

} // namespace
