// The layer view's rules without the toolkit: the controls of template 103, what each layer
// role lets the person edit (the enable matrix), the texts shown where a value has no meaning,
// and the reading of a layer's optical constants from its refractive-index library file.
//
// Roles (n = "number of borders"): layer 0, the medium of incidence, has no thickness and no
// offset of its own; an inner layer 1 … n − 2 has everything; the last medium n − 1 is
// semi-infinite and, when its conductivity is perfect (the separating method with "normal
// calculation mode" 0, or the penetrating one with "resonance calculation mode" 0), has no
// optical constants either: its index is 0 + i∞, its permittivity −∞, and it takes no value
// from a library.
//
//   const SLayerViewEnables on = ComputeLayerViewEnables(in, !IsFrameBusy(view));
//   for (const auto& [id, enabled] : on.enabled) view->FindWindow(id)->Enable(enabled);
//   for (const auto& [id, text] : on.texts) SetText(id, text);
//   if (on.forceCustom) layer->UseCustomRI() = 1;
//
//   const SLibraryRefresh r = RefreshLayerFromLibrary(in, name, true);   // r.code: 0 … 4
//   if (r.message) ReportMessage(r.message, ...);  show r.status;  bitmap r.bitmap
#pragma once

#include <functional>
#include <map>
#include <string>

class CLvxInParams;
class CLayerParams;

// Controls of template 103.
enum ELayerViewControl : int {
    kLayerFrame = 1183,
    kLayerPicture = 1098,
    kLayerGeometryGroup = 1094,
    kLayerMinThicknessLabel = 1152,
    kLayerMinThickness = 1142,
    kLayerMinThicknessUnit = 1148,
    kLayerMaxDistanceLabel = 1154,
    kLayerMaxDistance = 1146,
    kLayerMaxDistanceUnit = 1150,
    kLayerLeftFacetLabel = 1153,
    kLayerLeftFacet = 1333,
    kLayerLeftFacetUnit = 1149,
    kLayerRightFacetLabel = 1155,
    kLayerRightFacet = 1334,
    kLayerRightFacetUnit = 1151,
    kLayerShift = 1093,
    kLayerOffset = 1028,
    kLayerPermeabilityGroup = 1303,
    kLayerPermeabilityRe = 1304,
    kLayerPermeabilityIm = 1305,
    kLayerSignGroup = 1307,
    kLayerPositive = 1330,
    kLayerNegative = 1331,
    kLayerConstantsGroup = 1095,
    kLayerQuantity = 1271,
    kLayerConstantRe = 1052,
    kLayerConstantIm = 1023,
    kLayerSource = 1272,
    kLayerFileName = 1156,
    kLayerBrowse = 1158,
    kLayerInterpolationLabel = 1187,
    kLayerConstant = 1166,
    kLayerLinear = 1168,
    kLayerSpline = 1170,
    kLayerLibraryState = 1270,
};

// The interpolation buttons by "type of inter/extrapolation" 0, 1, 2.
inline constexpr int kLayerInterpolationButtons[3] = {kLayerConstant, kLayerLinear, kLayerSpline};
// The controls of a library source, hidden while the layer takes custom values.
inline constexpr int kLayerLibraryControls[7] = {
    kLayerFileName, kLayerBrowse, kLayerInterpolationLabel, kLayerConstant,
    kLayerLinear,   kLayerSpline, kLayerLibraryState};
// The six parameter edit fields, in the order the exchange takes them.
inline constexpr int kLayerFields[6] = {kLayerShift,          kLayerOffset,
                                        kLayerConstantRe,     kLayerConstantIm,
                                        kLayerPermeabilityRe, kLayerPermeabilityIm};

// The library state bitmaps: the value lies in the file's table (232), or it was taken from
// outside the file's wavelengths (233).
inline constexpr int kLibraryInTableBitmap = 232;
inline constexpr int kLibraryExtrapolatedBitmap = 233;

// The texts shown where a value has no meaning.
inline constexpr const char* kSemiInfinityText = "Semi-infinity";
inline constexpr const char* kInfinityText = "Infinity";
inline constexpr const char* kMinusInfinityText = "-Infinity";
inline constexpr const char* kNotDefinedText = "Not defined";

enum class ELayerRole {
    None,        // no such layer: index outside 0 … n − 1
    Top,         // layer 0, the medium of incidence
    Inner,       // 1 … n − 2
    LastFinite,  // n − 1 of finite conductivity
    LastPerfect, // n − 1, perfectly conducting
};

// Whether the last medium conducts perfectly under the current solver type.
bool IsLastLayerPerfectlyConducting(const CLvxInParams& in);
ELayerRole GetLayerRole(const CLvxInParams& in, int layer);
// The current layer's parameters; null when there is none.
CLayerParams* GetCurrentLayerParams(const CLvxInParams& in);

// What the view's EnableControls gives its controls for the current layer.
struct SLayerViewEnables {
    std::map<int, bool> enabled;      // the controls whose state the rule sets, by id
    std::map<int, std::string> texts; // texts shown in place of a value, by id
    bool forceCustom = false;         // "use custom RI" := 1 and the source list on "Custom"
    bool hideLibrary = false;         // the library controls hidden
};
SLayerViewEnables ComputeLayerViewEnables(const CLvxInParams& in, bool enable);

// What reading the current layer's library file gave.
struct SLibraryRefresh {
    bool success = false;
    int code = -1;                 // ReadRefractiveIndexFile's result; −1: nothing was read
    const char* message = nullptr; // the box to show (OK, no icon); null: none
    const char* status = nullptr;  // pane 0 of the status bar; null: unchanged
    bool changed = false;          // the layer changed: the view shows it again
    int bitmap = kLibraryInTableBitmap;
};

// The current layer's constants from `fileName` at the current wavelength with the layer's
// interpolation kind. Codes 0 and 4 (4: outside the file's table): the index read, the
// permittivity its square, the file name in its stored form against the refractive-index
// folder (a file that lies directly in it by its bare name), custom values off; "RI updated".
// Code 1 (no such file, or no folder) changes the layer only when `reportMissing`; codes 1 (so
// reported), 2, 3 and any other make the layer custom with the file name "none", with their
// message and status text. The mountings and the echelle and blaze candidates are re-evaluated
// in a status-pane block whatever the outcome. An error of the parameter model or memory
// manager is shown in its box and gives failure. Without a file name: failure, nothing read.
SLibraryRefresh RefreshLayerFromLibrary(CLvxInParams& in, const std::string& fileName,
                                        bool reportMissing);

// The mountings and the echelle and blaze candidates re-evaluated inside one status-pane block
// (the notices they cause form one block); errors shown in their boxes.
void UpdateMountingsInBlock(CLvxInParams& in);

// "Custom" chosen in the source list: custom values on; layer 0 alone starts again from vacuum,
// 1 + 0i (its index and its permittivity, in their display units); every other layer keeps its
// constants. Then the mountings re-evaluated.
void SetLayerCustomSource(CLvxInParams& in);

// Runs a step of the folder or layer view: an error of the parameter model or memory manager is
// shown in its box, a profile the kernel refuses to build (CCheckException) with its message in
// the same box; false then.
bool RunViewStep(const std::function<void()>& body);

// The facet thickness as the view shows it: "%.10lf", or "Not defined" for −1 or a failure.
std::string FormatFacetThickness(bool ok, double value);
// A double as the class library's text exchange shows one: 15 significant digits ("%.15g").
std::string FormatExchangeDouble(double value);
