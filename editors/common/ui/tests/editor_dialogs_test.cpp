// The editors' row dialogs and CSV delimiter dialog, shown modally and answered by script: their
// texts and controls, OK taking the entry, Cancel setting the flag the command tests, the help
// key opening each dialog's topic, and the delimiter choice kept from one showing to the next.
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/row_dialogs.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Hands the dialog a made-up key event. HandleWindowEvent runs the handlers synchronously, so the
// topic is already recorded when this returns, and the test does not depend on which window has
// the keyboard.
void PressF1(wxDialog* d) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_F1;
    key.SetEventObject(d);
    d->HandleWindowEvent(key);
}

// Takes the first static text, which is the prompt in these dialogs; a dialog without one gives an
// empty string, so the comparison fails instead of the access.
std::string LabelOf(wxDialog* d) {
    auto texts = lvxtest::ChildrenOf<wxStaticText>(d);
    return texts.empty() ? std::string() : FromWx(texts[0]->GetLabel());
}

TEST(RowDialogs, EachFormShowsItsTextsTakesTheNumberAndOpensItsHelp) {
    // Each case holds a factory, so its dialog is created and destroyed within its own turn of the
    // loop. The Sulcarel cases pass no form and thereby check the constructors' default arguments
    // as well; the Indexelle cases name theirs.
    struct SCase {
        const char* name;
        std::function<std::unique_ptr<CRowNumberDialog>()> make;
        const char* caption;
        const char* label;
        int editId;
        const char* topic;
        const char* okText;
    } cases[] = {
        {"sulcarel_insert_row_158", [] { return std::make_unique<CInsertRowDialog>(nullptr); },
         "Number of point/harmonic to insert after",
         "Enter the number of point/harmonic to insert after:", 1010,
         "Creating-a-New-Border-Profile-Document.html", "OK"},
        {"sulcarel_delete_row_157", [] { return std::make_unique<CDeleteRowDialog>(nullptr); },
         "Number of point/harmonic to delete", "Enter the number of point/harmonic to delete:",
         1010, "Editing-an-Existing-Border-Profile-Document.html", "OK"},
        {"indexelle_insert_row_142",
         [] { return std::make_unique<CInsertRowDialog>(nullptr, IndexelleInsertRowForm()); },
         "Number of row to insert after", "Enter the number of row to insert after:", 1002,
         "Creating-a-New-RIL.html", "&OK"},
        {"indexelle_delete_row_141",
         [] { return std::make_unique<CDeleteRowDialog>(nullptr, IndexelleDeleteRowForm()); },
         "Number of row to delete", "Enter the number of row to delete:", 1001,
         "Editing-an-Existing-RIL.html", "&OK"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRowNumberDialog> dialog = c.make();
        // A fresh list for each case: the single topic expected later can come only from this
        // case's F1.
        std::vector<std::string> opened;
        dialog->SetHelpOpener([&](const std::string& topic) { opened.push_back(topic); });
        dialog->SetNumberText("1");

        // Shown: the texts, the edit with the number and the focus; F1 opens the topic; a
        // number typed and OK take it over.
        lvxtest::OnNextModal([&](wxDialog* d) {
            // This script is queued before ShowModal, which blocks until the dialog is answered.
            // It therefore has to end with a button click, or the showing would not return.
            EXPECT_EQ(FromWx(d->GetTitle()), c.caption);
            EXPECT_EQ(LabelOf(d), c.label);
            auto* edit = lvxtest::FindChild<wxTextCtrl>(d, c.editId);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(FromWx(edit->GetValue()), "1");
            // Focus may arrive only after further events are handled, so the test pumps them for
            // up to two seconds instead of checking once.
            EXPECT_TRUE(lvxtest::PumpUntil([&] { return wxWindow::FindFocus() == edit; }, 2s));
            auto* ok = lvxtest::FindChild<wxButton>(d, wxID_OK);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(FromWx(ok->GetLabel()), c.okText);
            EXPECT_NE(lvxtest::FindChild<wxButton>(d, wxID_CANCEL), nullptr);
            lvxtest::ExpectNotCutOff(d);
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), c.name);
            PressF1(d);
            edit->SetValue("17");
            lvxtest::ClickButton(d, wxID_OK);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        EXPECT_FALSE(dialog->IsCancelled());
        // The getter returns "17" only because OK transferred the edit's text; SetNumberText had
        // put "1" there.
        EXPECT_EQ(dialog->GetNumberText(), "17");
        EXPECT_EQ(opened, std::vector<std::string>{c.topic});

        // Cancel sets the flag and keeps the number; the next OK clears it.
        lvxtest::OnNextModal([](wxDialog* d) { lvxtest::ClickButton(d, wxID_CANCEL); });
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(dialog->IsCancelled());
        // This showing typed nothing, so "17" proves that Cancel did not lose the number taken by
        // the earlier OK.
        EXPECT_EQ(dialog->GetNumberText(), "17");
        // A text that is no number (pasted) is taken over: the command words the refusal.
        lvxtest::OnNextModal([&](wxDialog* d) {
            // SetValue puts the text in without key presses, as a paste would, so the digits-only
            // rule for typing is not what is tested here.
            lvxtest::FindChild<wxTextCtrl>(d, c.editId)->SetValue("abc");
            lvxtest::ClickButton(d, wxID_OK);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        EXPECT_FALSE(dialog->IsCancelled());
        EXPECT_EQ(dialog->GetNumberText(), "abc");
        // No script may be left over: a pending one would answer the first dialog of the next
        // case.
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    }
}

TEST(RowDialogs, EscapeAnswersLikeCancel) {
    CDeleteRowDialog dialog(nullptr);
    lvxtest::OnNextModal([](wxDialog* d) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(d);
        d->HandleWindowEvent(key);
    });
    // The result and the flag are both checked, because the commands look at the flag and not at
    // what ShowModal returns.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(dialog.IsCancelled());
}

TEST(CsvDelimiterDialog, OffersBlankCommaSemicolonAndKeepsTheLastChoice) {
    CCSVDelimiterDialog dialog(nullptr);
    std::vector<std::string> opened;
    dialog.SetHelpOpener([&](const std::string& topic) { opened.push_back(topic); });
    // Before any showing the index is 0, which stands for the blank; the indexes follow the order
    // of the list, so 1 is the comma and 2 the semicolon.
    EXPECT_EQ(dialog.GetDelimiterIndex(), 0);
    EXPECT_EQ(dialog.GetDelimiter(), ' ');

    lvxtest::OnNextModal([&](wxDialog* d) {
        EXPECT_EQ(FromWx(d->GetTitle()), "CSV delimiter selection");
        EXPECT_EQ(LabelOf(d), "Enter delimiter for CSV format:");
        auto* list = lvxtest::FindChild<wxChoice>(d, CCSVDelimiterDialog::kListId);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 3u);
        EXPECT_EQ(FromWx(list->GetString(0)), " ");
        EXPECT_EQ(FromWx(list->GetString(1)), ",");
        EXPECT_EQ(FromWx(list->GetString(2)), ";");
        EXPECT_EQ(list->GetSelection(), 0);
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "csv_delimiter_164");
        PressF1(d); // Sulcarel's dialog has no help topic
        list->SetSelection(2);
        lvxtest::ClickButton(d, wxID_OK);
    });
    dialog.ShowModal();
    EXPECT_FALSE(dialog.IsCancelled());
    EXPECT_EQ(dialog.GetDelimiterIndex(), 2);
    EXPECT_EQ(dialog.GetDelimiter(), ';');
    // F1 was pressed in the script, so an empty list shows that a form without a topic never calls
    // the opener.
    EXPECT_TRUE(opened.empty());

    // Shown again: the choice is still there; a change and Cancel keep the old one.
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* list = lvxtest::FindChild<wxChoice>(d, CCSVDelimiterDialog::kListId);
        // The selection is 2 because the dialog puts its stored index into the list again.
        // Choosing 1 and cancelling then changes only the control, and the getter below still
        // gives the semicolon.
        EXPECT_EQ(list->GetSelection(), 2);
        list->SetSelection(1);
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_EQ(dialog.GetDelimiter(), ';');

    // Every showing starts with the flag clear.
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* list = lvxtest::FindChild<wxChoice>(d, CCSVDelimiterDialog::kListId);
        list->SetSelection(1);
        lvxtest::ClickButton(d, wxID_OK);
    });
    dialog.ShowModal();
    // The showing before this one was cancelled, so a flag that was not reset would still be true
    // here.
    EXPECT_FALSE(dialog.IsCancelled());
    EXPECT_EQ(dialog.GetDelimiter(), ',');
}

TEST(CsvDelimiterDialog, IndexellesFormOpensItsFileMenuTopic) {
    CCSVDelimiterDialog dialog(nullptr, IndexelleDelimiterForm());
    std::vector<std::string> opened;
    dialog.SetHelpOpener([&](const std::string& topic) { opened.push_back(topic); });
    lvxtest::OnNextModal([](wxDialog* d) {
        PressF1(d);
        // The toolkit's own help event is sent besides F1. Each of the two ways must open the
        // topic once, which makes two equal entries in the list.
        wxHelpEvent help(wxEVT_HELP, d->GetId());
        help.SetEventObject(d);
        d->HandleWindowEvent(help);
        lvxtest::ClickButton(d, wxID_OK);
    });
    dialog.ShowModal();
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(opened, (std::vector<std::string>{"RI-The-File-Menu.html", "RI-The-File-Menu.html"}));
}

} // namespace
