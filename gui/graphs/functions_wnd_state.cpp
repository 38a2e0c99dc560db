/*
 * Holds the working state behind the graph window: the visible bounds, the pixel-to-value
 * mappings, the mouse tools, the legend scroll and the edits made to the current graph. Nearly
 * every operation first asks for the current graph and leaves the state alone when there is none.
 * The mappings read the plot rectangle and the logarithmic scale, so both must be up to date
 * before a mouse position is turned into a value. Edits run in one order: change the graph, bring
 * the host's lists in step, recompute the bounds, redraw. The host is optional; without it the
 * lists and buttons are skipped.
 */
#include "gui/graphs/functions_wnd_state.h"

#include "common/decimal_exponent.h"
#include "common/message_reporter.h"
#include "common/mul_div.h"
#include "common/number_text.h"
#include "gui/core/function_color.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/open_result.h"
#include "gui/core/plot.h"
#include "gui/core/project_doc.h"
#include "gui/graphs/functions_wnd_host.h"
#include "gui/graphs/graph_menus.h"
#include "gui/graphs/plot_dialog_rules.h"
#include "model/scan_real.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

constexpr const char* kCaption = "Lumavex";
// The real scan kinds of the wavelength and the period.
constexpr int kRealKindWavelength = 1;
constexpr int kRealKindPeriod = 8;
// The host's controls.
constexpr int kLogButton = kCmdLogY;
constexpr int kRangesButton = kCmdRanges;
// UpdateLists enables these three once a function has been added.
constexpr int kColorButton = 1203;
constexpr int kRemoveButton = 1204;
constexpr int kButton1205 = 1205;

// Ranges of a real scan kind in the open result's plan; -1 when the plan cannot tell.
int RealRangeCount(int kind) {
    // Callers test for a count above 0, so a missing plan or a failed query (-1) is treated like a
    // parameter that is not scanned.
    CScanParams* plan = GetOpenScanParams();
    int count = 0;
    if (plan == nullptr || !ScanReal_GetRangeCount(plan, kind, &count))
        return -1;
    return count;
}

void Inform(const char* text) {
    ReportMessage(text, kCaption, EMessageIcon::Information);
}

} // namespace

CFunctionsWndState::CFunctionsWndState() {
    m_options.ResetBounds();
}

// ---- bounds

void CFunctionsWndState::RecomputeBounds() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    // PointWarning rebuilds its flags only when the number of points changes; without this
    // clearing, recalculated points of the same count would keep their old flags.
    m_warnings.clear();
    m_options.RecomputeBounds(*graph);
    // Both buttons are judged by the boxes just computed, so they come after the bounds.
    UpdateLogButton();
    UpdateRangesButton();
}

// A logarithmic graph goes back to the data bounds, whose lower Y is above 0 as long as
// UpdateLogButton lets logY stand; a linear one goes back to the full extents.
void CFunctionsWndState::ZoomExtents() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    m_options.view = graph->logY ? m_options.dataBounds : m_options.extents;
    RedrawNow();
}

// ---- layout

SPlotRect CFunctionsWndState::PlotAreaOf(const SPlotRect& r, const wxSize& ppi) {
    // The margins are in points, 72 to the inch. At 144 ppi they become 120, 32, 40 and 80 pixels
    // for left, top, right and bottom.
    return {r.left + MulDiv(60, ppi.x, 72), r.top + MulDiv(16, ppi.y, 72),
            r.right - MulDiv(20, ppi.x, 72), r.bottom - MulDiv(40, ppi.y, 72)};
}

// The scale follows the data bounds, not the view, so zooming and moving do not alter it. The
// logarithm needs a lower bound above 0, which UpdateLogButton ensures by clearing logY otherwise.
// For an empty or linear graph the former values stay.
void CFunctionsWndState::UpdateLogScale(const CFunctionSet& graph) {
    if (graph.IsEmpty() || !graph.logY)
        return;
    m_log.lowerExponent = DecimalExponent(m_options.dataBounds.yMin);
    m_log.upperExponent = DecimalExponent(m_options.dataBounds.yMax);
    m_log.logMantissa = std::log10(DecimalMantissa(m_options.dataBounds.yMin));
}

// ---- mappings

int CFunctionsWndState::ValueToColumn(double x) const {
    return ValueToPixelX(x, m_plot, {m_options.view.xMin, m_options.view.xMax}, m_options.reverseX);
}

// Unlike ValueToColumn this takes no account of a reversed axis. Callers mirror the result
// themselves as xMax + xMin - x: in a view from 0 to 10, a raw 3 stands for 7.
double CFunctionsWndState::ColumnToValue(int column) const {
    return PixelToValueX(column, m_plot, {m_options.view.xMin, m_options.view.xMax});
}

// The view's Y range is passed along with the logarithmic scale; RowToValue must get the same
// arguments, or reading a position back would not match the drawing.
int CFunctionsWndState::ValueToRow(double y) const {
    const CFunctionSet* graph = GetCurrentGraph();
    const bool logY = graph != nullptr && graph->logY;
    return ValueToPixelY(y, m_plot, {m_options.view.yMin, m_options.view.yMax}, logY,
                         m_log.upperExponent, m_log.lowerExponent, m_log.logMantissa);
}

double CFunctionsWndState::RowToValue(int row) const {
    const CFunctionSet* graph = GetCurrentGraph();
    const bool logY = graph != nullptr && graph->logY;
    return PixelToValueY(row, m_plot, {m_options.view.yMin, m_options.view.yMax}, logY,
                         m_log.upperExponent, m_log.lowerExponent, m_log.logMantissa);
}

// ---- tools

bool CFunctionsWndState::LeftButtonDown(const wxPoint& point) {
    // A press only sets the anchor from which the next mouse move is measured. Moving has a second
    // mode for the time the button is held, while zooming keeps its mode and relies on the button
    // state given to MouseMove. True is returned only when a legend arrow took the press.
    if (m_mode == GRAPH_TOOL_MOVE) {
        m_anchor = point;
        m_mode = GRAPH_TOOL_MOVING;
    } else if (m_mode == GRAPH_TOOL_ZOOM) {
        m_anchor = point;
    } else if (m_mode == GRAPH_TOOL_NONE && m_options.showLegend) {
        if (m_upArrow.Contains(point)) {
            ScrollLegend(false);
            return true;
        }
        if (m_downArrow.Contains(point)) {
            ScrollLegend(true);
            return true;
        }
    }
    return false;
}

// The move tool stays selected after a drag, ready for the next one.
void CFunctionsWndState::LeftButtonUp() {
    if (m_mode == GRAPH_TOOL_MOVING)
        m_mode = GRAPH_TOOL_MOVE;
}

// Returns whether the view was changed, which leaves the repaint to the caller. The status text is
// worked out before the step, so it gives the position in the view as it stood when the event
// arrived; on an empty graph it is blank.
bool CFunctionsWndState::MouseMove(const wxPoint& point, bool leftDown, std::string* status) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return false;
    bool changed = false;
    if (status != nullptr) {
        status->clear();
        if (!graph->IsEmpty()) {
            const double y = RowToValue(point.y);
            double x = ColumnToValue(point.x);
            if (m_options.reverseX)
                x = m_options.view.xMax + m_options.view.xMin - x;
            *status = FormatC("%lg - %lg", x, y);
        }
    }
    if (m_mode == GRAPH_TOOL_ZOOM && leftDown) {
        ZoomStep(point);
        changed = true;
    } else if (m_mode == GRAPH_TOOL_MOVING && leftDown) {
        MoveStep(point);
        changed = true;
    } else if (m_mode == GRAPH_TOOL_MOVING) {
        // The button is up although a move was under way, so the release did not come through
        // LeftButtonUp; the drag ends here instead.
        m_mode = GRAPH_TOOL_MOVE;
    }
    UpdateLogButton();
    return changed;
}

// Each mouse event is one step, whatever its distance. A pointer below the anchor zooms out, any
// other position zooms in. X changes by 1/50 of the full extents at each side: with extents from 0
// to 100, a view of 20 to 80 zooms in to 22 to 78.
void CFunctionsWndState::ZoomStep(const wxPoint& point) {
    const CFunctionSet* graph = GetCurrentGraph();
    const bool logY = graph != nullptr && graph->logY;
    const SBoundsBox& ext = m_options.extents;
    SBoundsBox& v = m_options.view;
    const double dx = (ext.xMax - ext.xMin) / 50.0;
    const double dy = (ext.yMax - v.yMin) / 50.0;
    // The width in pixels the full extents would have at the present zoom. At 2 or less the view
    // has grown far beyond the data and snaps back to the extents; from 10000 on, zooming in
    // stops, which keeps the view from shrinking to nothing.
    const int w = std::abs(ValueToColumn(ext.xMax) - ValueToColumn(ext.xMin));
    if (w <= 2) {
        v = ext;
    } else if (point.y > m_anchor.y) {
        if (logY && v.yMin - dy < 0.0) {
            // The bottom of a logarithmic axis stays above 0: the Y span grows at the top by
            // what it could not give at the bottom, and X in proportion.
            const double e = v.yMin - 1e-11;
            // The span must be taken before yMax changes. With Y from 0.5 to 10.5 and an X span of
            // 20, e is about 0.5 and ex about 1: Y ends at 11 and X gains 1 on each side. Once the
            // bottom is at 1e-11, e is 0 and further steps change nothing.
            const double spanY = v.yMax - v.yMin;
            const double ex = e / spanY * (v.xMax - v.xMin);
            v.yMax += e;
            v.yMin = 1e-11;
            v.xMin -= ex;
            v.xMax += ex;
        } else {
            v.yMin -= dy;
            v.yMax += dy;
            v.xMin -= dx;
            v.xMax += dx;
        }
    } else if (w < 10000) {
        v.xMin += dx;
        v.xMax -= dx;
        v.yMin += dy;
        v.yMax -= dy;
    }
    // The anchor follows the pointer, so the zoom direction can turn in the middle of a drag.
    m_anchor = point;
}

void CFunctionsWndState::MoveStep(const wxPoint& point) {
    const CFunctionSet* graph = GetCurrentGraph();
    const bool logY = graph != nullptr && graph->logY;
    SBoundsBox& v = m_options.view;
    auto mirrored = [&](double x) { return m_options.reverseX ? v.xMax + v.xMin - x : x; };
    // Taking the difference off both ends keeps the grabbed value under the pointer. In a view
    // from 0 to 10, a drag to the right by a tenth of the plot gives dx = 1 and a view from -1 to
    // 9; on a reversed axis dx is -1 and the view becomes 1 to 11.
    const double dx = mirrored(ColumnToValue(point.x)) - mirrored(ColumnToValue(m_anchor.x));
    v.xMin -= dx;
    v.xMax -= dx;
    if (!logY) {
        const double e = RowToValue(point.y) - RowToValue(m_anchor.y);
        // The 1e10 limits stop only the direction that leads further out, so a view that has
        // reached one can still be dragged back.
        if ((e < 0.0 && v.yMax < 1e10) || (e > 0.0 && v.yMax > -1e10)) {
            v.yMin -= e;
            v.yMax -= e;
        }
    } else {
        // Equal pixel distances are unequal value distances on a logarithmic axis, so the shift is
        // taken in rows and turned into separate changes for the bottom (e) and the top (t).
        const int d = m_anchor.y - point.y;
        const double e = RowToValue(m_plot.bottom) - RowToValue(m_plot.bottom + d);
        const double t = RowToValue(m_plot.top) - RowToValue(m_plot.top + d);
        if ((v.yMax < 1e10 && t < 0.0) || (v.yMax > -1e10 && t > 0.0)) {
            if (v.yMin - e < 0.0) {
                // The bottom may not fall below 0, so the top moves only by what the bottom had
                // left: 2 to 50 becomes 0 to 48. yMax goes first because it needs the old yMin.
                v.yMax -= v.yMin;
                v.yMin = 0.0;
            } else {
                v.yMin -= e;
                v.yMax -= t;
            }
        }
    }
    m_anchor = point;
}

// Returns true whenever the legend is shown, even if it is already at its end.
bool CFunctionsWndState::Wheel(int delta) {
    if (!m_options.showLegend)
        return false;
    ScrollLegend(delta < 0);
    return true;
}

SRightClick CFunctionsWndState::RightClick(const wxPoint& point) {
    SRightClick click;
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return click;
    const bool functions = !graph->IsEmpty();
    if (functions && point.x > m_plot.left && point.x < m_plot.right && point.y > m_plot.bottom) {
        // Remembered for SetAxisUnit, which runs later from the menu command and has no click
        // position of its own.
        m_unitAxisX = true;
        const int type = graph->GetXType();
        if (type == AXIS_TYPE_LENGTH) {
            // Set afresh on each click, since the plan may have changed. A scanned period or
            // wavelength has no single value to measure lengths against, so its relative unit is
            // disabled; eV is offered only when the wavelength is scanned.
            m_lengthStates.perPeriodEnabled = true;
            m_lengthStates.perWavelengthEnabled = true;
            m_lengthStates.evEnabled = false;
            if (RealRangeCount(kRealKindPeriod) > 0)
                m_lengthStates.perPeriodEnabled = false;
            if (RealRangeCount(kRealKindWavelength) > 0) {
                m_lengthStates.perWavelengthEnabled = false;
                m_lengthStates.evEnabled = true;
            }
            click.popup = EUnitPopup::Length;
        } else if (type == AXIS_TYPE_ANGLE || type == AXIS_TYPE_DIFFRACTION_ANGLE) {
            click.popup = EUnitPopup::Angle;
        }
    } else if (functions && point.y > m_plot.top && point.y < m_plot.bottom &&
               point.x > m_plot.right) {
        m_unitAxisX = false;
        const int type = graph->GetYType();
        if (type == AXIS_TYPE_LENGTH)
            click.popup = EUnitPopup::Length;
        else if (type == AXIS_TYPE_ANGLE)
            click.popup = EUnitPopup::Angle;
    }
    // A click on an axis during a tool mode reports both the unit popup and the ended tool; the
    // context menu is reported only when neither applies.
    if (m_mode == GRAPH_TOOL_MOVE || m_mode == GRAPH_TOOL_MOVING || m_mode == GRAPH_TOOL_ZOOM) {
        m_mode = GRAPH_TOOL_NONE;
        click.toolEnded = true;
    }
    click.contextMenu = click.popup == EUnitPopup::None && !click.toolEnded;
    return click;
}

// ---- legend

void CFunctionsWndState::ScrollLegend(bool down) {
    // The first shown function stays between 0 and the last scroll position: with a last position
    // of 4, scrolling down from 3 gives 4, and again 4.
    const int next = m_legendFirst + (down ? 1 : -1);
    m_legendFirst = next < 1 ? 0 : std::min(next, m_legendLastScroll);
    RedrawNow();
}

// ---- unit change

bool CFunctionsWndState::SetAxisUnit(int unit) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return false;
    const double period = GetOpenPeriodMicrometres();
    const double wavelength = GetOpenWavelengthMicrometres();
    // The graph gets the open result's present values before any check, so it holds them even when
    // the unit is then refused.
    graph->SetPeriodAndWavelength(period, wavelength);
    // Relative units need one fixed period or wavelength. This refusal is reported to the user,
    // while a unit that does not suit the axis is refused silently below.
    if ((unit == AXIS_UNIT_PER_PERIOD && RealRangeCount(kRealKindPeriod) > 0) ||
        (unit == AXIS_UNIT_PER_WAVELENGTH && RealRangeCount(kRealKindWavelength) > 0)) {
        ReportMessage(kUnitRelativeError, kCaption, EMessageIcon::None);
        return false;
    }
    const int axisType = m_unitAxisX ? graph->GetXType() : graph->GetYType();
    // A unit the axis does not take, and eV for function values (which convert to and from
    // lengths as arguments only), would leave the values in one unit and the axis named by
    // another: nothing changes.
    if (!IsUnitValidForAxisType(unit, axisType) || (!m_unitAxisX && unit == AXIS_UNIT_EV))
        return false;
    // All points are converted before the graph's axis unit is changed, so that values and axis
    // name end in the same unit. Functions without points are passed over.
    for (const auto& entry : graph->GetEntries()) {
        SFunctionPoints* points = entry.second.GetPoints();
        if (points == nullptr)
            continue;
        if (m_unitAxisX)
            points->ConvertArgUnit(unit, period, wavelength);
        else
            points->ConvertValueUnit(unit, period, wavelength);
    }
    if (m_unitAxisX)
        graph->SetAxisUnits(unit, graph->GetYUnit());
    else
        graph->SetAxisUnits(graph->GetXUnit(), unit);
    // The old boxes are in the old unit, so they are reset before being computed from the
    // converted points.
    ResetBounds();
    RecomputeBounds();
    RedrawNow();
    return true;
}

// ---- adding functions

void SetPlotXScanFields(CFunction& fn, FunctionKey key, int graphXType) {
    // A non-zero variant decides alone. Otherwise the parameter class gives the scan kind: 1 for
    // integer on a discrete axis, 2 for real and 3 for item on other axes. A discrete axis with a
    // non-integer class gets kind 4 and index 0, and a class that fits no case leaves xScanKind as
    // it was.
    const SFunctionKeyFields k = UnpackFunctionKey(key);
    if (k.variant != 0) {
        fn.xScanKind = 4;
        fn.xScanIndex = k.variant == 1 ? 0 : 7;
    } else {
        fn.xScanIndex = k.kind;
        if (graphXType == AXIS_TYPE_DISCRETE) {
            if (k.parameterClass == FUNCTION_KEY_CLASS_INT) {
                fn.xScanKind = 1;
            } else {
                fn.xScanKind = 4;
                fn.xScanIndex = 0;
            }
        } else if (k.parameterClass == FUNCTION_KEY_CLASS_REAL) {
            fn.xScanKind = 2;
        } else if (k.parameterClass == FUNCTION_KEY_CLASS_ITEM) {
            fn.xScanKind = 3;
        }
    }
    fn.quantityId = k.id;
}

// Returns true only when the plot was stored and listed; each refusal of the plot itself is
// reported. The plot has to be in the graph before UpdateLists, which finds it again among the
// graph's entries.
bool CFunctionsWndState::AddDialogPlot(CPlot& plot) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return false;
    if (!plot.HasPoints() || !plot.HasValidPoints()) {
        Inform(kFunctionUndefined);
        return false;
    }
    // A graph holds one function per first key: a plot whose first key is there would be
    // stored over that function and listed twice.
    if (graph->HasFunction(plot.firstKey)) {
        Inform(kFunctionAlreadyOnGraph);
        return false;
    }
    SetPlotXScanFields(plot, plot.firstKey, graph->GetXType());
    if (!graph->AddCurveFunction(plot)) {
        Inform(kFunctionTypesMismatch);
        return false;
    }
    UpdateLists(plot, true);
    RedrawNow();
    return true;
}

// The rules are built anew from the graph's axis types and the open result; with no result they
// get polarization -1 and no plan.
bool CFunctionsWndState::IsFunctionRowAvailable(const CFunctionSet& graph, int row) {
    IOpenResult* result = GetOpenResult();
    CPlotDialogRules rules;
    rules.InitForGraph(graph.GetXType(), graph.GetYType(),
                       result != nullptr ? result->GetPolarizationType() : -1,
                       result != nullptr ? result->GetScanParams() : nullptr);
    return rules.IsFunctionAllowed(row);
}

// The result is false only if the function is already on the graph and warn is set. Every other
// reason for not adding gives true without a message, so true does not mean that something was
// added.
bool CFunctionsWndState::AddFunctionDirect(int q, int family, int kind, int range, int item,
                                           bool warn) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return true;
    // Two quantities share each dialog row: 23 and 15 are judged by row 15, 29 and 21 by row 20,
    // 30 and 22 by row 25.
    if (((q == 23 || q == 15) && !IsFunctionRowAvailable(*graph, 15)) ||
        ((q == 29 || q == 21) && !IsFunctionRowAvailable(*graph, 20)) ||
        ((q == 30 || q == 22) && !IsFunctionRowAvailable(*graph, 25)))
        return true;
    CScanParams* plan = GetOpenScanParams();
    if (plan == nullptr)
        return true;
    CPlot plot;
    switch (family) {
    // The family selects the builder: 1 real, 2 integer, 3 item scan. Only the item scan uses
    // item, and another family adds nothing.
    case 1:
        plot.BuildForRealScan(plan, q, kind, range, 0, 0, 0, -1, 0, 0, -1);
        break;
    case 2:
        plot.BuildForIntScan(plan, q, kind, range, 0, 0, 0, -1, 0, 0, -1);
        break;
    case 3:
        plot.BuildForItemScan(plan, q, kind, item, range, 0, 0, 0, -1, 0, 0, -1);
        break;
    default:
        return true;
    }
    if (!plot.HasPoints() || !plot.HasValidPoints())
        return true;
    if (graph->HasFunction(plot.firstKey)) {
        if (warn) {
            Inform(kFunctionAlreadyOnGraph);
            return false;
        }
        // The graph keeps the function it has; listing the same key again would show it
        // twice.
        return true;
    }
    // When the first key carries a fixed step, the scan along X is described by the second key
    // instead.
    const SFunctionKeyFields first = UnpackFunctionKey(plot.firstKey);
    SetPlotXScanFields(plot, first.fixedStep != -1 ? plot.secondKey : plot.firstKey,
                       graph->GetXType());
    if (!graph->AddCurveFunction(plot))
        return true;
    UpdateLists(plot, false);
    RedrawNow();
    return true;
}

// Lists a function already stored in the graph, gives it a colour and stores it again, since fn is
// the caller's object and the graph needs the new colour too. Without a host only the bounds are
// brought up to date and no colour is assigned.
void CFunctionsWndState::UpdateLists(CFunction& fn, bool byDialog) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    if (m_host != nullptr) {
        CFunctionColor& table = m_host->GetKeyTable();
        const std::string name = GetFunctionLegendName(fn, *graph);
        const int found = m_host->FindYEntry(name);
        m_host->ClearXList();
        // A new name gets a Y entry and a key table row together; GetCurrentFunctionKey depends on
        // the two having the same index.
        if (found < 0) {
            const int at = m_host->AppendYEntry(name);
            m_host->SelectYEntry(at);
            m_host->SelectXEntry(m_host->AddXEntry(GetFunctionListCaption(fn)));
            table.AddRow();
            fn.SetColorIndex(graph->TakeColorIndex());
            graph->ReplaceCurveFunction(fn);
            table.currentRow = at;
            table.InsertKey(fn.firstKey);
        } else {
            m_host->SelectYEntry(found);
            const SFunctionKeyFields f = UnpackFunctionKey(fn.firstKey);
            int position = -1;
            bool colourTaken = false;
            // Copies: the entries change while f is stored again.
            const auto entries = graph->GetEntries();
            for (const auto& entry : entries) {
                const CFunction& g = entry.second;
                if (GetFunctionLegendName(g, *graph) != name)
                    continue;
                const int at = m_host->AddXEntry(GetFunctionListCaption(g));
                if (g.firstKey == fn.firstKey) {
                    position = at;
                    continue;
                }
                // The X list is sorted, so an entry landing at or before fn pushes it down by one:
                // with fn at 1, an insertion at 0 or 1 makes its position 2.
                if (position >= 0 && at <= position)
                    ++position;
                const SFunctionKeyFields k = UnpackFunctionKey(g.firstKey);
                // Functions sharing the name lend fn their colour if it came from the dialog, if
                // order or step and range agree, or if all but the range agrees. With several
                // matches the last one visited wins.
                const bool match = byDialog ||
                                   (k.orderOrStep == f.orderOrStep && k.range == f.range) ||
                                   (k.id == f.id && k.variant == f.variant &&
                                    k.parameterClass == f.parameterClass && k.kind == f.kind &&
                                    k.item == f.item && k.orderOrStep == f.orderOrStep);
                if (match) {
                    fn.SetColor(g.GetColor());
                    fn.SetHasColor(false);
                    graph->ReplaceCurveFunction(fn);
                } else if (!colourTaken) {
                    // At most one palette index is taken, however many functions fail to match. A
                    // match found later still sets its own colour on fn.
                    colourTaken = true;
                    fn.SetColorIndex(graph->TakeColorIndex());
                    graph->ReplaceCurveFunction(fn);
                }
            }
            m_host->SelectXEntry(position);
            table.currentRow = found;
            table.InsertKey(fn.firstKey);
        }
        m_host->UpdateRangeText();
        m_host->RedrawColorButton();
    }
    RecomputeBounds();
    if (m_host != nullptr)
        for (int id : {kColorButton, kRemoveButton, kButton1205})
            m_host->EnableControl(id, true);
    UpdateRangesButton();
}

// ---- colours

int RearrangedColorIndex(int r, int taken, int present) {
    // Sums above 15 wrap into 1 to 15: r = 10 and taken = 8 give 18, then 2 % 15 + 1 = 3. An index
    // equal to the present one moves on by one, from 15 to 0, so the result always differs from
    // the present index.
    int e = r + taken;
    if (e > 15)
        e = (e - 16) % 15 + 1;
    if (e == present)
        ++e;
    // The palette has 16 entries: the one past the last wraps to the first.
    return e > 15 ? 0 : e;
}

void CFunctionsWndState::RearrangeColors(std::time_t now) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    graph->ResetColorUse();
    // Copies, because storing a function again changes the entries while the loop runs.
    std::vector<CFunction> functions;
    for (const auto& entry : graph->GetEntries())
        functions.push_back(entry.second);
    for (size_t i = 0; i < functions.size(); ++i) {
        CFunction& fn = functions[i];
        const SFunctionKeyFields a = UnpackFunctionKey(fn.firstKey);
        int matched = -1;
        for (size_t j = 0; j < i; ++j) {
            const SFunctionKeyFields b = UnpackFunctionKey(functions[j].firstKey);
            // The range is not compared, so functions differing only in range share a colour.
            // Earlier functions in the vector already carry their new index, and that is the one
            // passed on.
            if (a.id == b.id && a.variant == b.variant && a.parameterClass == b.parameterClass &&
                a.kind == b.kind && a.item == b.item && a.orderOrStep == b.orderOrStep) {
                matched = functions[j].GetColorIndex();
                break;
            }
        }
        // The generator is seeded from the time in seconds for every function, so all functions
        // of one rearrangement draw the same number.
        std::minstd_rand random(static_cast<std::minstd_rand::result_type>(now));
        const int r = static_cast<int>(random() % 15);
        // Taken even when a match is found, so matched functions also advance the sequence. As r
        // is the same for all, this index is what sets unmatched functions apart.
        const int taken = graph->TakeColorIndex();
        if (matched >= 0) {
            fn.SetColorIndex(matched);
        } else {
            fn.SetColorIndex(RearrangedColorIndex(r, taken, fn.GetColorIndex()));
        }
        graph->ReplaceCurveFunction(fn);
    }
    if (m_host != nullptr)
        m_host->RedrawColorButton();
    RedrawNow();
}

// ---- buttons

void CFunctionsWndState::UpdateLogButton() {
    // Values at or below 0 have no logarithm, so the graph is forced to linear, with or without a
    // host. When the data allow it again only the button is enabled; logY stays off until it is
    // set elsewhere.
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    if (m_options.dataBounds.yMin <= 0.0) {
        graph->logY = false;
        if (m_host != nullptr) {
            m_host->SetControlCheck(kLogButton, 0);
            m_host->EnableControl(kLogButton, false);
        }
    } else if (m_host != nullptr) {
        m_host->EnableControl(kLogButton, true);
    }
}

void CFunctionsWndState::UpdateRangesButton() {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr || m_host == nullptr)
        return;
    // Ranges cannot be shown without functions, or for a single one whose view has no width in X.
    // The check is cleared as well, so a disabled button is not left checked.
    const int n = graph->GetFunctionCount();
    if (n == 0 || (n == 1 && m_options.view.xMin == m_options.view.xMax)) {
        m_host->SetControlCheck(kRangesButton, 0);
        m_host->EnableControl(kRangesButton, false);
    } else {
        m_host->EnableControl(kRangesButton, true);
    }
}

// The Y selection picks the row of the key table and the X selection the key in it, so the keys
// must be in the order of the X list. 0 stands for no current function.
FunctionKey CFunctionsWndState::GetCurrentFunctionKey() const {
    if (m_host == nullptr)
        return 0;
    const int row = m_host->GetYSelection();
    const int column = m_host->GetXSelection();
    const std::vector<FunctionKey>& keys = m_host->GetKeyTable().GetRow(row);
    if (row < 0 || column < 0 || column >= static_cast<int>(keys.size()))
        return 0;
    return keys[static_cast<size_t>(column)];
}

// The flags of all points are worked out at the first request and kept under the function's first
// key, so drawing the markers does not repeat the balance check for each point. An index outside
// the points gives false.
bool CFunctionsWndState::PointWarning(const CFunction& fn, int k) {
    const SFunctionPoints* points = fn.GetPoints();
    if (points == nullptr || k < 0 || k >= points->GetCount())
        return false;
    std::vector<bool>& flags = m_warnings[fn.firstKey];
    if (static_cast<int>(flags.size()) != points->GetCount()) {
        flags.assign(static_cast<size_t>(points->GetCount()), false);
        for (int i = 0; i < points->GetCount(); ++i)
            flags[static_cast<size_t>(i)] = PointHasBalanceWarning(fn, i);
    }
    return flags[static_cast<size_t>(k)];
}
