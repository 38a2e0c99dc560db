// CSolverGUIView: the Solver's main view, the three task lists of the server with their
// buttons, context menus and the feed indicators.
//
//   "Solved tasks"    finished tasks a client has not collected yet     (the Solved list)
//   "Solving"         the tasks of the busy thread slots                (the slots)
//   "Tasks to solve"  queued tasks                                      (the ToSolve list)
//
// The lists show copies of the server's model taken whenever it changes (the model's news
// reach the view through CTaskListNews, on the main thread) and, for "Solving", once a second
// from the progress tick. Every command names its task by id and goes to the server core,
// which checks that the task is still where the command expects it: a row that went stale
// while a dialog was open makes the command do nothing.
#pragma once

#include "server/app/window/task_list_ctrl.h"
#include "server/task_lists.h"
#include "server/task_server.h"

#include <wx/panel.h>

#include <functional>
#include <mutex>
#include <vector>

class CFeedIndicator;
class ISolverDialogs;
class wxButton;

// The view's controls; the ids name them for the tests too.
enum ESolverViewControl {
    ID_VIEW_EXIT = 1000,
    ID_TO_SOLVE_LIST = 1010,
    ID_DELETE_QUEUED = 1011,
    ID_MOVE_UP = 1012,
    ID_MOVE_DOWN = 1013,
    ID_SOLVING_LIST = 1014,
    ID_PAUSE = 1015,
    ID_STOP = 1016,
    ID_SOLVED_LIST = 1017,
    ID_FEEDING = 1018,
    ID_DELETE_SOLVED = 1019,
    ID_LEFT_INDICATOR = 1020,
    ID_RIGHT_INDICATOR = 1021,
    // Context menu items of their own; the others reuse the buttons' ids.
    ID_RENAME_TO_SOLVE = 103,
    ID_RENAME_SOLVING = 104,
    ID_RENAME_SOLVED = 105,
};

enum class EViewList { ToSolve, Solving, Solved };

class CSolverGUIView : public wxPanel {
public:
    CSolverGUIView(wxWindow* parent, CTaskServer& server, ISolverDialogs& dialogs);
    ~CSolverGUIView() override;

    // ---- the model
    // A change of one of the server's lists.
    void OnTaskListNews(const STaskListEvent& event);
    // Copies a list of the model afresh.
    void RefreshToSolve();
    void RefreshSolved();
    // The rows of the busy slots, with the texts of the last progress tick.
    void RefreshSolving();
    // Timer 1: the "Solving" columns.
    void ApplyProgress(const std::vector<SSolvingRow>& rows);
    // Called after any of the lists changed (the tray tip counts their rows).
    void SetOnRowsChanged(std::function<void()> onChanged) {
        m_onRowsChanged = std::move(onChanged);
    }
    // Called by "E&xit" and by the feeding button when it switches dispatching on.
    void SetOnExit(std::function<void()> onExit) { m_onExit = std::move(onExit); }
    void SetOnFeedingOn(std::function<void()> onFeedingOn) {
        m_onFeedingOn = std::move(onFeedingOn);
    }

    // ---- commands (buttons and menu items)
    void OnExit();
    void OnFeeding();
    void OnDeleteQueued();
    void OnMoveUp();
    void OnMoveDown();
    void OnDeleteSolved();
    void OnStop();
    void OnPause();
    void OnRenameToSolve();
    void OnRenameSolving();
    void OnRenameSolved();
    // A click on a list: `row` is the row hit, -1 for the list's empty part. Selects the row,
    // sets the buttons of that list and the row-selected flag; nothing while closing.
    void ClickList(EViewList list, int row);
    // The same for the right button, which then opens the list's context menu (not when
    // `showMenu` is false, as in tests).
    void RightClickList(EViewList list, int row, bool showMenu = true);
    // The closing sequence with running tasks: every task command off, grey indicators.
    void DisableControls();
    void SetClosing(bool closing) { m_closing = closing; }

    bool IsRowSelected() const { return m_rowSelected; }
    // The list that has the keyboard focus, if one has it.
    bool GetFocusedList(EViewList* list) const;
    CTaskListCtrl& List(EViewList list);
    wxButton* Button(ESolverViewControl id) const;
    bool IsFeedingShown() const;
    // The rows counted by the tray tip: "Tasks to solve" and "Solving".
    int CountQueuedAndRunning() const;

private:
    void BuildControls();
    void ShowFeeding(bool on);
    void UpdateSolvingButtons();
    void DeleteSelected(EViewList list);
    void MoveSelected(bool up);
    void RenameSelected(EViewList list);
    void RowsChanged();
    void OnListEvent(wxListEvent& event, EViewList list, bool right);

    CTaskServer& m_server;
    ISolverDialogs& m_dialogs;
    CTaskListCtrl* m_toSolve = nullptr;
    CTaskListCtrl* m_solving = nullptr;
    CTaskListCtrl* m_solved = nullptr;
    CFeedIndicator* m_leftIndicator = nullptr;
    CFeedIndicator* m_rightIndicator = nullptr;
    std::vector<SSolvingRow> m_progress; // the last tick's rows
    std::function<void()> m_onRowsChanged;
    std::function<void()> m_onExit;
    std::function<void()> m_onFeedingOn;
    bool m_rowSelected = false;
    bool m_closing = false;
    bool m_controlsDisabled = false;
};

// The task lists' news for a view, handed to the view's thread. Made before the server and
// destroyed after it (the lists call it from the server's threads until those have ended);
// the view registers itself while it exists.
class CTaskListNews : public ITaskListObserver {
public:
    void SetView(CSolverGUIView* view);
    void OnTaskListChanged(const STaskListEvent& event) override;

private:
    std::mutex m_mutex;
    CSolverGUIView* m_view = nullptr;
};
