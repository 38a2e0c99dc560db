#include "reports/in_params_xml_saver.h"

#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/number_text.h"
#include "model/profile_params.h"
#include "model/scan_binary.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"

#include <cstring>
#include <new>

namespace {

constexpr int kProfileSlots = CBorderParams::kSectionProfileCount; // 1090
// The Profile_number that stands for the border's own profile of a kind.
constexpr int kOwnProfileNumber = kProfileSlots - 1; // 1089

// Our own attributes; readers that do not know them ignore them.
constexpr const char* kFileNameAttribute = "Lvx_file_name";
constexpr const char* kTrigScaleAttribute = "Lvx_trig_scaling_coefficient";

std::string Int(int v) {
    return std::to_string(v);
}

// "%.20lf": the default form of a real.
std::string Real(double v) {
    return FormatFixedC(v, 20);
}

// "%.12lf": range starts and ends.
std::string Real12(double v) {
    return FormatFixedC(v, 12);
}

const char* Flag(bool b) {
    return b ? "true" : "false";
}

// The word of value v in a table of n words; null outside.
const char* Word(const char* const* words, int n, int v) {
    return v >= 0 && v < n ? words[v] : nullptr;
}

// A real without unit attribute: the stored value, the unit a fresh input block reads it in.
double Stored(const CRealData& value) {
    return value.GetStoredValue();
}

double InNm(const CRealData& value) {
    return value.GetValueIn(LENGTH_UNIT_NM);
}
double InMm(const CRealData& value) {
    return value.GetValueIn(LENGTH_UNIT_MM);
}
double InDeg(const CRealData& value) {
    return value.GetValueIn(ANGLE_UNIT_DEG);
}

const char* const kWaveFrontWords[] = {"plane", "cylindrical", "spherical", "gaussian"};
const char* const kPolarizationWords[] = {"TE", "TM", "NP", "General"};
const char* const kMountingWords[] = {"general", "constant_ad", "bragg",
                                      "echelle", "blazed",      "fix_focus"};
const char* const kBeamShapeWords[] = {"rectangular", "elliptical"};
const char* const kConcaveWords[] = {"cylindrical", "spherical", "aspherical"};
const char* const kInterpolationWords[] = {"constant", "linear", "cubic"};
const char* const kTrapezoidTypeWords[] = {"general", "lamellar", "triangular", "sawtooth"};
const char* const kTraDependentWords[] = {"left_angle", "right_angle", "ridge", "land", "depth"};
const char* const kSintraDependentWords[] = {"left_frequency", "right_frequency", "ridge", "land"};
const char* const kSectionKindWords[] = {"polygonal", "trigonometric", "cubic_spline"};

// Border_type by the border's profile type.
const char* BorderTypeWord(int type) {
    if (type >= 0 && type <= 3)
        return "trapezoidal";
    switch (type) {
    case BORDER_SINE_TRAPEZOIDAL:
    case BORDER_SINUSOIDAL:
        return "sine_trapezoidal";
    case BORDER_TRIGONOMETRIC:
        return "trigonometric";
    case BORDER_POLYGONAL:
        return "polygonal";
    case BORDER_CUBIC_SPLINE:
        return "cubic_spline";
    case BORDER_SECTION_DEPENDENT:
        return "section_dependent";
    default:
        return nullptr;
    }
}

// Trapezoid dependent-parameter codes.
enum { TRA_LEFT = 0, TRA_RIGHT = 1, TRA_RIDGE = 2, TRA_LAND = 3, TRA_DEPTH = 4 };

// The dependent-parameter choice written for a trapezoid type: a choice the type cannot use is
// replaced by the one the profile builder takes for it (lamellar: the ridge is given, so the
// land follows; triangular: no ridge and land, the depth follows from the angles; sawtooth: the
// left angle is the given size).
int WrittenTraDependent(int type, int dependent) {
    switch (type) {
    case BORDER_LAMELLAR:
        return dependent == TRA_RIDGE ? TRA_RIDGE : TRA_LAND;
    case BORDER_TRIANGULAR:
        return dependent == TRA_RIDGE || dependent == TRA_LAND ? TRA_DEPTH : dependent;
    case BORDER_SAWTOOTH:
        return dependent == TRA_RIDGE || dependent == TRA_LAND ? TRA_LEFT : dependent;
    default:
        return dependent;
    }
}

// Scanning parameter words, units (scan unit codes) and unit words of the three families.
struct SScanKindWord {
    const char* name;
    int unit; // the unit the values are written in; 0: no unit attribute
    const char* unitWord;
};

const SScanKindWord kRealKindWords[kScanRealKinds] = {
    {"Wave_front_radius", SCAN_UNIT_MM, "mm"},
    {"Wavelength", SCAN_UNIT_NM, "nm"},
    {"Polar_angle", SCAN_UNIT_DEG, "deg"},
    {"Azimuth_angle", SCAN_UNIT_DEG, "deg"},
    {"Polarization_angle", SCAN_UNIT_DEG, "deg"},
    {"Phase_difference", SCAN_UNIT_DEG, "deg"},
    {"Meridional_radius", SCAN_UNIT_MM, "mm"},
    {"Saggital_radius", SCAN_UNIT_MM, "mm"},
    {"Period", SCAN_UNIT_NM, "nm"},
    {"Frequency", SCAN_UNIT_PER_MM, nullptr}, // values in "1/mm", no unit attribute
    {"Deviation_angle", SCAN_UNIT_DEG, "deg"},
    {"Beam_width", SCAN_UNIT_MM, "mm"},
    {"Beam_height", SCAN_UNIT_MM, "mm"},
    {"Beam_turn", SCAN_UNIT_DEG, "deg"},
    {"Angular_divergence", SCAN_UNIT_DEG, "deg"},
};

const char* const kIntKindWords[kScanIntKinds] = {
    "Number_of_plane_sections_meridional",
    "Number_of_plane_sections_sagittal",
    "Constant_AD_or_Bragg_order_number",
    "Amount_of_collocation_points",
    "Maximal_number_of_accountable_orders_or_terms",
    "Number_of_plane_waves_meridional",
    "Number_of_plane_waves_sagittal",
};

// Border and layer kinds. Kinds without a unit attribute are written in the kind's default
// unit (which a reader assumes without the attribute), whatever unit the item shows.
const SScanKindWord kLBKindWords[kScanLBKinds] = {
    {"Vertical_shift", SCAN_UNIT_NM, "nm"},
    {"Real_part_RI", SCAN_UNIT_NONE, nullptr},
    {"Imaginary_part_RI", SCAN_UNIT_NONE, nullptr},
    {"Real_part_EP", SCAN_UNIT_NONE, nullptr},
    {"Imaginary_part_EP", SCAN_UNIT_NONE, nullptr},
    {"Prof_offset", SCAN_UNIT_NM, nullptr},
    {"Real_part_MP", SCAN_UNIT_NONE, nullptr},
    {"Imaginary_part_MP", SCAN_UNIT_NONE, nullptr},
    {"Depth", SCAN_UNIT_NM, "nm"},
    {"Ridge", SCAN_UNIT_NM, "nm"},
    {"Land", SCAN_UNIT_NM, "nm"},
    {"Left_angle", SCAN_UNIT_DEG, "deg"},
    {"Right_angle", SCAN_UNIT_DEG, "deg"},
    {"left_frequency", SCAN_UNIT_NONE, nullptr},
    {"right_frequency", SCAN_UNIT_NONE, nullptr},
    {"Scaling_coefficient", SCAN_UNIT_NONE, nullptr},
};

constexpr int kFirstBorderKind = 8;

} // namespace

// ---- the saver

CInParamsXMLSaver::CInParamsXMLSaver(CScanParams* scan, CInParams* params)
    : m_document(std::make_unique<CXmlDocument>()), m_scan(scan), m_params(params) {}

CInParamsXMLSaver::~CInParamsXMLSaver() = default;

bool CInParamsXMLSaver::SaveToFile(const char* path, CInParams* params, CScanParams* scan) {
    if (path == nullptr || *path == '\0' || params == nullptr || scan == nullptr)
        return false;
    try {
        CInParamsXMLSaver saver(scan, params);
        if (!saver.BuildDocument())
            return false;
        return saver.m_document->SaveIndented(path);
    } catch (const CLvxException&) {
        // A block that cannot be read (not initialised, a layer or border missing) is an
        // input the file cannot describe.
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int CInParamsXMLSaver::FreeProfileNumber(const bool used[1090]) {
    // From the top down, so that slot 0 (for polygons the absolute plane) comes last.
    for (int p = kOwnProfileNumber - 1; p >= 0; --p)
        if (!used[p])
            return p;
    return -1;
}

bool CInParamsXMLSaver::SetAttribute(CXmlNode element, const char* name, const std::string& text) {
    return element.SetAttribute(name, text);
}

bool CInParamsXMLSaver::AddTextElement(CXmlNode parent, const char* name, const std::string& text) {
    CXmlNode e = parent.AppendElement(name);
    return e && e.SetText(text);
}

bool CInParamsXMLSaver::AddUnitElement(CXmlNode parent, const char* unit, const char* name,
                                       const std::string& text) {
    CXmlNode e = parent.AppendElement(name);
    return e && e.SetAttribute("unit", unit) && e.SetText(text);
}

bool CInParamsXMLSaver::BuildDocument() {
    CXmlNode root = m_document->CreateRoot("Grating");
    return root && WriteSolverOptimizing(root) && WriteGratingWorkingArea(root) &&
           WriteBeamAndMountingGeometry(root) && WriteLayers(root) && WriteScanningOptions(root);
}

bool CInParamsXMLSaver::WriteSolverOptimizing(CXmlNode root) {
    CInParams& p = *m_params;
    CXmlNode e = root.AppendElement("Solver_optimizing");
    if (!e)
        return false;
    const bool separating = p.CalculationMode().GetValue() == 0;
    // The conductivity of the lowest border belongs to the sub-mode of the current solver.
    const int subMode =
        separating ? p.NormalCalculationMode().GetValue() : p.ResonanceCalculationMode().GetValue();
    return SetAttribute(e, "Is_Separating_solver", Flag(separating)) &&
           SetAttribute(e, "Solver_type", Flag(separating)) &&
           SetAttribute(e, "Type_of_algorithm",
                        p.AlgorithmType().GetValue() == 1 ? "FOM" : "Gauss") &&
           SetAttribute(e, "Is_Perfect_conductivity", Flag(subMode == 0)) &&
           SetAttribute(e, "obn", Flag(subMode == 0)) &&
           SetAttribute(e, "Is_Accelerating_convergence",
                        Flag(p.AcceleratingConvergence().GetValue() == 0)) &&
           SetAttribute(e, "Type_of_integration_step",
                        p.IntegrationStepType().GetValue() == 1 ? "s_interval" : "x_interval") &&
           SetAttribute(e, "Amount_of_collocation_points", Int(p.CollocationPoints().GetValue())) &&
           SetAttribute(e, "Maximal_number_of_accountable_terms_or_orders",
                        Int(p.GreenTerms().GetValue())) &&
           SetAttribute(e, "Enable_cache", Flag(p.EnableCache().GetValue() == 0)) &&
           SetAttribute(e, "Enable_paralleling", Flag(p.ParallelProcessing().GetValue() == 0)) &&
           SetAttribute(e, "Save_near_field_parameters", Flag(p.NearZoneOut().GetValue() == 1)) &&
           SetAttribute(e, "Period_But_Not_Frequency",
                        Flag(p.PeriodFrequencyChoice().GetValue() == 1));
}

bool CInParamsXMLSaver::WriteGratingWorkingArea(CXmlNode root) {
    CInParams& p = *m_params;
    CXmlNode e = root.AppendElement("Grating_working_area");
    if (!e)
        return false;
    const bool plane = p.GratingShapeType().GetValue() == 0;
    const char* shape = plane ? "plane" : Word(kConcaveWords, 3, p.ConcaveShape().GetValue());
    if (shape == nullptr)
        return false;
    if (!SetAttribute(e, "Number_of_plane_sections_meridional",
                      Int(p.MeridionalSections().GetValue())) ||
        !SetAttribute(e, "Number_of_plane_sections_sagittal",
                      Int(p.SagittalSections().GetValue())) ||
        !SetAttribute(e, "Type_of_grating_working_area", shape))
        return false;
    if (!AddUnitElement(e, "mm", "Meridional_radius", Real(InMm(p.MeridionalRadius()))))
        return false;
    if (!plane && p.ConcaveShape().GetValue() == 2)
        return AddUnitElement(e, "mm", "Saggital_radius", Real(InMm(p.SagittalRadius())));
    return true;
}

bool CInParamsXMLSaver::WriteBeamAndMountingGeometry(CXmlNode root) {
    CInParams& p = *m_params;
    CXmlNode e = root.AppendElement("Beam_and_mounting_geometry");
    if (!e)
        return false;
    const int waveFront = p.WaveFrontShape().GetValue();
    const int polarization = p.PolarizationType().GetValue();
    const int mounting = p.MountingType().GetValue();
    const bool conical = p.DiffractionType().GetValue() != 0;
    const char* waveFrontWord = Word(kWaveFrontWords, 4, waveFront);
    const char* polarizationWord = Word(kPolarizationWords, 4, polarization);
    const char* mountingWord = Word(kMountingWords, 6, mounting);
    const char* beamWord = Word(kBeamShapeWords, 2, p.BeamShapeType().GetValue());
    if (!waveFrontWord || !polarizationWord || !mountingWord || !beamWord)
        return false;
    if (!SetAttribute(e, "Number_of_plane_waves_meridional",
                      Int(p.WaveFrontMeridionalSections().GetValue())) ||
        !SetAttribute(e, "Number_of_plane_waves_sagittal",
                      Int(p.WaveFrontSagittalSections().GetValue())) ||
        !SetAttribute(e, "Wave_front_type", waveFrontWord) ||
        !SetAttribute(e, "Type_of_diffraction", conical ? "conical" : "classical") ||
        !SetAttribute(e, "Type_of_polarization", polarizationWord) ||
        !SetAttribute(e, "Optical_mounting", mountingWord) ||
        !SetAttribute(e, "Incedent_beam_shape", beamWord))
        return false;

    if (!AddUnitElement(e, "mm", "Beam_width", Real(InMm(p.BeamWidth()))) ||
        !AddUnitElement(e, "mm", "Beam_height", Real(InMm(p.BeamHeight()))) ||
        !AddUnitElement(e, "deg", "Beam_turn", Real(InDeg(p.BeamTurn()))) ||
        !AddUnitElement(e, "nm", "Wavelength", Real(InNm(p.Wavelength()))) ||
        !AddUnitElement(e, "nm", "Period", Real(InNm(p.Period()))) ||
        !AddTextElement(e, "Period_Frequency_Factor_A", Real(Stored(p.PeriodA()))) ||
        !AddTextElement(e, "Period_Frequency_Factor_B", Real(Stored(p.PeriodB()))))
        return false;
    if (waveFront != 0 &&
        !AddUnitElement(e, "mm", "Wave_front_radius", Real(InMm(p.WaveFrontRadius()))))
        return false;
    if (waveFront == 3 &&
        !AddUnitElement(e, "deg", "Angular_divergence", Real(InDeg(p.AngularDivergence()))))
        return false;
    // A conical problem is read only with its azimuth, 0 included.
    const double azimuth = InDeg(p.AzimuthAngle());
    if ((conical || azimuth != 0) && !AddUnitElement(e, "deg", "Azimuth_angle", Real(azimuth)))
        return false;
    if (polarization == 3 &&
        (!AddUnitElement(e, "deg", "Polarization_angle", Real(InDeg(p.PolarizationAngle()))) ||
         !AddUnitElement(e, "deg", "Phase_difference", Real(InDeg(p.PhaseDifference())))))
        return false;

    const std::string order = Int(p.OrderNumber().GetValue());
    switch (mounting) {
    case 0:
        return AddUnitElement(e, "deg", "Polar_angle", Real(InDeg(p.PolarAngle())));
    case 3:
        return AddUnitElement(e, "deg", "Echelle_left_angle", Real(InDeg(p.LeftFacetAngle())));
    case 4:
        return AddTextElement(e, "Blazed_layer_number", order) &&
               AddUnitElement(e, "deg", "Echelle_left_angle", Real(InDeg(p.LeftFacetAngle())));
    case 5:
        return AddTextElement(e, "Fix_focus_const", Real(Stored(p.FixFocusConst()))) &&
               AddTextElement(e, "Fix_focus_order_number", order);
    default: // 1 constant deviation, 2 Bragg
        return AddUnitElement(e, "deg", "Deviation_angle", Real(InDeg(p.DeviationAngle()))) &&
               AddTextElement(e, "Constant_AD_or_Bragg_order_number", order);
    }
}

bool CInParamsXMLSaver::WriteLayers(CXmlNode root) {
    CInParams& p = *m_params;
    CXmlNode layers = root.AppendElement("Layers");
    if (!layers)
        return false;
    CLayerList& list = p.GetLayerList();
    const int n = list.GetCount();
    if (!WriteLayer(layers, 0, "Top_layer"))
        return false;
    // Consecutive layers that share a border sit together in one Border element; the last
    // layer of the stack never does.
    CXmlNode border;
    int previous = list.GetLayer(0)->GetBorderIndex();
    for (int i = 1; i < n; ++i) {
        const int b = list.GetLayer(i)->GetBorderIndex();
        if (i == 1 || b != previous) {
            border = layers.AppendElement("Border");
            if (!border || !WriteBorder(border, b))
                return false;
        }
        if (i != n - 1 && !WriteLayer(border, i, "Layer"))
            return false;
        previous = b;
    }
    // A perfectly conducting substrate under the penetrating solver has no bottom medium.
    const bool noBottom =
        p.CalculationMode().GetValue() == 1 && p.ResonanceCalculationMode().GetValue() == 0;
    if (noBottom)
        return true;
    return WriteLayer(layers, n - 1, "Bottom_layer");
}

bool CInParamsXMLSaver::WriteLayer(CXmlNode parent, int index, const char* elementName) {
    CLayerParams* layer = m_params->GetLayerList().GetLayer(index);
    CXmlNode e = parent.AppendElement(elementName);
    if (!e)
        return false;
    const bool isRI = layer->UseCustomPermittivity().GetValue() != 1;
    const bool isCustom = layer->UseCustomRI().GetValue() == 1;
    if (!SetAttribute(e, "IsRI", Flag(isRI)))
        return false;
    if (isRI && !SetAttribute(e, "IsCustom", Flag(isCustom)))
        return false;
    if (!isRI) {
        if (!AddTextElement(e, "Real_part", Real(Stored(layer->PermittivityRe()))) ||
            !AddTextElement(e, "Imaginary_part", Real(Stored(layer->PermittivityIm()))))
            return false;
    } else if (isCustom) {
        if (!AddTextElement(e, "Real_part", Real(Stored(layer->RefractiveIndexRe()))) ||
            !AddTextElement(e, "Imaginary_part", Real(Stored(layer->RefractiveIndexIm()))))
            return false;
    } else {
        const char* name = layer->FileName().GetString();
        const char* interpolation =
            Word(kInterpolationWords, 3, layer->InterpolationType().GetValue());
        if (interpolation == nullptr || !AddTextElement(e, "Library_name", name ? name : "") ||
            !AddTextElement(e, "Type_of_interpolation", interpolation))
            return false;
    }
    if (!AddTextElement(e, "Real_part_RI", Real(Stored(layer->RefractiveIndexRe()))) ||
        !AddTextElement(e, "Imaginary_part_RI", Real(Stored(layer->RefractiveIndexIm()))) ||
        !AddTextElement(e, "Real_partEP", Real(Stored(layer->PermittivityRe()))) ||
        !AddTextElement(e, "Imaginary_partEP", Real(Stored(layer->PermittivityIm()))) ||
        !AddTextElement(e, "Real_part_magnetic_permeability",
                        Real(Stored(layer->PermeabilityRe()))) ||
        !AddTextElement(e, "Imaginary_part_magnetic_permeability",
                        Real(Stored(layer->PermeabilityIm()))) ||
        !AddTextElement(e, "Optical_constant_sign",
                        layer->OpticalConstantSign().GetValue() == 0 ? "positive_oc"
                                                                     : "negative_oc"))
        return false;
    const bool top = std::strcmp(elementName, "Top_layer") == 0;
    const bool bottom = std::strcmp(elementName, "Bottom_layer") == 0;
    if (!top &&
        !AddUnitElement(e, "nm", "Upper_profile_hor_offset", Real(InNm(layer->ProfileOffset()))))
        return false;
    if (!top && !bottom && !AddUnitElement(e, "nm", "Vertical_shift", Real(InNm(layer->Shift()))))
        return false;
    return true;
}

bool CInParamsXMLSaver::WriteBorder(CXmlNode borderElement, int index) {
    CBorderParams* border = m_params->GetBorderPool().GetAt(index);
    const int type = border->ShapeType().GetValue();
    const char* typeWord = BorderTypeWord(type);
    if (typeWord == nullptr)
        return false;
    CXmlNode props = borderElement.AppendElement("Border_properties");
    if (!props || !SetAttribute(props, "Border_type", typeWord) ||
        !SetAttribute(props, "Resize_on_Scanning",
                      Flag(border->ResizingForScanning().GetValue() == 1)))
        return false;
    if (type <= BORDER_SAWTOOTH)
        return WriteTrapezoidal(props, border);
    switch (type) {
    case BORDER_SINE_TRAPEZOIDAL:
    case BORDER_SINUSOIDAL:
        return WriteSineTrapezoidal(props, border);
    case BORDER_TRIGONOMETRIC:
        return WriteTrigonometric(props, border);
    case BORDER_POLYGONAL:
        return WritePolygonal(props, border);
    case BORDER_CUBIC_SPLINE:
        return WriteCubicSpline(props, border);
    default:
        return WriteSectionDependent(props, border);
    }
}

bool CInParamsXMLSaver::WriteTrapezoidal(CXmlNode parent, CBorderParams* border) {
    const int type = border->ShapeType().GetValue();
    const int d = WrittenTraDependent(type, border->TraDependent().GetValue());
    const char* dependentWord = Word(kTraDependentWords, 5, d);
    if (dependentWord == nullptr)
        return false;
    CXmlNode e = parent.AppendElement("Trapezoidal");
    if (!e || !SetAttribute(e, "type", kTrapezoidTypeWords[type]) ||
        !SetAttribute(e, "Profile_changing",
                      border->ProfileChanging().GetValue() == 1 ? "Classical_ruled"
                                                                : "Holo_ideal") ||
        !SetAttribute(e, "dependent_parameter", dependentWord) ||
        !SetAttribute(e, "isResizeWholeProfile",
                      Flag(border->ResizingForScanning().GetValue() == 1)))
        return false;
    struct Child {
        int code;
        const char* name;
        const char* unit;
        double value;
    };
    const Child ridge{TRA_RIDGE, "Ridge", "nm", InNm(border->RidgeWidth())};
    const Child depth{TRA_DEPTH, "Depth", "nm", InNm(border->Depth())};
    const Child left{TRA_LEFT, "Left_angle", "deg", InDeg(border->LeftAngle())};
    const Child right{TRA_RIGHT, "Right_angle", "deg", InDeg(border->RightAngle())};
    const Child land{TRA_LAND, "Land", "nm", InNm(border->BottomWidth())};
    auto write = [&](const Child& c) {
        return c.code == d || AddUnitElement(e, c.unit, c.name, Real(c.value));
    };
    switch (type) {
    case BORDER_TRAPEZOIDAL:
        return write(ridge) && write(depth) && write(left) && write(right) && write(land);
    case BORDER_LAMELLAR:
        return write(ridge) && write(depth) && write(land);
    case BORDER_TRIANGULAR:
        return write(depth) && write(left) && write(right);
    default: // sawtooth: only the given size
        for (const Child* c : {&depth, &left, &right})
            if (c->code == d)
                return AddUnitElement(e, c->unit, c->name, Real(c->value));
        return true;
    }
}

bool CInParamsXMLSaver::WriteSineTrapezoidal(CXmlNode parent, CBorderParams* border) {
    const bool sinusoidal = border->ShapeType().GetValue() == BORDER_SINUSOIDAL;
    CXmlNode e = parent.AppendElement("Sine_trapezoidal");
    if (!e || !SetAttribute(e, "type", sinusoidal ? "sinusoidal" : "sine_trapezoidal"))
        return false;
    const int d = border->SintraDependent().GetValue();
    if (!sinusoidal) {
        const char* dependentWord = Word(kSintraDependentWords, 4, d);
        if (dependentWord == nullptr || !SetAttribute(e, "dependent_parameter", dependentWord))
            return false;
    }
    if (!SetAttribute(e, "isResizeWholeProfile",
                      Flag(border->ResizingForScanning().GetValue() == 1)))
        return false;
    if (!sinusoidal) {
        if ((d != 2 && !AddUnitElement(e, "nm", "Ridge", Real(InNm(border->SintraRidgeWidth())))) ||
            (d != 3 && !AddUnitElement(e, "nm", "Land", Real(InNm(border->SintraBottomWidth())))) ||
            (d != 0 &&
             !AddTextElement(e, "Left_frequency", Real(Stored(border->LeftSineFrequency())))) ||
            (d != 1 &&
             !AddTextElement(e, "Right_frequency", Real(Stored(border->RightSineFrequency())))))
            return false;
    }
    return AddUnitElement(e, "nm", "Depth", Real(InNm(border->SintraDepth())));
}

namespace {

bool SetFileNameAttribute(CXmlNode e, const CStrData& name) {
    const char* text = name.GetString();
    return text == nullptr || *text == '\0' || e.SetAttribute(kFileNameAttribute, text);
}

} // namespace

bool CInParamsXMLSaver::WritePolygonal(CXmlNode parent, CBorderParams* border) {
    CPolyProfile& polygon = border->PolyProfile();
    CXmlNode e = parent.AppendElement("Polygonal");
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetAttribute(e, "Scaling_coefficient", Real(Stored(border->ScaleCoeffPoly()))) &&
           SetAttribute(e, "Absolute_plane_border",
                        Flag(polygon.AbsolutePlane().GetValue() == 1)) &&
           SetFileNameAttribute(e, polygon.FileName()) && WritePoints(e, &polygon);
}

bool CInParamsXMLSaver::WriteCubicSpline(CXmlNode parent, CBorderParams* border) {
    CCubicSplineProfile& spline = border->SplineProfile();
    CXmlNode e = parent.AppendElement("Cubic_spline");
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetFileNameAttribute(e, spline.FileName()) && WriteNodes(e, &spline);
}

bool CInParamsXMLSaver::WriteTrigonometric(CXmlNode parent, CBorderParams* border) {
    CTrigProfile& series = border->TrigProfile();
    CXmlNode e = parent.AppendElement("Trigonometric");
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetAttribute(e, "Scaling_coefficient", Real(Stored(border->ScaleCoeffTrig()))) &&
           SetFileNameAttribute(e, series.FileName()) && WriteHarmonics(e, &series);
}

bool CInParamsXMLSaver::WritePoints(CXmlNode parent, CPolyProfile* polygon) {
    CXmlNode points = parent.AppendElement("Points");
    if (!points)
        return false;
    const int n = polygon->SegmentCount().GetValue();
    polygon->X().UpdateSize();
    polygon->Y().UpdateSize();
    const int first = polygon->X().GetFirstIndex();
    const int firstY = polygon->Y().GetFirstIndex();
    for (int i = 0; i < n; ++i)
        if (!WritePoint(points, Stored(polygon->X().GetAt(first + i)),
                        Stored(polygon->Y().GetAt(firstY + i))))
            return false;
    return true;
}

bool CInParamsXMLSaver::WriteNodes(CXmlNode parent, CCubicSplineProfile* spline) {
    CXmlNode points = parent.AppendElement("Points");
    if (!points)
        return false;
    const int n = spline->NodeCount().GetValue();
    spline->NodeX().UpdateSize();
    spline->NodeY().UpdateSize();
    const int first = spline->NodeX().GetFirstIndex();
    const int firstY = spline->NodeY().GetFirstIndex();
    for (int i = 0; i < n; ++i)
        if (!WritePoint(points, Stored(spline->NodeX().GetAt(first + i)),
                        Stored(spline->NodeY().GetAt(firstY + i))))
            return false;
    return true;
}

bool CInParamsXMLSaver::WriteHarmonics(CXmlNode parent, CTrigProfile* series) {
    CXmlNode harmonics = parent.AppendElement("Harmonics");
    CXmlNode sines = harmonics.AppendElement("Sin_harmonics");
    CXmlNode cosines = harmonics.AppendElement("Cos_harmonics");
    if (!harmonics || !sines || !cosines)
        return false;
    series->SineCoefficients().UpdateSize();
    series->CosineCoefficients().UpdateSize();
    const int s = series->SineCount().GetValue();
    const int c = series->CosineCount().GetValue();
    const int firstS = series->SineCoefficients().GetFirstIndex();
    const int firstC = series->CosineCoefficients().GetFirstIndex();
    for (int i = 0; i < s; ++i)
        if (!WriteHarmonic(sines, i, Stored(series->SineCoefficients().GetAt(firstS + i))))
            return false;
    for (int i = 0; i < c; ++i)
        if (!WriteHarmonic(cosines, i, Stored(series->CosineCoefficients().GetAt(firstC + i))))
            return false;
    return true;
}

bool CInParamsXMLSaver::WritePoint(CXmlNode parent, double x, double y) {
    CXmlNode e = parent.AppendElement("point");
    return e && SetAttribute(e, "x_coordinate", Real(x)) &&
           SetAttribute(e, "y_coordinate", Real(y));
}

bool CInParamsXMLSaver::WriteHarmonic(CXmlNode parent, int number, double coefficient) {
    CXmlNode e = parent.AppendElement("harmonic");
    return e && SetAttribute(e, "Harmonic_number", Int(number)) &&
           SetAttribute(e, "Coefficient", Real(coefficient));
}

bool CInParamsXMLSaver::WriteSectionDependent(CXmlNode parent, CBorderParams* border) {
    const int M = m_params->MeridionalSections().GetValue();
    const int S = m_params->SagittalSections().GetValue();
    CXmlNode e = parent.AppendElement("Section_dependent");
    if (!e || !SetAttribute(e, "Scaling_coefficient", Real(Stored(border->ScaleCoeffPoly()))) ||
        !SetAttribute(e, kTrigScaleAttribute, Real(Stored(border->ScaleCoeffTrig()))))
        return false;

    // Which profile numbers the cells use, per kind (1089: the own profile).
    bool used[3][kProfileSlots] = {};
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < S; ++j) {
            const int kind = border->GetSectionKind(i, j, M, S);
            if (kind == SECTION_NONE)
                continue;
            const int index = border->GetSectionIndex(i, j, M, S);
            if (kind < 0 || kind > 2 || index < -1 || index >= kProfileSlots)
                return false; // a cell no reader could take back
            used[kind][index < 0 ? kOwnProfileNumber : index] = true;
        }
    // Slot 1089 would read back as the own profile: it moves to a number no cell uses.
    int slot1089Number[3] = {-1, -1, -1};
    for (int kind = 0; kind < 3; ++kind) {
        bool taken[kProfileSlots];
        std::memcpy(taken, used[kind], sizeof taken);
        bool holds1089 = false;
        for (int i = 0; i < M && !holds1089; ++i)
            for (int j = 0; j < S; ++j)
                if (border->GetSectionKind(i, j, M, S) == kind &&
                    border->GetSectionIndex(i, j, M, S) == kOwnProfileNumber) {
                    holds1089 = true;
                    break;
                }
        if (!holds1089)
            continue;
        slot1089Number[kind] = FreeProfileNumber(taken);
        if (slot1089Number[kind] < 0)
            return false;
    }

    // Profile numbers as written: -1 → 1089, 1089 → its free number.
    auto written = [&](int kind, int index) {
        if (index < 0)
            return kOwnProfileNumber;
        return index == kOwnProfileNumber ? slot1089Number[kind] : index;
    };
    bool referenced[3][kProfileSlots] = {};
    CXmlNode sections = e.AppendElement("Sections");
    if (!sections)
        return false;
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < S; ++j) {
            const int kind = border->GetSectionKind(i, j, M, S);
            if (kind == SECTION_NONE)
                continue;
            const int number = written(kind, border->GetSectionIndex(i, j, M, S));
            referenced[kind][number] = true;
            if (!WriteSection(sections, i, j, kind, number))
                return false;
        }

    // The number written back to the slot it stands for.
    auto slotOf = [&](int kind, int number) {
        return number == slot1089Number[kind] ? kOwnProfileNumber : number;
    };
    CXmlNode profiles = e.AppendElement("Profiles");
    if (!profiles)
        return false;
    for (int p = 0; p < kProfileSlots; ++p) {
        if (referenced[SECTION_POLYGONAL][p]) {
            const int slot = slotOf(SECTION_POLYGONAL, p);
            CPolyProfile* polygon = p == kOwnProfileNumber ? &border->PolyProfile()
                                                           : border->GetSectionPolyProfile(slot);
            if (!WriteSectionPolygonal(profiles, p, polygon))
                return false;
        }
        if (referenced[SECTION_TRIGONOMETRIC][p]) {
            const int slot = slotOf(SECTION_TRIGONOMETRIC, p);
            CTrigProfile* series = p == kOwnProfileNumber ? &border->TrigProfile()
                                                          : border->GetSectionTrigProfile(slot);
            if (!WriteSectionTrigonometric(profiles, p, series))
                return false;
        }
        if (referenced[SECTION_CUBIC_SPLINE][p]) {
            const int slot = slotOf(SECTION_CUBIC_SPLINE, p);
            CCubicSplineProfile* spline = p == kOwnProfileNumber
                                              ? &border->SplineProfile()
                                              : border->GetSectionSplineProfile(slot);
            if (!WriteSectionCubicSpline(profiles, p, spline))
                return false;
        }
    }
    return true;
}

bool CInParamsXMLSaver::WriteSection(CXmlNode sections, int i, int j, int kind, int profileNumber) {
    CXmlNode e = sections.AppendElement("Section");
    return e && SetAttribute(e, "Meridional_number", Int(i)) &&
           SetAttribute(e, "Saggital_number", Int(j)) &&
           SetAttribute(e, "Profile_number", Int(profileNumber)) &&
           SetAttribute(e, "Type_of_profile", kSectionKindWords[kind]);
}

namespace {

CXmlNode AppendProfile(CXmlNode profiles, int kind, int number) {
    CXmlNode e = profiles.AppendElement("Profile");
    if (!e || !e.SetAttribute("Type_of_profile", kSectionKindWords[kind]) ||
        !e.SetAttribute("Profile_number", std::to_string(number)))
        return CXmlNode();
    return e;
}

} // namespace

bool CInParamsXMLSaver::WriteSectionPolygonal(CXmlNode profiles, int number,
                                              CPolyProfile* polygon) {
    CXmlNode profile = AppendProfile(profiles, SECTION_POLYGONAL, number);
    CXmlNode e = profile ? profile.AppendElement("Polygonal") : CXmlNode();
    const char* name = polygon->FileName().GetString();
    const bool fromFile = !(name != nullptr && std::strcmp(name, kDefaultProfileFileName) == 0);
    return e && SetAttribute(e, "Is_from_file", Flag(fromFile)) &&
           SetAttribute(e, "Absolute_plane_border",
                        Flag(polygon->AbsolutePlane().GetValue() == 1)) &&
           SetFileNameAttribute(e, polygon->FileName()) && WritePoints(e, polygon);
}

bool CInParamsXMLSaver::WriteSectionTrigonometric(CXmlNode profiles, int number,
                                                  CTrigProfile* series) {
    CXmlNode profile = AppendProfile(profiles, SECTION_TRIGONOMETRIC, number);
    CXmlNode e = profile ? profile.AppendElement("Trigonometric") : CXmlNode();
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetFileNameAttribute(e, series->FileName()) && WriteHarmonics(e, series);
}

bool CInParamsXMLSaver::WriteSectionCubicSpline(CXmlNode profiles, int number,
                                                CCubicSplineProfile* spline) {
    CXmlNode profile = AppendProfile(profiles, SECTION_CUBIC_SPLINE, number);
    CXmlNode e = profile ? profile.AppendElement("cubic_spline") : CXmlNode();
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetFileNameAttribute(e, spline->FileName()) && WriteNodes(e, spline);
}

// ---- scanning options

bool CInParamsXMLSaver::WriteRealRange(CXmlNode parent, double start, double end, double step,
                                       int N, int L, bool nOwn, bool lOwn, int column) {
    // The step's sign follows the direction from start to end.
    if ((end < start && step > 0) || (end > start && step < 0))
        step = -step;
    CXmlNode e = parent.AppendElement("Range");
    return e && SetAttribute(e, "Start_value", Real12(start)) &&
           SetAttribute(e, "End_value", Real12(end)) && SetAttribute(e, "Step_value", Real(step)) &&
           SetAttribute(e, "NChangeable", Flag(nOwn)) &&
           SetAttribute(e, "LChangeable", Flag(lOwn)) && SetAttribute(e, "N_value", Int(N)) &&
           SetAttribute(e, "L_value", Int(L)) && SetAttribute(e, "Scannings", Int(column));
}

bool CInParamsXMLSaver::WriteIntRange(CXmlNode parent, int start, int end, int step, int N, int L,
                                      bool nOwn, bool lOwn, int column) {
    CXmlNode e = parent.AppendElement("Range");
    return e && SetAttribute(e, "Start_value", Int(start)) &&
           SetAttribute(e, "End_value", Int(end)) && SetAttribute(e, "Step_value", Int(step)) &&
           SetAttribute(e, "NChangeable", Flag(nOwn)) &&
           SetAttribute(e, "LChangeable", Flag(lOwn)) && SetAttribute(e, "N_value", Int(N)) &&
           SetAttribute(e, "L_value", Int(L)) && SetAttribute(e, "Scannings", Int(column));
}

bool CInParamsXMLSaver::WriteRealKind(CXmlNode options, int kind) {
    const ScanRealTable& table = m_scan->realTables[kind];
    if (table.count <= 0)
        return true;
    const SScanKindWord& w = kRealKindWords[kind];
    CXmlNode e = options.AppendElement("Scanning_parameter");
    if (!e || !SetAttribute(e, "Parameter_name", w.name) ||
        (w.unitWord && !SetAttribute(e, "unit", w.unitWord)))
        return false;
    for (int slot = 0; slot < kScanRanges; ++slot) {
        if (!table.ranges[slot].used)
            continue;
        double start = 0, end = 0, step = 0;
        int N = 0, L = 0, column = 0, number = 0;
        bool nOwn = false, lOwn = false;
        if (!ScanReal_GetRangeInUnit(m_scan, kind, slot, w.unit, &start, &end, &step, &N, &L, &nOwn,
                                     &lOwn, &column, &number) ||
            !WriteRealRange(e, start, end, step, N, L, nOwn, lOwn, column))
            return false;
    }
    return true;
}

bool CInParamsXMLSaver::WriteIntKind(CXmlNode options, int kind) {
    const ScanIntTable& table = m_scan->intTables[kind];
    if (table.count <= 0)
        return true;
    CXmlNode e = options.AppendElement("Scanning_parameter");
    if (!e || !SetAttribute(e, "Parameter_name", kIntKindWords[kind]))
        return false;
    for (int slot = 0; slot < kScanRanges; ++slot) {
        if (!table.ranges[slot].used)
            continue;
        int start = 0, end = 0, step = 0, N = 0, L = 0, column = 0, number = 0;
        bool nOwn = false, lOwn = false;
        if (!ScanInt_GetRange(m_scan, kind, slot, &start, &end, &step, &N, &L, &nOwn, &lOwn,
                              &column, &number) ||
            !WriteIntRange(e, start, end, step, N, L, nOwn, lOwn, column))
            return false;
    }
    return true;
}

bool CInParamsXMLSaver::WriteLBKind(CXmlNode options, int kind) {
    bool any = false;
    for (const auto& item : m_scan->lbItems[kind])
        any = any || item->table.count > 0;
    if (!any)
        return true;
    const SScanKindWord& w = kLBKindWords[kind];
    const bool border = kind >= kFirstBorderKind;
    CXmlNode e = options.AppendElement("Scanning_parameter");
    if (!e || !SetAttribute(e, "Parameter_name", w.name))
        return false;
    for (const auto& item : m_scan->lbItems[kind]) {
        if (item->table.count <= 0)
            continue;
        const int number = item->number;
        const int scanning = item->scanning;
        CXmlNode holder = e.AppendElement(border ? "Border" : "Layer");
        if (!holder)
            return false;
        if (border) {
            if (!SetAttribute(holder, "Border_number", Int(number)))
                return false;
        } else {
            int start = 0, end = 0, step = 0, N = 0, L = 0;
            bool nOwn = false, lOwn = false;
            if (!ScanLB_GetItemHeader(m_scan, kind, number, scanning, &start, &end, &step, &N, &L,
                                      &nOwn, &lOwn) ||
                !SetAttribute(holder, "Start_layer", Int(start)) ||
                !SetAttribute(holder, "End_layer", Int(end)) ||
                !SetAttribute(holder, "Step", Int(step)) ||
                !SetAttribute(holder, "Scannings", Int(scanning)))
                return false;
        }
        if (w.unitWord && !SetAttribute(holder, "unit", w.unitWord))
            return false;
        // The item's column: its two-dimensional scanning, or the kind's own.
        const int column = scanning > 0 ? kScan2DBase + scanning : kScanLBColumnBase + kind;
        for (int slot = 0; slot < kScanRanges; ++slot) {
            if (!item->table.ranges[slot].used)
                continue;
            double start = 0, end = 0, step = 0;
            int N = 0, L = 0, rangeNumber = 0;
            bool nOwn = false, lOwn = false;
            if (!ScanLB_GetRangeInUnit(m_scan, kind, number, slot, w.unit, &start, &end, &step, &N,
                                       &L, &nOwn, &lOwn, scanning, &rangeNumber) ||
                !WriteRealRange(holder, start, end, step, N, L, nOwn, lOwn, column))
                return false;
        }
    }
    return true;
}

bool CInParamsXMLSaver::WriteScanningOptions(CXmlNode root) {
    if (Scan_CountAllRanges(m_scan) == 0)
        return true;
    CXmlNode options = root.AppendElement("Scanning_options");
    if (!options)
        return false;
    for (int kind = 0; kind < kScanRealKinds; ++kind)
        if (!WriteRealKind(options, kind))
            return false;
    for (int kind = 0; kind < kScanIntKinds; ++kind)
        if (!WriteIntKind(options, kind))
            return false;
    for (int kind = 0; kind < kScanLBKinds; ++kind)
        if (!WriteLBKind(options, kind))
            return false;
    return true;
}
