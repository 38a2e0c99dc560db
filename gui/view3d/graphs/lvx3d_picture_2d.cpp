/*
 * Draws the functions of the active document's current 3D graph as surfaces and lets the user add,
 * remove, convert, copy and print them. The graph itself holds the functions, keys, colours and
 * saved view, so most methods fetch it anew through CurrentGraph and give up when there is none.
 * Both AddFunction overloads end in AddBuiltFunction, which checks, colours and files the grid
 * before repainting. Init hooks DrawGraphs into the base picture's frame pass, so a repaint shows
 * whatever the graph then holds. The sibling controls of the parent window are found by id,
 * switched on or off here, and mirrored by the context menu.
 */
#include "gui/view3d/graphs/lvx3d_picture_2d.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "common/log_session.h"
#include "common/message_reporter.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/plot.h"
#include "gui/core/project_doc.h"
#include "gui/graphs/functions_wnd_state.h"
#include "gui/graphs/graph_menus.h"
#include "gui/graphs/lvx_plot_dialog_3d_graph_2d_scan.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/view3d/lvx3d_drawing.h"
#include "gui/view3d/lvx3d_surface_plot.h"

// One trace record per traced operation, while the program's log is on.
#define LVX3D_PICTURE2D_TRACE(message)                                                             \
    do {                                                                                           \
        if (GetLogLevel("Lumavex") != 0)                                                           \
            CLogLine("Lumavex") << message << "  ###  "                                            \
                                << "Lvx3DPicture2D"                                                \
                                << ": " << __LINE__ << logend;                                     \
    } while (0)

namespace {

// A function-local static, built on first use, so a control can register whatever the order in
// which the program's other static objects are initialized. It holds plain pointers and owns none:
// Init appends, the destructor erases.
std::vector<CLvx3DPicture2D*>& Controls() {
    static std::vector<CLvx3DPicture2D*> controls;
    return controls;
}

// One hook for the whole process, shared by the controls rather than kept per control. While it is
// empty ShowContextMenu pops the menu up.
CLvx3DPicture2D::MenuHook& ContextMenuHook() {
    static CLvx3DPicture2D::MenuHook hook;
    return hook;
}

// A 3D graph files each grid under its first and its second key: the grids themselves are the
// entries filed under their own first key, in the graph's order.
std::vector<CFunction*> GridsOf(CFunctionSet& graph) {
    // The pointers refer to functions the graph holds, so the list must not be kept across a call
    // that adds or removes functions. A grid under keys A and B gives entries A and B, of which
    // only A matches its own first key, so the grid is listed once.
    std::vector<CFunction*> grids;
    for (const auto& entry : graph.GetEntries())
        if (entry.first == entry.second.firstKey)
            grids.push_back(graph.FindFunction(entry.first));
    return grids;
}

// The functions the graph draws in a colour of their own (the palette's last entry is 0).
int CountDrawable(CFunctionSet& graph) {
    int count = 0;
    for (const CFunction* fn : GridsOf(graph))
        if (fn->GetColor() != 0)
            ++count;
    return count;
}

constexpr int kCommandAddFunction = 1367;
constexpr int kCommandRearrangeColours = 32807;
constexpr int kCommandGrid = 1377;
constexpr int kCommandNodes = 1378;
constexpr int kCommandLegend = 32861;
constexpr int kCommandReverseX = 1306;
constexpr int kCommandReverseZ = 1307;

// Whether a control of the view is ticked (check boxes and toggle buttons).
bool IsTicked(wxWindow* control) {
    // A null window or a control of another class fails both casts and counts as not ticked.
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        return box->GetValue();
    if (auto* toggle = dynamic_cast<wxToggleButton*>(control))
        return toggle->GetValue();
    return false;
}

// Positions of a printed picture, in 1/600 inch.
constexpr int kPrintLeft = 100, kPrintTop = 300, kPrintWidth = 4500, kPrintHeight = 2600;
constexpr double kPrintUnitsPerInch = 600.0;

} // namespace

const std::vector<int>& CLvx3DPicture2D::MirroredCommands() {
    static const std::vector<int> commands = {kCommandRearrangeColours,
                                              kCommandGrid,
                                              kControlLogY,
                                              kControlLogX,
                                              kControlLogZ,
                                              kCommandNodes,
                                              kCommandLegend,
                                              kCommandReverseX,
                                              kCommandReverseZ,
                                              kCommandAddFunction,
                                              kControlChangeColour,
                                              kControlRemoveFunction};
    return commands;
}

CLvx3DPicture2D::CLvx3DPicture2D() {
    Init();
}

CLvx3DPicture2D::CLvx3DPicture2D(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size) {
    Init();
    Create(parent, id, pos, size);
}

// Runs from both constructors, before the window exists, so the registration and the frame pass
// are in place even when Create is called later. The pass captures this, which is why the
// destructor has to take it away again.
void CLvx3DPicture2D::Init() {
    LVX3D_PICTURE2D_TRACE("CLvx3DPicture2D: ");
    Controls().push_back(this);
    GetState().SetFramePass([this] { DrawGraphs(); });
}

bool CLvx3DPicture2D::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size) {
    LVX3D_PICTURE2D_TRACE("Create(): ");
    if (!CLvx3DPicture::Create(parent, id, pos, size))
        return false;
    // Menu 226, the axis-unit menu; its "Length" commands reach the control.
    m_unitMenu.reset(MakeMenu(GraphUnitMenu(), LumavexToolkitIds(), {}));
    for (const auto& [command, unit] : {std::pair{kCommandLengthA, int(AXIS_UNIT_A)},
                                        std::pair{kCommandLengthMkm, int(AXIS_UNIT_MKM)},
                                        std::pair{kCommandLengthM, int(AXIS_UNIT_M)}}) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        // Each handler keeps its own unit.
        const int u = unit;
        Bind(
            wxEVT_MENU, [this, u](wxCommandEvent&) { OnLength(u); }, WxIdOfResource(command));
    }
    return true;
}

CLvx3DPicture2D::~CLvx3DPicture2D() {
    LVX3D_PICTURE2D_TRACE("~CLvx3DPicture2D(): ");
    // The pass refers to this control, which is half gone while the base destructor runs.
    GetState().SetFramePass(nullptr);
    auto& controls = Controls();
    // Erase after remove closes the gap and leaves the remaining controls in the order they were
    // made.
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
}

const std::vector<CLvx3DPicture2D*>& CLvx3DPicture2D::GetControls() {
    return Controls();
}

void CLvx3DPicture2D::SetContextMenuHookForTesting(MenuHook hook) {
    ContextMenuHook() = std::move(hook);
}

// The flag is kept in two places that must agree: m_boxMode decides whether DrawGraphs draws at
// all, and the state's copy applies to the base picture's scene. Changing it anywhere else would
// let the two drift apart.
void CLvx3DPicture2D::SetBoxMode(bool boxed) {
    LVX3D_PICTURE2D_TRACE("SetBoxMode(): ");
    m_boxMode = boxed;
    GetState().SetBoxMode(boxed);
    AskForRedraw(true);
}

CFunctionSet* CLvx3DPicture2D::GetFunctionSet() {
    LVX3D_PICTURE2D_TRACE("GetFunctionSet(): ");
    return CurrentGraph();
}

// Nothing is cached: the graph is looked up at each call, so a change of the current graph takes
// effect at the next frame or command.
CFunctionSet* CLvx3DPicture2D::CurrentGraph() {
    return ::GetCurrentGraph();
}

bool CLvx3DPicture2D::GetArreyPoint(int index, SLvx3DGraphEntry* out) const {
    LVX3D_PICTURE2D_TRACE("GetArreyPoint(): ");
    if (index < 0 || index >= kEntryCount || out == nullptr)
        return false;
    *out = m_entries[index];
    return true;
}

// ---- painting

bool CLvx3DPicture2D::ChooseBitmap() const {
    return ScrolledPastParent();
}

void CLvx3DPicture2D::Repaint() {
    AskForRedraw(true);
    RedrawNow();
}

void CLvx3DPicture2D::EnableViewControl(int id, bool enable) {
    wxWindow* view = GetParent();
    // FindWindow searches below the parent, where this control lives too, so the test against this
    // keeps the picture from disabling itself if ids coincide. Enable is called only on a real
    // change, because DrawGraphs comes through here at every frame. A parent that lacks the
    // control is simply passed over.
    wxWindow* control = view != nullptr ? view->FindWindow(WxIdOfResource(id)) : nullptr;
    if (control != nullptr && control != this && control->IsEnabled() != enable)
        control->Enable(enable);
}

// Works in two passes: the first finds bounds common to the coloured functions, the second draws
// each grid against them. Drawing while still collecting would give the surfaces different scales,
// and they could not be compared on the same axes.
void CLvx3DPicture2D::DrawGraphs() {
    if (!m_boxMode)
        return;
    CFunctionSet* graph = CurrentGraph();
    if (graph == nullptr)
        return;
    const std::vector<CFunction*> grids = GridsOf(*graph);

    // The bounds over the valid points of the functions in a colour; -1 when there is none.
    double lo[3] = {-1, -1, -1}, hi[3] = {-1, -1, -1};
    bool found = false;
    for (const CFunction* fn : grids) {
        const SFunctionPoints* points = fn->GetPoints();
        if (fn->GetColor() == 0 || points == nullptr)
            continue;
        for (const SFunctionPoint& p : points->points) {
            if (p.IsInvalid())
                continue;
            const double v[3] = {p.x, p.y, p.z};
            for (int a = 0; a < 3; ++a) {
                // The first valid point seeds both bounds, because found turns true only after its
                // three coordinates are stored. Points (2, 5, 1) and (4, 3, 1) give lo = (2, 3, 1)
                // and hi = (4, 5, 1); the flat z range is then widened to -1 ... 3 below.
                lo[a] = found ? std::min(lo[a], v[a]) : v[a];
                hi[a] = found ? std::max(hi[a], v[a]) : v[a];
            }
            found = true;
        }
    }
    // A degenerate range is widened so that the mapping has a scale.
    if (found) {
        if (hi[0] == lo[0]) {
            hi[0] += 2;
            lo[0] -= 2;
        }
        if (hi[1] == lo[1]) {
            hi[1] += 2;
            // On a logarithmic Y axis the lower bound stays put: for a constant y = 1, subtracting
            // 2 would give -1, which has no logarithm. The range becomes 1 ... 3 there, and -1 ...
            // 3 on a linear axis.
            if (!graph->logY)
                lo[1] -= 2;
        }
        if (hi[2] == lo[2]) {
            hi[2] += 2;
            lo[2] -= 2;
        }
    }

    const SLvxGridAxes axes{graph->logX, graph->logY, graph->logZ};
    const SDisplay& d = m_display;
    for (const CFunction* fn : grids) {
        DrawGridSurface(*fn, hi[0], hi[1], hi[2], lo[0], lo[1], lo[2], fn->GetColor(), d.reverseX,
                        d.reverseZ, d.rangeX, d.rangeY, d.rangeZ, axes);
        if (d.nodes)
            DrawGridNodes(*fn, hi[0], hi[1], hi[2], lo[0], lo[1], lo[2], d.subdivisions, d.reverseX,
                          d.reverseZ, axes);
        if (d.grid)
            DrawAxisPlaneGrids();
    }
    // Repeated at each frame because functions can reach the graph by other ways than
    // AddBuiltFunction, and the view's controls have to follow then too. An empty graph changes
    // nothing here; DelFunction does the switching off.
    if (!grids.empty()) {
        EnableViewControl(kControlRemoveFunction, true);
        EnableViewControl(kControlChangeColour, true);
        EnableViewControl(kControlFunctionList, true);
        m_hasFunctions = true;
    }
}

// ---- the saved view

void CLvx3DPicture2D::Rotated() {
    LVX3D_PICTURE2D_TRACE("Rotate(): ");
    if (CFunctionSet* graph = CurrentGraph()) {
        // The angles cross over by name: azimuth is the turn about Y and elevation the turn about
        // X.
        graph->rotationY = GetState().GetAzimuth();
        graph->rotationX = GetState().GetElevation();
    }
}

void CLvx3DPicture2D::CameraMoved() {
    LVX3D_PICTURE2D_TRACE("MoveCamera(): ");
    if (CFunctionSet* graph = CurrentGraph()) {
        const double* camera = GetState().GetCamera();
        graph->cameraX = camera[0];
        graph->cameraY = camera[1];
        graph->cameraZ = camera[2];
    }
}

// ---- adding and removing functions

void CLvx3DPicture2D::AddFunction() {
    LVX3D_PICTURE2D_TRACE("AddFunction(): ");
    CFunctionSet* graph = CurrentGraph();
    if (graph == nullptr)
        return;
    // The dialog is parented to the view when there is one, so that it is modal over the whole
    // view and not just the picture.
    CLvxPlotDialog3DGraph2DScan dialog(GetParent() != nullptr ? GetParent() : this);
    dialog.InitForGraph(*graph);
    if (dialog.ShowModal() != wxID_OK)
        return;
    CFunction fn = dialog.GetPlot();
    AddBuiltFunction(fn, false);
}

bool CLvx3DPicture2D::AddFunction(int quantity, int family, int kind, int range, int otherRange,
                                  int otherItem, int otherNode, int scanning, int item,
                                  bool quiet) {
    LVX3D_PICTURE2D_TRACE("AddFunction(): ");
    CFunctionSet* graph = CurrentGraph();
    if (graph == nullptr)
        return false;
    // This dialog is never shown. It is initialized from the graph only so that IsFunctionAllowed
    // can answer for the quantity's menu row.
    CLvxPlotDialog3DGraph2DScan dialog(nullptr);
    dialog.InitForGraph(*graph);
    // The efficiencies of one polarization are offered only where the light has it.
    static const std::pair<int, int> kRows[] = {{15, 15}, {23, 15}, {21, 20},
                                                {29, 20}, {22, 25}, {30, 25}};
    // Two quantities can hang on one row: 15 and 23 both need row 15. A quantity absent from the
    // table skips the check.
    for (const auto& [type, row] : kRows)
        if (quantity == type && !dialog.IsFunctionAllowed(row))
            return false;

    // Without an open plan, or with a family outside 1 ... 3, the plot stays as constructed and
    // still goes to AddBuiltFunction, whose test for points then decides its fate.
    CPlot plot;
    CScanParams* plan = GetOpenScanParams();
    constexpr int kOrder = -1, kVariant = 0, kFixedStep = -1;
    if (plan != nullptr) {
        switch (family) {
        case 1:
            plot.BuildForRealScan(plan, quantity, kind, range, otherRange, otherItem, otherNode,
                                  kOrder, kVariant, scanning, kFixedStep);
            break;
        case 2:
            plot.BuildForIntScan(plan, quantity, kind, range, otherRange, otherItem, otherNode,
                                 kOrder, kVariant, scanning, kFixedStep);
            break;
        case 3:
            plot.BuildForItemScan(plan, quantity, kind, item, range, otherRange, otherItem,
                                  otherNode, kOrder, kVariant, scanning, kFixedStep);
            break;
        default:
            break;
        }
    }
    CFunction fn = plot;
    return AddBuiltFunction(fn, quiet);
}

bool CLvx3DPicture2D::AddBuiltFunction(CFunction& fn, bool quiet) {
    LVX3D_PICTURE2D_TRACE("AddBuiltFunction(): ");
    CFunctionSet* graph = CurrentGraph();
    if (graph == nullptr)
        return false;
    // Returns true whether or not the message is shown, so that a quiet caller can still tell a
    // refusal from an addition.
    auto refuse = [&](const char* message) {
        if (!quiet)
            ReportMessage(message, "Lumavex", EMessageIcon::Information);
        return true;
    };
    if (!fn.HasPoints())
        return refuse(kUndefinedMessage);
    // Both tests up to here run before a colour is taken, so a refusal has nothing to undo. A
    // function with the same keys but no colour does not count as a duplicate and may be added
    // over.
    for (const CFunction* there : GridsOf(*graph))
        if (there->firstKey == fn.firstKey && there->secondKey == fn.secondKey && there->HasColor())
            return refuse(kAlreadyMessage);

    // A function of the same quantity over the same X parameter, or one sharing the Z
    // parameter, keeps its colour; otherwise the graph hands out the next.
    const CFunction* kin = nullptr;
    for (const CFunction* there : GridsOf(*graph))
        if (there->firstKey == fn.firstKey ||
            (there->secondKey == fn.secondKey && there->HasColor())) {
            kin = there;
            break;
        }
    // Stays -1 when the colour comes from a kindred function. Only an index taken from the graph
    // here is given back if the addition fails; releasing a borrowed one would upset the count of
    // a colour still in use.
    int takenIndex = -1;
    if (kin != nullptr) {
        if (kin->HasColor())
            fn.SetColorIndex(kin->GetColorIndex());
        fn.SetColor(kin->GetColor());
    } else {
        takenIndex = graph->TakeColorIndex();
        if (kFunctionPalette[takenIndex] == 0) {
            // The palette's black entry would draw an invisible surface: the next one instead.
            graph->ReleaseColorIndex(takenIndex);
            // The modulo wraps from the last palette entry to the first: with the black entry at
            // kFunctionPaletteSize - 1, the next index is 0. This index did not come from
            // TakeColorIndex, so its use count is raised by hand, and a later release finds it
            // counted.
            takenIndex = (takenIndex + 1) % kFunctionPaletteSize;
            graph->SetColorUse(takenIndex, graph->GetColorUse(takenIndex) + 1);
        }
        fn.SetColorIndex(takenIndex);
    }

    // The graph's axis captions name the quantity and the two parameters from these fields, as
    // the 2D graph window's adds fill them: the X ones from the first key, the Z kind from the
    // second key by the same rule.
    SetPlotXScanFields(fn, fn.firstKey, graph->GetXType());
    // SetPlotXScanFields fills only X fields, so the second key is run through a scratch function
    // as if it were an X key, and the kind is carried back. Seeding it with the present Z kind
    // preserves that value if the helper leaves the field alone.
    CFunction z;
    z.xScanKind = fn.zScanKind;
    SetPlotXScanFields(z, fn.secondKey, graph->GetZType());
    fn.zScanKind = z.xScanKind;

    // Values a logarithmic axis cannot show (valid points only: an invalid point is never
    // drawn and carries no value).
    bool nonPositive[3] = {false, false, false};
    // The points can be dereferenced directly because HasPoints was tested at the top. The flags
    // are gathered before the addition but applied only after it succeeds, so a refused function
    // leaves the view's logarithm controls as they were.
    for (const SFunctionPoint& p : fn.GetPoints()->points) {
        if (p.IsInvalid())
            continue;
        nonPositive[0] = nonPositive[0] || p.x <= 0;
        nonPositive[1] = nonPositive[1] || p.y <= 0;
        nonPositive[2] = nonPositive[2] || p.z <= 0;
    }

    if (!graph->AddGridFunction(fn)) {
        // The graph stays as it was: its colour goes back.
        if (takenIndex >= 0)
            graph->ReleaseColorIndex(takenIndex);
        return refuse(kTypesMessage);
    }
    if (nonPositive[1]) {
        EnableViewControl(kControlLogY, false);
        graph->logY = false;
    }
    if (nonPositive[0])
        EnableViewControl(kControlLogX, false);
    if (nonPositive[2])
        EnableViewControl(kControlLogZ, false);

    graph->ReplaceFunction(fn);
    graph->SetKind(kGraphKind3D);
    const int drawable = CountDrawable(*graph);
    m_lastFunctionIndex = drawable - 1;
    // This is the number of grids, one past the last position. DelFunction clamps it, so removing
    // straight after adding takes the last grid unless the view has set another position.
    m_functionPosition = int(GridsOf(*graph).size());
    // The view reads entries 0 ... 99: a function beyond them gets none.
    if (drawable >= 1 && drawable <= kEntryCount)
        m_entries[drawable - 1].index = drawable - 1;
    EnableViewControl(kControlChangeColour, true);
    EnableViewControl(kControlRemoveFunction, true);
    EnableViewControl(kControlFunctionList, true);
    m_hasFunctions = true;
    Repaint();
    return false;
}

void CLvx3DPicture2D::DelFunction() {
    LVX3D_PICTURE2D_TRACE("DelFunction(): ");
    // Both values are -1 from construction until a function is added, a position is set or a
    // removal updates them; before that there is nothing to remove.
    if (m_functionPosition < 0 && m_lastFunctionIndex < 0)
        return;
    CFunctionSet* graph = CurrentGraph();
    if (graph == nullptr)
        return;
    const std::vector<CFunction*> grids = GridsOf(*graph);
    if (!grids.empty()) {
        // A negative position is raised to 0 before the conversion to size_t, which would
        // otherwise turn -1 into a huge number. With three grids, position 3 gives 2, the last
        // one, and position -1 gives 0.
        const size_t at = std::min(size_t(std::max(m_functionPosition, 0)), grids.size() - 1);
        // The keys are copied out first: grids[at] points to a function of the graph and must not
        // be read once the first removal has been made.
        const FunctionKey first = grids[at]->firstKey;
        const FunctionKey second = grids[at]->secondKey;
        // The colour goes back with the first entry; the second entry is the same grid.
        graph->RemoveFunctionAndColor(first);
        graph->RemoveFunction(second);
    }
    const int drawable = CountDrawable(*graph);
    m_lastFunctionIndex = drawable;
    m_functionPosition = int(GridsOf(*graph).size());
    // Grids of colour 0 count as grids but not as drawable, so the position is pulled down to the
    // drawable count: with three grids left, one of them colourless, it becomes 2.
    if (m_lastFunctionIndex < m_functionPosition && m_lastFunctionIndex != -1)
        m_functionPosition = m_lastFunctionIndex;
    if (drawable == 0) {
        EnableViewControl(kControlChangeColour, false);
        EnableViewControl(kControlRemoveFunction, false);
        EnableViewControl(kControlFunctionList, false);
        m_hasFunctions = false;
    }
    Repaint();
    if (CProjectDoc* document = GetActiveProjectDoc())
        document->GetTaskParams().SetGraphsModified(0, 1, 1);
}

void CLvx3DPicture2D::ConvertAxisUnit(int unit) {
    LVX3D_PICTURE2D_TRACE("ConvertAxisUnit(): ");
    CFunctionSet* graph = CurrentGraph();
    // Only a length axis has length units.
    if (graph == nullptr || !IsUnitValidForAxisType(unit, graph->GetXType()))
        return;
    const double period = GetOpenPeriodMicrometres();
    const double wavelength = GetOpenWavelengthMicrometres();
    // A function without points or grid dimensions is skipped, since the conversion needs the
    // column and row counts to walk the grid. The graph's unit is set after the loop, and the
    // repaint comes last so that no frame shows old points under the new unit.
    for (CFunction* fn : GridsOf(*graph)) {
        SFunctionPoints* points = fn->GetPoints();
        const SFunctionGrid* grid = fn->GetGrid();
        if (points == nullptr || grid == nullptr)
            continue;
        points->ConvertArgUnitGrid(unit, period, wavelength, grid->columns, grid->rows);
    }
    // The call sets three units at once, so the present Y and Z units are passed back in to keep
    // them unchanged.
    graph->SetAxisUnits3(unit, graph->GetYUnit(), graph->GetZUnit());
    Repaint();
}

void CLvx3DPicture2D::OnLength(int unit) {
    LVX3D_PICTURE2D_TRACE("OnLength(): ");
    ConvertAxisUnit(unit);
}

// ---- the context menu

void CLvx3DPicture2D::RightButtonReleased(const wxPoint& position) {
    LVX3D_PICTURE2D_TRACE("OnRButtonUp(): ");
    ShowContextMenu(position);
}

void CLvx3DPicture2D::ShowContextMenu(const wxPoint& position) {
    wxWindow* view = GetParent();
    if (view == nullptr)
        return;
    // The popup "3D Graph" of menu 235.
    std::unique_ptr<wxMenu> menu(MakeMenu(Graph3DContextMenu().popup, LumavexToolkitIds(), {}));
    for (int command : MirroredCommands()) {
        wxMenuItem* item = menu->FindItem(WxIdOfResource(command));
        // The view's controls of commands from 0x7fff on carry their toolkit ids too.
        wxWindow* control = view->FindWindow(WxIdOfResource(command));
        if (item == nullptr || control == nullptr || control == this)
            continue;
        // The view's control is the source of truth: the menu item copies its enabled state and
        // its tick each time the menu is built, so neither has to be kept in step between two
        // openings.
        item->Enable(control->IsEnabled());
        // The menu's commands (add, colours, removal) carry no check mark.
        if (item->IsCheckable())
            item->Check(IsTicked(control));
    }
    // The position in this array is compared with GetToolMode, so the order must match the tool
    // codes: no tool, rotate, move, zoom. Just the item of the current tool is ticked.
    const int toolCommands[kToolCount] = {kCommandNoTool, kCommandRotate, kCommandMove,
                                          kCommandZoom};
    for (int tool = 0; tool < kToolCount; ++tool)
        if (wxMenuItem* item = menu->FindItem(WxIdOfResource(toolCommands[tool])))
            item->Check(tool == GetToolMode());
    // The click is relative to this control while the popup is placed relative to the parent, so
    // the point goes through screen coordinates. With the control's client area at (10, 40) in the
    // parent's, a click at (5, 5) becomes (15, 45).
    const wxPoint at = view->ScreenToClient(ClientToScreen(position));
    if (ContextMenuHook()) {
        ContextMenuHook()(*menu, at);
        return;
    }
    view->PopupMenu(menu.get(), at);
}

// ---- clipboard and printing

bool CLvx3DPicture2D::CopyToClipboard() {
    const wxSize size = GetClientSize();
    const wxImage image = GetPictureImage(size.x, size.y);
    // The picture is made and checked before the clipboard is opened, so a failure here leaves the
    // clipboard's earlier contents in place.
    if (!image.IsOk())
        return false;
    if (!wxTheClipboard->Open())
        return false;
    wxTheClipboard->Clear();
    // The clipboard owns the data object.
    const bool done = wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
    wxTheClipboard->Close();
    return done;
}

wxRect CLvx3DPicture2D::PrintRectangle(wxDC& printer) {
    const wxSize ppi = printer.GetPPI();
    // A device that reports no resolution is taken as 600 per inch, which makes the scale 1. At
    // 300 the scale is 0.5 and the rectangle becomes (50, 150) with size 2250 x 1300. The two axes
    // are scaled separately, for printers whose resolutions differ.
    const double sx = (ppi.x > 0 ? ppi.x : 600) / kPrintUnitsPerInch;
    const double sy = (ppi.y > 0 ? ppi.y : 600) / kPrintUnitsPerInch;
    return wxRect(int(std::lround(kPrintLeft * sx)), int(std::lround(kPrintTop * sy)),
                  int(std::lround(kPrintWidth * sx)), int(std::lround(kPrintHeight * sy)));
}

void CLvx3DPicture2D::PrintImage(wxDC& printer, const wxImage& image) {
    if (!image.IsOk())
        return;
    const wxRect r = PrintRectangle(printer);
    // On a very coarse device the rounded size can reach 0, which wxImage cannot be scaled to. The
    // image is stretched to fill the rectangle, so its own proportions are not kept.
    if (r.width < 1 || r.height < 1)
        return;
    printer.DrawBitmap(wxBitmap(image.Scale(r.width, r.height, wxIMAGE_QUALITY_NORMAL)), r.x, r.y);
}

bool CLvx3DPicture2D::PrintFromClipboard(wxDC& printer) {
    if (!wxTheClipboard->Open())
        return false;
    wxBitmapDataObject data;
    const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
    // Closed as soon as the data is read, on failure as well, because other programs cannot use
    // the clipboard while it is held open. The bitmap lives on in the local data object for the
    // printing below.
    wxTheClipboard->Close();
    if (!got || !data.GetBitmap().IsOk())
        return false;
    PrintImage(printer, data.GetBitmap().ConvertToImage());
    return true;
}
