/*
 * Drives the form view of a 3D graph: lists that pick a function, a picture with its scene, and a
 * column of switches and commands. BindCommands routes control and menu events to handlers, which
 * change the current function set, the picture's display record or m_options, and then bring the
 * lists, range text, legend, scene and picture up to date. That order matters: the lists supply
 * the names and captions that the range text and scene use, and forbidden logarithmic flags should
 * be cleared before a scene is built from them. Nothing is painted from the graph until
 * OnInitialUpdateSafe has built the fonts and the scene; later showings go through OnShowView.
 * Printing and spreadsheet export work from a picture image or a copy of the graph.
 */
#include "gui/graphs3d/lvx_graph_2d_scanning.h"

#include "common/log_session.h"
#include "common/message_reporter.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_preview.h"
#include "common/ui/single_page_print.h"
#include "common/ui/wx_text.h"
#include "gui/core/function.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/spreadsheet_export.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_owner_drawn_button.h"
#include "gui/graphs/draw_eff_dialog.h"
#include "gui/input/data_exchange.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_app.h"
#include "gui/view3d/graphs/lvx3d_picture_2d.h"
#include "gui/view3d/picture/picture_controls.h"
#include "model/scan_real.h"

#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

// One push-like button of the right-hand column. The icon is the resource number that
// DoDataExchange loads at 16 by 16, and the two texts become the tool tip and the prompt shown
// while the mouse is over the button.
struct SIconButton {
    int id;
    int icon;
    const char* toolTip;
    const char* status;
};

using V = CLvxGraph2DScanning;

// Drives several loops: bitmaps, tool tips, hover prompts and event binding all walk this table,
// so a button added to the template without a row here gets none of them. The lookups by id take
// the first match, so an id must stand here once. The three range buttons share an icon and differ
// by tool tip.
const SIconButton kIconButtons[] = {
    {V::kGrid, 243, "Toggle grid", "Show or hide the grid on the graph"},
    {V::kNodes, 244, "Toggle nodes", "Show or hide the nodes on the graph"},
    {V::kRearrange, 247, "Rearrange colors of the graph functions",
     "Rearrange functions' colors on the graph"},
    {V::kReverseX, 32915, "Toggle reverse X", "Reverse the X-axis"},
    {V::kReverseZ, 32916, "Toggle reverse Z", "Reverse the Z-axis"},
    {V::kRangesX, 245, "Toggle ranges X-axis", "Show or hide the ranges on the graph"},
    {V::kRangesZ, 245, "Toggle ranges Z-axis", "Show or hide the ranges on the graph"},
    {V::kRangesY, 245, "Toggle ranges Y-axis", "Show or hide the ranges on the graph"},
    {V::kLegend, 246, "Toggle legend", "Show or hide the legend on the graph"},
    {V::kLogY, 242, "Toggle logarithmic scale of Y-axis",
     "Making the scale of Y-axis logarithmic, on/off"},
    {V::kLogX, 32917, "Toggle logarithmic scale of X-axis",
     "Making the scale of X-axis logarithmic, on/off"},
    {V::kLogZ, 32918, "Toggle logarithmic scale of Z-axis",
     "Making the scale of Z-axis logarithmic, on/off"},
    {V::kUnitX, 32864, "Toggle dimension on the X-axis", "Changes the dimension on the X-axis"},
    {V::kUnitZ, 32888, "Toggle dimension on the Z-axis", "Changes the dimension on the Z-axis"},
};

// The mesh edit's creation string: label width 75, edit width 25, no decimals, the spin from 10
// to 10000.
constexpr const char* kMeshCreation = ",75,25,0,10,10000,6,0,the number of mesh  ,";
// Must agree with the upper limit in the creation string above: the text handler of the mesh edit
// compares against this number, while the edit control reads its own from the string.
constexpr int kMeshLimit = 10000;

// Looked up anew on each call because the active document can change while the view lives. Null
// means that no document is active, and callers have to test for it.
CLvxTaskParams* Store() {
    CProjectDoc* document = GetActiveProjectDoc();
    return document != nullptr ? &document->GetTaskParams() : nullptr;
}

// Window ids stay below 0x7fff: the commands' ids above it become their toolkit ids, which the
// menus and toolbars of the same commands use too.
template <class T> T Ided(T control) {
    // GetControl, Bind and the resizer apply the same mapping, so a template control left without
    // it is found only if its resource id maps to itself.
    control.id = WxIdOfResource(control.id);
    return control;
}

// The picture of this view is the 3D graph control; the template names it as every picture.
FCustomControlFactory Graph2DScanningFactory() {
    // Held by value in the lambda, so the returned factory still works after this function has
    // ended. Every class name other than the picture's is passed on to it.
    const FCustomControlFactory editor = EditorControlFactory();
    return [editor](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                    const wxSize& size) -> wxWindow* {
        if (c.className == kLvx3DPictureClass)
            return new CLvx3DPicture2D(parent, c.id, pos, size);
        return editor(parent, c, pos, size);
    };
}

// Unpacks 0x00BBGGRR, with red in the lowest byte: 0x302010 gives red 0x10, green 0x20 and blue
// 0x30.
wxColour ColourOf(uint32_t bgr) {
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The inverse of ColourOf: red 0x10, green 0x20 and blue 0x30 give 0x302010. Alpha is dropped, so
// the top byte stays 0.
uint32_t RefOf(const wxColour& c) {
    return static_cast<uint32_t>(c.Red()) | (static_cast<uint32_t>(c.Green()) << 8) |
           (static_cast<uint32_t>(c.Blue()) << 16);
}

// A function-local static, created on first use and shared by all views of this class. While it is
// empty, ChooseColour opens the toolkit's dialog.
CLvxGraph2DScanning::FColourChooser& ColourChooser() {
    static CLvxGraph2DScanning::FColourChooser chooser;
    return chooser;
}

// Returns true when a colour was chosen. With the toolkit's dialog, data is overwritten only after
// OK, so a cancelled choice leaves the caller's data as it was. An installed chooser decides both
// the answer and the data itself.
bool ChooseColour(wxWindow* parent, wxColourData& data) {
    if (ColourChooser())
        return ColourChooser()(parent, data);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetColourData();
    return true;
}

CLvxGraph2DScanning::FMenuHook& UnitMenuHook() {
    static CLvxGraph2DScanning::FMenuHook hook;
    return hook;
}

// The unit commands of menu 226: the command, the unit code, the axis (0 X, 1 Z).
struct SUnitCommand {
    int command, unit, axis;
};
// ChangeAxisUnit receives the unit and axis of the row whose command arrives. OnUnitMenu relies on
// the ids of units 8, 9 and 13 being consecutive on both axes: 32885 to 32887 for X and 32924 to
// 32926 for Z.
const SUnitCommand kUnitCommands[] = {
    {32865, 3, 0},  {32866, 2, 0},  {32867, 6, 0},  {32868, 5, 0},  {32869, 4, 0},  {32885, 8, 0},
    {32886, 9, 0},  {32887, 13, 0}, {32930, 10, 0}, {32932, 12, 0}, {32931, 11, 0}, {32919, 3, 1},
    {32920, 2, 1},  {32921, 6, 1},  {32922, 5, 1},  {32923, 4, 1},  {32924, 8, 1},  {32925, 9, 1},
    {32926, 13, 1}, {32928, 10, 1}, {32927, 12, 1}, {32929, 11, 1},
};

// The real scan kinds of the period and of the wavelength.
constexpr int kScanKindPeriod = 8;
constexpr int kScanKindWavelength = 1;

// Tells whether the plan has at least one range for this real scan kind. No active document, a
// failed query and a count of 0 all answer false, so the unit menu then treats the quantity as
// fixed.
bool PlanScans(int kind) {
    CLvxTaskParams* store = Store();
    int count = 0;
    return store != nullptr && ScanReal_GetRangeCount(store->GetScanParams(), kind, &count) &&
           count > 0;
}

} // namespace

void CLvxGraph2DScanning::SetUnitMenuHookForTesting(FMenuHook hook) {
    UnitMenuHook() = std::move(hook);
}

// Hands back the chooser that was installed before, so a caller can restore it afterwards. An
// empty chooser returns to the toolkit's dialog.
CLvxGraph2DScanning::FColourChooser CLvxGraph2DScanning::SetColourChooser(FColourChooser chooser) {
    FColourChooser previous = std::move(ColourChooser());
    ColourChooser() = std::move(chooser);
    return previous;
}

// Positions and sizes are in dialog units, not pixels. The plain captions with ids 1348, 1349 and
// 1383 to 1385 carry ids because OnInitialUpdateSafe registers them with the resizer, so that they
// move together with the buttons they describe.
SDialogTemplate Graph2DScanningTemplate() {
    SDialogTemplate t;
    t.width = 581;
    t.height = 336;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    SDialogControl picture = DlgPicture(V::kPicture, 0, 46, 462, 287);
    picture.text = "Graph_3D";
    t.controls = {
        // The desktop's closed drop-down lists are 21 units high where the form gave them 12:
        // the lists and their labels sit 4 units higher and the colour row 2 units lower
        // than drawn, inside the group.
        At(DlgGroup("Function", -1, {}), 7, 0, 452, 42),
        At(DlgText("Y"), 15, 8, 8, 8),
        Ided(At(DlgDropDown(V::kYList, {}), 26, 5, 128, 77)),
        At(DlgText("X"), 163, 8, 8, 8),
        // Sorted: the view keeps the entries in byte order itself.
        Ided(At(DlgDropDown(V::kXList, {}), 174, 5, 131, 75)),
        At(DlgText("Z"), 314, 8, 8, 8),
        Ided(At(DlgDropDown(V::kZList, {}), 325, 5, 131, 75)),
        Ided(DlgOwnerDrawnButton(V::kColor, "&Change...", 12, 27, 24, 14)),
        Ided(At(DlgEdit(V::kScanningText, kDlgReadOnly), 37, 28, 415, 12)),
        Ided(picture),
        Ided(At(DlgButton(V::kAddFunction, "Add function"), 513, 7, 68, 14)),
        Ided(At(DlgButton(V::kRefl, "&E(-1) refl"), 512, 24, 33, 16)),
        Ided(At(DlgButton(V::kTrans, "&E(-1) trans"), 545, 24, 36, 16)),
        Ided(At(DlgButton(V::kRemove, "Remove function"), 513, 45, 68, 14)),
        Ided(At(DlgButton(V::kExport, "Export to XLS"), 514, 64, 67, 14)),
        Ided(At(DlgButton(V::kUnused, "1", kDlgHidden), 545, 82, 26, 14)),
        Ided(DlgPushLikeCheck(V::kRearrange, "", 469, 47, 17, 16)),
        Ided(DlgPushLikeCheck(V::kLogY, "", 470, 66, 17, 16)),
        Ided(DlgPushLikeCheck(V::kLogX, "", 470, 85, 17, 16)),
        Ided(DlgPushLikeCheck(V::kLogZ, "", 470, 103, 17, 16)),
        Ided(DlgPushLikeCheck(V::kGrid, "", 471, 121, 17, 16)),
        Ided(DlgPushLikeCheck(V::kNodes, "", 471, 140, 17, 16)),
        Ided(DlgParamEdit(V::kMesh, kMeshCreation, 491, 143, 90, 12)),
        Ided(DlgPushLikeCheck(V::kReverseX, "", 471, 158, 17, 16)),
        Ided(DlgPushLikeCheck(V::kReverseZ, "", 471, 177, 17, 16)),
        Ided(DlgPushLikeCheck(V::kRangesX, "", 471, 196, 17, 16)),
        At(DlgText("Toggle range of X-axis", 1348), 492, 201, 73, 8),
        Ided(DlgPushLikeCheck(V::kRangesZ, "", 471, 214, 17, 16)),
        At(DlgText("Toggle range of Z-axis", 1384), 491, 219, 76, 8),
        Ided(DlgPushLikeCheck(V::kRangesY, "", 472, 232, 17, 16)),
        At(DlgText("Toggle range of Y-axis", 1383), 491, 236, 77, 8),
        Ided(DlgPushLikeCheck(V::kLegend, "", 472, 251, 17, 16)),
        Ided(DlgPushLikeCheck(V::kUnitX, "", 473, 271, 17, 16)),
        At(DlgText(" X-axis", 1349), 494, 275, 73, 8),
        Ided(DlgPushLikeCheck(V::kUnitZ, "", 473, 288, 17, 16)),
        At(DlgText("Z-axis", 1385), 495, 294, 76, 8),
    };
    return t;
}

// An id outside the table gives an empty string, not null. The returned pointers refer to string
// literals and stay valid for the whole run.
const char* CLvxGraph2DScanning::StatusTextOf(int id) {
    for (const SIconButton& b : kIconButtons)
        if (b.id == id)
            return b.status;
    return "";
}

const char* CLvxGraph2DScanning::ToolTipOf(int id) {
    for (const SIconButton& b : kIconButtons)
        if (b.id == id)
            return b.toolTip;
    return "";
}

CLvxGraph2DScanning::CLvxGraph2DScanning(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, Graph2DScanningTemplate(), Graph2DScanningFactory()) {
    // A control that is missing or of another class leaves its pointer null, which is why the
    // methods below test m_picture, the lists and the text before using them.
    m_picture = dynamic_cast<CLvx3DPicture2D*>(GetControl(kPicture));
    m_lists[0] = dynamic_cast<wxChoice*>(GetControl(kYList));
    m_lists[1] = dynamic_cast<wxChoice*>(GetControl(kXList));
    m_lists[2] = dynamic_cast<wxChoice*>(GetControl(kZList));
    m_scanningText = dynamic_cast<wxTextCtrl*>(GetControl(kScanningText));
    // The callback captures this view, so the destructor has to take it away from the button
    // again.
    if (auto* colour = dynamic_cast<CLvxOwnerDrawnButton*>(GetControl(kColor)))
        colour->SetDrawItem([this](wxDC& dc, const wxRect& rect, bool focused) {
            DrawColorButton(dc, rect, focused);
        });
    BindCommands();
}

// Members are destroyed before the base class gets to delete child windows. The picture holds a
// pointer to the member m_scene and the swatch a callback into this object, so both are cut loose
// and the children destroyed here, while the members still exist.
CLvxGraph2DScanning::~CLvxGraph2DScanning() {
    // The picture goes before the scene and its fonts.
    if (m_picture != nullptr)
        m_picture->SetPrimitive(nullptr);
    if (auto* colour = dynamic_cast<CLvxOwnerDrawnButton*>(GetControl(kColor)))
        colour->SetDrawItem({});
    DestroyChildren();
}

wxWindow* CLvxGraph2DScanning::GetControl(int id) const {
    return FindWindow(WxIdOfResource(id));
}

// Indexes by the enumeration's order Y, X, Z. m_captions is ordered X, Y, Z instead, so one index
// must not be used for both arrays.
wxChoice* CLvxGraph2DScanning::GetList(EGraph3DList list) const {
    return m_lists[static_cast<int>(list)];
}

std::string CLvxGraph2DScanning::GetScanningText() const {
    return m_scanningText != nullptr ? FromWx(m_scanningText->GetValue()) : std::string();
}

// The picture's display record holds the number in use; m_mesh answers only when there is no
// picture.
int CLvxGraph2DScanning::GetMeshNumber() const {
    return m_picture != nullptr ? m_picture->Display().subdivisions : m_mesh;
}

void CLvxGraph2DScanning::BindCommands() {
    // The event is skipped so that other handlers still see it. Showings that arrive before
    // initialisation are ignored, because the fonts and the scene that OnShowView works with do
    // not exist yet.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (IsInitialised())
            OnShowView(event.IsShown());
    });
    const EGraph3DList lists[3] = {EGraph3DList::Y, EGraph3DList::X, EGraph3DList::Z};
    for (int i = 0; i < 3; ++i) {
        const EGraph3DList which = lists[i];
        const int id = i == 0 ? kYList : i == 1 ? kXList : kZList;
        Bind(
            wxEVT_CHOICE, [this, which](wxCommandEvent&) { SelectFunctionByNames(which); },
            WxIdOfResource(id));
    }
    // Binds one action to both the button event and the menu event of an id, so a command from a
    // menu or toolbar runs the same code as the control in the form. The id is mapped here, so
    // callers pass resource ids.
    const auto on = [this](int id, std::function<void()> run) {
        Bind(
            wxEVT_BUTTON, [run](wxCommandEvent&) { run(); }, WxIdOfResource(id));
        Bind(
            wxEVT_MENU, [run](wxCommandEvent&) { run(); }, WxIdOfResource(id));
    };
    on(kAddFunction, [this] { OnAddFunction(); });
    on(kRemove, [this] { OnRemoveFunction(); });
    on(kColor, [this] { OnChangeColor(); });
    on(kExport, [this] { OnExportToSpreadsheet(); });
    on(kRefl, [this] { OnEMinus1Refl(); });
    on(kTrans, [this] { OnEMinus1Trans(); });
    for (int command : {57607, 32911})
        on(command, [this] { OnPrint(); });
    for (int command : {57609, 32912})
        on(command, [this] { OnPrintPreview(); });
    // Unit and axis are copied into locals and captured by value, so each handler keeps the pair
    // of its own table row.
    for (const SUnitCommand& u : kUnitCommands) {
        const int unit = u.unit, axis = u.axis;
        Bind(
            wxEVT_MENU, [this, unit, axis](wxCommandEvent&) { ChangeAxisUnit(unit, axis); },
            WxIdOfResource(u.command));
    }
    for (int command :
         {CLvx3DPicture::kCommandNoTool, CLvx3DPicture::kCommandRotate, CLvx3DPicture::kCommandMove,
          CLvx3DPicture::kCommandZoom, CLvx3DPicture::kCommandZoomExtents})
        on(command, [this, command] { OnToolMode(command); });
    // The scanning-plan and computed-step trees announce a selection with this command.
    on(32813, [this] { UpdateData(false); });
    // The controls keep the states the view gives them: the frame's command rules do not
    // reach them.
    for (int id :
         {int(kColor), int(kRemove), int(kExport), int(kAddFunction), int(kRefl), int(kTrans)})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, WxIdOfResource(id));
    for (const SIconButton& b : kIconButtons) {
        const int id = b.id;
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, WxIdOfResource(id));
        // The logarithmic switches change flags kept in the graph, so they have a handler of their
        // own. The other buttons of the table go to OnToggle, including those that act like
        // commands and do not stay pressed.
        const auto run = [this, id] {
            if (id == kLogY || id == kLogX || id == kLogZ)
                OnLogScale(id);
            else
                OnToggle(id);
        };
        Bind(
            wxEVT_TOGGLEBUTTON, [run](wxCommandEvent&) { run(); }, WxIdOfResource(id));
        Bind(
            wxEVT_MENU, [run](wxCommandEvent&) { run(); }, WxIdOfResource(id));
    }
}

void CLvxGraph2DScanning::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    if (m_picture == nullptr)
        return;
    // hostByte is the picture's legend switch, kept as 0 or 1; m_options.showLegend is the view's
    // copy of it.
    m_picture->Display().hostByte = m_options.showLegend ? 1 : 0;
    // In the order the scene takes them: axis texts, Greek letters, small texts, legend.
    m_fonts[0].Create(m_picture, "MS Sans Serif", 120, 129, 127);
    m_fonts[1].Create(m_picture, "Symbol", 160, 1, 127);
    m_fonts[2].Create(m_picture, "MS Sans Serif", 90, 385, 127);
    m_fonts[3].Create(m_picture, "MS Sans Serif", 120, 257, 127);
    // Fills the legend's texts and colours before the Build below takes them. The scene that
    // RebuildLegend builds on the way is replaced by that Build.
    if (m_picture->Display().hostByte != 0)
        RebuildLegend();
    // A first scene with all six bounds at -1 and linear axes, so that the picture has something
    // to show before a graph's values are known. RebuildScene later builds the same object again
    // with real bounds.
    m_scene.Build(true, 2.0, 3.1, &m_fonts[0], &m_fonts[1], &m_fonts[2], &m_fonts[3],
                  m_legend.texts, m_captions, m_legend.colours, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0,
                  true, m_picture->Display().hostByte != 0, false, false, false);
    m_scene.ClearHighlight();
    // The picture gets a pointer to a member of this view, which the view keeps owning. The
    // destructor therefore sets it to null before the scene goes.
    m_picture->SetPrimitive(&m_scene);
    // The tool numbers 0 to 3 here are the ones OnToolMode passes to SetToolMode, so the two
    // places have to change together.
    m_picture->SetToolSelectionCommand(0, CLvx3DPicture::kCommandNoTool);
    m_picture->SetToolSelectionCommand(1, CLvx3DPicture::kCommandRotate);
    m_picture->SetToolSelectionCommand(2, CLvx3DPicture::kCommandMove);
    m_picture->SetToolSelectionCommand(3, CLvx3DPicture::kCommandZoom);

    // The picture is the reference of the layout, and the column to its right is registered with
    // kAnchorMoveRight. The function lists and the scanning text are not registered at all. The
    // minimum size and the scroll size are both the form's own size.
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(WxIdOfResource(kPicture), kAnchorReference);
    resizer.AddControl(WxIdOfResource(kColor), 0);
    for (int id : {int(kAddFunction),
                   int(kRefl),
                   int(kTrans),
                   int(kRemove),
                   int(kExport),
                   int(kGrid),
                   int(kNodes),
                   int(kReverseX),
                   int(kReverseZ),
                   int(kRangesX),
                   int(kRangesZ),
                   int(kRangesY),
                   int(kLegend),
                   int(kRearrange),
                   int(kLogY),
                   int(kLogX),
                   int(kLogZ),
                   int(kUnitX),
                   int(kUnitZ),
                   1348,
                   1383,
                   1384,
                   1349,
                   1385,
                   int(kMesh)})
        resizer.AddControl(WxIdOfResource(id), kAnchorMoveRight);
    resizer.EnsureMinSize(GetFormSize());
    m_picture->SetScrollSize(GetFormSize());
    for (int id : {int(kColor), int(kRemove), int(kExport)})
        EnableControl(id, false);
    EnableControl(kMesh, true);
    if (wxTextCtrl* mesh = EditTextOf(GetControl(kMesh))) {
        // ChangeValue raises no text event, so setting the initial text neither redraws the
        // picture nor shows a message.
        mesh->ChangeValue("3");
        mesh->Bind(wxEVT_TEXT, [this, mesh](wxCommandEvent& event) {
            event.Skip();
            // Runs on each change of the text, so typing 250 applies 2, then 25, then 250 and
            // redraws each time. An empty or non-numeric text gives 0.
            std::string text = FromWx(mesh->GetValue());
            int n = Graph3DMeshNumber(text);
            // Typing 12000 shows the message, applies 10000 and rewrites the edit to match. The
            // rewrite uses ChangeValue, which raises no text event, so this handler is not entered
            // again.
            if (n > kMeshLimit) {
                n = kMeshLimit;
                ReportMessage(" warning \n too many lines", "Lumavex information",
                              EMessageIcon::Information);
                mesh->ChangeValue(wxString::Format("%d", kMeshLimit));
            }
            m_picture->Display().subdivisions = n;
            RefreshPicture();
        });
        // Takes over the text that stands in the edit when the focus leaves, which also covers a
        // text set through ChangeValue, since that raises no text event. It does not redraw.
        mesh->Bind(wxEVT_KILL_FOCUS, [this, mesh](wxFocusEvent& event) {
            event.Skip();
            m_picture->Display().subdivisions = Graph3DMeshNumber(FromWx(mesh->GetValue()));
        });
    }
    // The graph window starts with grid and nodes on; this view with every switch off.
    m_options.showGrid = false;
    m_options.showNodes = false;
    for (const SIconButton& b : kIconButtons) {
        wxWindow* control = GetControl(b.id);
        if (control == nullptr)
            continue;
        control->SetToolTip(b.toolTip);
        ShowStatusPromptOnHover(control, b.status);
    }
    // The controls have to be registered before this call, which lays them out for the window's
    // present size.
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, true);
}

void CLvxGraph2DScanning::DoDataExchange(CDataExchange* pDX) {
    CFormViewEx::DoDataExchange(pDX);
    // Emptied first because UpdateRangeText, called below for a current graph, can return without
    // writing; without this a range text of an earlier selection could remain.
    if (m_scanningText != nullptr)
        m_scanningText->ChangeValue(wxString());
    for (const SIconButton& b : kIconButtons)
        if (auto* button = dynamic_cast<wxToggleButton*>(GetControl(b.id)))
            if (!button->GetBitmap().IsOk())
                button->SetBitmap(CProjectApp::LoadIconSized(b.icon, 16, 16));
    // Before initialisation there is no scene to refresh, and while saving nothing needs to be
    // shown. Colour, remove and export end up disabled here, so code that wants them enabled has
    // to do that after UpdateData, as OnToggle does for the grid and node switches.
    if (IsInitialised() && !pDX->IsSaving()) {
        if (GetCurrentGraph() != nullptr)
            UpdateRangeText();
        RefreshPicture();
        for (int id : {int(kColor), int(kRemove), int(kExport)})
            EnableControl(id, false);
    }
    if (GetLogLevel("Lumavex") != 0)
        CLogLine("Lumavex") << "DoDataExchange() : "
                            << "122"
                            << "  ###  "
                            << "LvxGraph2DScanning"
                            << ": " << 122 << logend;
}

// ---- showing and hiding

void CLvxGraph2DScanning::OnShowView(bool shown) {
    if (m_picture == nullptr)
        return;
    CLvx3DPicture2D::SDisplay& display = m_picture->Display();
    if (shown) {
        m_picture->SetBoxMode(true);
        EnablePictureToolCommands(MainFrameOf(this));
        SetCheck(kReverseX, m_options.reverseX);
        SetCheck(kReverseZ, m_options.reverseZ);
        SetCheck(kLegend, m_options.showLegend);
        display.hostByte = m_options.showLegend ? 1 : 0;
        if (CFunctionSet* graph = GetCurrentGraph()) {
            CLvxTaskParams* store = Store();
            CScanParams* plan = store != nullptr ? store->GetScanParams() : nullptr;
            // Depends on the scanning plan as well as on the graph's axis types, so it is worked
            // out again on each showing. Without a document the plan passed is null.
            EnableControl(kRefl, Graph3DCanAddOrderMinusOne(plan, true, graph->GetXType(),
                                                            graph->GetZType()));
            EnableControl(kTrans, Graph3DCanAddOrderMinusOne(plan, false, graph->GetXType(),
                                                             graph->GetZType()));
            m_picture->SetToolMode(0, false);
            // Each showing starts at the first entry. This has to precede FillFunctionLists, which
            // takes its selection from the picture's position.
            m_picture->SetFunctionPosition(0);
            m_picture->Refresh();
            // Restores the view angles and camera stored with the graph. A stored cameraZ of
            // exactly 1.0 is replaced by kFirstCameraZ; other values are used as they are.
            m_picture->GetState().SetAngles(graph->rotationY, graph->rotationX);
            m_picture->GetState().SetCamera(graph->cameraX, graph->cameraY,
                                            graph->cameraZ == 1.0 ? kFirstCameraZ : graph->cameraZ);
            SetCheck(kLogY, graph->logY);
            SetCheck(kLogX, graph->logX);
            SetCheck(kLogZ, graph->logZ);
            // The lists come first because they set the axis captions for the scene and the
            // selected names for the range text. The logarithmic flags are cleaned before
            // RebuildScene, so that no axis is built logarithmic over values that forbid it.
            FillFunctionLists();
            UpdateLogButtons();
            RebuildScene();
            UpdateRangeText();
            RefreshPicture();
            UpdateData(false);
        }
    } else {
        // m_options.showLegend is left alone here: the next showing reads it to decide whether the
        // legend comes back.
        m_picture->SetBoxMode(false);
        display.hostByte = 0;
        SetCheck(kLegend, false);
    }
    if (display.hostByte != 0)
        RebuildLegend();
    RedrawView();
}

// ---- lists, text, legend and scene

SGraph3DNames CLvxGraph2DScanning::SelectedTexts() const {
    SGraph3DNames texts;
    std::string* out[3] = {&texts.y, &texts.x, &texts.z};
    for (int i = 0; i < 3; ++i)
        if (m_lists[i] != nullptr && m_lists[i]->GetSelection() != wxNOT_FOUND)
            *out[i] = FromWx(m_lists[i]->GetStringSelection());
    return texts;
}

// Without a graph or picture the default lists apply: all three controls are emptied, nothing is
// selected and the captions become empty. Otherwise the present captions go in as the starting
// values and the answer replaces them. Setting the items and the selection from code raises no
// choice event, so this does not lead back into SelectFunctionByNames.
void CLvxGraph2DScanning::FillFunctionLists() {
    const CFunctionSet* graph = GetCurrentGraph();
    SGraph3DLists lists;
    if (graph != nullptr && m_picture != nullptr)
        lists = Graph3DLists(*graph, m_picture->GetFunctionPosition(), graph->GetFunctionCount(),
                             m_captions);
    for (int a = 0; a < 3; ++a)
        m_captions[a] = lists.captions[a];
    const std::vector<std::string>* entries[3] = {&lists.y, &lists.x, &lists.z};
    const int selections[3] = {lists.ySelection, lists.xSelection, lists.zSelection};
    for (int i = 0; i < 3; ++i) {
        wxChoice* choice = m_lists[i];
        if (choice == nullptr)
            continue;
        wxArrayString items;
        for (const std::string& e : *entries[i])
            items.Add(ToWx(e));
        choice->Set(items);
        choice->SetSelection(selections[i]);
    }
}

// Reads the names from the lists, so FillFunctionLists has to run first whenever the selection or
// the set of functions has changed.
void CLvxGraph2DScanning::UpdateRangeText() {
    CFunctionSet* graph = GetCurrentGraph();
    CLvxTaskParams* store = Store();
    if (graph == nullptr || m_scanningText == nullptr || m_picture == nullptr)
        return;
    CScanParams* plan = store != nullptr ? store->GetScanParams() : nullptr;
    const SGraph3DNames texts = SelectedTexts();
    const CFunction* selected =
        Graph3DSelected(*graph, m_picture->GetFunctionPosition(), graph->GetFunctionCount());
    const std::string text = Graph3DScanningText(*graph, plan, selected, texts.x, texts.z);
    // Compared with the literal that Graph3DScanningText returns, so a change of wording there has
    // to be repeated here. For any other text an empty Z list means that there is no selected pair
    // to describe, and the control keeps what it shows.
    const bool noScanning = text == "No scanning";
    if (!noScanning && (m_lists[2] == nullptr || m_lists[2]->IsEmpty()))
        return;
    m_scanningText->ChangeValue(ToWx(text));
    if (!noScanning && !graph->IsEmpty())
        RebuildScene();
}

// The scene takes the legend's texts and colours in Build, so refilling them has no visible effect
// until RebuildScene has run. It does not call RefreshPicture, which calls this method and would
// otherwise recurse.
void CLvxGraph2DScanning::RebuildLegend() {
    const CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    FillGraph3DLegend(*graph, m_legend);
    RebuildScene();
    RedrawView();
}

// Brings the scene in line with the graph's values, the captions, the legend and the switches. It
// does not repaint; callers follow it with RefreshPicture or RedrawView.
void CLvxGraph2DScanning::RebuildScene() {
    const CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_picture == nullptr)
        return;
    const SGraph3DBounds b = Graph3DBounds(*graph);
    // Ordered as the three minima, then the three maxima, in x, y, z. The options keep this
    // unreversed box, and reversal applies just to the bounds given to the scene below.
    // ExportChart passes these options on.
    const SBoundsBox box{b.min[0], b.min[1], b.min[2], b.max[0], b.max[1], b.max[2]};
    m_options.extents = box;
    m_options.dataBounds = box;
    const CLvx3DPicture2D::SDisplay& display = m_picture->Display();
    const SGraph3DSceneBounds s = Graph3DSceneBounds(b, display.reverseX, display.reverseZ);
    m_scene.Build(true, 2.0, 3.1, &m_fonts[0], &m_fonts[1], &m_fonts[2], &m_fonts[3],
                  m_legend.texts, m_captions, m_legend.colours, s.xFar, s.yMax, s.zFar, s.xNear,
                  s.yMin, s.zNear, true, display.hostByte != 0, graph->logY, graph->logX,
                  graph->logZ);
}

// Clears flags in the graph itself, so call it before RebuildScene when the functions have
// changed. If y holds a 0, logY becomes false and its button is disabled and released. Once the
// values allow the axis again, the button is enabled but the flag stays off until the user sets
// it.
void CLvxGraph2DScanning::UpdateLogButtons() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    // A button that cannot be pressed leaves its axis linear: values <= 0 have no logarithm.
    const SGraph3DLogAllowed allowed = ClearForbiddenLogFlags(*graph);
    const std::pair<int, bool> buttons[] = {
        {kLogY, allowed.y}, {kLogX, allowed.x}, {kLogZ, allowed.z}};
    for (const auto& [id, ok] : buttons) {
        EnableControl(id, ok);
        if (!ok)
            SetCheck(id, false);
    }
}

void CLvxGraph2DScanning::SelectFunctionByNames(EGraph3DList changed) {
    const CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_picture == nullptr)
        return;
    // The texts have to be read before FillFunctionLists replaces the entries. When no function
    // matches, the position becomes -1, which Graph3DSelected treats as the first entry.
    m_picture->SetFunctionPosition(Graph3DPositionByNames(*graph, changed, SelectedTexts()));
    FillFunctionLists();
    UpdateRangeText();
    RebuildScene();
    RefreshPicture();
    RedrawView();
}

// Asks the picture to draw anew instead of just repainting. With the legend on it also refills the
// legend and rebuilds the scene. m_options.showLegend is brought in line with the picture's switch
// here, so change hostByte and not the option before calling this.
void CLvxGraph2DScanning::RefreshPicture() {
    if (!IsInitialised() || m_picture == nullptr)
        return;
    m_picture->AskForRedraw(true);
    if (m_picture->Display().hostByte != 0) {
        RebuildLegend();
        m_options.showLegend = true;
    } else {
        m_options.showLegend = false;
    }
    RedrawView();
}

void CLvxGraph2DScanning::RedrawView() {
    // Refresh marks the windows for painting, and Update has the view painted at once instead of
    // waiting for the event loop.
    if (m_picture != nullptr)
        m_picture->Refresh();
    Refresh(true);
    Update();
}

// ---- commands

void CLvxGraph2DScanning::OnAddFunction() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_picture == nullptr)
        return;
    {
        wxWindowUpdateLocker lock(this);
        m_picture->AddFunction();
        // Read back from the graph after the add, so the button shows the flag as it stands then.
        SetCheck(kLogY, graph->logY);
    }
    FillFunctionLists();
    UpdateRangeText();
    RebuildLegend();
    UpdateLogButtons();
    RefreshPicture();
    RedrawView();
}

void CLvxGraph2DScanning::OnRemoveFunction() {
    if (GetCurrentGraph() == nullptr || m_picture == nullptr)
        return;
    m_picture->DelFunction();
    // Removing the last function can leave the Z list empty, and UpdateRangeText then returns
    // without writing. Clearing the text first keeps the removed function's ranges from staying on
    // show.
    if (m_scanningText != nullptr)
        m_scanningText->ChangeValue(wxString());
    FillFunctionLists();
    UpdateRangeText();
    RebuildScene();
    RebuildLegend();
    UpdateLogButtons();
    RefreshPicture();
}

void CLvxGraph2DScanning::OnEMinus1Refl() {
    OnEMinus1(true);
}

void CLvxGraph2DScanning::OnEMinus1Trans() {
    OnEMinus1(false);
}

// Works in three steps: collect the scan parameters whose units fit the graph's axes, settle on
// one of them, then add the three efficiencies along it through the picture. The lists, legend and
// logarithmic buttons are brought up to date once, after all the adds.
void CLvxGraph2DScanning::OnEMinus1(bool reflected) {
    CFunctionSet* graph = GetCurrentGraph();
    CLvxTaskParams* store = Store();
    CScanParams* plan = store != nullptr ? store->GetScanParams() : nullptr;
    if (graph == nullptr || plan == nullptr || m_picture == nullptr)
        return;
    const std::vector<SOrderMinusOneCandidate> candidates =
        Graph3DOrderMinusOneCandidates(plan, reflected, graph->GetXType(), graph->GetZType());
    SOrderMinusOneCandidate chosen;
    // The lambda opens the dialog just when there are three or more candidates. One or two are
    // settled without asking, and with none the method ends at the test below.
    const bool any = ChooseGraph3DOrderMinusOne(
        candidates,
        [this, plan](const std::vector<SOrderMinusOneCandidate>& offered) {
            DrawEffDialog dialog(plan, this);
            for (const SOrderMinusOneCandidate& c : offered)
                if (c.family > 0 && c.family < SDrawEffChoices::kClasses && c.kind >= 0 &&
                    c.kind < SDrawEffChoices::kKinds)
                    dialog.candidates[c.family][c.kind] = 1;
            // A family of -1 is the agreed answer for no choice; it makes
            // ChooseGraph3DOrderMinusOne return false, and nothing is added.
            if (dialog.ShowModal() != wxID_OK || dialog.chosenClass == -1)
                return SOrderMinusOneCandidate{-1, 0};
            return SOrderMinusOneCandidate{dialog.chosenClass, dialog.chosenKind};
        },
        chosen);
    if (!any)
        return;
    CLvx3DPicture2D* picture = m_picture;
    AddGraph3DOrderMinusOne(
        plan, reflected, chosen, [picture](const SGraph3DPlotArgs& a, bool quiet) {
            // The argument order differs from the order of the fields: the parameter's own item
            // comes after the scanning number, next to last. All of these are plain integers, so
            // the compiler would not notice a swap.
            return picture->AddFunction(a.quantity, a.family, a.kind, a.range, a.otherRange,
                                        a.otherItem, a.otherNode, a.scanning, a.item, quiet);
        });
    MarkModified();
    FillFunctionLists();
    UpdateRangeText();
    RebuildLegend();
    UpdateLogButtons();
}

void CLvxGraph2DScanning::OnToggle(int id) {
    if (m_picture == nullptr)
        return;
    CLvx3DPicture2D::SDisplay& d = m_picture->Display();
    SGraphDisplayOptions& o = m_options;
    // The picture's value is the one that is toggled, and the option receives the result. The two
    // therefore agree afterwards even if they differed before.
    const auto flip = [](bool& picture, bool& options) {
        picture = !picture;
        options = picture;
    };
    switch (id) {
    case kGrid:
    case kNodes: {
        if (id == kGrid)
            flip(d.grid, o.showGrid);
        else
            flip(d.nodes, o.showNodes);
        const bool value = id == kGrid ? d.grid : d.nodes;
        // The order counts: UpdateData reaches DoDataExchange, which disables colour, remove and
        // export, so they can be enabled for a non-empty graph only after it.
        UpdateData(false);
        const CFunctionSet* graph = GetCurrentGraph();
        if (graph != nullptr && !graph->IsEmpty())
            for (int control : {int(kColor), int(kRemove), int(kExport)})
                EnableControl(control, true);
        SetCheck(id, value);
        FillFunctionLists();
        UpdateRangeText();
        RebuildScene();
        if (id == kNodes)
            UpdateLogButtons();
        RefreshPicture();
        RedrawView();
        break;
    }
    case kReverseX:
    case kReverseZ:
        // The scene is rebuilt after the flip because reversal works by swapping the near and far
        // bounds given to Build.
        if (id == kReverseX)
            flip(d.reverseX, o.reverseX);
        else
            flip(d.reverseZ, o.reverseZ);
        RebuildScene();
        SetCheck(id, id == kReverseX ? d.reverseX : d.reverseZ);
        RefreshPicture();
        RedrawView();
        break;
    case kRangesX:
        flip(d.rangeX, o.showRanges);
        SetCheck(id, d.rangeX);
        RedrawView();
        break;
    case kRangesY:
    case kRangesZ:
        if (id == kRangesY)
            flip(d.rangeY, o.showYRanges);
        else
            flip(d.rangeZ, o.showZRanges);
        RefreshPicture();
        RedrawView();
        break;
    case kLegend:
        d.hostByte = d.hostByte != 0 ? 0 : 1;
        o.showLegend = d.hostByte != 0;
        SetCheck(id, o.showLegend);
        RebuildLegend();
        break;
    case kRearrange:
        // Releases the button at once: it looks like a switch but acts as a command. The unit
        // buttons are released likewise, at the end of OnUnitMenu.
        SetCheck(id, false);
        OnRearrangeColors();
        break;
    case kUnitX:
    case kUnitZ:
        OnUnitMenu(id == kUnitX ? 0 : 1);
        break;
    default:
        break;
    }
}

// Toggles the graph's flag and then sets the button from it, so it works alike from the button and
// from a menu, where the button's own state has not changed.
void CLvxGraph2DScanning::OnLogScale(int id) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    bool& flag = id == kLogY ? graph->logY : id == kLogX ? graph->logX : graph->logZ;
    flag = !flag;
    MarkModified();
    SetCheck(id, flag);
    RebuildScene();
    RefreshPicture();
    RedrawView();
}

// The frame's tool selection and the picture's mode are set together so that the toolbar and the
// mouse behaviour agree. A missing frame is tolerated and the picture still changes mode.
void CLvxGraph2DScanning::OnToolMode(int command) {
    if (m_picture == nullptr)
        return;
    CMainFrame* frame = MainFrameOf(this);
    switch (command) {
    case CLvx3DPicture::kCommandNoTool:
        if (frame != nullptr)
            frame->SelectToolNone();
        m_picture->SetToolMode(0, false);
        break;
    case CLvx3DPicture::kCommandRotate:
        if (frame != nullptr)
            frame->SelectToolRotate();
        m_picture->SetToolMode(1, false);
        break;
    case CLvx3DPicture::kCommandMove:
        if (frame != nullptr)
            frame->SelectToolMove();
        m_picture->SetToolMode(2, false);
        break;
    case CLvx3DPicture::kCommandZoom:
        if (frame != nullptr)
            frame->SelectToolZoom();
        m_picture->SetToolMode(3, false);
        break;
    // A single action, not a mode: it recalculates radius and then camera, and leaves the selected
    // tool as it is.
    case CLvx3DPicture::kCommandZoomExtents:
        m_picture->CalculateRadius();
        m_picture->CalculateCamera();
        m_picture->AskForRedraw(true);
        RedrawView();
        break;
    default:
        break;
    }
}

void CLvxGraph2DScanning::OnChangeColor() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || graph->IsEmpty())
        return;
    wxColourData data;
    data.SetChooseFull(true);
    // Offers the function palette as custom colours. wxColourData has 16 custom slots, so the
    // palette must not grow beyond that.
    for (int i = 0; i < kFunctionPaletteSize; ++i)
        data.SetCustomColour(i, ColourOf(kFunctionPalette[i]));
    // Taken before the dialog opens, so the choice applies to the names that were selected when
    // the command was given.
    const SGraph3DNames texts = SelectedTexts();
    // The graph is fetched again because a modal dialog runs its own event loop, during which the
    // current graph can change or go away. The old pointer must not be used after it.
    if (ChooseColour(nullptr, data) && (graph = GetCurrentGraph()) != nullptr) {
        const int at = Graph3DRecolourTarget(*graph, texts);
        if (at >= 0) {
            // Changes a copy and hands it back through ReplaceFunction, so the graph itself
            // decides how its entries are updated.
            CFunction fn = graph->GetEntries()[size_t(at)].second;
            fn.SetColor(Graph3DChosenColour(RefOf(data.GetColour())));
            fn.SetHasColor(false);
            graph->ReplaceFunction(fn);
            RedrawView();
            MarkModified();
        }
    }
    RebuildLegend();
    RefreshPicture();
}

// Paints the swatch in the selected function's colour, and in grey for an empty graph. A colour
// value of 0 counts as no colour and is painted grey too, so real black cannot be told apart from
// it here.
void CLvxGraph2DScanning::DrawColorButton(wxDC& dc, const wxRect& rect, bool focused) {
    const CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_picture == nullptr)
        return;
    uint32_t colour = kGraph3DNoColour;
    if (!graph->IsEmpty()) {
        const CFunction* fn =
            Graph3DSelected(*graph, m_picture->GetFunctionPosition(), graph->GetFunctionCount());
        if (fn == nullptr)
            return;
        colour = fn->GetColor() != 0 ? fn->GetColor() : kGraph3DNoColour;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColourOf(colour)));
    dc.DrawRectangle(rect);
    if (focused) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Five points, the last equal to the first, close the dotted frame. It is inset by 1 at
        // the left and top and by 2 from GetRight and GetBottom: for x = 0 and width 24, GetRight
        // is 23, so the frame runs from 1 to 21.
        const wxPoint frame[] = {{rect.x + 1, rect.y + 1},
                                 {rect.GetRight() - 2, rect.y + 1},
                                 {rect.GetRight() - 2, rect.GetBottom() - 2},
                                 {rect.x + 1, rect.GetBottom() - 2},
                                 {rect.x + 1, rect.y + 1}};
        dc.DrawLines(5, frame);
    }
}

void CLvxGraph2DScanning::OnRearrangeColors() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    // Seeded from the clock before each function: functions of one second draw one number and
    // differ by the graph's colour use.
    RearrangeGraph3DColours(*graph, [] {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        return std::rand();
    });
    RebuildLegend();
    RefreshPicture();
    RedrawView();
    MarkModified();
}

// Opens the submenu that fits the axis's unit group. An axis type without a submenu, an empty
// graph or a missing menu opens nothing, but the button is released all the same.
void CLvxGraph2DScanning::OnUnitMenu(int axis) {
    CFunctionSet* graph = GetCurrentGraph();
    const int button = axis == 0 ? kUnitX : kUnitZ;
    if (graph == nullptr)
        return;
    wxMenu* menu = m_picture != nullptr ? m_picture->GetUnitMenu() : nullptr;
    const int type = axis == 0 ? graph->GetXType() : graph->GetZType();
    // Submenus by position: 0 and 2 hold the length units of X and Z, 1 and 3 those of types 1 and
    // 5. For a length axis on Z, popup is 2; for any other type it stays -1.
    int popup = -1;
    if (type == AXIS_TYPE_LENGTH)
        popup = axis == 0 ? 0 : 2;
    else if (type == 1 || type == 5)
        popup = axis == 0 ? 1 : 3;
    if (!graph->IsEmpty() && menu != nullptr && popup >= 0 &&
        popup < static_cast<int>(menu->GetMenuItemCount())) {
        wxMenu* sub = menu->FindItemByPosition(size_t(popup))->GetSubMenu();
        if (sub != nullptr) {
            if (popup == 0 || popup == 2) {
                // A value relative to the period or the wavelength needs that quantity fixed, so
                // unit 8 is disabled while the period is scanned and unit 9 while the wavelength
                // is. Unit 13, the third entry, works the other way round and is enabled only when
                // the wavelength is scanned.
                const int first = popup == 0 ? 32885 : 32924;
                const bool period = PlanScans(kScanKindPeriod);
                const bool wavelength = PlanScans(kScanKindWavelength);
                sub->Enable(WxIdOfResource(first), !period);
                sub->Enable(WxIdOfResource(first + 1), !wavelength);
                sub->Enable(WxIdOfResource(first + 2), wavelength);
            }
            if (UnitMenuHook())
                UnitMenuHook()(*sub);
            else
                PopupMenu(sub);
        }
    }
    SetCheck(button, false);
}

void CLvxGraph2DScanning::ChangeAxisUnit(int unit, int axis) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    // Has to precede the conversions, which take period and wavelength from the graph.
    graph->SetPeriodAndWavelength(GetOpenPeriodMicrometres(), GetOpenWavelengthMicrometres());
    // Repeats the rule that OnUnitMenu applies by disabling entries, since a command can also
    // arrive without that menu having been prepared. Nothing has been converted at this point.
    if ((unit == 8 && PlanScans(kScanKindPeriod)) ||
        (unit == 9 && PlanScans(kScanKindWavelength))) {
        ReportMessage(kUnitRelativeError, "Lumavex", EMessageIcon::None);
        return;
    }
    // A relative unit needs the quantity it is relative to; the axis type's units only.
    if (!IsUnitValidForAxisType(unit, axis == 0 ? graph->GetXType() : graph->GetZType()))
        return;
    // The keys are collected first and each function is then looked up by its key, so the loop
    // does not depend on iterators or references into the entries while the points are changed.
    // Functions without points are passed over.
    std::vector<FunctionKey> keys;
    for (const auto& entry : graph->GetEntries())
        keys.push_back(entry.first);
    for (FunctionKey key : keys) {
        CFunction* fn = graph->FindFunction(key);
        if (fn == nullptr || fn->GetPoints() == nullptr)
            continue;
        if (axis == 0)
            fn->GetPoints()->ConvertArgUnit(unit, graph->GetPeriod(), graph->GetWavelength());
        else
            fn->GetPoints()->ConvertZUnit(unit, graph->GetPeriod(), graph->GetWavelength());
    }
    // SetAxisUnits3 takes all three units, so the two that do not change are handed back as they
    // are. The points have to be converted as well as the unit set, or the values would no longer
    // match their captions.
    if (axis == 0)
        graph->SetAxisUnits3(unit, graph->GetYUnit(), graph->GetZUnit());
    else
        graph->SetAxisUnits3(graph->GetXUnit(), graph->GetYUnit(), unit);
    FillFunctionLists();
    RebuildScene();
    RefreshPicture();
    RedrawView();
}

void CLvxGraph2DScanning::OnExportToSpreadsheet() {
    CFunctionSet* graph = GetCurrentGraph();
    CLvxTaskParams* store = Store();
    if (graph == nullptr || store == nullptr)
        return;
    const std::string proposal =
        MakeResultFileName(store->GetTaskName(), "Graph '" + graph->GetName() + "'", "");
    CLvxFileDialog dialog(false, kFileKindSpreadsheet, true, proposal.c_str());
    if (dialog.DoModal() != wxID_OK)
        return;
    ExportChart(dialog.GetPathWithDefaultExtension());
}

// Takes the path directly, so an export can run without the file dialog. It returns false without
// a graph or picture, otherwise what RunSpreadsheetExport answers.
bool CLvxGraph2DScanning::ExportChart(const std::string& path) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_picture == nullptr)
        return false;
    wxBusyCursor wait;
    // The export writes from copies of the graph and the options, so a change to the view's own
    // state while it runs does not reach the workbook.
    const CFunctionSet copy = *graph;
    const SGraphDisplayOptions options = m_options;
    const bool nodes = m_picture->Display().nodes;
    return RunSpreadsheetExport(
        path, WriteOpenResultTaskHeader,
        [&](CExcelFile& xls) { return WriteGraph3DChart(xls, copy, options, nodes); },
        ESpreadsheetExport::Chart3D);
}

// The application's margins are shared, so settings made elsewhere apply here. Without an
// application object the view creates its own on first use and keeps them, so repeated calls
// return the same object.
CPrintMargins& CLvxGraph2DScanning::Margins() {
    if (CProjectApp* app = CProjectApp::GetApp())
        return app->GetPrintMargins();
    if (m_ownMargins == nullptr)
        m_ownMargins = std::make_unique<CPrintMargins>();
    return *m_ownMargins;
}

void CLvxGraph2DScanning::InitPrintPages(wxPrintDialogData& info) {
    SetSinglePagePrintJob(info);
}

namespace {

// The static fallback is returned by reference, so settings changed through it last until the
// program ends.
wxPrintData& ProgramPrintData() {
    static wxPrintData own;
    CProjectApp* app = CProjectApp::GetApp();
    return app != nullptr ? app->GetPrintData() : own;
}

// The page header's titles and the footer's date of a print job that starts now.
void SetPageTexts(CPrintMargins& margins, const CLvxTaskParams& store) {
    if (margins.GetHeader()) {
        const STaskPrintTitles titles = store.GetPrintTitles();
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
    }
    if (margins.GetFooter())
        margins.SetDate(std::time(nullptr));
}

} // namespace

// The picture goes to the page directly, not through the clipboard: what the user last copied
// stays there.
void CLvxGraph2DScanning::OnPrint() {
    CLvxTaskParams* store = Store();
    // Printing is refused while a preview is open, whereas OnPrintPreview brings the open one to
    // the front.
    if (store == nullptr || GetCurrentGraph() == nullptr || m_picture == nullptr ||
        GetOpenPrintPreview() != nullptr)
        return;
    if (!CheckPrinterAvailable())
        return;
    const wxSize size = m_picture->GetClientSize();
    // Rendered at the control's size in pixels and before the dialog opens, so the page shows the
    // graph as it stood when the command was given. PrintGraph3DPage scales the image to the
    // paper.
    const wxImage picture = m_picture->GetPictureImage(size.x, size.y);
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    wxPrintDialogData info(ProgramPrintData());
    if (!PreparePrintingWithDialog(info))
        return;
    CGraph3DPrintout printout(picture, margins);
    PrintChosenPages(this, printout, info);
}

void CLvxGraph2DScanning::OnPrintPreview() {
    CLvxTaskParams* store = Store();
    if (store == nullptr || GetCurrentGraph() == nullptr || m_picture == nullptr)
        return;
    if (wxWindow* open = GetOpenPrintPreview()) {
        open->Raise();
        return;
    }
    if (!CheckPrinterAvailable())
        return;
    const wxSize size = m_picture->GetClientSize();
    const wxImage picture = m_picture->GetPictureImage(size.x, size.y);
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    // A wxWidgets preview works with two printouts, one for the screen and one for printing from
    // the preview. Both are created on the heap because they must outlive this method.
    ShowPrintPreview(this, new CGraph3DPrintout(picture, margins),
                     new CGraph3DPrintout(picture, margins), ProgramPrintData());
}

CGraph3DPrintout::CGraph3DPrintout(const wxImage& picture, const CPrintMargins& margins)
    : wxPrintout("Lumavex 3D graph"), m_picture(picture), m_margins(margins) {}

void CGraph3DPrintout::GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
    *minPage = *maxPage = *fromPage = *toPage = 1;
}

// False from OnPrintPage makes wxWidgets stop the job, so a page other than 1 or a missing device
// context ends it.
bool CGraph3DPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr || page != 1)
        return false;
    const SDeviceMetrics device = MetricsOfPrintout(*this);
    SPrintInfo info;
    info.drawRect = DrawRectOf(device);
    PrintGraph3DPage(*dc, device, m_picture, m_margins, info);
    return true;
}

// The header and footer are drawn first and do not depend on the picture: an invalid or empty
// image still gives a page with both.
void PrintGraph3DPage(wxDC& dc, const SDeviceMetrics& device, const wxImage& picture,
                      const CPrintMargins& margins, const SPrintInfo& info) {
    if (margins.GetHeader())
        margins.PrintHeader(dc, device, info);
    if (margins.GetFooter())
        margins.PrintFooter(dc, device, info);
    if (!picture.IsOk() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return;
    // Inside the margins' print rectangle, as wide as it allows with the picture's proportions,
    // at its top: the control's own fixed place on the sheet lies over the page header.
    const SPrintRect content = margins.GetPrintRect(device, info);
    // The smaller ratio fits both directions. An image of 800 by 600 in a rectangle of 4000 by
    // 6000 gives ratios 5 and 10, so it is drawn 4000 by 3000 and the lower part stays free.
    const double scale = std::min(double(content.right - content.left) / picture.GetWidth(),
                                  double(content.bottom - content.top) / picture.GetHeight());
    // At least 1 in each direction, because wxImage::Scale requires positive sizes; a very narrow
    // or empty print rectangle would otherwise give 0 or less.
    const int width = std::max(1, static_cast<int>(picture.GetWidth() * scale));
    const int height = std::max(1, static_cast<int>(picture.GetHeight() * scale));
    dc.DrawBitmap(wxBitmap(picture.Scale(width, height, wxIMAGE_QUALITY_HIGH)), content.left,
                  content.top);
}

bool CLvxGraph2DScanning::CanEditCopy() const {
    const CFunctionSet* graph = GetCurrentGraph();
    return graph != nullptr && !graph->IsEmpty();
}

void CLvxGraph2DScanning::OnEditCopy() {
    if (m_picture == nullptr)
        return;
    wxBusyCursor wait;
    m_picture->CopyToClipboard();
}

// ---- small helpers

void CLvxGraph2DScanning::SetCheck(int id, bool check) {
    if (auto* button = dynamic_cast<wxToggleButton*>(GetControl(id)))
        button->SetValue(check);
}

// Also false for an id that has no toggle button, so false alone does not prove that the button
// exists.
bool CLvxGraph2DScanning::GetCheck(int id) const {
    const auto* button = dynamic_cast<const wxToggleButton*>(GetControl(id));
    return button != nullptr && button->GetValue();
}

void CLvxGraph2DScanning::EnableControl(int id, bool enable) {
    if (wxWindow* control = GetControl(id))
        control->Enable(enable);
}

void CLvxGraph2DScanning::MarkModified() {
    if (CLvxTaskParams* store = Store())
        store->SetGraphsModified(0, 1, 1);
}
