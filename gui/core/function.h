// CFunction: one function of a graph, a curve (points with x and y, drawn in a 2D graph) or a
// grid (points with x, y and z in columns and rows, drawn as a surface in a 3D graph).
//
// Besides its points a function carries the two keys that name what it shows
// (gui/core/function_key.h), the axis type of each of its three axes, the scanning parameter
// behind its X axis, the plottable quantity it shows and its colour.
//
// The point list and the grid dimensions are shared by every copy of a function: a copy holds
// the same two records, and changing the points or units through one copy (a unit conversion
// when the function is put on a graph) changes them for all. The records go when the last
// copy lets them go.
//
// Text records (one value a line, CR LF written; LF and CR LF read; '.' as decimal point in
// every locale; keys as signed 64-bit decimals):
//
//   curve                                   grid
//   FunctionBegin                           FunctionBegin
//   X type, Z type, Y type                  X type, Z type, Y type
//   first key, second key                   first key, second key
//   colour                                  colour
//   X scan kind                             X scan kind, Z scan kind
//   X scan index, quantity id               X scan index, quantity id
//   n                                       n columns rows
//   n lines "x y flags"                     n lines "x y z flags secondFlags"
//   X unit, Y unit                          X unit, Z unit, Y unit
//   FunctionEnd                             FunctionEnd
//
// A function without a point list is written with n = 0 directly followed by FunctionEnd; the
// reader accepts that form and the one with the unit lines, and keeps no point list for
// either. A reader allocates only what the file can hold: a count larger than the bytes left,
// or a grid whose columns or rows are below 1 or whose columns × rows exceed the count, fails
// the record.
#pragma once

#include "gui/core/function_key.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

// Points whose value is missing (a failed step, an order that does not exist) carry this
// flag: drawing, bounds and validity tests skip them.
constexpr uint8_t kFunctionPointInvalid = 0x01;

// One point; a new point has every field 0.
struct SFunctionPoint {
    double x = 0;
    double y = 0;
    double z = 0; // 0 in a curve
    uint8_t flags = 0;
    uint8_t secondFlags = 0; // kept and stored with grid points only (the balance warning)

    bool IsInvalid() const { return (flags & kFunctionPointInvalid) != 0; }
    void SetInvalid(bool invalid) {
        flags = invalid ? (flags | kFunctionPointInvalid) : (flags & ~kFunctionPointInvalid);
    }
};

// The point list of a function, in the order the builder or the reader put the points, with
// the axis unit (gui/core/function_units.h) of each coordinate.
struct SFunctionPoints {
    SFunctionPoints() = default;
    // count new points with the three units.
    SFunctionPoints(int count, int yUnit, int xUnit, int zUnit);

    int GetCount() const { return static_cast<int>(points.size()); }
    // Replaces the points by count new points; the units stay.
    void Resize(int count);

    // Convert every x (y, z) from the recorded unit to `unit` and record it, P and W being
    // the grating period and the wavelength in micrometres. A unit the recorded one is not
    // related to changes neither values nor unit. x and z also convert between a length and
    // eV; y does not.
    void ConvertArgUnit(int unit, double period, double wavelength);
    void ConvertValueUnit(int unit, double period, double wavelength);
    void ConvertZUnit(int unit, double period, double wavelength);
    // ConvertArgUnit over the first columns × rows points only, without eV (the 3D picture's
    // unit change of a 2D scanning); it records the new unit as the X unit.
    void ConvertArgUnitGrid(int unit, double period, double wavelength, int columns, int rows);

    std::vector<SFunctionPoint> points;
    int yUnit = 0;
    int xUnit = 0;
    int zUnit = 0;
};

// The columns and rows of a grid; a curve read from a file has 1 × 1.
struct SFunctionGrid {
    SFunctionGrid() = default;
    SFunctionGrid(int columnCount, int rowCount) : columns(columnCount), rows(rowCount) {}
    void Resize(int columnCount, int rowCount) {
        columns = columnCount;
        rows = rowCount;
    }

    int columns = 0;
    int rows = 0;
};

// The default palette of the graphs: 16 colours 0x00BBGGRR, handed out by the graphs in turn.
constexpr int kFunctionPaletteSize = 16;
extern const uint32_t kFunctionPalette[kFunctionPaletteSize];
// The palette index of a colour, -1 when it is none of the 16.
int FindPaletteIndex(uint32_t color);

class CFunction {
public:
    // A function without points: axis types Real, keys 0, no colour.
    CFunction() = default;
    virtual ~CFunction() = default;
    // Copies share the point list and the grid dimensions.
    CFunction(const CFunction&) = default;
    CFunction& operator=(const CFunction&) = default;

    // Lets go of the point list and the grid dimensions; both are absent afterwards.
    void ReleasePoints();
    // count new points (the list's units stay when it exists, are 0 when it is new) and
    // columns × rows dimensions; every copy sharing the records sees the new points.
    void AllocatePoints(int count, int columns, int rows);
    // Gives the function this point list (shared with whoever else holds it).
    void SetPoints(std::shared_ptr<SFunctionPoints> points) { m_points = std::move(points); }
    void SetGrid(std::shared_ptr<SFunctionGrid> grid) { m_grid = std::move(grid); }

    SFunctionPoints* GetPoints() const { return m_points.get(); }
    SFunctionGrid* GetGrid() const { return m_grid.get(); }
    bool HasPoints() const { return m_points != nullptr; }
    bool HasGrid() const { return m_grid != nullptr; }
    // True when a point list holds at least one point without the invalid flag.
    bool HasValidPoints() const;

    // The palette colour `index` (0..15): colour index, has colour and the colour itself.
    void SetColorIndex(int index);
    void SetHasColor(bool hasColor) { m_hasColor = hasColor; }
    int GetColorIndex() const { return m_colorIndex; }
    bool HasColor() const { return m_hasColor; }
    uint32_t GetColor() const { return m_color; }
    // A colour of the user's own: no palette index.
    void SetColor(uint32_t color) { m_color = color; }

    // One curve or grid record from its first line on. False when the data ends before the
    // record does, the first or last line is not the marker, the count is negative or more
    // than the data can hold, or the grid's dimensions do not fit the count; the function
    // then holds no points (header fields read so far stay set).
    virtual bool ReadCurve(CArchive& in);
    virtual bool ReadGrid(CArchive& in);
    // One record; false when the archive fails (what was written stays).
    virtual bool WriteCurve(CArchive& out) const;
    virtual bool WriteGrid(CArchive& out) const;

    FunctionKey firstKey = 0;  // the key a graph files the function under (quantity, X param.)
    FunctionKey secondKey = 0; // the second scanning parameter (Z axis of a grid)
    int yType = 3;             // axis types (AxisType)
    int xType = 3;
    int zType = 3;
    // What the X (Z) axis shows: 1 integer, 2 real, 3 border/layer scan kind, 4 axis category.
    int xScanKind = 0;
    int zScanKind = 0;
    // Index of the X axis parameter within its kind (or the category).
    int xScanIndex = 0;
    int quantityId = 0; // plottable quantity 0..44

private:
    bool ReadRecord(CArchive& in, bool grid);
    bool WriteRecord(CArchive& out, bool grid) const;

    bool m_hasColor = false;
    std::shared_ptr<SFunctionPoints> m_points;
    std::shared_ptr<SFunctionGrid> m_grid;
    uint32_t m_color = 0;
    int m_colorIndex = 0;
};
