// Test support of Indexelle's window tests: a private home (settings, data) per test, library
// files written into it, the application started and closed in the test process as the
// program does it, commands sent as the menus and the toolbars send them, and every message
// box and help topic recorded.
#pragma once

#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/toolkit_id_table.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "indexelle/app/child_frame.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/indexelle_view.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/app/table_dialog.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/docview.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lvxtest {

// The folders of one test: settings and data of its own, and the library files it writes.
class IndexelleHome {
public:
    IndexelleHome()
        : m_config(Make("config")), m_data(Make("data")), m_files(Make("files")),
          m_configEnv("XDG_CONFIG_HOME", m_config.c_str()),
          m_dataEnv("XDG_DATA_HOME", m_data.c_str()) {}

    // A file of these bytes in the test's folder; its path.
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string path = m_files + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    const std::string& Files() const { return m_files; }

private:
    std::string Make(const char* name) {
        const std::string path = m_folder.Path() + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    TempFolder m_folder;
    std::string m_config;
    std::string m_data;
    std::string m_files;
    ScopedEnv m_configEnv;
    ScopedEnv m_dataEnv;
};

// The application started in the test process, its message boxes recorded (answered from
// `messages.answers`) and its help topics recorded instead of opened; closed and shut down
// at the end of the scope.
class CRunningIndexelle {
public:
    // A box the start itself shows goes to the program's own reporter: script it
    // (AnswerNextModal) before.
    explicit CRunningIndexelle(std::vector<std::string> args = {}) {
        std::vector<const char*> argv{"indexelle"};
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
    ~CRunningIndexelle() { Close(); }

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
    CIndexelleDocument* Active() const { return Frame()->GetActiveDocument(); }
    CIndexelleView* View() const {
        return Active() != nullptr ? Active()->GetTableView() : nullptr;
    }
    CListCtrlEx* List() const { return Active() != nullptr ? Active()->GetTableList() : nullptr; }

    // Opens a file as the Open command does once a file is chosen; the loop runs until the
    // window's idle work is done.
    CIndexelleDocument* Open(const std::string& path) {
        CIndexelleDocument* document = app.OpenDocumentFile(path);
        Pump(std::chrono::milliseconds(50));
        return document;
    }

    // A command as a menu item or a toolbar button sends it, to the main window.
    bool Command(int commandId) {
        wxCommandEvent event(wxEVT_MENU, IndexelleIds().ToToolkit(commandId));
        event.SetEventObject(Frame());
        const bool handled = Frame()->GetEventHandler()->ProcessEvent(event);
        Pump(std::chrono::milliseconds(30));
        return handled;
    }
    // What a menu item or a button of the command shows, as the toolkit asks it.
    SIndexelleCommandState Shown(int commandId) {
        wxUpdateUIEvent event(IndexelleIds().ToToolkit(commandId));
        event.SetEventObject(Frame());
        SIndexelleCommandState state;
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
                cells.push_back(std::string(list->GetItemText(row, column).utf8_str()));
            rows.push_back(cells);
        }
        return rows;
    }

    CIndexelleApp app;
    CRecordingMessageReporter messages;
    std::vector<std::string> helpTopics;
    bool started = false;

private:
    std::unique_ptr<CScopedMessageReporter> m_scoped;
    bool m_closed = false;
    int m_code = 0;
};

} // namespace lvxtest
