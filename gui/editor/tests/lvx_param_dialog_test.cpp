// The "Add table" dialog under a display, over a results store whose loaded result (the
// computed-result fixture, in a results folder of the test's own) has the table "Balance": the
// names it refuses and keeps for correction, the table it hands over, Enter and Cancel, the
// preset read-only text; a screenshot.
#include "common/message_reporter.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/editor/lvx_param_dialog.h"
#include "model/column_id.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using D = CLvxParamDialog;

// Each test queues a script with OnNextModal and then calls ShowModal; the script types and
// presses keys while the dialog runs its modal loop, and the test reads the answer and the table
// once ShowModal has returned. The fixture supplies what the dialog works with: a store that
// already holds the table kFixtureTableName, a shown frame as the parent, and a reporter that
// records the messages so that a refusal can be compared as text. The script has to be queued
// before ShowModal, because that call does not return until the script has closed the dialog.
class AddTableTest : public ResultsFolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(lvxtest::GuiAvailable());
        ResultsFolderTest::SetUp();
        std::string error;
        // The result is written before LoadAll reads it under the same name. The HasTable check
        // then proves that the taken name really is taken, since the refusal test means nothing
        // without it.
        ASSERT_TRUE(WriteScanResult({"Scan", 2, 2}, &error)) << error;
        ASSERT_EQ(store.LoadAll("Scan"), RESULT_OK);
        ASSERT_NE(store.HasTable(kFixtureTableName), 0);
        main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(600, 400));
        main->Show();
        lvxtest::PumpUntil([&] { return main->IsShownOnScreen(); });
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion has stopped SetUp, so the frame may not
        // have been created yet.
        if (main != nullptr)
            main->Destroy();
        // Destroy only schedules a top-level window for deletion; the event loop has to run for
        // the frame to go.
        lvxtest::Pump(30ms);
        // A script still pending means that a dialog the test expected never opened. It counts as
        // a failure here and is then dropped, so that it cannot answer a dialog of the next test.
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        lvxtest::ForgetModalScript();
    }

    static wxTextCtrl* Field(wxDialog* d) { return lvxtest::FindChild<wxTextCtrl>(d, D::kTextId); }
    // Enter, as the keyboard gives it to the field.
    static void PressEnter(wxDialog* d) {
        // The event goes straight to the field's handler and needs no keyboard focus from the
        // desktop. A char hook event travels up the parents, so the dialog can take it as well as
        // the field.
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = WXK_RETURN;
        event.SetEventObject(Field(d));
        Field(d)->GetEventHandler()->ProcessEvent(event);
        lvxtest::Pump(30ms);
    }
    static void Type(wxDialog* d, const std::string& text) {
        Field(d)->SetFocus();
        // SetValue replaces the whole text, so a refused name still in the field does not end up
        // in front of the new one.
        Field(d)->SetValue(wxString::FromUTF8(text));
    }
    // Returns the message texts so far and empties the record, so that each case of a table-driven
    // test sees its own messages only.
    std::vector<std::string> Told() {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        reporter.shown.clear();
        return texts;
    }

    CLvxTaskParams store;
    CRecordingMessageReporter reporter;
    // Declared after the reporter it points to: members are destroyed in reverse order, so the
    // reporter outlives it.
    CScopedMessageReporter scoped{&reporter};
    wxFrame* main = nullptr;
};

// One ShowModal call covers two presses of Enter: the first, with "Balance", must leave the dialog
// open, and the second, with "Efficiencies", must close it with wxID_OK.
TEST_F(AddTableTest, ATakenNameIsRefusedAndKeptForCorrection) {
    CLvxParamDialog dialog(main, &store);
    bool refusedOpen = false;
    std::string kept;
    lvxtest::OnNextModal([&](wxDialog* d) {
        lvxtest::Pump(60ms);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "add_table_dialog");
        lvxtest::ExpectNotCutOff(d);
        Type(d, kFixtureTableName);
        PressEnter(d);
        // Taken down inside the script, because once ShowModal has returned the dialog is closed
        // whatever happened after the first Enter.
        refusedOpen = d->IsShown() && d->IsModal();
        kept = Field(d)->GetValue().utf8_string();
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "add_table_dialog_taken_name");
        Type(d, "Efficiencies");
        PressEnter(d);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(refusedOpen) << "the dialog stays open after the refusal";
    EXPECT_EQ(kept, kFixtureTableName) << "the typed name stays for correction";
    // Exactly one message: the refusal of the first name, and none for the second.
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text,
              "Table \"Balance\" already exists.\nPlease specify another name");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);
    reporter.shown.clear();

    ASSERT_TRUE(dialog.HasTable());
    EXPECT_EQ(dialog.m_text, "Efficiencies");
    const CTable& table = dialog.GetTable();
    EXPECT_EQ(table.GetName(), "Efficiencies");
    // One column: the scan step, with unit, fixed-point, 8 digits.
    ASSERT_EQ(table.Columns().size(), 1u);
    EXPECT_EQ(table.Columns()[0], ColumnId_Make(true, 0, false, 0, false, 0, false, 8));
    EXPECT_TRUE(table.Rows().empty());
    EXPECT_EQ(store.HasTable("Efficiencies"), 0) << "the caller adds the table";
}

// Each case runs its own dialog over the same store; act is the script, and the other fields are
// what must hold after ShowModal has returned.
TEST_F(AddTableTest, EmptyNamesEnterCancelAndLineBreaks) {
    struct SCase {
        const char* what;
        std::function<void(wxDialog*)> act;
        int answer;
        bool table;
        std::string name;
        std::vector<std::string> told;
    };
    const SCase cases[] = {
        {"an empty name, no table has it",
         [](wxDialog* d) { PressEnter(d); },
         wxID_OK,
         true,
         "",
         {}},
        {"Cancel",
         [](wxDialog* d) {
             Type(d, "Unused");
             lvxtest::ClickButton(d, wxID_CANCEL);
         },
         wxID_CANCEL,
         false,
         "",
         {}},
        {"Enter with a modifier is no confirmation",
         [](wxDialog* d) {
             Type(d, "Two");
             // Built by hand because PressEnter sends no modifiers. With Shift held the dialog
             // must stay modal; the plain Enter that follows is what gives wxID_OK and the table
             // "Two".
             wxKeyEvent event(wxEVT_CHAR_HOOK);
             event.m_keyCode = WXK_RETURN;
             event.m_shiftDown = true;
             event.SetEventObject(Field(d));
             Field(d)->GetEventHandler()->ProcessEvent(event);
             lvxtest::Pump(30ms);
             EXPECT_TRUE(d->IsModal());
             PressEnter(d);
         },
         wxID_OK,
         true,
         "Two",
         {}},
        {"a pasted line break",
         [](wxDialog* d) {
             // Enter is pressed twice here, but told lists one message: "One\nTwo" is refused and
             // stays in the field, then "One" is accepted in silence.
             Type(d, "One\nTwo");
             PressEnter(d);
             EXPECT_TRUE(d->IsModal()) << "refused";
             EXPECT_EQ(Field(d)->GetValue().utf8_string(), "One\nTwo");
             Type(d, "One");
             PressEnter(d);
         },
         wxID_OK,
         true,
         "One",
         {"The name of a table must be one line.\nPlease specify another name"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CLvxParamDialog dialog(main, &store);
        lvxtest::OnNextModal(c.act);
        EXPECT_EQ(dialog.ShowModal(), c.answer);
        EXPECT_EQ(dialog.HasTable(), c.table);
        if (c.table) {
            EXPECT_EQ(dialog.GetTable().GetName(), c.name);
            EXPECT_EQ(dialog.GetTable().Columns().size(), 1u);
        } else {
            // GetTable can be called after a cancel too; it then gives a table without columns,
            // whereas an accepted name gives one column.
            EXPECT_TRUE(dialog.GetTable().Columns().empty()) << "no table";
        }
        EXPECT_EQ(Told(), c.told);
    }
}

TEST_F(AddTableTest, APresetTextIsShownAndCanBeReadOnly) {
    CLvxParamDialog dialog(main, &store);
    // The text and the read-only state are set before ShowModal, and the script finds both in the
    // open dialog. With no OK button there, the script leaves through Cancel.
    dialog.m_text = "First line\nSecond line";
    dialog.SetReadOnly(true);
    lvxtest::OnNextModal([&](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Add table");
        auto* label = lvxtest::FindChild<wxStaticText>(d, D::kLabelId);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabel(), "Param");
        EXPECT_EQ(Field(d)->GetValue().utf8_string(), "First line\nSecond line");
        EXPECT_FALSE(Field(d)->IsEditable());
        EXPECT_EQ(lvxtest::FindChild<wxButton>(d, wxID_OK), nullptr) << "no OK button";
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_FALSE(dialog.HasTable());
}

} // namespace
