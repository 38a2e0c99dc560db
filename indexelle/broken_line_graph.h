// CBrokenLineGraph: what the graph of an Indexelle document shows, without its window.
//
// The graph draws the committed table as two broken lines over wavelength, n ("Data (Re)")
// and k ("Data (Im)"), and the complex natural cubic spline of n + ik through the rows as two
// smooth curves. It keeps the points to draw (views of the document's committed columns, which
// it never owns), the spline with its own array of complex values, the full range of the
// table and the range now shown (zoomed), the decimal exponents of the value axis, the five
// display switches and the mouse tool. The graph window (indexelle/app/) draws from this state
// and hands its mouse and menu commands to it.
//
// The spline is always built from the points the graph holds: every change of the points
// builds it again (one row gives a constant, which the window never draws), and taking the
// points away empties it. It never points into arrays that have been replaced.
#pragma once

#include "indexelle/ri_table.h"
#include "model/base/cmpl.h"
#include "model/base/spline.h"

#include <vector>

// The mouse tool; no tool until the window exists.
inline constexpr int kBrokenLineNoTool = -1;
inline constexpr int kBrokenLineAim = 1;
inline constexpr int kBrokenLineZoom = 2;
inline constexpr int kBrokenLineCentre = 3;

// The display switches, as a new graph has them.
struct SBrokenLineSwitches {
    bool logarithmic = true; // the value axis in decades
    bool spline = true;      // the spline curves and their legend rows
    bool nodes = false;      // a marker at each table point
    bool legend = true;
    bool grid = true;

    bool operator==(const SBrokenLineSwitches&) const = default;
};

class CBrokenLineGraph {
public:
    CBrokenLineGraph();
    CBrokenLineGraph(const CBrokenLineGraph&) = delete;
    CBrokenLineGraph& operator=(const CBrokenLineGraph&) = delete;

    // The state of a graph whose window is created: `count` points of the given columns (not
    // copied; they must stay alive and unchanged until the next SetPoints or Destroy), `range`
    // as the full and the shown range, the value axis's exponents from its value bounds, the
    // spline through the points and the aim tool.
    void Create(int count, const double* wavelength, const double* n, const double* k,
                const SRIRange& range);
    // Whether Create was called since the graph was made or destroyed.
    bool IsCreated() const { return m_toolMode != kBrokenLineNoTool; }
    // The state of a graph whose window is gone with its table: no points, no spline, no tool.
    // Switches and ranges stay with the document.
    void Destroy();

    // New columns of the committed table (`count` 0: none); the spline is built again.
    void SetPoints(int count, const double* wavelength, const double* n, const double* k);
    // The spline through `count` >= 1 rows: the complex values n[i] + i k[i] in an array of
    // this graph, the natural cubic spline over `wavelength`, which must be the columns the
    // graph holds (SetPoints). A count below 1 throws std::invalid_argument.
    void SetSplineNodes(int count, const double* wavelength, const double* n, const double* k);

    // `range` as the full and the shown range; the exponents follow at the next drawing.
    void SetRange(const SRIRange& range);
    // The range shown from now on (a zoom rectangle or a centring click of the window).
    void SetCurrentRange(const SRIRange& range) { m_current = range; }
    // Each axis widened by half its span on both sides, unless that would reach or pass a
    // bound of the full range: such an axis shows the full range's bounds.
    void ZoomOut();
    // The shown range becomes the full range.
    void RestoreFullRange() { m_current = m_full; }
    // The value axis's exponents and mantissa from the shown range: lower from its minimum,
    // upper from its maximum.
    void UpdateExponents();

    int GetPointCount() const { return m_count; }
    const double* GetWavelengths() const { return m_wavelength; }
    const double* GetN() const { return m_n; }
    const double* GetK() const { return m_k; }
    const spline& GetSpline() const { return m_spline; }
    // n + ik of the spline at `wavelength`; beyond the ends the straight continuation with the
    // end slopes. 0 without points.
    Cmpl SplineValue(double wavelength) const { return m_spline.Value(wavelength); }

    const SRIRange& GetFullRange() const { return m_full; }
    const SRIRange& GetCurrentRange() const { return m_current; }
    // log10 of the decimal mantissa of the value minimum, and the decimal exponents of the
    // value minimum and maximum (common/decimal_exponent.h): what the logarithmic axis maps.
    double GetLogMantissa() const { return m_logMantissa; }
    int GetUpperExponent() const { return m_upperExponent; }
    int GetLowerExponent() const { return m_lowerExponent; }

    int GetToolMode() const { return m_toolMode; }
    // kBrokenLineAim, kBrokenLineZoom or kBrokenLineCentre once created; other values, and any
    // tool before Create, are refused (false).
    bool SetToolMode(int tool);
    SBrokenLineSwitches& Switches() { return m_switches; }
    const SBrokenLineSwitches& Switches() const { return m_switches; }

private:
    void ExponentsFrom(double minimum, double maximum);

    int m_count = 0;
    const double* m_wavelength = nullptr;
    const double* m_n = nullptr;
    const double* m_k = nullptr;
    std::vector<Cmpl> m_values; // the spline's values, n + ik per row
    spline m_spline;
    double m_logMantissa = 1.0;
    int m_upperExponent = 0;
    int m_lowerExponent = 0;
    SRIRange m_full;
    SRIRange m_current;
    int m_toolMode = kBrokenLineNoTool;
    SBrokenLineSwitches m_switches;
};
