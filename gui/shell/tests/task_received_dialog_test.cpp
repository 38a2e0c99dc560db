// The prompt for the name of a new result, as a person meets it: the proposed name, a field
// that takes no 101st character, names that are not one plain file name refused with the
// reason, "Don't save", and F1.
#include "common/message_reporter.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "gui/shell/lvx_task_received_dialog.h"
#include "gui/shell/view_help.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxTextCtrl* NameField(wxDialog* d) {
    return lvxtest::FindChild<wxTextCtrl>(d, CLvxTaskReceivedDialog::kNameEditId);
}

TEST(TaskReceivedDialog, RefusesALongNameAndOneThatLeavesTheFolder) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CLvxTaskReceivedDialog dialog(nullptr);
    dialog.m_name = "Lumavex Problem 12";
    bool stillOpen = false;
    lvxtest::OnNextModal([&](wxDialog* d) {
        EXPECT_EQ(FromWx(d->GetTitle()), "Lumavex problem solved");
        wxTextCtrl* field = NameField(d);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(FromWx(field->GetValue()), "Lumavex Problem 12");
        // The whole dialog lies on the screen, its texts and buttons inside it.
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_TRUE(screen.Contains(d->GetScreenRect()));
        for (wxWindow* w : lvxtest::VisibleDescendants(d))
            EXPECT_TRUE(wxRect(d->GetClientSize()).Contains(w->GetRect())) << FromWx(w->GetName());
        EXPECT_EQ(lvxtest::ChildrenOf<wxStaticBitmap>(d).size(), 1u);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "task_received_dialog");

        // A hundred characters, then one more typed at the end.
        field->SetValue(wxString('n', 100));
        field->SetInsertionPointEnd();
        field->WriteText("x");
        EXPECT_EQ(field->GetValue(), wxString('n', 100));

        field->SetValue("../x");
        lvxtest::ClickButton(d, wxID_OK);
        lvxtest::Pump(std::chrono::milliseconds(50));
        stillOpen = d->IsShown();
        field->SetValue(wxString::FromUTF8("Ω 2"));
        lvxtest::ClickButton(d, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stillOpen) << "a refused name keeps the dialog open";
    EXPECT_EQ(dialog.m_name, "Ω 2");
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_NE(reporter.shown[0].text.find("\"/\""), std::string::npos) << reporter.shown[0].text;
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Warning);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

TEST(TaskReceivedDialog, DontSaveCancelsWithoutTakingTheName) {
    CLvxTaskReceivedDialog dialog(nullptr);
    std::vector<std::string> topics;
    const FHelpTopicOpener old = SetHelpTopicOpener([&](const std::string& topic) {
        topics.push_back(topic);
        return true;
    });
    dialog.m_name = "Task 3";
    lvxtest::OnNextModal([&](wxDialog* d) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        key.SetEventObject(d);
        d->HandleWindowEvent(key);
        NameField(d)->SetValue("Typed");
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.m_name, "Task 3") << "only Save takes the field's name";
    EXPECT_EQ(topics, (std::vector<std::string>{"The-Main-Application.html"}));
    SetHelpTopicOpener(old);
}

} // namespace
