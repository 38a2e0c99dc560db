// Test support of the editor's window tests: lines with colour tables, scripted answers of the
// strip's menu and of the colour dialog, and the clicks and entries a person makes in a dialog.
#pragma once

#include "common/ui/tests/gui_test_support.h"
#include "gui/editor/order_prompts.h"
#include "gui/input/order_selection.h"

#include <gtest/gtest.h>

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lvxtest {

// A selection with its own colour tables (the default palettes) and the given ranges.
class COrderSelectionFixture {
public:
    COrderSelectionFixture(int reflectedMin, int reflectedMax, int transmittedMin,
                           int transmittedMax)
        : m_tables(std::make_unique<OrderPalette[]>(2)) {
        selection.AttachPalettes(&m_tables[0], &m_tables[1]);
        selection.reflected.SetRange(reflectedMin, reflectedMax);
        selection.transmitted.SetRange(transmittedMin, transmittedMax);
    }
    CLvxOrderSelection selection;

private:
    std::unique_ptr<OrderPalette[]> m_tables;
};

// Answers the strip's menu and the colour dialog from scripts and records what they were shown.
class CScriptedOrderPrompts : public IOrderPrompts {
public:
    int TrackPopupMenu(wxWindow*, wxMenu& menu, const wxPoint&) override {
        std::vector<std::string> labels;
        for (wxMenuItem* item : menu.GetMenuItems())
            labels.push_back(item->GetItemLabelText().utf8_string());
        menus.push_back(labels);
        if (menuAnswers.empty()) {
            ADD_FAILURE() << "an unscripted menu was shown";
            return wxID_NONE;
        }
        const int answer = menuAnswers.front();
        menuAnswers.pop_front();
        return answer;
    }
    bool ChooseColor(wxWindow*, ColorRef& color, OrderCustomColors& custom) override {
        preselected.push_back(color);
        customSeen = &custom;
        if (colorAnswers.empty()) {
            ADD_FAILURE() << "an unscripted colour dialog was shown";
            return false;
        }
        const std::optional<ColorRef> answer = colorAnswers.front();
        colorAnswers.pop_front();
        if (!answer)
            return false; // cancelled
        color = *answer;
        return true;
    }

    std::deque<int> menuAnswers;                      // item ids, wxID_NONE: dismissed
    std::deque<std::optional<ColorRef>> colorAnswers; // nullopt: cancelled
    std::vector<std::vector<std::string>> menus;      // the items of every menu shown
    std::vector<ColorRef> preselected;                // the colour of every dialog shown
    OrderCustomColors* customSeen = nullptr;
};

// A person's entries in a dialog: they send the events the toolkit sends for a click.
inline void SetFieldText(wxWindow* dialog, int id, const std::string& text) {
    auto* field = FindChild<wxTextCtrl>(dialog, id);
    ASSERT_NE(field, nullptr) << id;
    field->SetValue(wxString::FromUTF8(text.c_str()));
}

inline void ClickCheck(wxWindow* dialog, int id, bool checked) {
    auto* box = FindChild<wxCheckBox>(dialog, id);
    ASSERT_NE(box, nullptr) << id;
    ASSERT_TRUE(box->IsEnabled()) << id;
    box->SetValue(checked);
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(checked ? 1 : 0);
    box->ProcessWindowEvent(click);
}

inline void ClickRadio(wxWindow* dialog, int id) {
    auto* radio = FindChild<wxRadioButton>(dialog, id);
    ASSERT_NE(radio, nullptr) << id;
    ASSERT_TRUE(radio->IsEnabled()) << id;
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->ProcessWindowEvent(click);
}

inline std::string FieldText(wxWindow* dialog, int id) {
    auto* field = FindChild<wxTextCtrl>(dialog, id);
    return field ? field->GetValue().utf8_string() : std::string("(no field)");
}

// A real click of the mouse at a point of a window's client area; the loop then runs a while,
// so that the click has been handled (a check that nothing happened means something).
inline void MouseClickAt(wxWindow* window, const wxPoint& point, int button = wxMOUSE_BTN_LEFT) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->ClientToScreen(point));
    Pump(std::chrono::milliseconds(30));
    mouse.MouseClick(button);
    Pump(std::chrono::milliseconds(100));
}

// The orders of a line's range that are shown.
inline std::vector<int> ShownOrders(const CLvxOrderSelectionLine& line) {
    std::vector<int> shown;
    for (int o = line.minOrder; o <= line.maxOrder; ++o)
        if (line.IsOrderShown(o))
            shown.push_back(o);
    return shown;
}

// Every control a person can see lies inside `top`'s client area, and none that shows a text
// is narrower than the text needs (a button: its label with a little room on each side; the
// desktop's buttons ask for more padding than they need).
inline void ExpectControlsInside(wxWindow* top) {
    const wxRect client(top->GetClientSize());
    for (wxWindow* w : VisibleDescendants(top)) {
        if (w->GetParent() != top)
            continue;
        const wxRect r = w->GetRect();
        const std::string name =
            std::to_string(w->GetId()) + " \"" + w->GetLabel().utf8_string() + "\"";
        EXPECT_TRUE(client.Contains(r))
            << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
            << " outside " << client.width << "x" << client.height;
        if (dynamic_cast<wxAnyButton*>(w)) {
            const wxSize text = w->GetTextExtent(w->GetLabel());
            EXPECT_GE(r.width, text.x + 8) << name << " is cut";
            EXPECT_GE(r.height, text.y + 4) << name << " is cut";
        } else if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) ||
                   dynamic_cast<wxStaticText*>(w)) {
            EXPECT_GE(r.width, w->GetBestSize().x) << name << " is cut";
        }
    }
}

} // namespace lvxtest
