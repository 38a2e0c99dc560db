// CFunctionsWndState: the 2D graph window without its window: the display options and bounds,
// the plot area and logarithmic scale of the last paint, the mappings between values and pixels,
// the tool modes with their move and zoom steps, the legend scroll, the unit menus' states and
// the unit change, the adds of a function and the list update, the colour rearrangement and
// the states of the host's log-scale and ranges buttons. CFunctionsWnd (functions_wnd.h) is
// this state on a window; the tests drive the state alone without a display.
//
// Every operation works on the graph GetCurrentGraph() gives (project_doc.h) and does nothing
// without one. Messages go through ReportMessage (common/message_reporter.h).
#pragma once

#include "common/ui/graph_axes.h"
#include "gui/core/graph_display.h"

#include <wx/gdicmn.h>

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CFunction;
class CFunctionSet;
class CPlot;
class IFunctionsWndHost;

// Tool modes.
enum EGraphToolMode : int {
    GRAPH_TOOL_NONE = 0,
    GRAPH_TOOL_MOVE = 1,
    GRAPH_TOOL_MOVING = 2,
    GRAPH_TOOL_ZOOM = 8,
};

// Texts of the window's messages.
inline constexpr const char* kFunctionUndefined = "Function is undefined";
inline constexpr const char* kFunctionAlreadyOnGraph = "This function is already on the graph";
inline constexpr const char* kFunctionTypesMismatch =
    "Types of function and its argument don't match those of the axes";
inline constexpr const char* kUnitRelativeError =
    "Error: can't change measure unit to \"relative to period\"";

// The popup a right click offers.
enum class EUnitPopup { None, Length, Angle };

// The states of the "Length" popup's three relative items.
struct SLengthMenuStates {
    bool perPeriodEnabled = true;
    bool perWavelengthEnabled = true;
    bool evEnabled = true;
};

// What a right click does: a unit popup for an axis, the end of a tool mode, or the context
// menu.
struct SRightClick {
    EUnitPopup popup = EUnitPopup::None;
    bool toolEnded = false;
    bool contextMenu = false;
};

class CFunctionsWndState {
public:
    CFunctionsWndState();
    virtual ~CFunctionsWndState() = default;

    SGraphDisplayOptions& Options() { return m_options; }
    const SGraphDisplayOptions& Options() const { return m_options; }
    void SetHost(IFunctionsWndHost* host) { m_host = host; }
    IFunctionsWndHost* GetHost() const { return m_host; }

    // ---- bounds
    void ResetBounds() {
        m_options.ResetBounds();
        m_warnings.clear();
    }
    // The data bounds widened by the current graph's points, then the log-scale and ranges
    // buttons.
    void RecomputeBounds();
    // The view becomes the data bounds (log Y) or the extents.
    void ZoomExtents();

    // ---- layout of a paint
    // The plot area of a drawing rectangle: 60 pt in on the left, 16 at the top, 20 on the right
    // and 40 at the bottom.
    static SPlotRect PlotAreaOf(const SPlotRect& drawing, const wxSize& ppi);
    void SetPlotArea(const SPlotRect& plot) { m_plot = plot; }
    const SPlotRect& GetPlotArea() const { return m_plot; }
    // The logarithmic scale from the data bounds (with log Y and functions).
    void UpdateLogScale(const CFunctionSet& graph);
    const SLogScale& GetLogScale() const { return m_log; }

    // ---- mappings with the view and the plot area
    int ValueToColumn(double x) const;
    double ColumnToValue(int column) const; // not mirrored for reverse X
    int ValueToRow(double y) const;
    double RowToValue(int row) const;

    // ---- tools
    int GetToolMode() const { return m_mode; }
    void SetToolMode(int mode) { m_mode = mode; }
    const wxPoint& GetAnchor() const { return m_anchor; }
    // The left button: the anchor of a gesture, or a legend arrow's scroll; true when the
    // legend scrolled.
    bool LeftButtonDown(const wxPoint& point);
    void LeftButtonUp();
    // A mouse move: the status text (X and Y "%lg - %lg", "" without functions) and a gesture
    // step; true when the view changed.
    bool MouseMove(const wxPoint& point, bool leftDown, std::string* status);
    // One zoom step towards `point` from the anchor (down: out).
    void ZoomStep(const wxPoint& point);
    // One move step by the way from the anchor to `point`.
    void MoveStep(const wxPoint& point);
    // The wheel: the legend scrolled (negative delta down); true when it was shown.
    bool Wheel(int delta);
    // A right click at `point`: what to show; a tool mode ended (the caller tells the frame's
    // picture toolbar).
    SRightClick RightClick(const wxPoint& point);
    bool IsUnitMenuAxisX() const { return m_unitAxisX; }
    const SLengthMenuStates& GetLengthMenuStates() const { return m_lengthStates; }

    // ---- legend
    int GetLegendFirstLine() const { return m_legendFirst; }
    int GetLegendLastScroll() const { return m_legendLastScroll; }
    void SetLegendLastScroll(int last) { m_legendLastScroll = last; }
    void SetLegendFirstLine(int first) { m_legendFirst = first; }
    void ScrollLegend(bool down);
    const wxRect& GetLegendUpArrow() const { return m_upArrow; }
    const wxRect& GetLegendDownArrow() const { return m_downArrow; }
    void SetLegendArrows(const wxRect& up, const wxRect& down) {
        m_upArrow = up;
        m_downArrow = down;
    }

    // ---- graph operations
    // The unit of the axis of the last right click; false with the message when a relative unit
    // follows a scanned period or wavelength, or when the graph refuses the unit.
    bool SetAxisUnit(int unit);
    // The plot the add-function dialog built, added; false (and a message) when refused.
    bool AddDialogPlot(CPlot& plot);
    // Adds the function of quantity q along a range without a dialog (family 1 real, 2 integer,
    // 3 layer or border); false only for a duplicate with `warn`.
    bool AddFunctionDirect(int q, int family, int kind, int range, int item, bool warn);
    // New colours for all functions, r drawn from `now` (seconds).
    void RearrangeColors(std::time_t now);
    void UpdateLogButton();
    void UpdateRangesButton();
    // The key of the function the host's lists select; 0 for none.
    FunctionKey GetCurrentFunctionKey() const;
    // Whether point k of the function shows the balance warning (PointHasBalanceWarning), kept
    // from the first paint that asked until the bounds are reset or recomputed: a gesture's
    // steps repaint many times over the same results.
    bool PointWarning(const CFunction& fn, int k);

    // The window redrawn at once (the window's override; the state alone does nothing).
    virtual void RedrawNow() {}
    // Whether the function-menu row `row` of the add-function dialog is offered for the graph
    // (the window asks the dialog; tests may answer themselves).
    virtual bool IsFunctionRowAvailable(const CFunctionSet& graph, int row);

protected:
    // The list update after `fn` was added; `byDialog` chooses the colour rule.
    void UpdateLists(CFunction& fn, bool byDialog);

    SGraphDisplayOptions m_options;
    IFunctionsWndHost* m_host = nullptr;
    SPlotRect m_plot{0, 0, 1, 1};
    SLogScale m_log;
    int m_mode = GRAPH_TOOL_NONE;
    wxPoint m_anchor{0, 0};
    bool m_unitAxisX = false;
    SLengthMenuStates m_lengthStates;
    int m_legendFirst = 0;
    int m_legendLastScroll = 0;
    wxRect m_upArrow;
    wxRect m_downArrow;
    std::map<FunctionKey, std::vector<bool>> m_warnings;
};

// The X scan fields and quantity id of a plot set from its key, as a graph of that X axis type
// files it.
void SetPlotXScanFields(CFunction& fn, FunctionKey key, int graphXType);
// The rearranged colour index of function `present` with e = r + taken.
int RearrangedColorIndex(int r, int taken, int present);
