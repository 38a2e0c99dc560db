// The application of an editor started in the test process as the program does it, its
// message boxes recorded (answered from `messages.answers`) and its help topics recorded
// instead of opened; closed and shut down at the end of the scope. Commands are sent to the
// main window as the menus and the toolbars send them.
//
//   class CRunningSulcarel : public CRunningEditor<CSulcarelApp> {
//   public:
//       explicit CRunningSulcarel(std::vector<std::string> args = {})
//           : CRunningEditor("sulcarel", SulcarelIds(), std::move(args)) {}
//   };
#pragma once

#include "common/message_reporter.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/framework_commands.h"
#include "editors/common/ui/list_ctrl_ex.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace lvxtest {

template <class TApp> class CRunningEditor {
public:
    // A box the start itself shows goes to the program's own reporter: script it
    // (AnswerNextModal) before.
    CRunningEditor(const char* program, const CToolkitIdTable& ids, std::vector<std::string> args)
        : m_ids(ids) {
        std::vector<const char*> argv{program};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        started = app.InitInstance(static_cast<int>(argv.size()) - 1, argv.data());
        if (!started)
            return;
        m_scoped = std::make_unique<CScopedMessageReporter>(&messages);
        Frame()->SetHelpOpener([this](const std::string& topic) { helpTopics.push_back(topic); });
        started = PumpUntil([this] { return Frame()->IsShownOnScreen(); });
        Pump(std::chrono::milliseconds(50));
    }
    ~CRunningEditor() { Close(); }
    CRunningEditor(const CRunningEditor&) = delete;
    CRunningEditor& operator=(const CRunningEditor&) = delete;

    // Closes the window as the user does and runs the shut-down; the exit code. Documents
    // still modified are closed without saving (No to each question).
    int Close() {
        if (m_closed)
            return m_code;
        m_closed = true;
        if (auto* frame = app.GetMainFrame()) {
            messages.answers.assign(static_cast<size_t>(DocumentCount()), EMessageAnswer::No);
            frame->Close();
            EXPECT_TRUE(PumpUntil([this] { return app.GetMainFrame() == nullptr; }));
        }
        m_scoped.reset();
        m_code = app.ExitInstance();
        return m_code;
    }

    auto* Frame() const { return app.GetMainFrame(); }
    wxDocManager* Manager() const { return app.GetDocManager(); }
    int DocumentCount() const {
        return Manager() != nullptr ? static_cast<int>(Manager()->GetDocuments().GetCount()) : 0;
    }
    auto* Active() const { return Frame()->GetActiveDocument(); }
    CListCtrlEx* List() const { return Active() != nullptr ? Active()->GetTableList() : nullptr; }

    // Opens a file as the Open command does once a file is chosen; the loop runs until the
    // window's idle work is done.
    auto* Open(const std::string& path) {
        auto* document = app.OpenDocumentFile(path);
        Pump(std::chrono::milliseconds(50));
        return document;
    }

    // A command as a menu item or a toolbar button sends it, to the main window.
    bool Command(int commandId) {
        wxCommandEvent event(wxEVT_MENU, m_ids.ToToolkit(commandId));
        event.SetEventObject(Frame());
        const bool handled = Frame()->GetEventHandler()->ProcessEvent(event);
        Pump(std::chrono::milliseconds(30));
        return handled;
    }
    // What a menu item or a button of the command shows, as the toolkit asks it.
    SEditorCommandState Shown(int commandId) {
        wxUpdateUIEvent event(m_ids.ToToolkit(commandId));
        event.SetEventObject(Frame());
        SEditorCommandState state;
        if (!Frame()->GetEventHandler()->ProcessEvent(event))
            return state;
        state.enabled = event.GetSetEnabled() ? event.GetEnabled() : true;
        state.checkable = event.GetSetChecked();
        state.checked = event.GetSetChecked() && event.GetChecked();
        return state;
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

    TApp app;
    CRecordingMessageReporter messages;
    std::vector<std::string> helpTopics;
    bool started = false;

private:
    const CToolkitIdTable& m_ids;
    std::unique_ptr<CScopedMessageReporter> m_scoped;
    bool m_closed = false;
    int m_code = 0;
};

// What the program's loop does when no input comes: the calls queued, then idle turns only as
// long as one asks for another; then it waits.
inline void IdleUntilNoneIsAskedFor() {
    wxTheApp->ProcessPendingEvents();
    for (int turn = 0; turn < 100 && wxTheApp->ProcessIdle(); ++turn) {
    }
}

} // namespace lvxtest
