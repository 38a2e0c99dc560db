/*
 * Builds the parts around an editor's main window: tool bars, their docking panes, the lock-key
 * indicators and the set of command ids in use. A tool bar is described by a list of command ids
 * in which 0 stands for a separator, and MakeEditorToolBar asks callbacks for each button's
 * picture, prompt and kind. EditorToolBarPicture can supply those pictures, drawing on painters
 * such as the row pictures at the end.
 */
#include "editors/common/ui/editor_frame_bars.h"

#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/framework_commands.h"

#include <wx/aui/auibar.h>
#include <wx/dc.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Both tables are indexed by pane number, so their entries must stay in the same order.
const char* const kIndicatorTexts[CKeyIndicators::kPaneCount] = {"", "CAP", "NUM", "SCRL"};
const wxKeyCode kIndicatorKeys[CKeyIndicators::kPaneCount] = {WXK_NONE, WXK_CAPITAL, WXK_NUMLOCK,
                                                              WXK_SCROLL};

} // namespace

wxAuiToolBar* MakeEditorToolBar(wxWindow* parent, const SEditorToolBar& resource,
                                const CToolkitIdTable& ids, const FCommandPrompt& prompt,
                                const FToolPicture& picture, const FIsCheckButton& isCheck) {
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    bar->SetToolBitmapSize(wxSize(16, 15));
    for (int command : resource.buttons) {
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        const wxBitmap image = picture ? picture(command) : wxNullBitmap;
        // One missing picture gives up the whole bar: the half-built window is destroyed and the
        // caller gets null, which it must check. An empty `picture` callback has the same effect
        // at the first button.
        if (!image.IsOk()) {
            bar->Destroy();
            return nullptr;
        }
        const std::string text = prompt ? prompt(command) : std::string();
        const wxString tip = ToWx(PromptToolTip(text));
        // The prompt is split in two: one part becomes the label and tool tip, the other the long
        // help. Without a prompt callback both come from an empty text.
        bar->AddTool(ids.ToToolkit(command), tip, image, tip,
                     isCheck && isCheck(command) ? wxITEM_CHECK : wxITEM_NORMAL);
        bar->SetToolLongHelp(ids.ToToolkit(command), ToWx(PromptStatusText(text)));
    }
    bar->Realize();
    return bar;
}

wxAuiPaneInfo EditorToolBarPane(const SEditorToolBar& resource) {
    return wxAuiPaneInfo()
        .Name(resource.name)
        .Caption(resource.caption)
        .ToolbarPane()
        .Top()
        .Gripper(false)
        .LeftDockable(false)
        .RightDockable(false)
        .TopDockable(true)
        .BottomDockable(true);
}

void CKeyIndicators::SetWidths(wxStatusBar* status) {
    // The first pane takes the width the three fixed ones leave.
    const int widths[kPaneCount] = {-1, 40, 40, 44};
    status->SetStatusWidths(kPaneCount, widths);
}

void CKeyIndicators::Update(wxStatusBar* status) {
    // A missing status bar, or one with too few fields, is left alone.
    if (status == nullptr || status->GetFieldsCount() < kPaneCount)
        return;
    for (int pane = kCapsPane; pane < kPaneCount; ++pane) {
        const std::string text = wxGetKeyState(kIndicatorKeys[pane]) ? kIndicatorTexts[pane] : "";
        // Only a changed text is written, so frequent calls do not redraw the bar. With Caps Lock
        // just pressed, "CAP" differs from the stored "" and is shown; the next call finds them
        // equal.
        if (text != m_shown[pane]) {
            m_shown[pane] = text;
            status->SetStatusText(text, pane);
        }
    }
}

wxBitmap EditorToolBarPicture(int commandId, const std::map<int, FPicturePainter>& painters) {
    // The standard picture wins, so a painter registered under a standard command's id is not
    // used. An id known to neither gives a null bitmap.
    if (FPicturePainter standard = StandardCommandPicture(commandId))
        return ToolBarPicture(standard);
    const auto painter = painters.find(commandId);
    return painter != painters.end() ? ToolBarPicture(painter->second) : wxNullBitmap;
}

// The menu pointers are dereferenced unchecked and must not be null.
std::vector<int> EditorCommands(const std::vector<const std::vector<SMenuItem>*>& menus,
                                const std::vector<SEditorToolBar>& toolBars, int recentFileCount,
                                const std::vector<int>& more) {
    std::vector<int> ids;
    for (const std::vector<SMenuItem>* menu : menus)
        for (int id : MenuCommands(*menu))
            ids.push_back(id);
    for (const SEditorToolBar& bar : toolBars)
        for (int id : bar.buttons)
            if (id != 0)
                ids.push_back(id);
    // Starts at 1 because the first recent-file id comes in with the menu that holds
    // RecentFilesItem. A count of 4 adds the three ids after it.
    for (int i = 1; i < recentFileCount; ++i)
        ids.push_back(kCmdFileMru1 + i);
    for (int id : more)
        ids.push_back(id);
    // Sorting comes first because std::unique drops only neighbouring duplicates, and a command
    // often sits in both a menu and a tool bar.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

SEditorToolBar EditorMainToolBar() {
    return {128,
            "Main",
            "ToolBar.Main",
            {kCmdFileNew, kCmdFileOpen, kCmdFileSave, 0, kCmdEditCopy, kCmdEditPaste, 0,
             kCmdFilePrint, kCmdFilePrintPreview, 0, kCmdAppAbout}};
}

SMenuItem RecentFilesItem() {
    // Carries only the first recent-file id; EditorCommands adds the others from its count.
    return MenuCommand(kCmdFileMru1, "Recent File");
}

namespace {

// Rows of a table, the one at `marked` filled.
void TableRows(wxDC& dc, int marked) {
    using namespace pictures;
    Pen(dc, kInk);
    for (int row = 0; row < 3; ++row) {
        Fill(dc, row == marked ? wxColour(120, 170, 220) : kPaper);
        // The rows start at y 2, 6 and 10 and end at x 9, leaving the right side free for the plus
        // or cross.
        dc.DrawRectangle(1, 2 + 4 * row, 9, 4);
    }
}

} // namespace

FPicturePainter InsertRowPicture() {
    return [](wxDC& dc) {
        // Marks the middle row, level with the sign drawn beside it.
        TableRows(dc, 1);
        pictures::Plus(dc, 12, 8);
    };
}

FPicturePainter DeleteRowPicture() {
    return [](wxDC& dc) {
        TableRows(dc, 1);
        pictures::Cross(dc, 12, 8, 3);
    };
}
