#include "editors/common/ui/editor_frame_bars.h"

#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace {

const char* const kIndicatorTexts[CKeyIndicators::kPaneCount] = {"", "CAP", "NUM", "SCRL"};
const wxKeyCode kIndicatorKeys[CKeyIndicators::kPaneCount] = {WXK_NONE, WXK_CAPITAL, WXK_NUMLOCK,
                                                              WXK_SCROLL};

// The recent file's label in the File menu: its place and its path, '&' kept as a letter.
wxString RecentFileLabel(int index, const std::string& path) {
    wxString text = ToWx(path);
    text.Replace("&", "&&");
    return wxString::Format("&%d %s", index + 1, text);
}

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
        if (!image.IsOk()) {
            bar->Destroy();
            return nullptr;
        }
        const std::string text = prompt ? prompt(command) : std::string();
        const wxString tip = ToWx(PromptToolTip(text));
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
    const int widths[kPaneCount] = {-1, 40, 40, 44};
    status->SetStatusWidths(kPaneCount, widths);
}

void CKeyIndicators::Update(wxStatusBar* status) {
    if (status == nullptr || status->GetFieldsCount() < kPaneCount)
        return;
    for (int pane = kCapsPane; pane < kPaneCount; ++pane) {
        const std::string text = wxGetKeyState(kIndicatorKeys[pane]) ? kIndicatorTexts[pane] : "";
        if (text != m_shown[pane]) {
            m_shown[pane] = text;
            status->SetStatusText(text, pane);
        }
    }
}

void ShowRecentFiles(wxMenuBar* menuBar, const CToolkitIdTable& ids, int firstCommand, int maxFiles,
                     const std::vector<std::string>& files, const FCommandPrompt& prompt) {
    if (menuBar == nullptr)
        return;
    wxMenu* menu = nullptr;
    if (menuBar->FindItem(ids.ToToolkit(firstCommand), &menu) == nullptr || menu == nullptr)
        return;
    // The entries stand where the first one stands.
    size_t place = static_cast<size_t>(
        menu->GetMenuItems().IndexOf(menu->FindItem(ids.ToToolkit(firstCommand))));
    for (int i = 0; i < maxFiles; ++i)
        if (wxMenuItem* item = menu->FindItem(ids.ToToolkit(firstCommand + i)))
            menu->Destroy(item);
    const auto help = [&](int command) {
        return ToWx(PromptStatusText(prompt ? prompt(command) : std::string()));
    };
    if (files.empty()) {
        menu->Insert(place, ids.ToToolkit(firstCommand), "Recent File", help(firstCommand));
        return;
    }
    for (int i = 0; i < static_cast<int>(files.size()) && i < maxFiles; ++i)
        menu->Insert(place++, ids.ToToolkit(firstCommand + i),
                     RecentFileLabel(i, files[static_cast<size_t>(i)]), help(firstCommand + i));
}
