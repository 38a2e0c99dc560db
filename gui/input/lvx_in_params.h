// CLvxInParams: the input of one project of the interactive program.
//
// A CInParams with the state the editor needs and the Solver ignores: the values each optical
// mounting keeps while another one is shown, the layer, border, folder and plane section the
// editor works on, the enable states of the input views' controls (among them which optical
// mountings may be chosen), the echelle and blaze candidates, the table of directions of the
// propagating diffraction orders with the inputs it was computed from, and the order selection
// of the light and optics pictures.
//
// Layers are numbered as in CLayerList: layer 0 is the medium of incidence, layer k ≥ 1 the
// layer of node k − 1. With n = "number of borders" the stack is layers 0 … n − 1, layer n − 1
// the last medium; the layer with index n (the last node) takes no part in it.
//
// Extra part (WriteExtra, behind the CInParams byte form; little-endian, no gaps, 196 bytes):
//     0   int32  length of what follows, 192
//     4   int32  Constant A.D. deviation unit     8  Bragg deviation unit
//    12   int32  Fix Focus constant unit
//    16   int32  Constant A.D. order             20  Bragg order          24  Fix Focus order
//    28   double Bragg deviation                 36  Constant A.D. deviation
//    44   double Fix Focus constant
//    52   int32  × 34 the control enable flags
//   188   int32  echelle selection running number
//   192   int32  reserved (0, kept as read)
// The Solver keeps the block as its client sent it and returns it behind the input of the
// results as a length and that many bytes: the input of a client without editor state (a
// console client) then carries a length of 0. ReadExtra takes a length of 192 by the layout
// above; a stream that ends before the length, or a length of 0, leaves the editor's stored
// state as it is; any other length, one beyond the bytes left, a cut length or a unit outside
// its family fails with CLvxException 1 and changes nothing. Every successful read then marks
// the order table stale and puts the current plane section back to the central one.
//
//
// Archive form (Serialize: the last part of a project file; the same fields in the same order
// for storing and loading; int32 and double little-endian, flag 1 byte, text line up to LF):
//   18 reals, 16 bytes each: int32 display unit, int32 unit of the value (the base unit when
//      storing), double value in that unit: "wave front radius", "angular divergence",
//      "wavelength", "polar angle", "azimuth angle", "polarization angle", "phase
//      difference", "grooved width", "groove height", "Incident beam width", "Incident beam
//      height", "Beam turn", "meridional radius", "sagittal radius", "period", "frequency",
//      "deviation angle", "left facet angle"
//   3 doubles in their display units: "period A", "period B", "fix focus const."
//   28 int32: the enumerations and integers from "incidence wave front shape" to "period
//      frequency choice" (their order is the table in the .cpp)
//   per layer k = 1 … c − 1 (c = "number of borders"; nothing when c < 2), the border it
//      holds: three made flags (polygonal, trigonometric, cubic spline); for j = 0 … 1089
//      section profile j of each made kind in that order; the cells of the current plane
//      sections, i = 0 … ni − 1 and inside j = 0 … nj − 1, as int32 index and int32 kind
//   the editor's state, 192 bytes: per mounting Constant A.D., Bragg, Fix Focus its order,
//      unit and value (int32, int32, double); the 34 flags; the echelle number; the reserved
//   the order selection record (order_selection.h)
// Loading sets each real's display unit, then its value in the stored unit with that unit's
// rounding and range check, the three doubles in the display unit and each integer with its
// range check; a unit a family lacks or a value out of range throws CLvxException, a form cut
// short (or a count beyond the bytes left) CArchiveException kEndOfFile. What was read before
// such a failure stays read: the caller loads into a block of its own and keeps it only when
// the whole form was read. The layers and borders themselves come from the layer tree that
// precedes this part in the project file.
//
//   CLvxInParams in;
//   in.Init();
//   in.ResetToDefaults();             // a new project
//   WriteStatusPane(nullptr, 1);      // the notices of one edit form one block
//   in.UpdateMountingAvailability();
//   in.UpdateEchelleBlazeLists();
//   WriteStatusPane(nullptr, 2);
//   if (in.BuildDiffractionScene(&scene)) picture.Refresh();
#pragma once

#include "gui/input/order_selection.h"
#include "model/in_params.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CArchive;
class CBorderParams;
class CLayerParams;
class IDiffractionScene;

class CLvxInParams : public CInParams {
public:
    static constexpr int kControlFlagCount = 34;
    // The length field of the extra part and the whole part.
    static constexpr int kExtraLength = 192;
    static constexpr int kExtraBytes = 4 + kExtraLength;

    // Order table: reflected order m at m + kReflectedZero (m = −10000 … 10000; the entry of
    // order 0 holds the incidence), transmitted order m at m + kTransmittedZero.
    static constexpr int kMaxOrder = 10000;
    static constexpr int kReflectedZero = kMaxOrder;
    static constexpr int kTransmittedZero = 3 * kMaxOrder + 1;
    static constexpr int kOrderTableSize = 4 * kMaxOrder + 2;

    // Control enable flags that this block reads or drives (1 = enabled); the views own the
    // meaning of the others.
    enum ControlFlag : int {
        FLAG_WAVE_FRONT_PLANE = 7,
        FLAG_WAVE_FRONT_CYLINDRICAL = 8,
        FLAG_WAVE_FRONT_SPHERICAL = 9,
        FLAG_WAVE_FRONT_GAUSSIAN = 10,
        FLAG_POLARIZATION_TE = 14,
        FLAG_POLARIZATION_TM = 15,
        FLAG_POLARIZATION_NP = 16,
        FLAG_POLARIZATION_GENERAL = 17,
        FLAG_CONICAL = 18,
        FLAG_MOUNTING_GENERAL = 22,
        FLAG_MOUNTING_ECHELLE = 23,
        FLAG_MOUNTING_BRAGG = 24,
        FLAG_MOUNTING_BLAZED = 25,
        FLAG_MOUNTING_CONSTANT_DEVIATION = 26,
        FLAG_MOUNTING_FIX_FOCUS = 27,
    };

    // An echelle or blaze candidate: its running number, the border's pool slot (echelle) or
    // the layer index (blaze), and the echelle incidence in degrees (0 for blaze entries).
    struct CIPEchelleBlaze {
        int number = -1;
        int index = -1;
        double value = 0.0;
    };

    // The strings of a candidate combo box and the one to select (−1: none).
    struct SComboContent {
        std::vector<std::string> items;
        int selected = -1;
    };

    // The values each mounting keeps while another mounting is shown, in the units they were
    // last stored in.
    struct SMountingMemory {
        int32_t constantDeviationUnit = 0; // angle unit of the Constant A.D. deviation
        int32_t braggUnit = 0;             // angle unit of the Bragg deviation
        int32_t fixFocusUnit = 0;          // unit of "fix focus const." (real family)
        int32_t constantDeviationOrder = 0;
        int32_t braggOrder = 0;
        int32_t fixFocusOrder = -1;
        double braggDeviation = 0.0;
        double constantDeviation = 0.0;
        double fixFocusConstant = 2.25;
    };

    // Constructed: every flag 0, no current layer or border, current sections −1, order table
    // stale, last drawn scene values that differ from any real one. Init must follow.
    CLvxInParams();
    ~CLvxInParams() override;

    void WriteExtra(CStorage* stream) override;
    void ReadExtra(CStorage* stream) override;
    // The length field of the extra part that the last ReadExtra met, also when it then
    // failed: kExtraLength for this program's own editor state, 0 for an input without any (a
    // console client's, through the Solver), −1 when none was met (the stream ended before
    // it, or no ReadExtra ran).
    int32_t GetReadExtraLength() const { return m_readExtraLength; }
    // The archive form above, storing or loading as the archive goes; after a load the
    // mounting state is stale and the current sections are (0, 0), as after ReadExtra.
    virtual void Serialize(CArchive& archive);

    // This block takes the other's input through the byte form (parameters, layers, borders
    // and the extra part, with the effects of ReadExtra), then the display units the byte form
    // does not carry. The order selection and the editor's current items stay this block's.
    void CopyFrom(const CLvxInParams& other);
    // The defaults of a new project. Parameters of the layers and borders stay as they are,
    // but for "type of groove profile changing along aperture", which becomes 0.
    void ResetToDefaults();
    // The tree's selection as a project starts with it: layer 0, the border of layer 1 (none
    // without it), the border's first part, no folder.
    void ResetTreeSelection();
    // The program's factors of the units "1/d", "1/wavelength" and "eV" from this input's
    // period and wavelength: what every value shown in those units is scaled by.
    void ApplyRunTimeUnitFactors() const;

    // ---- mountings

    // The order table and its cached inputs are stale: every input differs from the cache.
    void ResetMountingState();
    // "order number" and "deviation angle" (display unit) 0 and the Constant A.D. memory 0, 0.
    void ResetConstantDeviationValues();
    // The same for the Bragg mounting.
    void ResetBraggValues();
    // "order number" −1, "fix focus const." 2.25, and the Fix Focus memory the same.
    void ResetFixFocusValues();
    // "azimuth angle" := 25 deg, the azimuth a conical diffraction starts with.
    void SetDefaultConicalAzimuth();

    // Flags 23, 24, 25, 27 := !unavailable; a change posts its notice (WriteStatusPane mode 0).
    void SetEchelleAvailability(int unavailable);
    void SetBraggAvailability(int unavailable);
    void SetBlazedAvailability(int unavailable);
    void SetFixFocusAvailability(int unavailable);
    // A Bragg, Echelle, Blazed or Fix Focus mounting that is not available becomes General
    // with the notice "Optical mounting has been automatically set to General".
    void FallBackToGeneralMounting();
    // Bragg and Blazed are available when the conductivity is finite and the last medium is
    // lossless (Im N = 0), else not; then FallBackToGeneralMounting.
    void UpdateMountingAvailability();
    // Rebuilds the echelle and blaze candidates and the Echelle and Blazed availability, keeps
    // or replaces the selections, then FallBackToGeneralMounting.
    void UpdateEchelleBlazeLists();

    const std::vector<CIPEchelleBlaze>& GetEchelleEntries() const { return m_echelleEntries; }
    const std::vector<CIPEchelleBlaze>& GetBlazeEntries() const { return m_blazeEntries; }
    // The entry with that running number (null: none); valid until the next rebuild.
    const CIPEchelleBlaze* FindEchelleEntry(int number) const;
    const CIPEchelleBlaze* FindBlazeEntry(int number) const;
    // One string "(%i) %s" per entry (running number, the left angle of its border with its
    // unit) and the index of the current selection's string.
    SComboContent FillEchelleCombo() const;
    SComboContent FillBlazeCombo() const;
    // The entry whose number stands between the first "(" and the ")" after it becomes the
    // selection; "left facet angle" := its border's left angle in deg (and, for a blaze entry,
    // "order number" := its layer). False, nothing changed, when no entry has that number.
    bool SelectEchelleEntry(const std::string& text);
    bool SelectBlazeEntry(const std::string& text);
    const CIPEchelleBlaze& GetEchelleSelection() const { return m_echelleSelection; }
    const CIPEchelleBlaze& GetBlazeSelection() const { return m_blazeSelection; }

    // The Littrow order of the selected echelle border, seen from layer 0.
    int GetEchelleOrder() const;
    // The blaze order of the selected blaze layer L between layer 0, layer L − 1 and layer L.
    int GetBlazeOrder() const;
    // The Littrow incidence (degrees) of the border of pool slot `border`; false when none.
    bool ComputeEchelleIncidence(int border, double* angle) const;

    // ---- derived values

    // Makes the scanning view store its controls (CLvxEditorApp); then, for the separating
    // method, "number of Green function (or its normal derivatives) terms" := min(collocation
    // points, GetMaxPropagatingOrder() + 1). Always clears the order-table-stale flag.
    void UpdateGreenTerms();
    // The accuracy view's refresh of the Green terms: under the separating method, while the
    // order table is stale, the table is recomputed at the mounting's incidence when its inputs
    // moved (and the order selection takes its ranges), then "number of Green function (or its
    // normal derivatives) terms" := min(largest |m| of the table + 1, collocation points) and
    // the stale flag is cleared. A recomputed table leaves the cached index of layer 0 one unit
    // off, so that the next IsOrderTableStale reports a change and the light view's picture is
    // built from the new table. Nothing for the penetrating method, a table that is not stale
    // or a mounting without an incidence; true when the terms were set.
    bool UpdateGreenTermsFromOrderTable();
    // The largest |m| of the propagating reflected and transmitted orders at the mounting's
    // incidence; 0 when the incidence cannot be found.
    int GetMaxPropagatingOrder() const;
    // "grooved width" and "groove height" := the beam's footprint at the mounting's incidence
    // (unchanged when it cannot be found), then UpdateGaussianWaveFrontRadius. The control
    // that caused the update is not used.
    void UpdateBeamFootprint(int controlId);
    // For the Gaussian wave front, "wave front radius" := W·cos θ / (2·tan α) with W the grooved
    // width and α the angular divergence (the waist radius that spreads the beam over the
    // grooved width), keeping the radius of the other shapes in CLvxEditorApp and putting it
    // back when the shape leaves the Gaussian one.
    void UpdateGaussianWaveFrontRadius();
    // Current sections within ±(n − 1)/2 of the plane-section counts.
    void ClampCurrentSections();
    // The lowest and highest point (bottom, top) of the profile of the border of pool slot
    // `border` in the plane section the editor has current: meridional section current offset
    // + n_m / 2, sagittal current offset + n_s / 2 (integer halves of the plane-section
    // counts), measured as the pictures and profile pages draw it (GetBorderExtent). False
    // when no profile can be built there.
    bool GetCurrentSectionProfile(int border, double* bottom, double* top) const;

    // ---- order table and scene

    // Under the separating method a change of θ, azimuth, wavelength or period by 1e-10 or
    // more marks the order table stale. True when any cached input differs from the input.
    bool IsOrderTableStale(double incidence);
    void CacheOrderTableInputs(double incidence);
    // Fills the order table for the incidence θ (degrees) by the grating equation; false when
    // the transmitted directions cannot be found (the reflected ones are then filled).
    bool ComputeOrderTable(double incidence);
    // The order ranges into the two lines of the order selection.
    void UpdateOrderSelectionRanges();
    // Rebuilds the scene when its inputs changed and moves its highlight; true when the
    // picture must be redrawn. False, nothing drawn, when the incidence cannot be found.
    bool BuildDiffractionScene(IDiffractionScene* scene);

    // ---- edit operations

    // The 13 values of layer src onto layer dst with their display units; with shareBorder 1
    // and neither index 0, dst then holds the border of src. Parameter-model and memory
    // failures are reported (ReportKernelException, ReportMemException) and end the copy;
    // false then.
    bool CopyLayerParams(int src, int dst, int shareBorder);
    // Reorders the layers after the tree was rearranged: map[l] is the new index of old layer
    // l < n, or −1 for a removed layer; the kept layers must take the indices 0 … k − 1 with
    // layer 0 among them. Each keeps its values and its own border; the layer with index n
    // follows them at index k, and "number of borders" becomes k. A failure (a map of another
    // length or not of that form: CLvxException 3) is reported and leaves the layers, the
    // borders and their references as they were; false then.
    bool ApplyLayerMap(const int* map);
    bool ApplyLayerMap(std::span<const int> map);

    // ---- editor state

    int GetControlFlag(int flag) const;
    void SetControlFlag(int flag, int value);
    const std::array<int32_t, kControlFlagCount>& GetControlFlags() const { return m_flags; }

    SMountingMemory& GetMountingMemory() { return m_memory; }
    const SMountingMemory& GetMountingMemory() const { return m_memory; }
    int GetReserved() const { return m_reserved; }

    int GetCurrentBorder() const { return m_currentBorder; }
    void SetCurrentBorder(int slot);
    int GetCurrentLayer() const { return m_currentLayer; }
    void SetCurrentLayer(int layer) { m_currentLayer = layer; }
    int GetFolderFirstLayer() const { return m_folderFirstLayer; }
    int GetFolderLastLayer() const { return m_folderLastLayer; }
    void SetFolderLayers(int first, int last);
    int GetPreviewShown() const { return m_previewShown; }
    void SetPreviewShown(int shown) { m_previewShown = shown; }
    int GetCurrentMeridionalSection() const { return m_currentMeridional; }
    int GetCurrentSagittalSection() const { return m_currentSagittal; }
    // Sets both offsets, clamps them and clears the preview-shown flag when they changed.
    void SetCurrentSections(int meridional, int sagittal);

    int GetOrderTableStale() const { return m_orderTableStale; }
    void SetOrderTableStale(int stale) { m_orderTableStale = stale; }
    const std::vector<double>& GetOrderTable() const { return m_orderTable; }
    // The direction (degrees) of a reflected or transmitted order in the table.
    double GetOrderDirection(int order, bool reflected) const;
    void GetReflectedRange(int& min, int& max) const;
    void GetTransmittedRange(int& min, int& max) const;

    CLvxOrderSelection& GetOrderSelection() { return m_orderSelection; }
    const CLvxOrderSelection& GetOrderSelection() const { return m_orderSelection; }

private:
    // The inputs the order table was computed from.
    struct SOrderTableInputs {
        double incidence = 0.0;  // degrees
        double azimuth = 0.0;    // degrees
        double wavelength = 0.0; // nm
        double period = 0.0;     // nm
        double topIndexRe = 0.0;
        double topIndexIm = 0.0;
        double lastIndexRe = 0.0;
        double lastIndexIm = 0.0;
        double topMuRe = 0.0;
        double topMuIm = 0.0;
        double lastMuRe = 0.0;
        double lastMuIm = 0.0;
        int topSign = 1; // ±1
        int lastSign = 1;
    };

    // The incidence (degrees) of the mounting for the order count and the scene.
    bool GetMountingIncidence(double* angle) const;
    // Finite conductivity of the lowest border under the current solver type.
    bool IsFiniteConductivity() const;
    // The conductivity mode of the current solver type.
    int GetConductivityMode() const;
    // The current values the cache is compared with.
    SOrderTableInputs CurrentOrderTableInputs(double incidence) const;
    void SetMountingAvailability(int flag, int unavailable, const char* available,
                                 const char* unavailableText);
    CBorderParams* GetPoolBorder(int slot) const;

    SMountingMemory m_memory;
    int32_t m_orderTableStale = 1;
    int32_t m_currentBorder = -1;
    int32_t m_previewShown = 0;
    int32_t m_currentLayer = -1;
    int32_t m_folderFirstLayer = -1;
    int32_t m_folderLastLayer = -1;
    std::array<int32_t, kControlFlagCount> m_flags{};
    std::vector<double> m_orderTable;
    int32_t m_reflectedMin = 0;
    int32_t m_reflectedMax = 0;
    int32_t m_transmittedMin = kMaxOrder;
    int32_t m_transmittedMax = -kMaxOrder;
    CLvxOrderSelection m_orderSelection;
    CIPEchelleBlaze m_echelleSelection;
    CIPEchelleBlaze m_blazeSelection;
    std::vector<CIPEchelleBlaze> m_echelleEntries;
    std::vector<CIPEchelleBlaze> m_blazeEntries;
    int32_t m_reserved = 0;
    int32_t m_readExtraLength = -1;
    int32_t m_currentMeridional = -1;
    int32_t m_currentSagittal = -1;
    SOrderTableInputs m_cached;
    // What the scene was last built from; values no input has, so the first scene is built.
    double m_drawnPolarizationAngle = 2000.0;
    double m_drawnPhaseDifference = 2000.0;
    int32_t m_drawnConductivityMode = 1;
    int32_t m_drawnMode = 2;
    int32_t m_drawnCurrentOrder = -5100;
};

// The grating surface exists over the grooved area (the rule of the Solver's input check): a
// plane grating always; a cylindrical one when W ≤ 2|Rm|, a spherical one when also H ≤ 2|Rm|,
// an aspherical one when W ≤ 2|Rm| and H ≤ 2|Rs| (W grooved width, H groove height).
bool CheckGratingShape(const CInParams* in);

// The local period (or frequency) at plane section k of the meridional sections: with x the
// section's distance from the centre, v = "period A"·x² + "period B"·x added to the period (in
// mkm, x in mkm) when the period is the given quantity, else to the frequency (1/mm, x in mm);
// relative: divided by the central value. `ignored` is not used.
double GetSectionCoordinate(const CInParams* in, int k, int ignored, bool relative);
