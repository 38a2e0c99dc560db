/*
 * Lays out three task lists with their buttons and keeps them in step with the task server.
 * Changes flow one way: a command reads the selected task id, asks the server to act, and only on
 * success updates the rows, by a fresh copy or by editing one cell. News from the server's lists
 * arrives through a mutex-guarded relay that queues it to the view, where it triggers the same
 * refreshes. Rows are matched by task id, so a selection survives a refresh while its task remains
 * in that list. Two flags narrow what a click does: one while closing, the other once the task
 * commands are switched off.
 */
#include "server/app/window/solver_view.h"

#include "server/app/window/feed_indicator.h"
#include "server/app/window/solver_dialogs.h"
#include "server/progress_text.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr size_t kSolvingThreads = 1;
constexpr size_t kSolvingElapsed = 2;
constexpr size_t kSolvingEstimated = 3;
// A zero-based position in a row's texts, with the task name at 0. It must match the column order
// given to the Solving list in BuildControls, because OnPause writes its text through it.
constexpr size_t kSolvingStage = 4;

const char* const kPauseCaption = "&Pause";
const char* const kRunCaption = "Run";

} // namespace

CSolverGUIView::CSolverGUIView(wxWindow* parent, CTaskServer& server, ISolverDialogs& dialogs)
    : wxPanel(parent, wxID_ANY), m_server(server), m_dialogs(dialogs) {
    // The controls must exist first, since the calls after it dereference the list and indicator
    // pointers. The callbacks are still empty at this point, so these first refreshes notify
    // nobody.
    BuildControls();
    ShowFeeding(m_server.IsDispatching());
    RefreshToSolve();
    RefreshSolving();
    RefreshSolved();
}

CSolverGUIView::~CSolverGUIView() = default;

void CSolverGUIView::BuildControls() {
    const wxSize listSize(720, 110);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Adds one captioned block: the list takes the spare width (proportion 1) and its buttons
    // stack in a column beside it. The sizers only arrange the windows; their parent is the view,
    // which destroys them.
    auto addList = [&](const char* label, CTaskListCtrl* list, std::vector<wxWindow*> buttons) {
        top->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 8);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(list, 1, wxALL | wxEXPAND, 4);
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (wxWindow* b : buttons)
            column->Add(b, 0, wxBOTTOM | wxEXPAND, 4);
        row->Add(column, 0, wxALL, 4);
        top->Add(row, 0, wxEXPAND);
    };

    m_solved = new CTaskListCtrl(this, ID_SOLVED_LIST, {{"Task name", 50}, {"Elapsed time", 50}},
                                 listSize);
    addList("Solved tasks", m_solved, {new wxButton(this, ID_DELETE_SOLVED, "De&lete")});

    m_solving = new CTaskListCtrl(this, ID_SOLVING_LIST,
                                  {{"Task name", 30},
                                   {"Threads amount", 5},
                                   {"Elapsed time", 15},
                                   {"Estimated time", 15},
                                   {"Stage", 45}},
                                  listSize);
    addList("Solving", m_solving,
            {new wxButton(this, ID_PAUSE, kPauseCaption), new wxButton(this, ID_STOP, "&Stop")});

    auto* feed = new wxBoxSizer(wxHORIZONTAL);
    m_leftIndicator = new CFeedIndicator(this, ID_LEFT_INDICATOR);
    m_rightIndicator = new CFeedIndicator(this, ID_RIGHT_INDICATOR);
    feed->Add(m_leftIndicator, 0, wxALL, 4);
    feed->Add(new wxButton(this, ID_FEEDING, "F&eeding on/off"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
              4);
    feed->Add(m_rightIndicator, 0, wxALL, 4);
    top->Add(feed, 0, wxALIGN_CENTER_HORIZONTAL);

    m_toSolve = new CTaskListCtrl(this, ID_TO_SOLVE_LIST, {{"Task name", 100}}, listSize);
    auto* up = new wxButton(this, ID_MOVE_UP, "Up");
    auto* down = new wxButton(this, ID_MOVE_DOWN, "Down");
    up->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_GO_UP, wxART_BUTTON));
    down->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_GO_DOWN, wxART_BUTTON));
    addList("Tasks to solve", m_toSolve,
            {up, down, new wxButton(this, ID_DELETE_QUEUED, "&Delete")});

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, ID_VIEW_EXIT, "E&xit"), 0, wxALL, 8);
    top->Add(bottom, 0, wxEXPAND);
    SetSizerAndFit(top);

    // Nothing is selected yet, so the buttons that act on a selected row start off. Selecting a
    // row turns them on through ClickList.
    for (int id : {ID_MOVE_UP, ID_MOVE_DOWN, ID_DELETE_QUEUED, ID_STOP, ID_PAUSE, ID_DELETE_SOLVED})
        Button(static_cast<ESolverViewControl>(id))->Disable();

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExit(); }, ID_VIEW_EXIT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnFeeding(); }, ID_FEEDING);
    // Buttons and the context menus' items share their ids.
    for (auto type : {wxEVT_BUTTON, wxEVT_MENU}) {
        Bind(
            type, [this](wxCommandEvent&) { OnDeleteQueued(); }, ID_DELETE_QUEUED);
        Bind(
            type, [this](wxCommandEvent&) { OnMoveUp(); }, ID_MOVE_UP);
        Bind(
            type, [this](wxCommandEvent&) { OnMoveDown(); }, ID_MOVE_DOWN);
        Bind(
            type, [this](wxCommandEvent&) { OnDeleteSolved(); }, ID_DELETE_SOLVED);
        Bind(
            type, [this](wxCommandEvent&) { OnStop(); }, ID_STOP);
        Bind(
            type, [this](wxCommandEvent&) { OnPause(); }, ID_PAUSE);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRenameToSolve(); }, ID_RENAME_TO_SOLVE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRenameSolving(); }, ID_RENAME_SOLVING);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRenameSolved(); }, ID_RENAME_SOLVED);

    const std::pair<CTaskListCtrl*, EViewList> lists[] = {{m_toSolve, EViewList::ToSolve},
                                                          {m_solving, EViewList::Solving},
                                                          {m_solved, EViewList::Solved}};
    for (const auto& [control, kind] : lists) {
        // A plain copy for the lambdas below, because a structured binding cannot be captured
        // before C++20.
        const EViewList list = kind;
        control->Bind(wxEVT_LIST_ITEM_SELECTED,
                      [this, list](wxListEvent& e) { OnListEvent(e, list, false); });
        control->Bind(wxEVT_LIST_ITEM_DESELECTED,
                      [this, list](wxListEvent& e) { OnListEvent(e, list, false); });
        control->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
                      [this, list](wxListEvent& e) { OnListEvent(e, list, true); });
    }
}

CTaskListCtrl& CSolverGUIView::List(EViewList list) {
    switch (list) {
    case EViewList::ToSolve:
        return *m_toSolve;
    case EViewList::Solving:
        return *m_solving;
    case EViewList::Solved:
    default:
        return *m_solved;
    }
}

// Searches the view's child windows, and gives null when the id is absent or belongs to something
// other than a button. The callers here use the result unchecked, so an id passed to them must be
// that of a button created in BuildControls.
wxButton* CSolverGUIView::Button(ESolverViewControl id) const {
    return dynamic_cast<wxButton*>(FindWindow(id));
}

bool CSolverGUIView::IsFeedingShown() const {
    return m_leftIndicator->IsFeeding() && m_rightIndicator->IsFeeding();
}

// Counts the rows on display, not the server's lists, so the number is as fresh as the last
// refresh.
int CSolverGUIView::CountQueuedAndRunning() const {
    return static_cast<int>(m_toSolve->Rows().size() + m_solving->Rows().size());
}

// Walks up from the focused window until it meets one of the lists. When none is met it returns
// false and leaves *list untouched.
bool CSolverGUIView::GetFocusedList(EViewList* list) const {
    const wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr)
        return false;
    const std::pair<CTaskListCtrl*, EViewList> lists[] = {{m_toSolve, EViewList::ToSolve},
                                                          {m_solving, EViewList::Solving},
                                                          {m_solved, EViewList::Solved}};
    for (const auto& [control, kind] : lists) {
        // The list's own window or one of its parts (the generic list draws in a child).
        for (const wxWindow* w = focus; w != nullptr; w = w->GetParent())
            if (w == control) {
                *list = kind;
                return true;
            }
    }
    return false;
}

// ---- the model

void CSolverGUIView::OnTaskListNews(const STaskListEvent& event) {
    // The event only says which list changed; the contents are read again from the server when it
    // is handled. Several queued events therefore end in the current state, even if the model
    // moved on in between.
    switch (event.list) {
    case ETaskList::ToSolve:
        RefreshToSolve();
        RefreshSolving(); // a queued task leaves the list when a slot takes it
        break;
    case ETaskList::FinishedTasks:
        RefreshSolving();
        break;
    case ETaskList::Solved:
        RefreshSolved();
        RefreshSolving();
        break;
    default:
        break;
    }
}

// Rebuilds the rows from the server's queue and lets SetRows carry the selection over by id. If
// the selected task has gone, its buttons go off. They are never switched on here, so a refresh
// cannot undo DisableControls.
void CSolverGUIView::RefreshToSolve() {
    std::vector<STaskRow> rows;
    for (const CTask& t : m_server.Lists().toSolve.GetAll())
        rows.push_back({t.id, {t.GetTaskName()}});
    m_toSolve->SetRows(std::move(rows));
    if (m_toSolve->GetSelectedRow() < 0)
        for (int id : {ID_MOVE_UP, ID_MOVE_DOWN, ID_DELETE_QUEUED})
            Button(static_cast<ESolverViewControl>(id))->Disable();
    RowsChanged();
}

void CSolverGUIView::RefreshSolved() {
    std::vector<STaskRow> rows;
    for (const CTask& t : m_server.Lists().solved.GetAll())
        rows.push_back({t.id, {t.GetTaskName(), FormatSolvedTime(t.elapsedTime)}});
    m_solved->SetRows(std::move(rows));
    if (m_solved->GetSelectedRow() < 0)
        Button(ID_DELETE_SOLVED)->Disable();
    RowsChanged();
}

// Collects a row for each slot that reports a task, then merges these with the rows on display to
// keep their order. With tasks 7, 3 shown and slots giving 3, 9, 7, the result is 7, 3, 9.
void CSolverGUIView::RefreshSolving() {
    std::vector<STaskRow> running;
    const int slots = m_server.GetSlotCount();
    for (int i = 0; i < slots; ++i) {
        CTask task;
        if (!m_server.GetSlotTask(i, &task))
            continue;
        // A task without progress texts yet shows its name and thread count, with the other
        // columns blank.
        STaskRow row{task.id, {task.GetTaskName(), std::to_string(task.threads.Get()), "", "", ""}};
        for (const SSolvingRow& p : m_progress)
            if (p.taskId == task.id) {
                // The name comes from the server's task and not from the progress row, so a rename
                // shows up without waiting for the next tick.
                row.columns = {task.GetTaskName(), p.threads, p.elapsed, p.estimated, p.stage};
                break;
            }
        running.push_back(std::move(row));
    }
    // Rows stay in the order their tasks started: those already shown keep their places, a
    // task that has just started comes last.
    std::vector<STaskRow> rows;
    for (const STaskRow& shown : m_solving->Rows())
        for (STaskRow& r : running)
            if (r.taskId == shown.taskId) {
                // The row is moved out and its id set to -1 to mark it as placed. The loop below
                // then appends just the rows still holding a real id, which are the newly started
                // tasks.
                rows.push_back(std::move(r));
                r.taskId = -1;
            }
    for (STaskRow& r : running)
        if (r.taskId >= 0)
            rows.push_back(std::move(r));
    m_solving->SetRows(std::move(rows));
    // Needed on each refresh, because the selected task may have ended or its pause state may have
    // changed.
    UpdateSolvingButtons();
    RowsChanged();
}

// The texts are kept so that a refresh caused by list news between two ticks can still fill the
// columns. Entries whose task no longer holds a slot match no row and are ignored.
void CSolverGUIView::ApplyProgress(const std::vector<SSolvingRow>& rows) {
    m_progress = rows;
    RefreshSolving();
}

void CSolverGUIView::RowsChanged() {
    if (m_onRowsChanged)
        m_onRowsChanged();
}

// ---- commands

void CSolverGUIView::OnExit() {
    if (m_onExit)
        m_onExit();
}

// Changes the indicators alone; the server's dispatching state is left as it is.
void CSolverGUIView::ShowFeeding(bool on) {
    m_leftIndicator->SetFeeding(on);
    m_rightIndicator->SetFeeding(on);
}

void CSolverGUIView::OnFeeding() {
    // The new state is derived from the server and not from the indicators. The callback runs
    // last, when dispatching is already on.
    const bool on = !m_server.IsDispatching();
    m_server.SetDispatching(on);
    ShowFeeding(on);
    if (on && m_onFeedingOn)
        m_onFeedingOn();
}

// Deletes by task id, then selects a neighbour so that repeated deletes work without another
// click. It serves just the ToSolve and Solved lists: any value but ToSolve is treated as Solved.
void CSolverGUIView::DeleteSelected(EViewList list) {
    CTaskListCtrl& control = List(list);
    // The position is taken before the delete, since the refresh drops the selection along with
    // the task.
    const int row = control.GetSelectedRow();
    if (row < 0)
        return;
    const int32_t id = control.GetSelectedTaskId();
    const bool deleted =
        list == EViewList::ToSolve ? m_server.DeleteQueuedTask(id) : m_server.DeleteSolvedTask(id);
    if (!deleted)
        return;
    if (list == EViewList::ToSolve)
        RefreshToSolve();
    else
        RefreshSolved();
    const int count = static_cast<int>(control.Rows().size());
    if (count > 0) {
        // The row now at the deleted row's place, or the last one.
        control.SelectRow(std::min(row, count - 1));
        // The refresh has switched the list's buttons off for want of a selection; this turns them
        // on again for the new row.
        ClickList(list, std::min(row, count - 1));
    } else {
        // With the list empty, this clears the row-selected flag and disables the buttons.
        ClickList(list, -1);
    }
}

void CSolverGUIView::OnDeleteQueued() {
    DeleteSelected(EViewList::ToSolve);
}

void CSolverGUIView::OnDeleteSolved() {
    DeleteSelected(EViewList::Solved);
}

void CSolverGUIView::MoveSelected(bool up) {
    const int32_t id = m_toSolve->GetSelectedTaskId();
    if (id < 0 || !m_server.MoveQueuedTask(id, up))
        return;
    RefreshToSolve();
    // The row is looked up again by id because the move has changed its position, so the selection
    // follows the task and another press moves the same one.
    ClickList(EViewList::ToSolve, m_toSolve->FindRow(id));
}

void CSolverGUIView::OnMoveUp() {
    MoveSelected(true);
}

void CSolverGUIView::OnMoveDown() {
    MoveSelected(false);
}

void CSolverGUIView::RenameSelected(EViewList list) {
    CTaskListCtrl& control = List(list);
    const int row = control.GetSelectedRow();
    if (row < 0)
        return;
    const int32_t id = control.GetSelectedTaskId();
    // A copy, because the rows can be replaced while the dialog is open. For the same reason the
    // id, not the row number, is used afterwards.
    std::string name = control.Rows()[static_cast<size_t>(row)].columns.at(0);
    // No lock is held and the task goes on running while the dialog is open; the server then
    // renames the task wherever it is by then, or nothing when it is gone.
    if (!m_dialogs.AskRenameTask(name))
        return;
    if (!m_server.RenameTask(id, name))
        return;
    // Edits the one cell instead of rebuilding the list. If the task has left this list meanwhile,
    // no row has the id and nothing changes here.
    control.SetRowText(id, 0, name);
}

void CSolverGUIView::OnRenameToSolve() {
    RenameSelected(EViewList::ToSolve);
}

void CSolverGUIView::OnRenameSolving() {
    RenameSelected(EViewList::Solving);
}

void CSolverGUIView::OnRenameSolved() {
    RenameSelected(EViewList::Solved);
}

void CSolverGUIView::OnPause() {
    const int32_t id = m_solving->GetSelectedTaskId();
    if (id < 0)
        return;
    const bool paused = m_server.IsTaskPaused(id);
    // Asks for the opposite of the state just read. When the server refuses, the row and the
    // buttons stay as they were.
    if (!m_server.SetTaskPaused(id, !paused))
        return;
    // Shows the result at once; `paused` is the state before the switch, so true here means the
    // task now runs. The next refresh with progress texts overwrites this cell.
    m_solving->SetRowText(id, kSolvingStage, paused ? "" : "Paused");
    UpdateSolvingButtons();
}

void CSolverGUIView::OnStop() {
    const int32_t id = m_solving->GetSelectedTaskId();
    if (id < 0)
        return;
    // The row is not removed here. It goes when a later refresh finds the task in no slot.
    m_server.StopRunningTask(id);
}

void CSolverGUIView::UpdateSolvingButtons() {
    const int32_t id = m_solving->GetSelectedTaskId();
    wxButton* pause = Button(ID_PAUSE);
    wxButton* stop = Button(ID_STOP);
    // Refreshes keep coming after DisableControls, so the flag is tested here to stop them from
    // enabling the buttons again.
    if (m_controlsDisabled || id < 0) {
        pause->Disable();
        stop->Disable();
        return;
    }
    stop->Enable();
    pause->Enable();
    // The caption names the action a press would perform, so a paused task shows "Run".
    pause->SetLabel(m_server.IsTaskPaused(id) ? kRunCaption : kPauseCaption);
}

// Brings selection, flag and buttons into agreement for one list. Both user events and the
// commands above come through here.
void CSolverGUIView::ClickList(EViewList list, int row) {
    if (m_closing)
        return;
    CTaskListCtrl& control = List(list);
    // A row past the end counts as a click on the empty part: with 3 rows, row 3 becomes -1.
    if (row >= static_cast<int>(control.Rows().size()))
        row = -1;
    // SelectRow can raise selection events that lead back into this method, so it is called only
    // when the selection really differs.
    if (control.GetSelectedRow() != row)
        control.SelectRow(row);
    const bool hit = row >= 0;
    m_rowSelected = hit;
    // The selection and the flag still follow the click when commands are off; only the buttons
    // are left alone.
    if (m_controlsDisabled)
        return;
    switch (list) {
    case EViewList::ToSolve:
        for (int id : {ID_MOVE_UP, ID_MOVE_DOWN, ID_DELETE_QUEUED})
            Button(static_cast<ESolverViewControl>(id))->Enable(hit);
        break;
    case EViewList::Solving:
        UpdateSolvingButtons();
        break;
    case EViewList::Solved:
        Button(ID_DELETE_SOLVED)->Enable(hit);
        break;
    }
}

void CSolverGUIView::RightClickList(EViewList list, int row, bool showMenu) {
    if (m_closing)
        return;
    // Selecting comes first because the menu's commands act on the selected task, not on the row
    // that was clicked.
    ClickList(list, row);
    if (row < 0 || !showMenu || m_controlsDisabled)
        return;
    wxMenu menu;
    switch (list) {
    case EViewList::ToSolve:
        menu.Append(ID_RENAME_TO_SOLVE, "Rename");
        menu.Append(ID_DELETE_QUEUED, "Delete");
        menu.Append(ID_MOVE_UP, "Move up");
        menu.Append(ID_MOVE_DOWN, "Move down");
        break;
    case EViewList::Solving: {
        const int32_t id = m_solving->GetSelectedTaskId();
        menu.Append(ID_RENAME_SOLVING, "Rename");
        menu.Append(ID_STOP, "Stop");
        // The pause is cooperative: it holds every thread of the task, a parallel one too.
        menu.Append(ID_PAUSE, m_server.IsTaskPaused(id) ? "Run" : "Pause");
        break;
    }
    case EViewList::Solved:
        menu.Append(ID_RENAME_SOLVED, "Rename");
        menu.Append(ID_DELETE_SOLVED, "Delete");
        break;
    }
    // The menu can be a local object because PopupMenu returns only after it has been dismissed.
    // Its items reach the wxEVT_MENU handlers bound in BuildControls.
    PopupMenu(&menu);
}

void CSolverGUIView::OnListEvent(wxListEvent& event, EViewList list, bool right) {
    // A deselect event carries the row that lost its selection, so the list is asked what is
    // selected now, which may be -1. The other events carry the row that was hit.
    const int row = event.GetEventType() == wxEVT_LIST_ITEM_DESELECTED
                        ? List(list).GetSelectedRow()
                        : static_cast<int>(event.GetIndex());
    if (right)
        RightClickList(list, row);
    else if (!m_closing)
        ClickList(list, row);
    // Lets the list's own handling of the event go on.
    event.Skip();
}

void CSolverGUIView::DisableControls() {
    // The flag outlasts the button calls below: it makes ClickList and UpdateSolvingButtons leave
    // the buttons off and suppresses the context menus. The exit button is not in the list and
    // stays usable.
    m_controlsDisabled = true;
    for (int id : {ID_DELETE_SOLVED, ID_STOP, ID_PAUSE, ID_DELETE_QUEUED, ID_MOVE_UP, ID_MOVE_DOWN,
                   ID_FEEDING})
        Button(static_cast<ESolverViewControl>(id))->Disable();
    ShowFeeding(false);
}

// ---- news

void CTaskListNews::SetView(CSolverGUIView* view) {
    // The same mutex is held while an event is queued, so once SetView(nullptr) returns, no thread
    // is still using the old view.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_view = view;
}

// Runs on whichever thread changed the list, so it touches no control and only queues a call. The
// event is captured by value because the reference may not outlive this call.
void CTaskListNews::OnTaskListChanged(const STaskListEvent& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_view == nullptr)
        return;
    CSolverGUIView* view = m_view;
    // Queued to the view's own events: dropped with them if the view goes first.
    view->CallAfter([view, event] { view->OnTaskListNews(event); });
}
