// CInParams: the complete input of one diffraction computation.
//
// 50 described scalars (the light, the grating's working area and shape, the optical
// mounting, accuracy and solver options), the layer list and the reference-counted border
// pool. This is the block whose byte form travels to the Solver with every task; copies of it
// are made through that form (Write into a fresh CStorage, Read into another initialised
// block). The interactive program's block and the Solver's task input derive from it and add
// their own data through WriteExtra / ReadExtra.
//
// Byte form (Write; Read takes the same fields in the same order, little-endian):
//   parameter part: the 50 values in table order, 284 bytes (21 reals, 29 four-byte values;
//                   the offsets are listed with the members below)
//   layer part:     the border pool, the top layer, the count, per node its border slot and
//                   the layer (layer_list.h)
//   extra part:     nothing here; whatever a derived block's WriteExtra appends
// "number of borders" stands twice, in the parameter part and as the layer part's count;
// reading sets it from the layer part, last. The parameter part is stored as read, without a
// range check. A refused layer part leaves the layers, the borders and "number of borders" as
// they were (the other values of the parameter part then hold what was read).
//
// Typical use:
//
//   CInParams in;
//   in.Init();                                   // one layer node with border slot 0
//   in.Wavelength().SetValueIn(0.6328, LENGTH_UNIT_MKM);
//   CLayerParams* layer = in.GetLayerList().InsertLayer(1);   // new first node, new border
//   layer->Shift() = 200;                                      // nm
//   in.GetLayerList().InsertLayerWithBorder(2, layer->GetBorderIndex());  // shares it
//   CBorderParams* border = in.GetLayerBorder(1);
//   border->ShapeType() = BORDER_LAMELLAR;
//   CStorage s;
//   in.Write(&s);
#pragma once

#include "model/border_pool.h"
#include "model/layer_list.h"
#include "model/param_accessor.h"
#include "model/param_codes.h"
#include "model/params_block.h"
#include "model/scalar_params.h"

class CBorderParams;
class Profile;

class CInParams : public CParamsBlock {
public:
    // Table indices (GetParam); the byte offset of each value in the parameter part follows.
    enum Entry : int {
        kWaveFrontShape = 0,          //   0 "incidence wave front shape"
        kWaveFrontRadius,             //   4 "wave front radius"
        kWavelength,                  //  12 "wavelength"
        kPolarAngle,                  //  20 "polar angle"
        kAzimuthAngle,                //  28 "azimuth angle"
        kPolarizationAngle,           //  36 "polarization angle"
        kPhaseDifference,             //  44 "phase difference"
        kPolarizationType,            //  52 "type of polarization"
        kGratingShapeType,            //  56 "type of grating shape"
        kConcaveShape,                //  60 "concave"
        kGroovedWidth,                //  64 "grooved width"
        kGrooveHeight,                //  72 "groove height"
        kMeridionalRadius,            //  80 "meridional radius"
        kSagittalRadius,              //  88 "sagittal radius"
        kMeridionalSections,          //  96 "number of meridional plane sections"
        kSagittalSections,            // 100 "number of sagittal plane sections"
        kPeriod,                      // 104 "period"
        kFrequency,                   // 112 "frequency"
        kBorderCount,                 // 120 "number of borders"
        kPeriodA,                     // 124 "period A"
        kPeriodB,                     // 132 "period B"
        kMountingType,                // 140 "type of optical mounting"
        kDiffractionType,             // 144 "type of diffraction"
        kReflectedMinusOrder,         // 148 "reflected propagating minus order"
        kReflectedPlusOrder,          // 152 "reflected propagating plus order"
        kTransmittedMinusOrder,       // 156 "transmitted propagating minus order"
        kTransmittedPlusOrder,        // 160 "transmitted propagating plus order"
        kDeviationAngle,              // 164 "deviation angle"
        kOrderNumber,                 // 172 "order number"
        kLeftFacetAngle,              // 176 "left facet angle"
        kFixFocusConst,               // 184 "fix focus const."
        kCalculationMode,             // 192 "calculation mode"
        kNormalCalculationMode,       // 196 "normal calculation mode"
        kResonanceCalculationMode,    // 200 "resonance calculation mode"
        kAcceleratingConvergence,     // 204 "Accelerating ?onvergence"
        kIntegrationStepType,         // 208 "type of integration step"
        kAlgorithmType,               // 212 "type of algorithm"
        kCollocationPoints,           // 216 "General number of collocation points"
        kGreenTerms,                  // 220 "number of Green function (or its normal ...) terms"
        kEnableCache,                 // 224 "enable cache"
        kParallelProcessing,          // 228 "parallel processing"
        kNearZoneOut,                 // 232 "nearzone out"
        kPeriodFrequencyChoice,       // 236 "period frequency choice"
        kBeamShapeType,               // 240 "type of incedent beam shape"
        kBeamWidth,                   // 244 "Incident beam width"
        kBeamHeight,                  // 252 "Incident beam height"
        kBeamTurn,                    // 260 "Beam turn"
        kAngularDivergence,           // 268 "angular divergence"
        kWaveFrontMeridionalSections, // 276 "number of meridional plane sections of wave front"
        kWaveFrontSagittalSections,   // 280 "number of sagittal plane sections of wave front"
        kEntryCount
    };
    // Bytes of the parameter part.
    static constexpr int kParameterBytes = 284;

    // The 50 parameters, an empty layer list and an empty pool; nothing attached.
    CInParams();
    CInParams(const CInParams&) = delete;
    CInParams& operator=(const CInParams&) = delete;
    // Releases an initialised block.
    ~CInParams() override;

    static const SParamDesc* GetTable();

    // CParamsBlock::Init (every value at its table minimum), then the layer list with
    // "number of borders" as count member and this block's pool: one layer node holding a
    // new border (slot 0 of a fresh pool) and the top layer. CLvxException 7 when already
    // initialised; a failure leaves the block uninitialised.
    int Init() override;
    // The parameters, the layers (dropping their border references), then every border.
    void Release() override;
    // The parameter part, the layer part, then WriteExtra.
    int Write(CStorage* stream) override;
    // The parameter part, the layer part (replacing layers and borders), then ReadExtra.
    int Read(CStorage* stream) override;
    // The parameters, then the top layer and every node's layer in list order.
    void UpdateSizes() override;
    // Nothing here: a derived block appends its own data to the stream.
    virtual void WriteExtra(CStorage* stream);
    // Nothing here: a derived block takes back what its WriteExtra appended.
    virtual void ReadExtra(CStorage* stream);

    // The border of layer k ≥ 1: CLvxException 3 for layer 0 (the top layer has none), 6 for
    // a layer outside 0 … count or whose slot is not in use.
    CBorderParams* GetLayerBorder(int layer) const;

    // The pool slot of border number n of the stack: border 1 is the border of layer 1 and,
    // going down the layers 2 … count − 1, every change of slot starts the next number (layers
    // that share one border count it once). −1 for n < 1 and when the stack has fewer borders.
    // The numbering of the reports, the step titles and the border kinds of a scanning plan.
    int GetBorderIndexByNumber(int number) const;

    CLayerList& GetLayerList() { return m_layers; }
    const CLayerList& GetLayerList() const { return m_layers; }
    CBorderPool& GetBorderPool() { return m_pool; }
    const CBorderPool& GetBorderPool() const { return m_pool; }

    // ==== Grating optics of the block (defined in the kernel) ==============================
    // Read-only on the block. Angles in radians unless a line says degrees; lengths read in
    // nanometres; "frequency" in lines per nanometre. Layer 0 is the medium of incidence and
    // layer L − 1 (L = "number of borders") the last medium.

    // -- mountings and refraction (kernel/mounting.cpp) --
    // Constant A.D.: the incidence (degrees) at which "order number" leaves at "deviation
    // angle" from it, in the medium of layer 0. The angle is written once formed, also when a
    // later check fails.
    bool ComputeConstantDeviationIncidence(double* angle) const;
    // Bragg: the incidence (degrees) found by the three-pass search between layer 0 and layer
    // L − 1; false when GetTransmittedAzimuth fails or the search does (angle unchanged).
    bool ComputeBraggIncidence(double* angle) const;
    // Fix Focus: the incidence (degrees) of `order` with the constant cos β = c·cos α.
    bool ComputeFixFocusIncidence(int order, double constant, double* angle) const;
    // The azimuth refracted from layer 0 into layer L − 1 of `source` (this block when null):
    // sin φt = sin φ·Re N0/Re NL, φ of this block.
    bool GetTransmittedAzimuth(double* angle, const CInParams* source = nullptr) const;
    // sin θt = sin θ·cos φ/cos φt, without the index ratio (callers apply Re N0/Re NL).
    bool GetTransmittedPolar(double* angle, const CInParams* source = nullptr) const;

    // -- stack extent and facet layers (kernel/stack_extent.cpp) --
    // Highest minus lowest point of the border's profile for plane section (i, j), built for
    // measuring; false when no profile can be built.
    bool GetProfileHeight(int border, int i, int j, double* height) const;
    // Vertical extent, in periods, of the stack from the border above layer a to the border
    // below layer b (sections −1: the central ones). 0 when a > b or a border profile cannot
    // be built; *ok (when given) tells the second case apart from a true 0.
    double GetVerticalShift(int a, int b, int i, int j, bool* ok = nullptr) const;
    // Thickness of layer a measured normal to the left and right facets of the trapezoid-
    // family borders above and below it (nanometres; −1 for a side without a normal distance);
    // false unless 1 ≤ a ≤ L − 2, both borders have the same groove and one side succeeds.
    bool GetFacetLayerThickness(double* left, double* right, int layer) const;

    // -- incidence, plane sections and wave fronts (kernel/incidence.cpp) --
    // Base angle of incidence of the mounting plus wave·step (no range checks).
    double ComputeIncidenceAngle(int wave, double step) const;
    // Incidence of plane wave (p, q) on plane section (i, j); counts −1 are the block's own.
    // False, nothing written, for an index out of range.
    bool GetSectionIncidence(int i, int j, int p, int q, double* polar, double* azimuth,
                             int nM = -1, int nS = -1) const;
    // Angular steps between neighbouring plane waves of the wave front.
    void GetWaveFrontSteps(double* azimuthStep, double* polarStep) const;
    // Distance from the source to the centre of plane section (i, j), nanometres.
    double GetSourceDistance(int i, int j) const;
    // Weight of a section (or, by plane wave, of a plane wave) of a Gaussian wave front.
    double GetGaussianWeight(double theta, double phi, int i, int j, double waist, double factor,
                             bool byPlaneWave) const;
    // rows[r][c] for r < rowCount, c < rowLength: 1, or the Gaussian weights (by section
    // normalised to a largest value of 1).
    void ComputeWaveFrontWeights(double** rows, int rowCount, int rowLength,
                                 bool byPlaneWave) const;
    // Fraction of each of nM × nS cells of the footprint's bounding box lit by the beam
    // (rows null: nothing to fill). Fine: 40 × 40 samples per cell.
    void ComputeBeamFootprint(double** rows, int nM, int nS, bool fine) const;
    // The coverage, times the normalised Gaussian weight of each section when not fine.
    void ComputeSectionWeights(double** rows, int nM, int nS, bool fine) const;
    // Largest order number that propagates in reflection or transmission; 0 for an unknown
    // mounting, a failed mounting incidence or a library file that cannot be read.
    int CountPropagatingOrders() const;
    // "number of Green function (or its normal derivatives) terms" + CountPropagatingOrders()
    // − base, and 0 below 1.
    int GetGreenTermCount(int base) const;

    // -- border profile construction (kernel/border_profile_builder.cpp) --
    // The discretised profile of the border of pool slot `border` for plane section (i, j);
    // the caller owns it. Null when the type has no builder or the shape is impossible.
    // measure: 500 points for measuring or drawing, spaced by measureMode; fine: at least 1000
    // points. leftAngles, rightAngles (radians) and depths (periods) per meridional section
    // (may be null) override a classically ruled groove. Not measuring, with spacing by
    // abscissa, a polygon or spline that is not a function of x (or has a vertical wall)
    // raises CCheckException 28.
    Profile* CreateBorderProfile(int border, int i, int j, bool measure, bool fine,
                                 const double* leftAngles, const double* rightAngles,
                                 const double* depths, int measureMode) const;
    // Trapezoid family and sine trapezoid from the border's own sizes (types 0 to 5).
    Profile* CreateShapeProfile(CBorderParams* border, bool measure, int measureMode,
                                bool fine) const;
    // Classically ruled trapezoid family (types 0 to 3), facets tilted for section i.
    Profile* CreateRuledProfile(CBorderParams* border, int i, bool measure,
                                const double* leftAngles, const double* rightAngles,
                                const double* depths, int measureMode, bool fine) const;
    // Trigonometric, polygonal, cubic-spline and section-dependent borders (types 6 to 9).
    Profile* CreateTableProfile(CBorderParams* border, int i, int j, bool measure, int measureMode,
                                bool fine) const;
    // Facet angles (degrees, in: the untilted ones) and depth (periods) of a classically ruled
    // trapezoid-family groove in meridional section i; false, nothing written, when the
    // grooved width exceeds twice the meridional radius (no tilt exists).
    bool ComputeTrapezoidGeometry(CBorderParams* border, int i, double* left, double* right,
                                  double* depth) const;
    // Lowest and highest height of the border's profile (not fine, measure mode 1); false when
    // no profile can be built.
    bool GetBorderExtent(int border, int i, int j, bool measure, double* bottom, double* top) const;
    // ==== end of grating optics ===========================================================

    LVX_PARAM_ACCESSOR(CEnumParam, WaveFrontShape, m_waveFrontShape)
    LVX_PARAM_ACCESSOR(CRealParam, WaveFrontRadius, m_waveFrontRadius)
    LVX_PARAM_ACCESSOR(CRealParam, Wavelength, m_wavelength)
    LVX_PARAM_ACCESSOR(CRealParam, PolarAngle, m_polarAngle)
    LVX_PARAM_ACCESSOR(CRealParam, AzimuthAngle, m_azimuthAngle)
    LVX_PARAM_ACCESSOR(CRealParam, PolarizationAngle, m_polarizationAngle)
    LVX_PARAM_ACCESSOR(CRealParam, PhaseDifference, m_phaseDifference)
    LVX_PARAM_ACCESSOR(CEnumParam, PolarizationType, m_polarizationType)
    LVX_PARAM_ACCESSOR(CEnumParam, GratingShapeType, m_gratingShapeType)
    LVX_PARAM_ACCESSOR(CEnumParam, ConcaveShape, m_concaveShape)
    LVX_PARAM_ACCESSOR(CRealParam, GroovedWidth, m_groovedWidth)
    LVX_PARAM_ACCESSOR(CRealParam, GrooveHeight, m_grooveHeight)
    LVX_PARAM_ACCESSOR(CRealParam, MeridionalRadius, m_meridionalRadius)
    LVX_PARAM_ACCESSOR(CRealParam, SagittalRadius, m_sagittalRadius)
    LVX_PARAM_ACCESSOR(CIntParam, MeridionalSections, m_meridionalSections)
    LVX_PARAM_ACCESSOR(CIntParam, SagittalSections, m_sagittalSections)
    LVX_PARAM_ACCESSOR(CRealParam, Period, m_period)
    LVX_PARAM_ACCESSOR(CRealParam, Frequency, m_frequency)
    LVX_PARAM_ACCESSOR(CIntParam, BorderCount, m_borderCount)
    LVX_PARAM_ACCESSOR(CRealParam, PeriodA, m_periodA)
    LVX_PARAM_ACCESSOR(CRealParam, PeriodB, m_periodB)
    LVX_PARAM_ACCESSOR(CEnumParam, MountingType, m_mountingType)
    LVX_PARAM_ACCESSOR(CEnumParam, DiffractionType, m_diffractionType)
    LVX_PARAM_ACCESSOR(CIntParam, ReflectedMinusOrder, m_reflectedMinusOrder)
    LVX_PARAM_ACCESSOR(CIntParam, ReflectedPlusOrder, m_reflectedPlusOrder)
    LVX_PARAM_ACCESSOR(CIntParam, TransmittedMinusOrder, m_transmittedMinusOrder)
    LVX_PARAM_ACCESSOR(CIntParam, TransmittedPlusOrder, m_transmittedPlusOrder)
    LVX_PARAM_ACCESSOR(CRealParam, DeviationAngle, m_deviationAngle)
    LVX_PARAM_ACCESSOR(CIntParam, OrderNumber, m_orderNumber)
    LVX_PARAM_ACCESSOR(CRealParam, LeftFacetAngle, m_leftFacetAngle)
    LVX_PARAM_ACCESSOR(CRealParam, FixFocusConst, m_fixFocusConst)
    LVX_PARAM_ACCESSOR(CEnumParam, CalculationMode, m_calculationMode)
    LVX_PARAM_ACCESSOR(CEnumParam, NormalCalculationMode, m_normalCalculationMode)
    LVX_PARAM_ACCESSOR(CEnumParam, ResonanceCalculationMode, m_resonanceCalculationMode)
    LVX_PARAM_ACCESSOR(CEnumParam, AcceleratingConvergence, m_acceleratingConvergence)
    LVX_PARAM_ACCESSOR(CEnumParam, IntegrationStepType, m_integrationStepType)
    LVX_PARAM_ACCESSOR(CEnumParam, AlgorithmType, m_algorithmType)
    LVX_PARAM_ACCESSOR(CIntParam, CollocationPoints, m_collocationPoints)
    LVX_PARAM_ACCESSOR(CIntParam, GreenTerms, m_greenTerms)
    LVX_PARAM_ACCESSOR(CEnumParam, EnableCache, m_enableCache)
    LVX_PARAM_ACCESSOR(CEnumParam, ParallelProcessing, m_parallelProcessing)
    LVX_PARAM_ACCESSOR(CEnumParam, NearZoneOut, m_nearZoneOut)
    LVX_PARAM_ACCESSOR(CEnumParam, PeriodFrequencyChoice, m_periodFrequencyChoice)
    LVX_PARAM_ACCESSOR(CEnumParam, BeamShapeType, m_beamShapeType)
    LVX_PARAM_ACCESSOR(CRealParam, BeamWidth, m_beamWidth)
    LVX_PARAM_ACCESSOR(CRealParam, BeamHeight, m_beamHeight)
    LVX_PARAM_ACCESSOR(CRealParam, BeamTurn, m_beamTurn)
    LVX_PARAM_ACCESSOR(CRealParam, AngularDivergence, m_angularDivergence)
    LVX_PARAM_ACCESSOR(CIntParam, WaveFrontMeridionalSections, m_waveFrontMeridionalSections)
    LVX_PARAM_ACCESSOR(CIntParam, WaveFrontSagittalSections, m_waveFrontSagittalSections)

private:
    CEnumParam m_waveFrontShape;
    CRealParam m_waveFrontRadius;
    CRealParam m_wavelength;
    CRealParam m_polarAngle;
    CRealParam m_azimuthAngle;
    CRealParam m_polarizationAngle;
    CRealParam m_phaseDifference;
    CEnumParam m_polarizationType;
    CEnumParam m_gratingShapeType;
    CEnumParam m_concaveShape;
    CRealParam m_groovedWidth;
    CRealParam m_grooveHeight;
    CRealParam m_meridionalRadius;
    CRealParam m_sagittalRadius;
    CIntParam m_meridionalSections;
    CIntParam m_sagittalSections;
    CRealParam m_period;
    CRealParam m_frequency;
    CIntParam m_borderCount;
    CRealParam m_periodA;
    CRealParam m_periodB;
    CEnumParam m_mountingType;
    CEnumParam m_diffractionType;
    CIntParam m_reflectedMinusOrder;
    CIntParam m_reflectedPlusOrder;
    CIntParam m_transmittedMinusOrder;
    CIntParam m_transmittedPlusOrder;
    CRealParam m_deviationAngle;
    CIntParam m_orderNumber;
    CRealParam m_leftFacetAngle;
    CRealParam m_fixFocusConst;
    CEnumParam m_calculationMode;
    CEnumParam m_normalCalculationMode;
    CEnumParam m_resonanceCalculationMode;
    CEnumParam m_acceleratingConvergence;
    CEnumParam m_integrationStepType;
    CEnumParam m_algorithmType;
    CIntParam m_collocationPoints;
    CIntParam m_greenTerms;
    CEnumParam m_enableCache;
    CEnumParam m_parallelProcessing;
    CEnumParam m_nearZoneOut;
    CEnumParam m_periodFrequencyChoice;
    CEnumParam m_beamShapeType;
    CRealParam m_beamWidth;
    CRealParam m_beamHeight;
    CRealParam m_beamTurn;
    CRealParam m_angularDivergence;
    CIntParam m_waveFrontMeridionalSections;
    CIntParam m_waveFrontSagittalSections;

    CLayerList m_layers;
    CBorderPool m_pool;
};
