// What the 3D graph view (lvx_graph_2d_scanning.h) computes from a 3D graph, kept apart from
// its widgets so that it runs without a display: the names of a function, the three lists that
// pick one and the axis captions, the scanning text, the legend rows, the bounds and the
// arguments of the scene's Build, and which logarithmic axes the values allow.
//
// A 3D graph files every function under both of its keys, so its entries meet each function
// twice: positions below count entries, and the lists and the legend drop the repetition by
// their equal texts.
#pragma once

#include "gui/graphs/graph_view_rules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFunction;
class CFunctionSet;
class CScanParams;
class CExcelFile;
struct SGraphDisplayOptions;

// Y: the quantity; X and Z: the two parameters of the 2D scanning, from the first and the
// second key.
struct SGraph3DNames {
    std::string y, x, z;
    bool operator==(const SGraph3DNames&) const = default;
};
SGraph3DNames Graph3DNames(const CFunctionSet& graph, const CFunction& fn);

// The selected function: the entry at `position` (a negative position gives the first, one
// past the end the last); null for a graph without entries or when neither the position nor
// the function count is 0 or more.
const CFunction* Graph3DSelected(const CFunctionSet& graph, int position, int functionCount);

enum class EGraph3DList { Y, X, Z };

struct SGraph3DLists {
    std::vector<std::string> y, x, z; // x and z in byte order, y in graph order
    int ySelection = -1, xSelection = -1, zSelection = -1;
    std::string captions[3]; // X, Y, Z axis captions
};
// The lists of the functions that have a colour: every Y name once; the X and Z names of the
// functions of the selected Y name. The captions change from `captions` only for the lists that
// hold the selected name: the graph's own, the X and Z ones with ", " and the unit's name.
SGraph3DLists Graph3DLists(const CFunctionSet& graph, int position, int functionCount,
                           const std::string (&captions)[3]);

// The position that the lists' texts name after list `changed` changed; -1 for none.
int Graph3DPositionByNames(const CFunctionSet& graph, EGraph3DList changed,
                           const SGraph3DNames& texts);

// The scanning text of the selected function: "No scanning" for a task computed without
// scanning; else the X text with the range of the first key, two blanks, the Z text with the
// range of the second key. Empty without a function or an X text.
std::string Graph3DScanningText(const CFunctionSet& graph, CScanParams* plan,
                                const CFunction* selected, const std::string& xText,
                                const std::string& zText);

inline constexpr int kGraph3DLegendEntries = 100;
struct SGraph3DLegend {
    std::string texts[kGraph3DLegendEntries];
    uint32_t colours[kGraph3DLegendEntries] = {};
    int rows = 0;
};
// The legend rows: "Y X Z" of every function with a colour, once per text and colour. The
// colours of rows not filled keep their values.
void FillGraph3DLegend(const CFunctionSet& graph, SGraph3DLegend& legend);

// Minima and maxima of x, y and z over the valid points of the functions with a colour and a
// grid, from the first point of the first such function; all 0 when none qualifies.
struct SGraph3DBounds {
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};
SGraph3DBounds Graph3DBounds(const CFunctionSet& graph);

// The six bound values of CLvx3DGraph2DScan::Build: X far, Y max, Z far, X near, Y min, Z near,
// the far and near ends swapped on a reversed axis.
struct SGraph3DSceneBounds {
    double xFar, yMax, zFar, xNear, yMin, zNear;
};
SGraph3DSceneBounds Graph3DSceneBounds(const SGraph3DBounds& b, bool reverseX, bool reverseZ);

// Which logarithmic axes the values allow: a valid y <= 0 forbids Y, any x <= 0 X, any z <= 0 Z.
struct SGraph3DLogAllowed {
    bool y = true, x = true, z = true;
};
SGraph3DLogAllowed Graph3DLogAllowed(const CFunctionSet& graph);
// The graph's logarithmic flags of the forbidden axes cleared (a button that cannot be pressed
// must not leave its axis logarithmic). What it allows.
SGraph3DLogAllowed ClearForbiddenLogFlags(CFunctionSet& graph);

// The mesh number a text of the mesh edit gives: its leading decimal digits after leading
// blanks, 0 without any; a run of digits too long for an int saturates.
int Graph3DMeshNumber(const std::string& text);

// The entry "&Change..." recolours: the first function with a colour whose three names are the
// lists' texts, else the graph's last entry; -1 for a graph without functions.
int Graph3DRecolourTarget(const CFunctionSet& graph, const SGraph3DNames& texts);
// The colour a choice in the colour dialog gives (0x00BBGGRR): black, which the picture's
// background would hide, becomes a very dark grey.
inline constexpr uint32_t kGraph3DNearBlack = 0x1C1C1C;
inline uint32_t Graph3DChosenColour(uint32_t chosen) {
    return chosen == 0 ? kGraph3DNearBlack : chosen;
}
// The colour of the "&Change..." swatch: grey without functions or for a function without one.
inline constexpr uint32_t kGraph3DNoColour = 0xBEBEBE;

// "Rearrange colors": the colour-use counters cleared, then every entry in order takes the
// colour index of the first earlier one whose two keys name the same quantity, variant, class,
// kind, item and order or step (the two pieces of one quantity, and the two entries of one
// function), else a new index from `random` and the graph's next colour use; black (entry 15)
// is passed over, and an index past it wraps to 0.
void RearrangeGraph3DColours(CFunctionSet& graph, const std::function<int()>& random);

// ---- the 3D chart export
// One grid as AddChart3D takes it: x of the first row and z of the first column in ascending
// order (decimal logarithms on a logarithmic axis), y and the invalid flag bytes with the
// columns as the outer loop, each run in the order the reverse switches show it.
struct SGraph3DChartGrid {
    std::string yName, xName, zName; // the chart's names (the first key's fixed step)
    std::string legend;              // the legend's text
    int columns = 0, rows = 0;
    std::vector<double> x, y, z;
    std::vector<uint8_t> invalid;
    uint32_t colour = 0;
    int table = 0; // its entry in the per-function tables
};
// The grids the export writes: the graph's entries sorted by quantity id (equal ids in
// iteration order), each colour once (the other entry of a function, and the other pieces of
// one quantity, are left out).
std::vector<SGraph3DChartGrid> Graph3DChartGrids(const CFunctionSet& graph,
                                                 const SGraphDisplayOptions& options);
// The grids queued and the charts saved with the graph's captions and switches; the
// per-function tables hold one entry per entry of the graph. What SaveCharts3D answered.
bool WriteGraph3DChart(CExcelFile& xls, const CFunctionSet& graph,
                       const SGraphDisplayOptions& options, bool pictureNodes);

// ---- efficiencies of order -1 over a 2D scanning
// The parameter a function runs along, as the picture's direct add takes it: quantity 0 ... 44;
// family 1 real, 2 integer, 3 layer or border, its kind, item (0 but for the layer and border
// family) and range; the scanning's other parameter by its range, item and scanning-plan tree
// node; the 2D scanning's number.
struct SGraph3DPlotArgs {
    int quantity = 0;
    int family = 0, kind = 0, item = 0, range = 0;
    int otherRange = 0, otherItem = 0, otherNode = 0;
    int scanning = 0;
    bool operator==(const SGraph3DPlotArgs&) const = default;
};
// Whether a function of these arguments would have a valid point.
using FGraph3DPlotProbe = std::function<bool(const SGraph3DPlotArgs&)>;
// The probe that builds the grid from the plan (CPlot's builders, order -1, variant 0).
bool Graph3DPlotHasValidPoints(CScanParams* plan, const SGraph3DPlotArgs& args);

// The scanning-plan tree node of a scan parameter (family 1, 2 or 3 and its kind); 0 for none.
uint32_t Graph3DParameterNode(int family, int kind);

// Whether one of the side's three efficiencies of order -1 has a valid point over one of the
// first n ranges of the parameter (family 3: of `item`, whose scanning is itemScanIndex - 50)
// where it is the first parameter of a 2D scanning. An empty probe builds the grids.
bool Graph3DHasOrderMinusOnePlot(CScanParams* plan, bool reflected, int family, int kind, int n,
                                 int item, int itemScanIndex, const FGraph3DPlotProbe& probe = {});
// The parameters along which the side's efficiencies can be added: real kinds, then integer,
// then layer and border kinds (each by its first item), each by kind index, whose unit group
// is the graph's X or Z axis type.
std::vector<SOrderMinusOneCandidate>
Graph3DOrderMinusOneCandidates(CScanParams* plan, bool reflected, int xType, int zType,
                               const FGraph3DPlotProbe& probe = {});
// Whether "&E(-1) refl" (reflected) or "&E(-1) trans" is enabled: a candidate with a range in
// a 2D scanning.
bool Graph3DCanAddOrderMinusOne(CScanParams* plan, bool reflected, int xType, int zType,
                                const FGraph3DPlotProbe& probe = {});
// The parameter the command adds along: none without candidates; the last one of one or two;
// of three or more the one `ask` answers (a family of -1 or no answer: none).
using FAskOrderMinusOne =
    std::function<SOrderMinusOneCandidate(const std::vector<SOrderMinusOneCandidate>& candidates)>;
bool ChooseGraph3DOrderMinusOne(const std::vector<SOrderMinusOneCandidate>& candidates,
                                const FAskOrderMinusOne& ask, SOrderMinusOneCandidate& chosen);

// The two parameters a step of a 2D scanning names: the first one (X), then the second (Z).
struct SGraph3DStepParameter {
    int family = 0, kind = 0, item = 0, range = 0;
};
struct SGraph3DScanningStep {
    SGraph3DStepParameter first, second;
};
// The step 0 of the first range of the record's first parameter that lies in the 2D scanning
// of square-scan index s (a layer or border parameter's items walked from the first); the
// record itself when no range does.
SGraph3DScanningStep FindFirstStepOfScanning(CScanParams* plan, const SGraph3DScanningStep& record,
                                             int s);

// Adds a function of these arguments (CLvx3DPicture2D::AddFunction); true when it was refused
// with a message, shown unless `quiet`.
using FGraph3DAdd = std::function<bool(const SGraph3DPlotArgs& args, bool quiet)>;
// The side's three efficiencies over every 2D scanning of the chosen parameter, always along
// the scanning's first parameter (X) and for every range of its second (Z): the same functions
// whichever of the two was chosen. One message a run of refusals.
void AddGraph3DOrderMinusOne(CScanParams* plan, bool reflected,
                             const SOrderMinusOneCandidate& chosen, const FGraph3DAdd& add);
