// The drag tree's own hooks on a real control: a tree built as for one root (AddRoot) and
// emptied keeps its hidden top level, a tab that refuses a selection change keeps the old one,
// and the label editor starts with the tab's text while the item keeps its own.
#include "common/ui/tests/gui_test_support.h"
#include "gui/shell/drag_tree_ctrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace {

using lvxtest::Pump;
using lvxtest::PumpUntil;

// A tree whose hooks are set by the test and record what they were given.
class CHookTree : public CDragTreeCtrl {
public:
    explicit CHookTree(wxWindow* parent) : CDragTreeCtrl(parent, wxID_ANY, wxTR_HAS_BUTTONS) {}

    bool CanChangeSelection(const wxTreeItemId&, const wxTreeItemId& newItem) override {
        return newItem != locked;
    }
    bool CanEditLabel(const wxTreeItemId&) override { return editable; }
    wxString GetEditLabel(const wxTreeItemId&) override { return "edited as"; }
    void ApplyLabelEdit(const wxTreeEvent& edit) override {
        applied.push_back(edit.IsEditCancelled() ? "(cancelled)" : edit.GetLabel().utf8_string());
    }

    wxTreeItemId locked;
    bool editable = false;
    std::vector<std::string> applied;
};

class DragTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(300, 300));
        tree = new CHookTree(frame);
        tree->Show();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override {
        frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); }, std::chrono::seconds(2));
    }

    wxFrame* frame = nullptr;
    CHookTree* tree = nullptr;
};

TEST_F(DragTreeTest, ARootAddedAsForOneRootIsATopLevelItemAndEmptyingKeepsTheTopLevel) {
    const wxTreeItemId first = tree->AddRoot("Results");
    tree->AppendItem(first, "Lumavex Problem 3");
    const wxTreeItemId second = tree->AddRoot("More");
    ASSERT_TRUE(first.IsOk() && second.IsOk());
    EXPECT_EQ(tree->GetItemParent(first), tree->GetTopLevel());
    EXPECT_EQ(tree->GetItemParent(second), tree->GetTopLevel());
    EXPECT_EQ(tree->GetFirstTopItem(), first);
    EXPECT_EQ(tree->GetCount(), 3u) << "the hidden top level is not counted";
    tree->DeleteAllItems();
    EXPECT_EQ(tree->GetCount(), 0u);
    EXPECT_FALSE(tree->GetFirstTopItem().IsOk());
    // Filled again, as a tree that refreshes its list does.
    const wxTreeItemId again = tree->AddRoot("Results");
    EXPECT_EQ(tree->GetFirstTopItem(), again);
}

TEST_F(DragTreeTest, ARefusedSelectionChangeKeepsTheOldItemAndLabelsEditOnlyWhereAllowed) {
    const wxTreeItemId a = tree->AddRoot("a");
    const wxTreeItemId b = tree->AddRoot("b");
    const wxTreeItemId c = tree->AddRoot("c");
    tree->SelectItem(a);
    tree->locked = b;
    tree->SelectItem(b);
    EXPECT_EQ(tree->GetSelection(), a) << "the veto keeps the selection";
    tree->SelectItem(c);
    EXPECT_EQ(tree->GetSelection(), c);

    // Not editable: no editor opens.
    tree->EditLabel(c);
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(tree->GetEditControl(), nullptr);

    // Editable: the editor holds the tab's text; the item keeps its own when the edit ends.
    tree->editable = true;
    tree->EditLabel(c);
    ASSERT_TRUE(PumpUntil([&] {
        return tree->GetEditControl() != nullptr &&
               tree->GetEditControl()->GetValue() == "edited as";
    }));
    tree->GetEditControl()->SetValue("renamed");
    tree->EndEditLabel(c, false);
    ASSERT_TRUE(PumpUntil([&] { return !tree->applied.empty(); }));
    EXPECT_EQ(tree->applied, (std::vector<std::string>{"renamed"}));
    EXPECT_EQ(tree->GetItemText(c), "c") << "the control never takes the edited text";
}

} // namespace
