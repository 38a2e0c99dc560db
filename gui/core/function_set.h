// CFunctionSet: a graph, a named set of functions that share their axis types and units and
// are drawn together: curves in a 2D graph (kind "Graph"), grids over two scanning parameters
// in a 3D graph (kind "Graph 3D"). The result store keeps the graphs of a task result in its
// graph list, by value, and in the result's two graph side files.
//
// A 2D graph files each curve under its first key, a 3D graph each grid under its first and
// its second key. The entries keep the order in which their keys were first added (a replaced
// entry keeps its place): that order is the order of the records in a written graph, of the
// lists and legends, and of the words of a merged Y caption.
//
// Every function a graph holds has its coordinates in the graph's X, Y and Z units: a function
// added to a graph that already holds some is converted into them, through its shared point
// list (so the caller's copy is converted too).
//
// Graph records (one value a line, CR LF written, LF and CR LF read):
//
//   2D: FunctionSetBegin, name, X type, Y type, X unit, Y unit, log Y (1/0), kind, n,
//       n curve records, FunctionSetEnd
//   3D: FunctionSetBegin, name, X type, Z type, Y type, X unit, Z unit, Y unit, log Y, kind, n,
//       n grid records, FunctionSetEnd
//
// n is the number of entries, so a 3D graph's grids are written twice, once for each key.
#pragma once

#include "gui/core/function.h"
#include "gui/core/function_key.h"

#include <string>
#include <utility>
#include <vector>

class CArchive;

// The kinds of graph the result's graph list tells apart.
constexpr const char* kGraphKind2D = "Graph";
constexpr const char* kGraphKind3D = "Graph 3D";

// The message of the first crossed grid added to a 3D graph.
constexpr const char* kAxisSwapNotice = "This function changed X and Z axis types";

// Categories of an axis whose functions scan different parameters of one family.
constexpr int kAxisCategoryCount = 8;
constexpr int kAxisCategoryOther = 7;

// The order word of a function's quantity: "trans. order", "refl. order", "trans. orders",
// "refl. orders" or ""; for one order against an order axis (Real over Discrete or Difraction
// angle, Angle over Discrete) the plural.
std::string GetOrderWord(CFunction fn);

class CFunctionSet {
public:
    CFunctionSet() = default;
    virtual ~CFunctionSet() = default;
    // Copies the axes, name, log flags, colour use, captions, functions, modified flag, saved
    // name and kind; not the 3D view state, the period, the wavelength or the swap warning.
    CFunctionSet(const CFunctionSet& other);
    CFunctionSet& operator=(const CFunctionSet& other);

    // Functions.
    // Adds a curve whose types fit the graph (X and Y types equal, or its Z type the graph's
    // X type) and that has points. True without change when its first key is there already.
    bool AddCurveFunction(const CFunction& fn);
    // Adds a grid with points and grid dimensions whose Y type is the graph's and whose X and
    // Z types are the graph's or crossed (the graph's then follow it, with a notice the first
    // time). True without change when both keys are there already.
    bool AddGridFunction(CFunction& fn);
    // Stores the function under its first key (and its second), without conversion or
    // caption update.
    void ReplaceCurveFunction(const CFunction& fn);
    void ReplaceFunction(const CFunction& fn);
    // Removes the entry of that key only and updates the X and Y captions; false when absent.
    bool RemoveFunction(FunctionKey key);
    // The same, first releasing the function's palette colour.
    bool RemoveFunctionAndColor(FunctionKey key);
    // Iteration: while index < GetIterationCount(): GetFirstFunction, use, GetNextFunction...
    void GetFirstFunction(CFunction& out, int& index);
    void GetNextFunction(CFunction& out, int& index);
    int GetIterationCount() const { return m_iterationCount; }
    // Removes every function (the colour use stays).
    void RemoveAllFunctions();

    int GetFunctionCount() const { return static_cast<int>(m_functions.size()); }
    bool IsEmpty() const { return m_functions.empty(); }
    bool HasFunction(FunctionKey key) const { return FindFunction(key) != nullptr; }
    // The function filed under key; null when none.
    const CFunction* FindFunction(FunctionKey key) const;
    CFunction* FindFunction(FunctionKey key);
    // The entries in their order.
    const std::vector<std::pair<FunctionKey, CFunction>>& GetEntries() const { return m_functions; }

    // Colours: the palette index for a new function, counted as used (the first unused, else
    // the lowest index of the least used).
    int TakeColorIndex();
    void ReleaseColorIndex(int index);
    void ResetColorUse();
    int GetColorUse(int index) const;
    void SetColorUse(int index, int count);

    // Axes.
    void SetAxisTypes(int xType, int yType);
    void SetAxisTypes3(int xType, int yType, int zType);
    // Both (all three) units when each is allowed for its axis type; else nothing, false.
    bool SetAxisUnits(int xUnit, int yUnit);
    bool SetAxisUnits3(int xUnit, int yUnit, int zUnit);
    int GetXType() const { return m_xType; }
    int GetYType() const { return m_yType; }
    int GetZType() const { return m_zType; }
    int GetXUnit() const { return m_xUnit; }
    int GetYUnit() const { return m_yUnit; }
    int GetZUnit() const { return m_zUnit; }

    // Captions derived from the functions.
    void UpdateXCaption();
    void UpdateYCaption();
    void UpdateZCaption();
    const std::string& GetXCaption() const { return m_xCaption; }
    const std::string& GetYCaption() const { return m_yCaption; }
    const std::string& GetZCaption() const { return m_zCaption; }
    // The long name of a scanning parameter: kind 1 integer, 2 real, 3 layer/border scan kind
    // `index`, 4 the axis category `index` for an axis of that type; "" otherwise and without
    // an open result.
    static std::string GetScanParameterName(int kind, int index, int axisType);
    static std::string GetAxisCategoryName(int index, int axisType);
    // " - from <start> to <end> by <step>" of the range the first (second) key names, or
    // " - <value>" of one step of it; integers without, reals with their unit. "" without an
    // open result or scanning.
    static std::string GetXRangeText(CFunction fn);
    static std::string GetZRangeText(CFunction fn);

    // Records. A writer sets the saved name to the name after a complete record; false when
    // the archive fails. A reader first removes every function; false when the data ends
    // early, a marker differs, n is negative or a function record fails (all functions are
    // removed then); the functions read are added as by AddCurveFunction (AddGridFunction),
    // skipping those that do not fit, and each palette colour read is counted.
    virtual bool ReadGraph(CArchive& in);
    virtual bool ReadGraph3D(CArchive& in);
    virtual bool WriteGraph(CArchive& out);
    virtual bool WriteGraph3D(CArchive& out);

    // What the result store keeps.
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetSavedName() const { return m_savedName; }
    void SetSavedName(const std::string& name) { m_savedName = name; }
    const std::string& GetKind() const { return m_kind; }
    void SetKind(const std::string& kind) { m_kind = kind; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // Period and wavelength in micrometres, taken from the open result at every add.
    double GetPeriod() const { return m_period; }
    double GetWavelength() const { return m_wavelength; }
    void SetPeriodAndWavelength(double period, double wavelength) {
        m_period = period;
        m_wavelength = wavelength;
    }

    bool logY = false;
    bool logX = false; // of a 3D graph, not stored
    bool logZ = false;
    // 3D view state, not stored.
    double rotationY = 320.0;
    double rotationX = 10.0;
    double cameraX = 0.0;
    double cameraY = 0.0;
    double cameraZ = 1.0;

private:
    void TakePeriodAndWavelength();
    void Store(FunctionKey key, const CFunction& fn);
    std::string AxisCaption(bool zAxis) const;
    bool ReadRecord(CArchive& in, bool grid);
    bool WriteRecord(CArchive& out, bool grid);

    int m_colorUse[kFunctionPaletteSize] = {};
    std::vector<std::pair<FunctionKey, CFunction>> m_functions;
    std::string m_name = "Noname";
    int m_xUnit = 2;
    int m_yUnit = 0;
    int m_zUnit = 2;
    int m_xType = 0;
    int m_yType = 3;
    int m_zType = 0;
    std::string m_xCaption;
    std::string m_yCaption;
    std::string m_zCaption;
    size_t m_iterationPosition = 0;
    int m_iterationCount = 0;
    double m_period = 1.0;
    double m_wavelength = 1.0;
    bool m_warnOnSwap = true;
    bool m_modified = false;
    std::string m_savedName;
    std::string m_kind = kGraphKind2D;
};
