#include "editors/common/ui/editor_main_frame.h"

#include "common/helper_programs.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/editor_app.h"
#include "editors/common/ui/editor_child_frame.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/row_dialogs.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

CEditorMainFrame::CEditorMainFrame(wxDocManager* manager, SEditorFrameForm form)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, form.title, wxDefaultPosition, form.size,
                          wxDEFAULT_FRAME_STYLE),
      m_form(std::move(form)) {
    m_toolBars.assign(m_form.toolBars != nullptr ? m_form.toolBars->size() : 0, nullptr);
    wxIcon icon;
    icon.CopyFromBitmap(m_form.icon);
    SetIcon(icon);
    m_helpOpener = [](const std::string& topic) { ShowHelpTopic(topic.c_str()); };
}

CEditorMainFrame::~CEditorMainFrame() {
    m_panes.UnInit();
}

// ---- the pieces of CreateBars

void CEditorMainFrame::CreateMenuBar(const std::vector<SMenuItem>& menu) {
    SetMenuBar(MakeMenuBar(menu, *m_form.ids, m_form.prompt));
    RefreshRecentFileMenu(GetMenuBar());
}

bool CEditorMainFrame::CreateToolBar(int index) {
    const SEditorToolBar& resource = (*m_form.toolBars)[static_cast<size_t>(index)];
    wxAuiToolBar* bar = MakeEditorToolBar(this, resource, *m_form.ids, m_form.prompt,
                                          m_form.toolPicture, m_form.isCheckButton);
    if (bar == nullptr)
        return false;
    m_toolBars[static_cast<size_t>(index)] = bar;
    return m_panes.AddPane(bar, EditorToolBarPane(resource));
}

bool CEditorMainFrame::CreateEditorStatusBar() {
    wxStatusBar* status = CreateStatusBar(CKeyIndicators::kPaneCount);
    if (status == nullptr)
        return false;
    CKeyIndicators::SetWidths(status);
    SetStatusBarPane(CKeyIndicators::kMessagePane);
    return true;
}

void CEditorMainFrame::CreateContextMenu(const std::vector<SMenuItem>& menu) {
    m_contextMenu.reset(MakeMenu(menu, *m_form.ids, m_form.prompt));
}

void CEditorMainFrame::CreateToolDialogs(const SRowDialogForm& insertForm,
                                         const SRowDialogForm& deleteForm,
                                         const SDelimiterDialogForm& delimiterForm) {
    m_insertDialog = new CInsertRowDialog(this, insertForm);
    m_deleteDialog = new CDeleteRowDialog(this, deleteForm);
    m_delimiterDialog = new CCSVDelimiterDialog(this, delimiterForm);
}

void CEditorMainFrame::FinishBars(const std::vector<wxAcceleratorEntry>& keys) {
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    const CToolkitIdTable& ids = *m_form.ids;
    for (int command : m_form.commands) {
        Bind(wxEVT_UPDATE_UI, &CEditorMainFrame::OnUpdateCommand, this, ids.ToToolkit(command));
        if (IsFrameCommand(command))
            Bind(wxEVT_MENU, &CEditorMainFrame::OnCommand, this, ids.ToToolkit(command));
    }
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CEditorMainFrame::OnDropFiles, this);
    Bind(wxEVT_IDLE, &CEditorMainFrame::OnIdle, this);
    m_indicators.Update(GetStatusBar());
}

wxAuiToolBar* CEditorMainFrame::GetToolBar(int bar) const {
    return bar >= 0 && bar < static_cast<int>(m_toolBars.size())
               ? m_toolBars[static_cast<size_t>(bar)]
               : nullptr;
}

// ---- what the documents and the commands share

void CEditorMainFrame::SetLoadFailed(wxDocument* document) {
    m_loadFailed = document;
}

void CEditorMainFrame::CloseFailedDocument() {
    wxDocument* failed = m_loadFailed.get();
    m_loadFailed = nullptr;
    if (failed != nullptr && GetDocumentManager() != nullptr)
        GetDocumentManager()->CloseDocument(failed, true);
}

bool CEditorMainFrame::TryBefore(wxEvent& event) {
    // The window of a document whose file could not be shown goes before any command is
    // routed, so no command can reach the half-made document.
    if (m_loadFailed.get() != nullptr && event.GetEventType() == wxEVT_MENU)
        CloseFailedDocument();
    return wxDocMDIParentFrame::TryBefore(event);
}

CEditorChildFrame* CEditorMainFrame::GetActiveEditorChild() const {
    return dynamic_cast<CEditorChildFrame*>(GetActiveChild());
}

wxDocument* CEditorMainFrame::GetActiveEditorDocument() const {
    CEditorChildFrame* child = GetActiveEditorChild();
    return child != nullptr ? child->GetDocument() : nullptr;
}

bool CEditorMainFrame::IsStandardFrameCommand(int command, int recentFileCount) {
    switch (command) {
    case kCmdEditCopy:
    case kCmdEditPaste:
    case kCmdHelpTopics:
    case kCmdContextHelp:
    case kCmdViewToolBar:
    case kCmdViewStatusBar:
    case kCmdFileNew:
    case kCmdFileOpen:
    case kCmdFilePrintSetup:
    case kCmdAppAbout:
    case kCmdAppExit:
        return true;
    default:
        return command >= kCmdFileMru1 && command < kCmdFileMru1 + recentFileCount;
    }
}

bool CEditorMainFrame::IsFrameCommand(int command) const {
    return IsStandardFrameCommand(command, m_form.recentFileCount);
}

SEditorCommandState CEditorMainFrame::GetCommandState(int commandId) const {
    return GetFrameCommandState(commandId);
}

void CEditorMainFrame::RunCommand(int command) {
    // A command runs only while its rule allows it (an accelerator too).
    if (!GetCommandState(command).enabled)
        return;
    if (!RunOwnCommand(command))
        RunFrameCommand(command);
}

bool CEditorMainFrame::RunOwnCommand(int) {
    return false;
}

void CEditorMainFrame::OnCopy() {}

void CEditorMainFrame::OnPaste() {}

CListCtrlEx* CEditorMainFrame::GetActiveTableList() const {
    return nullptr;
}

bool CEditorMainFrame::IsRecentFileCommand(int command) const {
    return command >= kCmdFileMru1 && command < kCmdFileMru1 + m_form.recentFileCount;
}

SEditorCommandState CEditorMainFrame::GetFrameCommandState(int commandId) const {
    SEditorCommandState state;
    state.enabled = IsFrameCommand(commandId);
    if (IsRecentFileCommand(commandId)) {
        const CEditorApp* app = CEditorApp::GetEditorApp();
        state.enabled =
            app != nullptr &&
            commandId - kCmdFileMru1 < static_cast<int>(app->GetRecentFiles().GetFiles().size());
    }
    if (commandId == kCmdViewToolBar || commandId == kCmdViewStatusBar) {
        wxAuiToolBar* mainBar = GetToolBar(0);
        state.checkable = true;
        state.checked = commandId == kCmdViewToolBar
                            ? mainBar != nullptr && m_panes.GetPane(mainBar).IsShown()
                            : GetStatusBar() != nullptr && GetStatusBar()->IsShown();
    }
    return state;
}

void CEditorMainFrame::RunFrameCommand(int command) {
    CEditorApp* app = CEditorApp::GetEditorApp();
    switch (command) {
    case kCmdEditCopy:
        OnCopy();
        break;
    case kCmdEditPaste:
        OnPaste();
        break;
    case kCmdViewStatusBar:
        if (wxStatusBar* status = GetStatusBar()) {
            status->Show(!status->IsShown());
            SendSizeEvent();
        }
        break;
    case kCmdFileNew:
        if (app != nullptr)
            app->OnFileNew();
        break;
    case kCmdFileOpen:
        if (app != nullptr)
            app->OnFileOpen();
        break;
    case kCmdFilePrintSetup:
        if (app != nullptr)
            app->OnFilePrintSetup();
        break;
    case kCmdAppAbout:
        if (app != nullptr)
            app->OnAppAbout();
        break;
    case kCmdAppExit:
        Close();
        break;
    default:
        if (app != nullptr && IsRecentFileCommand(command))
            app->OnRecentFile(command - kCmdFileMru1);
        break;
    }
}

int CEditorMainFrame::SelectedRow() const {
    CListCtrlEx* list = GetActiveTableList();
    if (list == nullptr)
        return -1;
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

std::optional<std::string> CEditorMainFrame::AskRowNumber(CRowNumberDialog& dialog) {
    dialog.ShowModal();
    if (dialog.IsCancelled()) {
        dialog.SetCancelled(false);
        return std::nullopt;
    }
    return dialog.GetNumberText();
}

// ---- help

void CEditorMainFrame::SetHelpOpener(FHelpOpener opener) {
    m_helpOpener = std::move(opener);
    const FHelpOpener forward = [this](const std::string& topic) { ShowHelp(topic); };
    for (CEditorToolDialog* dialog : std::initializer_list<CEditorToolDialog*>{
             m_insertDialog, m_deleteDialog, m_delimiterDialog})
        if (dialog != nullptr)
            dialog->SetHelpOpener(forward);
    OnHelpOpenerChanged(forward);
}

void CEditorMainFrame::OnHelpOpenerChanged(const FHelpOpener&) {}

void CEditorMainFrame::ShowHelp(const std::string& topic) {
    if (m_helpOpener)
        m_helpOpener(topic);
}

// ---- recent files, title and the documents' windows

void CEditorMainFrame::RefreshRecentFileMenus() {
    RefreshRecentFileMenu(GetMenuBar());
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* frame = dynamic_cast<CEditorChildFrame*>(child))
            RefreshRecentFileMenu(frame->GetMenuBar());
}

void CEditorMainFrame::RefreshRecentFileMenu(wxMenuBar* menuBar) {
    const CEditorApp* app = CEditorApp::GetEditorApp();
    const std::vector<std::string> none;
    ShowRecentFiles(menuBar, *m_form.ids, kCmdFileMru1, m_form.recentFileCount,
                    app != nullptr ? app->GetRecentFiles().GetFiles() : none, m_form.prompt);
}

void CEditorMainFrame::UpdateFrameTitle() {
    const wxDocument* document = GetActiveEditorDocument();
    const std::string title = document != nullptr ? std::string(m_form.title) + " - " +
                                                        FromWx(document->GetUserReadableName())
                                                  : std::string(m_form.title);
    if (title == m_shownTitle)
        return;
    m_shownTitle = title;
    SetTitle(ToWx(title));
}

void CEditorMainFrame::SetUpChildFrame(CEditorChildFrame* child) {
    m_childMade = true;
    wxIcon icon;
    icon.CopyFromBitmap(m_form.documentIcon);
    child->SetIcon(icon);
    if (m_form.documentMenu != nullptr)
        child->SetMenuBar(MakeMenuBar(*m_form.documentMenu, *m_form.ids, m_form.prompt));
    RefreshRecentFileMenu(child->GetMenuBar());
    // Help opens where the main window sends it (a test records it).
    child->SetHelpOpener([this](const std::string& topic) { ShowHelp(topic); });
}

// ---- events

void CEditorMainFrame::OnInternalIdle() {
    // After a document window was made the toolkit attaches the active window's menus at the
    // next idle time. When the new window went again before it (New cancelled in its type
    // chooser), the active one is the window before, whose menus are attached already, and
    // attaching them again fails the toolkit's assertion: they are hidden and detached first,
    // as the toolkit leaves the menus of a window that is not the active one, so that it shows
    // and attaches them again whichever window ends up active.
    if (m_childMade) {
        m_childMade = false;
        if (wxMDIChildFrame* active = GetActiveChild())
            if (wxMenuBar* bar = active->GetMenuBar(); bar != nullptr && bar->IsAttached()) {
                bar->Show(false);
                bar->Detach();
            }
    }
    wxDocMDIParentFrame::OnInternalIdle();
}

void CEditorMainFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_loadFailed.get() != nullptr)
        CloseFailedDocument();
    OnIdleTurn(event);
    UpdateFrameTitle();
    m_indicators.Update(GetStatusBar());
    // The toolkit swaps the frame's menus for the active document window's (and back) at an
    // idle turn of its own, which a new tab's first turn skips: ask for one more until the
    // menus shown are the right ones, or they stay wrong until the next event.
    const wxMenuBar* own = GetMenuBar();
    if (own != nullptr && own->IsShown() == (GetActiveChild() != nullptr))
        event.RequestMore();
}

void CEditorMainFrame::OnIdleTurn(wxIdleEvent&) {}

void CEditorMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    CEditorApp* app = CEditorApp::GetEditorApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        app->OpenEditorDocument(FromWx(event.GetFiles()[i]));
}

void CEditorMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    const SEditorCommandState state = GetCommandState(m_form.ids->ToCommand(event.GetId()));
    event.Enable(state.enabled);
    if (state.checkable)
        event.Check(state.checked);
}

void CEditorMainFrame::OnCommand(wxCommandEvent& event) {
    RunCommand(m_form.ids->ToCommand(event.GetId()));
}
