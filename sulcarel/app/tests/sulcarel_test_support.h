// Test support of Sulcarel's window tests: the application started and closed in the test
// process as the program does it (settings and data of the test's own, CEditorTestHome),
// commands sent as the menus and the toolbars send them, the type chooser and the cells
// answered as a person answers them, and every message box and help topic recorded.
#pragma once

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/tests/editor_test_home.h"
#include "editors/common/ui/tests/running_editor.h"
#include "editors/common/ui/tests/table_edit_fixture.h"
#include "sulcarel/app/child_frame.h"
#include "sulcarel/app/choose_ex_type_dialog.h"
#include "sulcarel/app/enter_period_dialog.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/startup_dialog.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/app/sulcarel_view.h"
#include "sulcarel/app/table_dialog.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace lvxtest {

using namespace std::chrono_literals;

// How a chooser item is taken.
enum class EChoose { DoubleClick, Ok };

// Selects item `index` of the type chooser's list as a click does.
inline void SelectChooserItem(wxDialog* dialog, int index) {
    auto* list = FindChild<wxListCtrl>(dialog, CStartupDialog::kListId);
    ASSERT_NE(list, nullptr);
    list->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// A double click on item `index` of the chooser's list, as the mouse gives it to the list's
// window of items.
inline void DoubleClickChooserItem(wxDialog* dialog, int index) {
    auto* list = FindChild<wxListCtrl>(dialog, CStartupDialog::kListId);
    ASSERT_NE(list, nullptr);
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(index, rect, wxLIST_RECT_ICON));
    wxWindow* items = list->GetTargetWindow() != nullptr ? list->GetTargetWindow() : list;
    const wxPoint at(rect.x + rect.width / 2, rect.y + rect.height / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        mouse.m_leftDown = type != wxEVT_LEFT_UP;
        mouse.SetEventObject(items);
        items->HandleWindowEvent(mouse);
    }
}

// Sulcarel started in the test process (CRunningEditor).
class CRunningSulcarel : public CRunningEditor<CSulcarelApp> {
public:
    explicit CRunningSulcarel(std::vector<std::string> args = {})
        : CRunningEditor("sulcarel", SulcarelIds(), std::move(args)) {}

    CSulcarelDoc& Doc() const { return Active()->Core(); }
    CEnterPeriodDialog* PeriodBar() const { return Frame()->GetPeriodBar(); }
    CChooseExTypeDialog* SubtypeBar() const { return Frame()->GetSubtypeBar(); }

    // New with chooser item `index` (0 … 8) taken as `how`; the active document then.
    CSulcarelDocument* New(int index, EChoose how = EChoose::Ok) {
        OnNextModal([index, how](wxDialog* dialog) {
            if (how == EChoose::DoubleClick) {
                DoubleClickChooserItem(dialog, index);
            } else {
                SelectChooserItem(dialog, index);
                ClickButton(dialog, wxID_OK);
            }
        });
        Command(kCmdFileNew);
        EXPECT_EQ(PendingModalScript(), 0u);
        return Active();
    }

    // A cell typed into through the in-place editor and ended with Enter; false when no
    // editor opened on it.
    bool Type(int row, int column, const std::string& text) {
        CListCtrlEx* list = List();
        if (list == nullptr || !ClickListCell(*list, row, column))
            return false;
        list->GetInPlaceEdit()->SetValue(wxString::FromUTF8(text));
        PressEditorKey(*list, WXK_RETURN);
        Pump(30ms);
        return true;
    }
    // A period bar edit typed into and left, as a click elsewhere leaves it.
    void TypePeriod(const std::string& text) {
        PeriodBar()->GetPeriodEdit()->SetValue(ToWx(text));
        PeriodBar()->LeavePeriodEdit();
        Pump(20ms);
    }
    void TypeScaling(const std::string& text) {
        PeriodBar()->GetScalingEdit()->SetValue(ToWx(text));
        PeriodBar()->LeaveScalingEdit();
        Pump(20ms);
    }
};

} // namespace lvxtest
