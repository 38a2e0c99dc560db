// Dialog 208, the column chooser of the order report, answered by script as a person would:
// columns moved between the lists, OK and Cancel, the help topic.
#include "gui/shell/lvx_adjust_tr_dialog.h"

#include "common/ui/tests/gui_test_support.h"
#include "gui/shell/view_help.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

namespace {

using Settings = CLvxAdjustTRDialog::ColumnSettings;

// The entries in the order the list shows them, so a comparison checks order as well as content. A
// dialog without that list reads as empty.
std::vector<std::string> Items(wxDialog* d, int id) {
    std::vector<std::string> items;
    auto* list = lvxtest::FindChild<wxListBox>(d, id);
    for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i)
        items.push_back(list->GetString(i).utf8_string());
    return items;
}

// Selects the entries of those names in a list, and no other.
void Select(wxDialog* d, int id, const std::vector<std::string>& names) {
    auto* list = lvxtest::FindChild<wxListBox>(d, id);
    ASSERT_NE(list, nullptr);
    // On a list of multiple selection SetSelection adds to what is selected, so earlier selections
    // have to go first.
    list->DeselectAll();
    for (const std::string& name : names) {
        const int at = list->FindString(wxString::FromUTF8(name.c_str()));
        ASSERT_NE(at, wxNOT_FOUND) << name;
        list->SetSelection(at);
    }
}

// Only the visibility flags, by column index; other fields such as digits need their own check.
std::vector<bool> Visible(const Settings& settings) {
    std::vector<bool> visible;
    for (const OrderColumnSetting& s : settings)
        visible.push_back(s.visible);
    return visible;
}

// Taken from the program's own column names, in index order, so the expected lists follow them.
std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kOrderColumnCount; ++i)
        names.push_back(CLvxOrderSelection::GetColumnName(i));
    return names;
}

// Hides all but the first and last column, then checks the lists, the stored flags and the change
// mark.
TEST(ColumnChooser, KeepingTwoColumnsShowsExactlyThoseAndIsAChange) {
    Settings settings;
    for (OrderColumnSetting& s : settings)
        s.visible = true;
    settings[4].digits = 5; // the other fields of a setting are not the dialog's
    CLvxAdjustTRDialog dialog(nullptr);
    dialog.SetColumnSettings(&settings);
    // The script has to be queued before ShowModal, which blocks until the dialog is ended; the
    // lambda runs inside that call.
    lvxtest::OnNextModal([&](wxDialog* d) {
        // Captured before anything is clicked; the label check below counts ink in this picture.
        const wxImage picture = lvxtest::CaptureWindow(d);
        lvxtest::SaveScreenshot(picture, "column_chooser_208");
        EXPECT_EQ(d->GetTitle(), "Adjust table report columns");
        // The whole dialog lies on the screen and every control can be seen.
        const wxRect screen = wxDisplay(0u).GetClientArea();
        EXPECT_TRUE(screen.Contains(d->GetScreenRect())) << "the dialog fits the screen";
        for (int id : {CLvxAdjustTRDialog::kShownList, CLvxAdjustTRDialog::kHiddenList,
                       CLvxAdjustTRDialog::kShowButton, CLvxAdjustTRDialog::kHideButton,
                       static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL)}) {
            wxWindow* w = d->FindWindow(id);
            ASSERT_NE(w, nullptr) << id;
            EXPECT_TRUE(w->IsShownOnScreen()) << id;
            // GetRect is relative to the parent's client area, so the rectangle to lie in starts
            // at 0, 0.
            EXPECT_TRUE(wxRect(d->GetClientSize()).Contains(w->GetRect())) << id;
            // A button too narrow for the desktop's frame shows no label at all.
            if (dynamic_cast<wxButton*>(w) != nullptr) {
                // Four pixels are taken off each side so that the button's frame does not count as
                // ink.
                EXPECT_GT(lvxtest::CountInk(picture, w->GetRect().Deflate(4)), 0) << id;
            }
        }
        EXPECT_EQ(Items(d, CLvxAdjustTRDialog::kShownList), AllNames());
        EXPECT_TRUE(Items(d, CLvxAdjustTRDialog::kHiddenList).empty());

        const std::vector<std::string> all = AllNames();
        // Drops the first and the last name, "Eff." and "Comment", which are the two that stay
        // shown.
        const std::vector<std::string> middle(all.begin() + 1, all.end() - 1);
        Select(d, CLvxAdjustTRDialog::kShownList, middle);
        lvxtest::ClickButton(d, CLvxAdjustTRDialog::kHideButton);
        EXPECT_EQ(Items(d, CLvxAdjustTRDialog::kShownList),
                  (std::vector<std::string>{"Eff.", "Comment"}));
        EXPECT_EQ(Items(d, CLvxAdjustTRDialog::kHiddenList), middle) << "in column order";
        lvxtest::ClickButton(d, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    std::vector<bool> expected(kOrderColumnCount, false);
    // Index 0 is "Eff." and index 11 "Comment", the last of the twelve columns.
    expected[0] = expected[11] = true;
    EXPECT_EQ(Visible(settings), expected);
    EXPECT_EQ(settings[4].digits, 5);
    EXPECT_TRUE(dialog.IsChanged());
}

TEST(ColumnChooser, AColumnMovedAcrossAndBackIsNoChangeAndCancelKeepsTheSettings) {
    Settings settings;
    // Hides the columns 0, 3, 6 and 9, the four names expected in the hidden list, and shows the
    // other eight.
    for (int i = 0; i < kOrderColumnCount; ++i)
        settings[static_cast<size_t>(i)].visible = i % 3 != 0;
    const std::vector<bool> before = Visible(settings);

    CLvxAdjustTRDialog dialog(nullptr);
    dialog.SetColumnSettings(&settings);
    lvxtest::OnNextModal([&](wxDialog* d) {
        EXPECT_EQ(Items(d, CLvxAdjustTRDialog::kHiddenList),
                  (std::vector<std::string>{"Eff.", "Phase TE", "Ampl.TM", "Polariz. angle"}));
        Select(d, CLvxAdjustTRDialog::kShownList, {"Eff.(TM)", "Az. angle"});
        lvxtest::ClickButton(d, CLvxAdjustTRDialog::kHideButton);
        // The four hidden at the start and the two just moved.
        EXPECT_EQ(Items(d, CLvxAdjustTRDialog::kHiddenList).size(), 6u);
        Select(d, CLvxAdjustTRDialog::kHiddenList, {"Eff.(TM)", "Az. angle"});
        lvxtest::ClickButton(d, CLvxAdjustTRDialog::kShowButton);
        lvxtest::ClickButton(d, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // The dialog was closed with OK, yet there is no change: what counts is how the columns end
    // up, not that they were moved.
    EXPECT_FALSE(dialog.IsChanged());
    EXPECT_EQ(Visible(settings), before);

    // Cancel after moves: the settings stay as they were.
    CLvxAdjustTRDialog cancelled(nullptr);
    // The same settings serve again, since the first dialog left them equal to `before`.
    cancelled.SetColumnSettings(&settings);
    lvxtest::OnNextModal([&](wxDialog* d) {
        // Moves in both directions, so that a wrongly stored result would differ from `before` at
        // the columns 0, 3 and 11.
        Select(d, CLvxAdjustTRDialog::kHiddenList, {"Eff.", "Phase TE"});
        lvxtest::ClickButton(d, CLvxAdjustTRDialog::kShowButton);
        Select(d, CLvxAdjustTRDialog::kShownList, {"Comment"});
        lvxtest::ClickButton(d, CLvxAdjustTRDialog::kHideButton);
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(cancelled.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(Visible(settings), before);
}

TEST(ColumnChooser, HelpOpensTheOrdersTopic) {
    std::vector<std::string> topics;
    // Records the topic instead of opening it, and returns true as an opener that succeeded. The
    // lambda refers to the local `topics`, so the previous opener must be back in place before the
    // test ends.
    FHelpTopicOpener previous = SetHelpTopicOpener([&](const std::string& topic) {
        topics.push_back(topic);
        return true;
    });
    Settings settings;
    CLvxAdjustTRDialog dialog(nullptr);
    dialog.SetColumnSettings(&settings);
    lvxtest::OnNextModal([&](wxDialog* d) {
        // Sends the dialog the toolkit's help event directly, with no key press or help button
        // needed.
        wxHelpEvent help(wxEVT_HELP, d->GetId());
        help.SetEventObject(d);
        d->ProcessWindowEvent(help);
        // Ends the dialog, without which ShowModal below would not return.
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    dialog.ShowModal();
    SetHelpTopicOpener(previous);
    // Comparing the whole vector also proves that the topic was asked for exactly once.
    EXPECT_EQ(topics, (std::vector<std::string>{"The-Orders-Item.html"}));
}

} // namespace
