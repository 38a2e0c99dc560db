// Test support of the scanning view: the view in the main frame over the program's project
// document (ViewsTest), its tree as text, items found by their labels, fields typed and left as
// a person does, and buttons pressed whether or not they are enabled (the guards of the
// commands answer a press the desktop would not let through).
#pragma once

#include "gui/editor/lvx_scanning_view.h"
#include "gui/editor/tests/project_tabs_test_support.h"
#include "gui/editor/tests/project_views_test_support.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace lvxtest {

// The item at a path of labels separated by '/' ("2d scanning 1/Wavelength/Scan range 1"); a
// label may hold a '/' itself ("Maximal number of  +/- terms or orders").
inline wxTreeItemId FindScanItem(const wxTreeCtrl* tree, const std::string& path) {
    std::function<wxTreeItemId(const wxTreeItemId&, const std::string&)> find =
        [&](const wxTreeItemId& at, const std::string& rest) -> wxTreeItemId {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk();
             c = tree->GetNextChild(at, cookie)) {
            const std::string label = tree->GetItemText(c).utf8_string();
            if (rest == label)
                return c;
            if (rest.compare(0, label.size() + 1, label + "/") == 0)
                if (wxTreeItemId found = find(c, rest.substr(label.size() + 1)); found.IsOk())
                    return found;
        }
        return {};
    };
    return find(tree->GetRootItem(), path);
}

class ScanningViewTest : public ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CLvxScanningView::kViewId] = [](wxWindow* parent) {
            return new CLvxScanningView(parent);
        };
    }
    // "Scanning options", the General tab's item of view 5.
    // The view becomes the frame's active view, as a person's first click into it makes it
    // (the frame then puts the focus on the view's first control).
    CLvxScanningView* ShowTheView() {
        m_view = ShowGeneralItem<CLvxScanningView>(3);
        if (m_view != nullptr) {
            frame->SetActiveView(m_view);
            Pump(std::chrono::milliseconds(30));
        }
        return m_view;
    }
    CLvxScanningView* View() const { return m_view; }
    CLvxScanningParameters* Tree() const { return m_view->GetTree(); }
    wxListCtrl* List() const { return m_view->GetList(); }
    CScanParams& Plan() const { return document->GetScanParams(); }
    std::string DumpTree() const { return lvxtest::DumpTree(Tree()); }

    template <class T = wxWindow> T* Control(int id) const {
        return dynamic_cast<T*>(m_view->FindWindow(id));
    }
    wxTextCtrl* Edit(int id) const { return Control<wxTextCtrl>(id); }
    std::string Text(int id) const { return Edit(id)->GetValue().utf8_string(); }

    // The plan replaced as the document replaces it, and the view told.
    void ReplacePlan(const std::function<void(CScanParams&)>& fill) {
        Scan_Reset(&Plan());
        fill(Plan());
        frame->RefreshScanningView();
        Pump(std::chrono::milliseconds(30));
    }

    // Selects the item at `path` as a person clicks it; false when the view refused to move
    // (or there is no such item).
    bool Select(const std::string& path) {
        const wxTreeItemId item = FindScanItem(Tree(), path);
        EXPECT_TRUE(item.IsOk()) << "no item " << path << " in\n" << DumpTree();
        if (!item.IsOk())
            return false;
        Tree()->SelectItem(item);
        Pump(std::chrono::milliseconds(20));
        return Tree()->GetSelection() == item;
    }
    std::string Selected() const {
        const wxTreeItemId item = Tree()->GetSelection();
        return item.IsOk() ? Tree()->GetItemText(item).utf8_string() : std::string();
    }

    // Types the text into the edit (which then has the focus).
    void Type(int id, const std::string& text) {
        wxTextCtrl* edit = Edit(id);
        edit->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == edit; }, std::chrono::seconds(2));
        edit->SetValue(wxString::FromUTF8(text));
    }
    // The focus leaves the edit for the tree, as a click there would take it.
    void Leave() {
        Tree()->SetFocus();
        Pump(std::chrono::milliseconds(50));
    }
    // Whether the edit has the focus with its whole text selected.
    bool FocusedAndSelected(int id) const {
        wxTextCtrl* edit = Edit(id);
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        return wxWindow::FindFocus() == edit && from == 0 && to == edit->GetLastPosition();
    }
    // Where the focus and the selection are, for a failure's message.
    std::string FocusState(int id) const {
        wxWindow* focus = wxWindow::FindFocus();
        long from = 0, to = 0;
        Edit(id)->GetSelection(&from, &to);
        return "focus on " + std::to_string(focus != nullptr ? focus->GetId() : 0) +
               ", selection " + std::to_string(from) + " to " + std::to_string(to) + " of " +
               std::to_string(Edit(id)->GetLastPosition());
    }

    // The button's click as the desktop delivers it, also to a disabled button.
    void Press(int id) {
        wxWindow* button = m_view->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        Pump(std::chrono::milliseconds(20));
    }
    // A click on a check box: its state turned and its click event.
    void Click(int id) {
        auto* check = Control<wxCheckBox>(id);
        ASSERT_NE(check, nullptr);
        check->SetValue(!check->GetValue());
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetInt(check->GetValue());
        click.SetEventObject(check);
        check->GetEventHandler()->ProcessEvent(click);
        Pump(std::chrono::milliseconds(20));
    }
    // A unit chosen in the unit list.
    void ChooseUnit(const std::string& unit) {
        auto* units = Control<wxChoice>(CLvxScanningView::kUnits);
        ASSERT_TRUE(units->SetStringSelection(wxString::FromUTF8(unit))) << unit;
        wxCommandEvent chosen(wxEVT_CHOICE, CLvxScanningView::kUnits);
        chosen.SetInt(units->GetSelection());
        chosen.SetString(units->GetStringSelection());
        chosen.SetEventObject(units);
        units->GetEventHandler()->ProcessEvent(chosen);
        Pump(std::chrono::milliseconds(20));
    }
    std::vector<std::string> UnitChoices() const {
        std::vector<std::string> units;
        for (const wxString& unit : Control<wxChoice>(CLvxScanningView::kUnits)->GetStrings())
            units.push_back(unit.utf8_string());
        return units;
    }
    // The number of a layer group or border typed into the tree as a person does: the label
    // edited, the text replaced, Enter.
    void EditNumber(const std::string& path, const std::string& text) {
        const wxTreeItemId item = FindScanItem(Tree(), path);
        ASSERT_TRUE(item.IsOk()) << path << " in\n" << DumpTree();
        Tree()->EditLabel(item);
        Pump(std::chrono::milliseconds(30));
        wxTextCtrl* edit = Tree()->GetEditControl();
        ASSERT_NE(edit, nullptr) << "no label editing of " << path;
        editedFrom = edit->GetValue().utf8_string();
        edit->SetValue(wxString::FromUTF8(text));
        Tree()->EndEditLabel(item, false);
        Pump(std::chrono::milliseconds(60));
    }
    // What the tree's edit control held when the editing began.
    std::string editedFrom;

    // The row of the list with that name selected.
    void SelectRow(const std::string& name) {
        const long row = List()->FindItem(-1, wxString::FromUTF8(name));
        ASSERT_GE(row, 0) << name;
        List()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        Pump(std::chrono::milliseconds(10));
    }
    long SelectedRow() const {
        return List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }

    // The texts of the message boxes shown since the last call.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (; m_seen < reporter.shown.size(); ++m_seen)
            texts.push_back(reporter.shown[m_seen].text);
        return texts;
    }
    // The last box shown (an empty one when none was).
    SMessageBox LastBox() const {
        return reporter.shown.empty() ? SMessageBox() : reporter.shown.back();
    }

private:
    CLvxScanningView* m_view = nullptr;
    size_t m_seen = 0;
};

} // namespace lvxtest
