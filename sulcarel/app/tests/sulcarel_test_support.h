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

// The application started in the test process, its message boxes recorded (answered from
// `messages.answers`) and its help topics recorded instead of opened; closed and shut down at
// the end of the scope.
class CRunningSulcarel {
public:
    // A box the start itself shows goes to the program's own reporter: script it
    // (AnswerNextModal) before.
    explicit CRunningSulcarel(std::vector<std::string> args = {}) {
        std::vector<const char*> argv{"sulcarel"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        started = app.InitInstance(static_cast<int>(argv.size()) - 1, argv.data());
        if (!started)
            return;
        m_scoped = std::make_unique<CScopedMessageReporter>(&messages);
        Frame()->SetHelpOpener([this](const std::string& topic) { helpTopics.push_back(topic); });
        started = PumpUntil([this] { return Frame()->IsShownOnScreen(); });
        Pump(50ms);
    }
    ~CRunningSulcarel() { Close(); }

    // Closes the window as the user does and runs the shut-down; the exit code. Documents
    // still modified are closed without saving (No to each question).
    int Close() {
        if (m_closed)
            return m_code;
        m_closed = true;
        if (CMainFrame* frame = app.GetMainFrame()) {
            messages.answers.assign(static_cast<size_t>(DocumentCount()), EMessageAnswer::No);
            frame->Close();
            EXPECT_TRUE(PumpUntil([this] { return app.GetMainFrame() == nullptr; }));
        }
        m_scoped.reset();
        m_code = app.ExitInstance();
        return m_code;
    }

    CMainFrame* Frame() const { return app.GetMainFrame(); }
    wxDocManager* Manager() const { return app.GetDocManager(); }
    int DocumentCount() const {
        return Manager() != nullptr ? static_cast<int>(Manager()->GetDocuments().GetCount()) : 0;
    }
    CSulcarelDocument* Active() const { return Frame()->GetActiveDocument(); }
    CSulcarelDoc& Doc() const { return Active()->Core(); }
    CListCtrlEx* List() const { return Active() != nullptr ? Active()->GetTableList() : nullptr; }
    CEnterPeriodDialog* PeriodBar() const { return Frame()->GetPeriodBar(); }
    CChooseExTypeDialog* SubtypeBar() const { return Frame()->GetSubtypeBar(); }

    // Opens a file as the Open command does once a file is chosen; the loop runs until the
    // window's idle work is done.
    CSulcarelDocument* Open(const std::string& path) {
        CSulcarelDocument* document = app.OpenDocumentFile(path);
        Pump(50ms);
        return document;
    }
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

    // A command as a menu item or a toolbar button sends it, to the main window.
    bool Command(int commandId) {
        wxCommandEvent event(wxEVT_MENU, SulcarelIds().ToToolkit(commandId));
        event.SetEventObject(Frame());
        const bool handled = Frame()->GetEventHandler()->ProcessEvent(event);
        Pump(30ms);
        return handled;
    }
    // What a menu item or a button of the command shows, as the toolkit asks it.
    SSulcarelCommandState Shown(int commandId) {
        wxUpdateUIEvent event(SulcarelIds().ToToolkit(commandId));
        event.SetEventObject(Frame());
        SSulcarelCommandState state;
        if (!Frame()->GetEventHandler()->ProcessEvent(event))
            return state;
        state.enabled = event.GetSetEnabled() ? event.GetEnabled() : true;
        state.checkable = event.GetSetChecked();
        state.checked = event.GetSetChecked() && event.GetChecked();
        return state;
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

    // The texts of the boxes shown so far, and forgetting them.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : messages.shown)
            texts.push_back(box.text);
        return texts;
    }
    void ForgetMessages() { messages.shown.clear(); }

    // The list's rows as texts, the row number included.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        CListCtrlEx* list = List();
        if (list == nullptr)
            return rows;
        for (long row = 0; row < list->GetItemCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                cells.push_back(FromWx(list->GetItemText(row, column)));
            rows.push_back(cells);
        }
        return rows;
    }

    CSulcarelApp app;
    CRecordingMessageReporter messages;
    std::vector<std::string> helpTopics;
    bool started = false;

private:
    std::unique_ptr<CScopedMessageReporter> m_scoped;
    bool m_closed = false;
    int m_code = 0;
};

} // namespace lvxtest
