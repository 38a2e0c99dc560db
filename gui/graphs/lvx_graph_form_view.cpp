/*
 * Runs the graph pane: the lists that pick a function, the display toggles, and the commands for
 * colour, removal, export, copy and print. The lists live as data in CHost, which also serves the
 * graph window as its host; changes pass through ListsChanged to SyncLists, which copies them into
 * the choice widgets. Methods that change many entries raise m_bulk and sync once at the end.
 * Refill loads the current graph into the host, then has the window compute its bounds and redraw.
 * The destructor must detach the window and the colour button before the host goes.
 */
#include "gui/graphs/lvx_graph_form_view.h"

#include "common/ui/menu_resource.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_preview.h"
#include "common/ui/single_page_print.h"
#include "common/ui/wx_text.h"
#include "gui/core/function_set.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/spreadsheet_export.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_owner_drawn_button.h"
#include "gui/graphs/draw_eff_dialog.h"
#include "gui/graphs/functions_wnd.h"
#include "gui/graphs/graph_menus.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_app.h"
#include "reports/excel_file.h"

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <algorithm>
#include <ctime>

namespace {

// Ties the template to the factory: GraphWindowEntry writes this class name and
// GraphViewControlFactory creates a CFunctionsWnd where it meets it.
constexpr const char* kGraphClass = "CFunctionsWnd";

// One row feeds the bitmap, the tooltip, the status prompt and the event bindings of a button. A
// new row also needs an entry in GraphViewTemplate and a case in OnToggle, which ignores ids it
// does not know.
struct SIconButton {
    int id;
    int icon;
    const char* toolTip;
    const char* status;
};

const SIconButton kIconButtons[] = {
    {CLvxGraphFormView::kRearrange, 247, "Rearrange colors of the graph functions",
     "Rearrange functions' colors on the graph"},
    {CLvxGraphFormView::kLogY, 242, "Toggle logarithmic scale of Y-axis",
     "Making the scale of Y-axis logarithmic, on/off"},
    {CLvxGraphFormView::kGrid, 243, "Toggle grid", "Show or hide the grid on the graph"},
    {CLvxGraphFormView::kNodes, 244, "Toggle nodes", "Show or hide the nodes on the graph"},
    {CLvxGraphFormView::kRanges, 245, "Toggle ranges", "Show or hide the ranges on the graph"},
    {CLvxGraphFormView::kLegend, 246, "Toggle legend", "Show or hide the legend on the graph"},
    {CLvxGraphFormView::kReverseX, 251, "Toggle reverse X", "Reverse the X-axis"},
};

// The window reaches the form's lower edge, 63 + 124 = 187, the template's height.
SDialogControl GraphWindowEntry() {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.className = kGraphClass;
    c.id = CLvxGraphFormView::kGraph;
    c.text = "Graph";
    return At(c, 29, 63, 348, 124);
}

// Wraps the editor's factory, which still creates the other custom controls. It is captured by
// value because the returned function outlives this call.
FCustomControlFactory GraphViewControlFactory() {
    const FCustomControlFactory editor = EditorControlFactory();
    return [editor](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                    const wxSize& size) -> wxWindow* {
        if (c.className == kGraphClass)
            return new CFunctionsWnd(parent, c.id, pos, size);
        return editor(parent, c, pos, size);
    };
}

CLvxTaskParams* Store() {
    CProjectDoc* document = GetActiveProjectDoc();
    return document != nullptr ? &document->GetTaskParams() : nullptr;
}

// The static object serves when there is no program object; a reference is returned, so it has to
// outlive the call.
wxPrintData& ProgramPrintData() {
    static wxPrintData own;
    CProjectApp* app = CProjectApp::GetApp();
    return app != nullptr ? app->GetPrintData() : own;
}

// Colours are stored with red in the lowest byte: 0xFF0000 gives blue 255 and red 0.
wxColour ColourOf(uint32_t bgr) {
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The inverse of ColourOf; alpha is dropped. Red 255 with green 128 and blue 0 gives 0x0080FF.
uint32_t RefOf(const wxColour& c) {
    return static_cast<uint32_t>(c.Red()) | (static_cast<uint32_t>(c.Green()) << 8) |
           (static_cast<uint32_t>(c.Blue()) << 16);
}

// The page header's titles and the footer's date of a print job that starts now.
void SetPageTexts(CPrintMargins& margins, const CLvxTaskParams& store) {
    // With the header or the footer switched off, the margins keep the titles or the date they
    // had.
    if (margins.GetHeader()) {
        const STaskPrintTitles titles = store.GetPrintTitles();
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
    }
    if (margins.GetFooter())
        margins.SetDate(std::time(nullptr));
}

// Held inside a function so that it exists at its first use, whatever the order of static
// initialisation. An empty chooser means the toolkit's colour dialog.
CLvxGraphFormView::FColourChooser& ColourChooser() {
    static CLvxGraphFormView::FColourChooser chooser;
    return chooser;
}

// `data` carries the starting colour in and the choice out; cancelling the toolkit's dialog leaves
// it untouched.
bool ChooseColour(wxWindow* parent, wxColourData& data) {
    if (ColourChooser())
        return ColourChooser()(parent, data);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetColourData();
    return true;
}

} // namespace

// Hands back the chooser that was installed, so that the caller can put it back later. The
// moved-from slot is overwritten at once and is not read in between.
CLvxGraphFormView::FColourChooser CLvxGraphFormView::SetColourChooser(FColourChooser chooser) {
    FColourChooser previous = std::move(ColourChooser());
    ColourChooser() = std::move(chooser);
    return previous;
}

// ---- the host of the graph window: the lists as data, mirrored into the view's widgets

class CLvxGraphFormView::CHost : public CGraphViewLists {
public:
    // Only the reference is stored here, because the view is still under construction and its
    // widget pointers are not set yet. The view owns the host, so the reference holds for the
    // host's whole life.
    explicit CHost(CLvxGraphFormView& view) : m_view(view) {}

    // Like the overrides below, this changes the data first and reports afterwards, because
    // SyncLists reads the lists back from the base class.
    int AppendYEntry(const std::string& name) override {
        const int at = CGraphViewLists::AppendYEntry(name);
        m_view.ListsChanged();
        return at;
    }
    void SelectYEntry(int index) override {
        CGraphViewLists::SelectYEntry(index);
        m_view.ListsChanged();
    }
    void ClearXList() override {
        CGraphViewLists::ClearXList();
        m_view.ListsChanged();
    }
    int AddXEntry(const std::string& caption) override {
        const int at = CGraphViewLists::AddXEntry(caption);
        m_view.ListsChanged();
        return at;
    }
    void SelectXEntry(int index) override {
        CGraphViewLists::SelectXEntry(index);
        m_view.ListsChanged();
    }
    void DeleteYEntry(int index) override {
        CGraphViewLists::DeleteYEntry(index);
        m_view.ListsChanged();
    }
    void ClearAll() override {
        CGraphViewLists::ClearAll();
        m_view.ListsChanged();
    }
    void UpdateRangeText() override { m_view.UpdateRangeText(); }
    void RedrawColorButton() override { m_view.RedrawColorButton(); }
    // The base class keeps enabled and checked states as data; here the widget itself is the
    // state, so there is no second copy to keep in step. A control that does not exist reads as
    // disabled.
    bool IsControlEnabled(int id) const override {
        const wxWindow* control = m_view.GetControl(id);
        return control != nullptr && control->IsEnabled();
    }
    void EnableControl(int id, bool enable) override {
        if (wxWindow* control = m_view.GetControl(id))
            control->Enable(enable);
    }
    int GetControlCheck(int id) const override {
        const auto* button = dynamic_cast<const wxToggleButton*>(m_view.GetControl(id));
        return button != nullptr && button->GetValue() ? 1 : 0;
    }
    // Only 1 presses the button; 0 and any other value release it.
    void SetControlCheck(int id, int check) override { m_view.SetCheck(id, check == 1); }

private:
    CLvxGraphFormView& m_view;
};

namespace {

// Window ids stay below 0x7fff: the commands' ids above it become their toolkit ids, which the
// menus and toolbars of the same commands use too.
template <class T> T Ided(T control) {
    control.id = WxIdOfResource(control.id);
    return control;
}

} // namespace

// The controls that are looked up later pass through Ided, and GetControl converts the id the same
// way. Without it, a control whose id is remapped would not be found. The plain "Y" and "X" labels
// are not looked up and go without.
SDialogTemplate GraphViewTemplate() {
    using V = CLvxGraphFormView;
    SDialogTemplate t;
    t.width = 381;
    t.height = 187;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    // The desktop's closed drop-down lists are 21 units high where the form gave them 12: the
    // lists sit 2 units higher and the colour row 3 units lower than drawn, inside the group.
    t.controls = {
        Ided(GraphWindowEntry()),
        Ided(At(DlgDropDown(V::kYList, {}), 26, 7, 128, 77)),
        // Sorted as the key table orders its rows (byte order); the view inserts each
        // entry at its place.
        Ided(At(DlgDropDown(V::kXList, {}), 174, 7, 131, 75)),
        Ided(DlgOwnerDrawnButton(V::kColor, "&Change...", 15, 28, 34, 12)),
        Ided(At(DlgEdit(V::kRangeText, kDlgReadOnly), 56, 28, 249, 12)),
        Ided(At(DlgButton(V::kAddFunction, "&Add function..."), 313, 2, 68, 13)),
        Ided(At(DlgButton(V::kRemove, "&Remove function"), 313, 30, 68, 12)),
        Ided(At(DlgGroup("Function", V::kFunctionGroup, {}), 7, 0, 301, 42)),
        At(DlgText("Y"), 15, 13, 8, 8),
        At(DlgText("X"), 163, 13, 8, 8),
        Ided(DlgPushLikeCheck(V::kLogY, "", 7, 74, 17, 16)),
        Ided(DlgPushLikeCheck(V::kGrid, "", 7, 93, 17, 16)),
        Ided(DlgPushLikeCheck(V::kNodes, "", 7, 112, 17, 16)),
        Ided(DlgPushLikeCheck(V::kRanges, "", 7, 131, 17, 16)),
        Ided(DlgPushLikeCheck(V::kLegend, "", 7, 150, 17, 16)),
        Ided(At(DlgButton(V::kExport, "Export to &XLS.."), 313, 44, 68, 12)),
        Ided(DlgPushLikeCheck(V::kRearrange, "", 7, 45, 17, 16)),
        Ided(DlgPushLikeCheck(V::kReverseX, "", 7, 169, 17, 16)),
        Ided(At(DlgButton(V::kRefl, "&E(-1) refl"), 313, 16, 31, 13)),
        Ided(At(DlgButton(V::kTrans, "&E(-1) trans"), 345, 16, 36, 13)),
    };
    return t;
}

// An unknown id gives an empty string rather than null, so the result can be used as text without
// a test. ToolTipOf does the same.
const char* CLvxGraphFormView::StatusTextOf(int id) {
    for (const SIconButton& b : kIconButtons)
        if (b.id == id)
            return b.status;
    return "";
}

const char* CLvxGraphFormView::ToolTipOf(int id) {
    for (const SIconButton& b : kIconButtons)
        if (b.id == id)
            return b.toolTip;
    return "";
}

// The base class builds the controls from the template first, so they can be found by id in the
// body. A control that is missing or of another type leaves its pointer null, which the methods
// below test for.
CLvxGraphFormView::CLvxGraphFormView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, GraphViewTemplate(), GraphViewControlFactory()),
      m_host(std::make_unique<CHost>(*this)) {
    m_window = dynamic_cast<CFunctionsWnd*>(GetControl(kGraph));
    m_yList = dynamic_cast<wxChoice*>(GetControl(kYList));
    m_xList = dynamic_cast<wxChoice*>(GetControl(kXList));
    m_range = dynamic_cast<wxTextCtrl*>(GetControl(kRangeText));
    if (m_window != nullptr)
        m_window->SetHost(m_host.get());
    // The handler captures this view, so the destructor has to take it off again.
    if (auto* colour = dynamic_cast<CLvxOwnerDrawnButton*>(GetControl(kColor)))
        colour->SetDrawItem([this](wxDC& dc, const wxRect& rect, bool focused) {
            DrawColorButton(dc, rect, focused);
        });
    BindCommands();
}

// The graph window holds a plain pointer to the host, and the colour button a handler that
// captures the view; both are cut first. The children are then destroyed here, while the members
// still exist. Left to the base class, they would go after m_host was already gone.
CLvxGraphFormView::~CLvxGraphFormView() {
    if (m_window != nullptr)
        m_window->SetHost(nullptr);
    if (auto* colour = dynamic_cast<CLvxOwnerDrawnButton*>(GetControl(kColor)))
        colour->SetDrawItem({});
    DestroyChildren();
}

// Takes the resource id, not the toolkit id; the conversion happens here and must not be done by
// the caller as well.
wxWindow* CLvxGraphFormView::GetControl(int id) const {
    return FindWindow(WxIdOfResource(id));
}

CGraphViewLists& CLvxGraphFormView::GetLists() {
    return *m_host;
}

void CLvxGraphFormView::BindCommands() {
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        // Showing before the initial update is ignored, since the controls are not set up by then.
        // The event is skipped first so that other handlers still get it.
        if (IsInitialised() && event.IsShown())
            OnShowView();
    });
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSelchangeYList(e.GetSelection()); },
        WxIdOfResource(kYList));
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSelchangeXList(e.GetSelection()); },
        WxIdOfResource(kXList));
    // Binds one action to the button and to the menu or toolbar command of the same id, so both
    // ways run the same code. The handlers hold their own copies of `run`, as this helper is gone
    // when they are called.
    const auto on = [this](int id, std::function<void()> run) {
        Bind(
            wxEVT_BUTTON, [run](wxCommandEvent&) { run(); }, WxIdOfResource(id));
        Bind(
            wxEVT_MENU, [run](wxCommandEvent&) { run(); }, WxIdOfResource(id));
    };
    on(kColor, [this] { OnChangeColor(); });
    on(kRemove, [this] { OnRemoveFunction(); });
    on(kAddFunction, [this] { OnAddFunction(); });
    on(kRefl, [this] { OnEMinus1(true); });
    on(kTrans, [this] { OnEMinus1(false); });
    on(kExport, [this] { OnExportToSpreadsheet(); });
    for (int command : {57607, 32911})
        on(command, [this] { OnPrint(); });
    for (int command : {57609, 32912})
        on(command, [this] { OnPrintPreview(); });
    for (int command : {kCmdPictureNone, kCmdPictureMove, kCmdPictureZoom, kCmdZoomExtents})
        on(command, [this, command] { OnToolMode(command); });
    // The controls that bear command ids keep the states the view gives them: the frame's
    // command rules do not reach them.
    for (int id :
         {int(kColor), int(kRemove), int(kExport), int(kAddFunction), int(kRefl), int(kTrans)})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, WxIdOfResource(id));
    // Both routes end in OnToggle, which sets the check from the flag and so does not depend on
    // what the click did. With the grid on, a click has already released the button and a menu
    // command has not; in both cases the flag turns off and the button is left released.
    for (const SIconButton& b : kIconButtons) {
        const int id = b.id;
        // The empty handler counts as handling the event because it does not skip it, so the event
        // does not travel on to the frame.
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, WxIdOfResource(id));
        // A click on the button flips its check itself; a menu or toolbar command does not.
        Bind(
            wxEVT_TOGGLEBUTTON, [this, id](wxCommandEvent&) { OnToggle(id); }, WxIdOfResource(id));
        Bind(
            wxEVT_MENU, [this, id](wxCommandEvent&) { OnToggle(id); }, WxIdOfResource(id));
    }
}

// The anchors are registered before the closing Resize, which places the controls for the pane's
// present size.
void CLvxGraphFormView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(WxIdOfResource(kGraph), kAnchorReference);
    // The X list and the range text show captions of a 2D scanning that are longer than the
    // form's width: they take the width the pane gives, the buttons beside them move along.
    for (int id : {int(kXList), int(kRangeText), int(kFunctionGroup)})
        resizer.AddControl(WxIdOfResource(id), kAnchorStretchRight);
    for (int id : {int(kAddFunction), int(kRefl), int(kTrans), int(kRemove), int(kExport)})
        resizer.AddControl(WxIdOfResource(id), kAnchorMoveRight);
    resizer.EnsureMinSize(GetFormSize());
    // These start disabled, as no function is listed yet; Fill enables them through the host when
    // the graph has functions.
    for (int id : {int(kColor), int(kRemove), int(kExport)})
        if (wxWindow* control = GetControl(id))
            control->Disable();
    for (const SIconButton& b : kIconButtons) {
        wxWindow* control = GetControl(b.id);
        if (control == nullptr)
            continue;
        control->SetToolTip(b.toolTip);
        ShowStatusPromptOnHover(control, b.status);
    }
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, true);
}

// Once the view is initialised, a data exchange in either direction reloads it from the current
// graph. Earlier calls stop at the base class, since the buttons and anchors are not ready.
void CLvxGraphFormView::DoDataExchange(CDataExchange* pDX) {
    CFormViewEx::DoDataExchange(pDX);
    if (IsInitialised())
        Refill();
}

// ---- the lists

void CLvxGraphFormView::ListsChanged() {
    // A counter rather than a flag, so that one bulk section may enclose another. Without it, an X
    // list of 50 captions added one by one would have the widget compared and rebuilt 50 times.
    if (m_bulk > 0) {
        m_dirty = true;
        return;
    }
    SyncLists();
}

// Makes the widgets equal to the host's lists, entry for entry. The positions must agree, because
// the index the user picks in a widget is passed to the host as it is. Setting entries or a
// selection from code sends no wxEVT_CHOICE, so this does not lead back into the selection
// handlers.
void CLvxGraphFormView::SyncLists() {
    m_dirty = false;
    const auto mirror = [](wxChoice* choice, const std::vector<std::string>& entries,
                           int selection) {
        if (choice == nullptr)
            return;
        // The counts are compared first, so GetString is not asked for an entry past the end. An
        // unchanged list is left alone, which spares it a rebuild on a mere change of selection.
        bool same = choice->GetCount() == entries.size();
        for (size_t i = 0; same && i < entries.size(); ++i)
            same = FromWx(choice->GetString(static_cast<unsigned>(i))) == entries[i];
        if (!same) {
            wxArrayString items;
            for (const std::string& e : entries)
                items.Add(ToWx(e));
            choice->Set(items);
        }
        // Compared after the entries, since Set drops the selection. The host's -1 for none is the
        // same value as wxNOT_FOUND.
        if (choice->GetSelection() != selection)
            choice->SetSelection(selection);
    };
    mirror(m_yList, m_host->YList(), m_host->GetYSelection());
    mirror(m_xList, m_host->XList(), m_host->GetXSelection());
}

// Reloads everything that depends on the current graph: the lists, the key table, the bounds, the
// range text and the drawing. It runs on each data exchange after initialisation and each time the
// view is shown.
void CLvxGraphFormView::Refill() {
    if (m_window == nullptr)
        return;
    // The bitmaps are loaded on the first refill only; later ones find a valid bitmap and pass on.
    for (const SIconButton& b : kIconButtons)
        if (auto* button = dynamic_cast<wxToggleButton*>(GetControl(b.id)))
            if (!button->GetBitmap().IsOk())
                button->SetBitmap(CProjectApp::LoadIconSized(b.icon, 16, 16));
    CFunctionSet* graph = GetCurrentGraph();
    ++m_bulk;
    // The legend goes back to its top, as a scroll position from another graph need not exist in
    // this one.
    m_window->SetLegendLastScroll(0);
    m_window->SetLegendFirstLine(0);
    // Runs without a graph too, because a null graph empties the lists and the widgets must then
    // show that.
    const bool has = m_host->Fill(graph);
    --m_bulk;
    SyncLists();
    if (graph == nullptr)
        return;
    // The bounds are reset even for a graph without functions; recomputing and zooming need at
    // least one.
    m_window->ResetBounds();
    if (has) {
        RedrawColorButton();
        m_window->RecomputeBounds();
        m_window->ZoomExtents();
    }
    UpdateRangeText();
    m_window->RedrawNow();
}

void CLvxGraphFormView::OnShowView() {
    // The frame holds the command states and the selected tool outside this view, so they are set
    // again at each showing.
    if (CMainFrame* frame = MainFrameOf(this)) {
        for (int id : {kCmdPictureNone, kCmdPictureMove, kCmdPictureZoom, kCmdZoomExtents,
                       int(kGrid), int(kNodes), int(kRanges), int(kLegend), int(kReverseX)})
            frame->SetCommandState(id, 1);
        frame->SetCommandState(kCmdPictureRotate, 0);
        frame->SelectToolNone();
    }
    CFunctionSet* graph = GetCurrentGraph();
    if (graph != nullptr && m_window != nullptr) {
        // The logarithmic scale belongs to the graph, while the other switches are options of the
        // window and stay the same from one graph to the next.
        const SGraphDisplayOptions& o = m_window->Options();
        SetCheck(kLogY, graph->logY);
        SetCheck(kGrid, o.showGrid);
        SetCheck(kNodes, o.showNodes);
        SetCheck(kRanges, o.showRanges);
        SetCheck(kLegend, o.showLegend);
        SetCheck(kReverseX, o.reverseX);
        m_window->ZoomExtents();
        CScanParams* plan = GetOpenScanParams();
        // Whether the two E(-1) buttons are enabled depends on the plan and the graph's X axis
        // type, so it is worked out here and not on each change of selection.
        if (wxWindow* refl = GetControl(kRefl))
            refl->Enable(CanAddOrderMinusOne(plan, true, graph->GetXType()));
        if (wxWindow* trans = GetControl(kTrans))
            trans->Enable(CanAddOrderMinusOne(plan, false, graph->GetXType()));
    }
    Refill();
}

// A new name replaces the whole X list and selects its first caption, so the steps are bundled and
// the widgets synced once.
void CLvxGraphFormView::OnSelchangeYList(int index) {
    ++m_bulk;
    m_host->SelectY(GetCurrentGraph(), index);
    --m_bulk;
    SyncLists();
    UpdateRangeText();
    RedrawAll();
}

// Only the selection moves here, which is why no bulk section is needed.
void CLvxGraphFormView::OnSelchangeXList(int index) {
    m_host->SelectX(index);
    SyncLists();
    UpdateRangeText();
    RedrawAll();
}

std::string CLvxGraphFormView::GetRangeText() const {
    return m_range != nullptr ? FromWx(m_range->GetValue()) : std::string();
}

void CLvxGraphFormView::UpdateRangeText() {
    if (m_range == nullptr)
        return;
    // The selection is -1 when nothing is selected; the caption is then empty instead of being
    // read from outside the list.
    const int x = m_host->GetXSelection();
    const std::string caption =
        x >= 0 && x < static_cast<int>(m_host->XList().size()) ? m_host->XList()[x] : "";
    m_range->ChangeValue(ToWx(
        GraphRangeText(GetCurrentGraph(), GetOpenScanParams(), m_host->GetSelectedKey(), caption)));
}

// Refresh only asks for a repaint. DrawColorButton looks up the selected function when the paint
// comes, so the selection has to be up to date by then, not the colour passed along.
void CLvxGraphFormView::RedrawColorButton() {
    if (wxWindow* colour = GetControl(kColor))
        colour->Refresh();
}

void CLvxGraphFormView::RedrawAll() {
    RedrawColorButton();
    if (m_window != nullptr)
        m_window->RedrawNow();
    Refresh();
}

void CLvxGraphFormView::MarkModified() {
    if (CLvxTaskParams* store = Store())
        store->SetGraphsModified(0, 1, 1);
}

// SetValue sends no toggle event, so OnToggle can call this without being entered again.
void CLvxGraphFormView::SetCheck(int id, bool check) {
    if (auto* button = dynamic_cast<wxToggleButton*>(GetControl(id)))
        button->SetValue(check);
}

// Without a graph nothing is painted. A graph without functions, or a selected key the graph does
// not have, gives the neutral grey; otherwise the button shows the colour of the selected
// function.
void CLvxGraphFormView::DrawColorButton(wxDC& dc, const wxRect& rect, bool focused) {
    const CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    uint32_t colour = kGraphViewNoFunctionColor;
    if (!graph->IsEmpty())
        if (const CFunction* fn = graph->FindFunction(m_host->GetSelectedKey()))
            colour = fn->GetColor();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColourOf(colour)));
    dc.DrawRectangle(rect);
    if (focused) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW), 1, wxPENSTYLE_DOT));
        // The transparent brush keeps the colour visible inside the dotted focus frame.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 3, rect.height - 3);
    }
}

// ---- the commands

void CLvxGraphFormView::OnChangeColor() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    // With no selection the key is 0; when no function is found there is no colour to start from
    // and the dialog is not opened.
    const CFunction* current = graph->FindFunction(m_host->GetSelectedKey());
    if (current == nullptr)
        return;
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(ColourOf(current->GetColor()));
    // The palette is offered as the dialog's custom colours. wxColourData has 16 such slots, so
    // kFunctionPaletteSize must not exceed 16.
    for (int i = 0; i < kFunctionPaletteSize; ++i)
        data.SetCustomColour(i, ColourOf(kFunctionPalette[i]));
    if (ChooseColour(this, data)) {
        // The dialog runs its own event loop, in which the current graph may change, so the graph
        // is fetched again and `current` is no longer used.
        graph = GetCurrentGraph();
        const uint32_t chosen = RefOf(data.GetColour());
        if (graph != nullptr) {
            // The colour goes to all functions listed under the selected name, not just to the
            // selected caption: with three captions in the X list, three curves change.
            for (FunctionKey key : m_host->KeysOfSelectedName()) {
                const CFunction* fn = graph->FindFunction(key);
                if (fn == nullptr)
                    continue;
                // FindFunction gives read access only, so a changed copy is put back through
                // ReplaceCurveFunction.
                CFunction copy = *fn;
                copy.SetColor(chosen);
                copy.SetHasColor(false);
                graph->ReplaceCurveFunction(copy);
            }
            RedrawColorButton();
            if (m_window != nullptr)
                m_window->RedrawNow();
            MarkModified();
        }
    }
    Refresh();
}

void CLvxGraphFormView::OnRemoveFunction() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_window == nullptr)
        return;
    // Removing rebuilds both lists and selects the first name again, so the widgets are synced
    // once afterwards, even when nothing was removed.
    ++m_bulk;
    const bool removed = m_host->RemoveCurrent(graph);
    --m_bulk;
    SyncLists();
    if (!removed)
        return;
    UpdateRangeText();
    // The removed curve may have been the one that set the edge of the box, so the old bounds are
    // dropped before the remaining functions are measured. ZoomExtents comes later because it
    // shows the box computed here.
    m_window->ResetBounds();
    m_window->RecomputeBounds();
    m_window->UpdateRangesButton();
    m_window->RedrawNow();
    RedrawColorButton();
    MarkModified();
    m_window->ZoomExtents();
    RedrawAll();
}

void CLvxGraphFormView::OnAddFunction() {
    if (GetCurrentGraph() == nullptr || m_window == nullptr)
        return;
    // No Refill follows: the list changes the window makes through its host reach the widgets by
    // ListsChanged.
    m_window->AddFunctionByDialog();
    MarkModified();
    m_window->ZoomExtents();
    m_window->RedrawNow();
}

void CLvxGraphFormView::OnRearrangeColors() {
    if (GetCurrentGraph() == nullptr || m_window == nullptr)
        return;
    m_window->RearrangeColors(std::time(nullptr));
    MarkModified();
    RedrawAll();
}

void CLvxGraphFormView::OnEMinus1(bool reflected) {
    CFunctionSet* graph = GetCurrentGraph();
    CScanParams* plan = GetOpenScanParams();
    if (graph == nullptr || plan == nullptr || m_window == nullptr)
        return;
    const std::vector<SOrderMinusOneCandidate> candidates =
        FindOrderMinusOneCandidates(plan, reflected, graph->GetXType());
    if (candidates.empty())
        return;
    // A single candidate is taken without asking; the dialog opens only when there are two or
    // more.
    SOrderMinusOneCandidate chosen = candidates.front();
    if (candidates.size() > 1) {
        DrawEffDialog dialog(plan, this);
        // The dialog's table is indexed by family, then kind: family 2 with kind 1 marks
        // candidates[2][1]. A kind outside the table is left unmarked, as writing it would go past
        // the row.
        for (const SOrderMinusOneCandidate& c : candidates)
            if (c.kind >= 0 && c.kind < SDrawEffChoices::kKinds)
                dialog.candidates[c.family][c.kind] = 1;
        // OK may also come without a choice made, which chosenClass reports as -1.
        if (dialog.ShowModal() != wxID_OK || dialog.chosenClass == -1)
            return;
        chosen = {dialog.chosenClass, dialog.chosenKind};
    }
    CFunctionsWnd* window = m_window;
    // The window adds each function and `warn` is handed through unchanged, so a duplicate is
    // reported once and not for each efficiency. The answer is true as soon as something was
    // tried.
    if (AddOrderMinusOne(plan, reflected, chosen,
                         [window](int q, int family, int kind, int range, int item, bool warn) {
                             return window->AddFunctionDirect(q, family, kind, range, item, warn);
                         }))
        MarkModified();
    m_window->ZoomExtents();
    m_window->RedrawNow();
}

// The plain display switches only pick their flag in the switch and share the flip and redraw at
// the end. Rearranging and the logarithmic scale need more and return early, as do unknown ids, so
// `flag` is not null when it is flipped.
void CLvxGraphFormView::OnToggle(int id) {
    if (m_window == nullptr)
        return;
    SGraphDisplayOptions& o = m_window->Options();
    bool* flag = nullptr;
    switch (id) {
    case kRearrange:
        // A push-like button whose check the view never keeps.
        SetCheck(kRearrange, false);
        OnRearrangeColors();
        return;
    case kLogY: {
        CFunctionSet* graph = GetCurrentGraph();
        if (graph == nullptr) {
            // A click has already pressed the button; with no graph to hold the setting it is
            // released again.
            SetCheck(kLogY, false);
            return;
        }
        graph->logY = !graph->logY;
        // The scale is part of the graph, so changing it marks the graphs modified; the window
        // options below do not.
        MarkModified();
        SetCheck(kLogY, graph->logY);
        // The two scales zoom to different boxes, as ExportChart also shows, so the old view would
        // not fit the new scale.
        m_window->ZoomExtents();
        m_window->RedrawNow();
        return;
    }
    case kGrid:
        flag = &o.showGrid;
        break;
    case kNodes:
        flag = &o.showNodes;
        break;
    case kRanges:
        flag = &o.showRanges;
        break;
    case kLegend:
        flag = &o.showLegend;
        break;
    case kReverseX:
        flag = &o.reverseX;
        break;
    default:
        return;
    }
    *flag = !*flag;
    SetCheck(id, *flag);
    m_window->RedrawNow();
}

// The frame's selected tool and the window's mode are changed together so that they do not drift
// apart. Zoom extents is a single action and leaves the current tool selected. Without a frame the
// window still follows.
void CLvxGraphFormView::OnToolMode(int command) {
    if (m_window == nullptr)
        return;
    CMainFrame* frame = MainFrameOf(this);
    switch (command) {
    case kCmdPictureNone:
        if (frame != nullptr)
            frame->SelectToolNone();
        m_window->SelectToolMode(GRAPH_TOOL_NONE);
        break;
    case kCmdPictureMove:
        if (frame != nullptr)
            frame->SelectToolMove();
        m_window->SelectToolMode(GRAPH_TOOL_MOVE);
        break;
    case kCmdPictureZoom:
        if (frame != nullptr)
            frame->SelectToolZoom();
        m_window->SelectToolMode(GRAPH_TOOL_ZOOM);
        break;
    case kCmdZoomExtents:
        m_window->ZoomExtents();
        m_window->RedrawNow();
        break;
    default:
        break;
    }
}

void CLvxGraphFormView::OnExportToSpreadsheet() {
    CFunctionSet* graph = GetCurrentGraph();
    CLvxTaskParams* store = Store();
    if (graph == nullptr || store == nullptr || m_window == nullptr)
        return;
    // A graph named A contributes the part "Graph 'A'" to the proposed file name.
    const std::string proposal =
        MakeResultFileName(store->GetTaskName(), "Graph '" + graph->GetName() + "'", "");
    CLvxFileDialog dialog(false, kFileKindSpreadsheet, true, proposal.c_str());
    if (dialog.DoModal() != wxID_OK)
        return;
    ExportChart(dialog.GetPathWithDefaultExtension());
}

// Separate from the file dialog, so an export can run with a path that is already known. The
// options, the box and the graph are copied before the export starts, and the chart is written
// from those copies.
bool CLvxGraphFormView::ExportChart(const std::string& path) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_window == nullptr)
        return false;
    wxBusyCursor wait;
    // The box zoom extents shows: the data bounds on a logarithmic Y axis.
    const SGraphDisplayOptions options = m_window->Options();
    const SBoundsBox box = graph->logY ? options.dataBounds : options.extents;
    const CFunctionSet copy = *graph;
    // The writer captures the local copies by reference, so it may be called only before
    // RunSpreadsheetExport returns.
    return RunSpreadsheetExport(path, WriteOpenResultTaskHeader,
                                [&copy, &options, &box](CExcelFile& xls) {
                                    return WriteGraphChart(xls, copy, options, box);
                                });
}

// ---- copy

bool CLvxGraphFormView::CanEditCopy() const {
    const CFunctionSet* graph = GetCurrentGraph();
    return graph != nullptr && !graph->IsEmpty() && m_window != nullptr;
}

wxBitmap CLvxGraphFormView::RenderCopyPicture() {
    if (m_window == nullptr)
        return wxBitmap();
    const wxSize size = m_window->GetClientSize();
    // A bitmap needs at least one pixel each way: a window squeezed to 0 x 0 gives a 1 x 1 picture
    // instead of an invalid one.
    wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y), 24);
    {
        // The inner block ends the memory DC before the bitmap is returned; while it is selected
        // into a DC, a bitmap should not be used elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        m_window->DrawGraph(dc, nullptr);
    }
    return bitmap;
}

void CLvxGraphFormView::OnEditCopy() {
    if (!CanEditCopy())
        return;
    const wxBitmap picture = RenderCopyPicture();
    // The clipboard is opened only once the picture is known to be valid, so the early return does
    // not leave it open.
    if (!picture.IsOk() || !wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxBitmapDataObject(picture));
    wxTheClipboard->Close();
}

// ---- printing

CPrintMargins& CLvxGraphFormView::Margins() {
    // The program's margins are shared, so titles and date set for one job stay in them. The
    // view's own set is made on first need and kept, as callers hold a reference to it.
    if (CProjectApp* app = CProjectApp::GetApp())
        return app->GetPrintMargins();
    if (m_ownMargins == nullptr)
        m_ownMargins = std::make_unique<CPrintMargins>();
    return *m_ownMargins;
}

void CLvxGraphFormView::InitPrintPages(wxPrintDialogData& info) {
    SetSinglePagePrintJob(info);
}

void CLvxGraphFormView::OnPrint() {
    CLvxTaskParams* store = Store();
    // Printing does nothing while a preview is open, whereas the preview command brings the open
    // one to the front.
    if (store == nullptr || GetCurrentGraph() == nullptr || m_window == nullptr ||
        GetOpenPrintPreview() != nullptr)
        return;
    if (!CheckPrinterAvailable())
        return;
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    // The dialog data is built from a copy of the program's print data, so a cancelled dialog
    // leaves that data unchanged.
    wxPrintDialogData info(ProgramPrintData());
    if (!PreparePrintingWithDialog(info))
        return;
    // The printout lives on the stack and refers to the graph window, so the job has to be
    // finished when PrintChosenPages returns.
    CGraphPrintout printout(*m_window, margins);
    PrintChosenPages(this, printout, info);
}

void CLvxGraphFormView::OnPrintPreview() {
    CLvxTaskParams* store = Store();
    if (store == nullptr || GetCurrentGraph() == nullptr || m_window == nullptr)
        return;
    if (wxWindow* open = GetOpenPrintPreview()) {
        open->Raise();
        return;
    }
    if (!CheckPrinterAvailable())
        return;
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    // A toolkit preview works with two printouts, one drawn on the screen and one for the printer,
    // so two separate objects are made on the heap.
    ShowPrintPreview(this, new CGraphPrintout(*m_window, margins),
                     new CGraphPrintout(*m_window, margins), ProgramPrintData());
}

// Draws one page on a printer or a preview. The graph gets only the content rectangle the margins
// leave, and it is given the device's pixels per inch because these differ from the screen's.
void PrintGraphPage(wxDC& dc, const SDeviceMetrics& device, CFunctionsWnd& window,
                    const CPrintMargins& margins, const SPrintInfo& info) {
    const SPrintRect content = margins.GetPrintRect(device, info);
    if (margins.GetHeader())
        margins.PrintHeader(dc, device, info);
    if (margins.GetFooter())
        margins.PrintFooter(dc, device, info);
    // The margins give edges, while wxRect wants a size: edges 100 and 700 become a width of 600.
    const wxRect rect(content.left, content.top, content.right - content.left,
                      content.bottom - content.top);
    window.DrawGraph(dc, &rect, wxSize(device.pixelsPerInchX, device.pixelsPerInchY));
}

// The window is held by reference and drawn only when a page is asked for, so it must outlive the
// printout.
CGraphPrintout::CGraphPrintout(CFunctionsWnd& window, const CPrintMargins& margins)
    : wxPrintout("Lumavex graph"), m_window(window), m_margins(margins) {}

// The graph is one page, so the smallest, largest, first and last page are all 1, in agreement
// with the test in OnPrintPage.
void CGraphPrintout::GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
    *minPage = *maxPage = *fromPage = *toPage = 1;
}

bool CGraphPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    // A false answer tells the toolkit to stop the job, so another page number or a missing DC
    // ends it without drawing.
    if (dc == nullptr || page != 1)
        return false;
    // Measured anew for each page, because the same class serves the printer and the preview,
    // whose resolutions differ.
    const SDeviceMetrics device = MetricsOfPrintout(*this);
    SPrintInfo info;
    info.drawRect = DrawRectOf(device);
    PrintGraphPage(*dc, device, m_window, m_margins, info);
    return true;
}
