// The reader object, its lookups and values, and the three scalar sections of the input file
// (Solver_optimizing, Grating_working_area, Beam_and_mounting_geometry).
#include "vestrel/in_params_xml_loader.h"

#include "common/data_folders.h"
#include "kernel/beam_footprint.h"
#include "model/base/mem_manager.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/scan_params.h"
#include "model/units.h"
#include "vestrel/xml_input_text.h"
#include "vestrel/xml_load_exception.h"

#include <cmath>
#include <new>

namespace {

// Codes of the messages (xml_load_exception.h).
enum : int {
    XML_NO_DOCUMENT = 2,
    XML_NOT_LOADED = 3,
    XML_NOT_PARSED = 4,
    XML_NO_WORKING_AREA = 5,
    XML_SOLVER_OPTIMIZING = 7,
    XML_COLLOCATION_POINTS = 8,
    XML_GREEN_TERMS = 9,
    XML_PLANE_SECTIONS = 12,
    XML_PLANE_WAVES = 13,
    XML_WORKING_AREA_TYPE = 14,
    XML_PERIOD = 15,
    XML_FREQUENCY = 16,
    XML_PERIOD_A = 17,
    XML_PERIOD_B = 18,
    XML_GROOVED_WIDTH = 19,
    XML_MERIDIONAL_RADIUS = 21,
    XML_SAGITTAL_RADIUS = 22,
    XML_NO_BEAM = 23,
    XML_WAVE_FRONT_TYPE = 25,
    XML_DIFFRACTION_TYPE = 26,
    XML_POLARIZATION_TYPE = 27,
    XML_MOUNTING = 28,
    XML_BEAM_SHAPE = 29,
    XML_WAVELENGTH = 30,
    XML_WAVE_FRONT_RADIUS = 31,
    XML_BEAM_WIDTH = 32,
    XML_BEAM_HEIGHT = 33,
    XML_BEAM_TURN = 34,
    XML_ANGULAR_DIVERGENCE = 35,
    XML_AZIMUTH = 36,
    XML_POLARIZATION_ANGLE = 37,
    XML_PHASE_DIFFERENCE = 38,
    XML_POLAR_ANGLE = 39,
    XML_LEFT_FACET_ANGLE = 40,
    XML_DEVIATION_ANGLE = 41,
    // The codes for the layer stack and its borders, 43 to 45, are declared beside the functions
    // that read them.
    XML_ORDER_NUMBER = 42,
};

constexpr const char* kBeamPath = "Grating/Beam_and_mounting_geometry";

// "line L, column C: message" of a parse error; what of it is known.
std::string ParseErrorDetail(int line, int column, const std::string& message) {
    std::string detail;
    if (line > 0) {
        detail = "line " + std::to_string(line);
        if (column > 0)
            detail += ", column " + std::to_string(column);
    }
    if (!message.empty())
        detail += (detail.empty() ? "" : ": ") + message;
    return detail;
}

[[noreturn]] void Fail(int code, int number = -1) {
    // A number of -1 means that the message concerns no particular layer or border.
    throw CXMLLoadException(code, number);
}

// Metres per unit of the length family, for the absolute units (A, nm, mkm, mm, m).
double MetresPerLengthUnit(int index) {
    // The order is that of the first five words in GetUnitIndex. Relative units and the -1 of an
    // unknown word give 0, which PrepareRelativeUnits takes as "not known yet" and not as a
    // length.
    static const double metres[] = {1e-10, 1e-9, 1e-6, 1e-3, 1.0};
    return index >= 0 && index <= LENGTH_UNIT_M ? metres[index] : 0.0;
}

// A word of the list, compared without regard to case: its index, or -1.
int WordIndex(const std::string& text, const char* const* words, int n) {
    // Several lists below are ordered so that the index found here is itself the enum value to
    // store; reordering such a list changes what a file means.
    for (int i = 0; i < n; ++i)
        if (EqualsNoCase(text, words[i]))
            return i;
    return -1;
}

} // namespace

// ---- object and entry

CInParamsXMLLoader::CInParamsXMLLoader(CInParams* params, CScanParams* scan)
    : m_params(params), m_scan(scan) {}

CInParamsXMLLoader::~CInParamsXMLLoader() = default;

std::string CInParamsXMLLoader::GetSampleProfilePath() {
    std::string folder;
    // The file name is appended without a separator, so the folder has to come back with one at
    // its end.
    GetBorderProfilesFolder(folder);
    return folder + "Sample.ggp";
}

// Fills the caller's params and scan in place through a loader that lives only for this call.
// Every problem found in the file leaves as a CXMLLoadException carrying a message code.
void CInParamsXMLLoader::LoadFromFile(const char* fileName, CInParams* params, CScanParams* scan) {
    if (params == nullptr || scan == nullptr)
        Fail(XML_NO_DOCUMENT);
    CInParamsXMLLoader loader(params, scan);
    try {
        loader.m_document = std::make_unique<CXmlDocument>();
    } catch (const std::bad_alloc&) {
        Fail(XML_NO_DOCUMENT);
    }
    // The document is parsed before params is touched, so a file that cannot be opened or parsed
    // leaves the caller's earlier parameters as they were.
    switch (loader.m_document->Load(fileName)) {
    case CXmlDocument::kLoaded:
        break;
    case CXmlDocument::kNotOpened:
        Fail(XML_NOT_LOADED);
    default: {
        // Where the parser stopped, so that the user finds the fault in the file.
        const CXmlDocument::SParseError& where = loader.m_document->GetParseError();
        // Built by hand and not through Fail, because the position text has to be attached before
        // the throw.
        CXMLLoadException e(XML_NOT_PARSED, -1);
        e.SetDetail(ParseErrorDetail(where.line, where.column, where.message).c_str());
        throw e;
    }
    }
    try {
        // From here on the earlier parameters are gone. If a section is refused later, params
        // keeps whatever was stored up to that point, so a caller must not use it as a complete
        // input.
        if (params->IsInitialized())
            params->Release();
        params->Init();
    } catch (const CLvxException&) {
        Fail(XML_NO_DOCUMENT);
    } catch (const CMemException&) {
        Fail(XML_NO_DOCUMENT);
    }
    try {
        loader.ReadAll();
    } catch (const std::bad_alloc&) {
        // No memory for what the file describes: refused as a layer stack that cannot be
        // built, the one part of a file that can grow without bound.
        Fail(43);
    }
}

void CInParamsXMLLoader::ReadAll() {
    // The order matters. Relative units come first because any length may use them, the solver
    // modes precede the layers because they decide whether a bottom layer is expected, and the
    // derived values come last because they are computed from what was read.
    PrepareRelativeUnits();
    ReadSolverOptimizing();
    ReadWorkingArea();
    ReadBeamAndMounting();
    ReadLayers();
    ReadScanningOptions();
    ComputeDerivedValues();
}

// ---- lookups

bool CInParamsXMLLoader::GetAttribute(CXmlNode node, const char* name, std::string& value) {
    return node.GetAttribute(name, value);
}

bool CInParamsXMLLoader::FindChild(CXmlNode node, const char* name, CXmlNode* child) {
    *child = node.FindChild(name);
    // The output is overwritten in either case; after a failed search it holds a null node.
    return !child->IsNull();
}

bool CInParamsXMLLoader::GetChildText(CXmlNode node, const char* name, std::string& text) {
    CXmlNode child;
    if (!FindChild(node, name, &child))
        return false;
    // An element that is present but empty succeeds with its text as it is; only a missing element
    // returns false. Judging the text is left to the caller.
    text = child.GetText();
    return true;
}

// Turns the node's unit word into an index within its family, or -1. The default applies only when
// the attribute is absent: a misspelt unit is not replaced by it but gives -1, which the callers
// refuse.
int CInParamsXMLLoader::GetUnitIndex(CXmlNode node, const char* defaultWord, int family) {
    std::string word;
    if (!node.GetAttribute("unit", word))
        word = defaultWord ? defaultWord : "";
    // Positions must agree with the LENGTH_UNIT_ constants, since the index goes straight to
    // SetValueIn. The last two words are the units that need a known period or wavelength.
    static const char* const kLength[] = {"a", "nm", "mkm", "mm", "m", "1/period", "1/wavelength"};
    static const char* const kAngle[] = {"deg", "grad", "radian"};
    if (family == UNIT_FAMILY_LENGTH)
        return WordIndex(word, kLength, 7);
    if (family == UNIT_FAMILY_ANGLE)
        return WordIndex(word, kAngle, 3);
    return -1;
}

bool CInParamsXMLLoader::GetChildNumber(CXmlNode node, const char* name, const char* defaultUnit,
                                        int family, double* value, int* unitIndex) {
    CXmlNode child;
    if (!FindChild(node, name, &child) || !ParseXmlReal(child.GetText(), value))
        return false;
    // unitIndex is written only inside this branch, so callers reading a plain number may pass a
    // null pointer for it along with a null default unit.
    if (defaultUnit != nullptr && *defaultUnit != '\0') {
        *unitIndex = GetUnitIndex(child, defaultUnit, family);
        if (*unitIndex < 0)
            return false;
    }
    return true;
}

bool CInParamsXMLLoader::GetIntAttribute(CXmlNode node, const char* name, int* value) {
    // The attribute's text passes through m_text, the scratch string shared by the readers, so a
    // text kept there from an earlier lookup is lost.
    return node.GetAttribute(name, m_text) && ParseXmlInteger(m_text, value);
}

bool CInParamsXMLLoader::GetRealAttribute(CXmlNode node, const char* name, double* value) {
    return node.GetAttribute(name, m_text) && ParseXmlReal(m_text, value);
}

// Common path for a child element with a unit. A missing element, bad number, unknown unit,
// unusable relative unit or value refused by the parameter all end in the one code and number the
// caller supplies.
void CInParamsXMLLoader::ReadUnitValue(CXmlNode node, const char* name, const char* defaultUnit,
                                       int family, CRealData& target, int code, int number) {
    double v = 0;
    int unit = 0;
    if (!GetChildNumber(node, name, defaultUnit, family, &v, &unit))
        Fail(code, number);
    // A length relative to the period or wavelength needs them known.
    if (family == UNIT_FAMILY_LENGTH &&
        ((unit == LENGTH_UNIT_INVERSE_PERIOD && m_periodMetres <= 0) ||
         (unit == LENGTH_UNIT_INVERSE_WAVELENGTH && m_wavelengthMetres <= 0)))
        Fail(code, number);
    try {
        target.SetValueIn(v, unit);
    } catch (const CLvxException&) {
        Fail(code, number);
    }
}

// Counterpart of ReadUnitValue for dimensionless values: with no default unit passed on, a unit
// attribute on the element is not looked at.
void CInParamsXMLLoader::ReadPlainValue(CXmlNode node, const char* name, CRealData& target,
                                        int code, int number) {
    double v = 0;
    if (!GetChildNumber(node, name, nullptr, -1, &v, nullptr))
        Fail(code, number);
    try {
        target.SetValue(v);
    } catch (const CLvxException&) {
        Fail(code, number);
    }
}

void CInParamsXMLLoader::ReadPathUnitValue(const std::string& path, const char* defaultUnit,
                                           int family, CRealData& target, int code) {
    // The path starts at the document root, not at a section node, so callers put the section path
    // in front of the element name.
    CXmlNode node = m_document->SelectSingleNode(path.c_str());
    double v = 0;
    if (node.IsNull() || !ParseXmlReal(node.GetText(), &v))
        Fail(code);
    // Follows the same rules as ReadUnitValue, including the refusal of "1/period" or
    // "1/wavelength" while that length is still 0.
    const int unit = GetUnitIndex(node, defaultUnit, family);
    if (unit < 0 || (family == UNIT_FAMILY_LENGTH &&
                     ((unit == LENGTH_UNIT_INVERSE_PERIOD && m_periodMetres <= 0) ||
                      (unit == LENGTH_UNIT_INVERSE_WAVELENGTH && m_wavelengthMetres <= 0))))
        Fail(code);
    try {
        target.SetValueIn(v, unit);
    } catch (const CLvxException&) {
        Fail(code);
    }
}

void CInParamsXMLLoader::PrepareRelativeUnits() {
    // Lengths may be given in periods or wavelengths ("1/period", "1/wavelength"), and the
    // working area comes before the beam section that holds both: read the two first, as
    // far as they can be read; the section readers report anything wrong with them.
    m_periodMetres = 0;
    // Zero marks a length as unknown, and the readers refuse units relative to it until a positive
    // value is stored.
    m_wavelengthMetres = 0;
    CXmlNode beam = m_document->SelectSingleNode(kBeamPath);
    if (beam.IsNull())
        return;
    double period = 0, periodValue = 0, wavelength = 0, wavelengthValue = 0;
    int periodUnit = -1, wavelengthUnit = -1;
    // A period of 500 nm becomes 500 * 1e-9 = 5e-7 m. A relative unit gives 0 at this point but
    // leaves its index in periodUnit for the step further down.
    if (GetChildNumber(beam, "period", "nm", UNIT_FAMILY_LENGTH, &periodValue, &periodUnit)) {
        period = periodValue * MetresPerLengthUnit(periodUnit);
    } else if (beam.FindChild("period").IsNull()) {
        // The frequency is consulted only when there is no period element at all, the same
        // precedence as in ReadPeriodOrFrequency. 1200 grooves per millimetre give 1e-3 / 1200,
        // about 8.33e-7 m.
        double f = 0;
        if (GetChildNumber(beam, "Frequency", nullptr, -1, &f, nullptr) && f > 0)
            period = 1e-3 / f; // grooves per millimetre
    }
    CXmlNode w = m_document->SelectSingleNode((std::string(kBeamPath) + "/Wavelength").c_str());
    if (!w.IsNull() && ParseXmlReal(w.GetText(), &wavelengthValue)) {
        wavelengthUnit = GetUnitIndex(w, "nm", UNIT_FAMILY_LENGTH);
        wavelength = wavelengthValue * MetresPerLengthUnit(wavelengthUnit);
    }
    // One of the two given relative to the other.
    if (period <= 0 && periodUnit == LENGTH_UNIT_INVERSE_WAVELENGTH && wavelength > 0)
        period = periodValue * wavelength;
    // A wavelength of 0.5 in "1/period" with a period of 1e-6 m gives 5e-7 m. If each is given
    // relative to the other, neither test succeeds, both stay 0 and later uses of these units are
    // refused.
    if (wavelength <= 0 && wavelengthUnit == LENGTH_UNIT_INVERSE_PERIOD && period > 0)
        wavelength = wavelengthValue * period;
    // The reciprocal is tested too, because a tiny positive period can overflow it to infinity.
    // The factor is the number of periods per metre: 1e-6 m gives 1e6.
    if (period > 0 && std::isfinite(1.0 / period)) {
        m_periodMetres = period;
        SetInversePeriodUnitFactor(1.0 / period);
    }
    if (wavelength > 0 && std::isfinite(1.0 / wavelength)) {
        m_wavelengthMetres = wavelength;
        SetInverseWavelengthUnitFactor(1.0 / wavelength);
    }
}

// ---- Solver_optimizing

void CInParamsXMLLoader::ReadSolverOptimizing() {
    CXmlNode node = m_document->SelectSingleNode("Grating/Solver_optimizing");
    if (node.IsNull())
        Fail(XML_SOLVER_OPTIMIZING);
    CInParams& p = *m_params;
    // Returns a reference to the shared m_text, valid only until the next lookup; each use below
    // compares the word at once. A missing attribute is refused here.
    auto word = [&](const char* name) -> const std::string& {
        if (!node.GetAttribute(name, m_text))
            Fail(XML_SOLVER_OPTIMIZING);
        return m_text;
    };
    // Only "true" switches an option on. Any other word counts as false, while a missing attribute
    // is still an error.
    auto isTrue = [&](const char* name) { return EqualsNoCase(word(name), "true"); };
    try {
        p.CalculationMode().SetValue(isTrue("Is_Separating_solver") ? CALCULATION_SEPARATING
                                                                    : CALCULATION_PENETRATING);
        // Any word other than "FOM" selects Gauss; the integration step below falls back to equal
        // x in the same way.
        p.AlgorithmType().SetValue(
            EqualsNoCase(word("Type_of_algorithm"), "FOM") ? ALGORITHM_FOM : ALGORITHM_GAUSS);
        const int perfect =
            isTrue("Is_Perfect_conductivity") ? CONDUCTIVITY_PERFECT : CONDUCTIVITY_FINITE;
        // One attribute serves two parameters, and the mode stored just above decides which of
        // them receives it. It must therefore be set first; ReadLayers later uses the resonance
        // one to see whether the stack has a bottom medium.
        if (p.CalculationMode().GetValue() != CALCULATION_SEPARATING)
            p.ResonanceCalculationMode().SetValue(perfect);
        else
            p.NormalCalculationMode().SetValue(perfect);
        m_obn = isTrue("obn");
        p.AcceleratingConvergence().SetValue(isTrue("Is_Accelerating_convergence") ? SWITCH_ON
                                                                                   : SWITCH_OFF);
        p.IntegrationStepType().SetValue(
            EqualsNoCase(word("Type_of_integration_step"), "s_interval") ? INTEGRATION_EQUAL_S
                                                                         : INTEGRATION_EQUAL_X);
    } catch (const CLvxException&) {
        Fail(XML_SOLVER_OPTIMIZING);
    }
    int n = 0;
    // The two counts have codes of their own, so that the message can name the setting. A number
    // that parses but is refused by the parameter gets the same code as one that is missing.
    if (!GetIntAttribute(node, "Amount_of_collocation_points", &n))
        Fail(XML_COLLOCATION_POINTS);
    try {
        p.CollocationPoints().SetValue(n);
    } catch (const CLvxException&) {
        Fail(XML_COLLOCATION_POINTS);
    }
    if (!GetIntAttribute(node, "Maximal_number_of_accountable_terms_or_orders", &n))
        Fail(XML_GREEN_TERMS);
    try {
        p.GreenTerms().SetValue(n);
    } catch (const CLvxException&) {
        Fail(XML_GREEN_TERMS);
    }
    try {
        p.EnableCache().SetValue(isTrue("Enable_cache") ? SWITCH_ON : SWITCH_OFF);
        p.ParallelProcessing().SetValue(isTrue("Enable_paralleling") ? SWITCH_ON : SWITCH_OFF);
        p.NearZoneOut().SetValue(isTrue("Save_near_field_parameters") ? 1 : 0);
        // Records which of the two quantities is to be varied. It does not say which one the file
        // contains; ReadPeriodOrFrequency finds that out from the elements present.
        p.PeriodFrequencyChoice().SetValue(isTrue("Period_But_Not_Frequency") ? VARY_PERIOD
                                                                              : VARY_FREQUENCY);
    } catch (const CLvxException&) {
        Fail(XML_SOLVER_OPTIMIZING);
    }
}

// ---- Grating_working_area

void CInParamsXMLLoader::ReadWorkingArea() {
    CXmlNode node = m_document->SelectSingleNode("Grating/Grating_working_area");
    if (node.IsNull())
        Fail(XML_NO_WORKING_AREA);
    CInParams& p = *m_params;
    int meridional = 0, sagittal = 0;
    // Both section counts are required for every type of area, the plane one included.
    if (!GetIntAttribute(node, "Number_of_plane_sections_meridional", &meridional) ||
        !GetIntAttribute(node, "Number_of_plane_sections_sagittal", &sagittal))
        Fail(XML_PLANE_SECTIONS);
    try {
        p.MeridionalSections().SetValue(meridional);
        p.SagittalSections().SetValue(sagittal);
    } catch (const CLvxException&) {
        Fail(XML_PLANE_SECTIONS);
    }

    if (!node.GetAttribute("Type_of_grating_working_area", m_text))
        Fail(XML_WORKING_AREA_TYPE);
    static const char* const kConcave[] = {"cylindrical", "spherical", "aspherical"};
    const bool plane = EqualsNoCase(m_text, "plane");
    // The -1 means two things, a plane area or an unknown word, which is why the next test looks
    // at plane as well.
    const int concave = plane ? -1 : WordIndex(m_text, kConcave, 3);
    if (!plane && concave < 0)
        Fail(XML_WORKING_AREA_TYPE);
    try {
        p.GratingShapeType().SetValue(plane ? GRATING_PLANE : GRATING_CONCAVE);
        if (!plane)
            p.ConcaveShape().SetValue(concave);
    } catch (const CLvxException&) {
        Fail(XML_WORKING_AREA_TYPE);
    }

    // One radius serves both directions unless the area is aspherical.
    ReadUnitValue(node, "Meridional_radius", "mm", UNIT_FAMILY_LENGTH, p.MeridionalRadius(),
                  XML_MERIDIONAL_RADIUS, -1);
    try {
        // Writing and reading in the same unit keeps the number unchanged. The copy is made for
        // every area; an aspherical one then overwrites it with its own sagittal radius.
        p.SagittalRadius().SetValueIn(p.MeridionalRadius().GetValueIn(LENGTH_UNIT_MM),
                                      LENGTH_UNIT_MM);
    } catch (const CLvxException&) {
        Fail(XML_MERIDIONAL_RADIUS);
    }
    // The element name is part of the input format and has to be matched in exactly this spelling.
    if (!plane && concave == CONCAVE_ASPHERICAL)
        ReadUnitValue(node, "Saggital_radius", "mm", UNIT_FAMILY_LENGTH, p.SagittalRadius(),
                      XML_SAGITTAL_RADIUS, -1);
}

// ---- Beam_and_mounting_geometry

void CInParamsXMLLoader::ReadPeriodOrFrequency(CXmlNode beam) {
    // Stores period and frequency as a consistent pair, whichever of them the file gives. If both
    // elements are present the period wins and the frequency element is ignored.
    CInParams& p = *m_params;
    CXmlNode period = beam.FindChild("period");
    if (!period.IsNull()) {
        double v = 0;
        int unit = 0;
        // The period in periods says nothing.
        if (!GetChildNumber(beam, "period", "nm", UNIT_FAMILY_LENGTH, &v, &unit) ||
            unit == LENGTH_UNIT_INVERSE_PERIOD ||
            (unit == LENGTH_UNIT_INVERSE_WAVELENGTH && m_wavelengthMetres <= 0))
            Fail(XML_PERIOD);
        try {
            p.Period().SetValueIn(v, unit);
            // The period is read back in millimetres because the frequency counts grooves per
            // millimetre: 500 nm is 5e-4 mm and gives 2000.
            p.Frequency().SetValue(1.0 / p.Period().GetValueIn(LENGTH_UNIT_MM));
        } catch (const CLvxException&) {
            Fail(XML_PERIOD);
        }
    } else {
        CXmlNode frequency = beam.FindChild("Frequency");
        double f = 0;
        if (frequency.IsNull() || !ParseXmlReal(frequency.GetText(), &f))
            Fail(XML_FREQUENCY);
        // Grooves per millimetre, the frequency's only unit.
        std::string unit;
        // The unit may be left out, but if it is written it must be "1/mm"; no conversion is made.
        if (frequency.GetAttribute("unit", unit) && !EqualsNoCase(unit, "1/mm"))
            Fail(XML_FREQUENCY);
        try {
            p.Frequency().SetValue(f);
            // Written as a negation so that a NaN is refused along with zero and negative values,
            // before the division below.
            if (!(f > 0))
                Fail(XML_FREQUENCY);
            p.Period().SetValueIn(1.0 / f, LENGTH_UNIT_MM);
        } catch (const CLvxException&) {
            Fail(XML_FREQUENCY);
        }
    }
    // Replaces the estimate of PrepareRelativeUnits with the stored value, so that beam and layer
    // lengths given in periods, read after this, use the same period as the parameters.
    m_periodMetres = p.Period().GetValueIn(LENGTH_UNIT_M);
    SetInversePeriodUnitFactor(1.0 / m_periodMetres);
    m_scan->period = m_periodMetres;
}

// Reads the beam section in dependency order: the period before lengths that may refer to it, the
// type words before the values they make necessary, and the mounting last, since its elements
// depend on the type stored earlier.
void CInParamsXMLLoader::ReadBeamAndMounting() {
    CXmlNode beam = m_document->SelectSingleNode(kBeamPath);
    if (beam.IsNull())
        Fail(XML_NO_BEAM);
    CInParams& p = *m_params;
    const std::string base = std::string(kBeamPath) + "/";

    // All orders are taken into the results.
    p.ReflectedMinusOrder().SetValue(-10000);
    p.ReflectedPlusOrder().SetValue(10000);
    p.TransmittedPlusOrder().SetValue(10000);
    p.TransmittedMinusOrder().SetValue(-10000);

    int meridional = 0, sagittal = 0;
    if (!GetIntAttribute(beam, "Number_of_plane_waves_meridional", &meridional) ||
        !GetIntAttribute(beam, "Number_of_plane_waves_sagittal", &sagittal))
        Fail(XML_PLANE_WAVES);
    try {
        p.WaveFrontMeridionalSections().SetValue(meridional);
        p.WaveFrontSagittalSections().SetValue(sagittal);
    } catch (const CLvxException&) {
        Fail(XML_PLANE_WAVES);
    }

    ReadPeriodOrFrequency(beam);

    CXmlNode factorA = m_document->SelectSingleNode((base + "Period_Frequency_Factor_A").c_str());
    CXmlNode factorB = m_document->SelectSingleNode((base + "Period_Frequency_Factor_B").c_str());
    if (factorA.IsNull() || factorB.IsNull())
        Fail(XML_PERIOD_B);
    double a = 0, b = 0;
    if (!ParseXmlReal(factorA.GetText(), &a))
        Fail(XML_PERIOD_A);
    try {
        p.PeriodA().SetValue(a);
    } catch (const CLvxException&) {
        Fail(XML_PERIOD_A);
    }
    if (!ParseXmlReal(factorB.GetText(), &b))
        Fail(XML_PERIOD_B);
    try {
        p.PeriodB().SetValue(b);
    } catch (const CLvxException&) {
        Fail(XML_PERIOD_B);
    }

    // One row per attribute that takes a word from a fixed list. The index of the word is the
    // value stored, so each list must follow the order of its enum; target points into the
    // parameters being filled.
    struct SWordAttribute {
        const char* name;
        const char* const* words;
        int count;
        int code;
        CEnumData* target;
    };
    static const char* const kWaveFront[] = {"plane", "cylindrical", "spherical", "gaussian"};
    static const char* const kDiffraction[] = {"classical", "conical"};
    static const char* const kPolarization[] = {"te", "tm", "np", "general"};
    static const char* const kMounting[] = {"general", "constant_ad", "bragg",
                                            "echelle", "blazed",      "fix_focus"};
    static const char* const kBeamShape[] = {"rectangular", "elliptical"};
    // The attribute names are those of the input format and must stay as they are spelt,
    // "Incedent_beam_shape" among them. Each row has its own code, so a message can tell which
    // attribute was refused.
    const SWordAttribute attributes[] = {
        {"Wave_front_type", kWaveFront, 4, XML_WAVE_FRONT_TYPE, &p.WaveFrontShape()},
        {"Type_of_diffraction", kDiffraction, 2, XML_DIFFRACTION_TYPE, &p.DiffractionType()},
        {"Type_of_polarization", kPolarization, 4, XML_POLARIZATION_TYPE, &p.PolarizationType()},
        {"Optical_mounting", kMounting, 6, XML_MOUNTING, &p.MountingType()},
        {"Incedent_beam_shape", kBeamShape, 2, XML_BEAM_SHAPE, &p.BeamShapeType()},
    };
    for (const SWordAttribute& w : attributes) {
        if (!beam.GetAttribute(w.name, m_text))
            Fail(w.code);
        const int v = WordIndex(m_text, w.words, w.count);
        if (v < 0)
            Fail(w.code);
        try {
            w.target->SetValue(v);
        } catch (const CLvxException&) {
            Fail(w.code);
        }
    }
    const int polarization = p.PolarizationType().GetValue();
    // The test also protects the table below, which has entries for indices 0 to 2 only. For "tm"
    // the index is 1, giving a polarization angle of 90 degrees and a phase difference of 0.
    if (polarization < OUT_POLARIZATION_GENERAL) {
        // TE, TM and the non-polarized light have fixed angles.
        static const double kAngles[] = {0, 90, 45};
        try {
            p.PolarizationAngle().SetValueIn(kAngles[polarization], ANGLE_UNIT_DEG);
            p.PhaseDifference().SetValueIn(0, ANGLE_UNIT_DEG);
        } catch (const CLvxException&) {
            Fail(XML_POLARIZATION_TYPE);
        }
    }

    ReadPathUnitValue(base + "Beam_width", "mm", UNIT_FAMILY_LENGTH, p.BeamWidth(), XML_BEAM_WIDTH);
    ReadPathUnitValue(base + "Beam_height", "mm", UNIT_FAMILY_LENGTH, p.BeamHeight(),
                      XML_BEAM_HEIGHT);
    ReadPathUnitValue(base + "Beam_turn", "deg", UNIT_FAMILY_ANGLE, p.BeamTurn(), XML_BEAM_TURN);
    {
        // The wavelength in wavelengths says nothing.
        CXmlNode w = m_document->SelectSingleNode((base + "Wavelength").c_str());
        // A missing element passes this test and is refused by the call that follows, with the
        // same code.
        if (!w.IsNull() &&
            GetUnitIndex(w, "nm", UNIT_FAMILY_LENGTH) == LENGTH_UNIT_INVERSE_WAVELENGTH)
            Fail(XML_WAVELENGTH);
        ReadPathUnitValue(base + "Wavelength", "nm", UNIT_FAMILY_LENGTH, p.Wavelength(),
                          XML_WAVELENGTH);
        // The stored value now takes the place of the early estimate, in the loader, in the unit
        // factor and in the scan parameters alike.
        m_wavelengthMetres = p.Wavelength().GetValueIn(LENGTH_UNIT_M);
        SetInverseWavelengthUnitFactor(1.0 / m_wavelengthMetres);
        m_scan->wavelength = m_wavelengthMetres;
    }
    const int waveFront = p.WaveFrontShape().GetValue();
    // A plane front has no radius, so its element may be absent. A Gaussian beam passes both this
    // test and the next and needs radius and divergence.
    if (waveFront != WAVE_FRONT_PLANE)
        ReadPathUnitValue(base + "Wave_front_radius", "mm", UNIT_FAMILY_LENGTH, p.WaveFrontRadius(),
                          XML_WAVE_FRONT_RADIUS);
    if (waveFront == WAVE_FRONT_GAUSSIAN)
        ReadPathUnitValue(base + "Angular_divergence", "deg", UNIT_FAMILY_ANGLE,
                          p.AngularDivergence(), XML_ANGULAR_DIVERGENCE);
    if (p.DiffractionType().GetValue() != DIFFRACTION_CLASSICAL) {
        ReadPathUnitValue(base + "Azimuth_angle", "deg", UNIT_FAMILY_ANGLE, p.AzimuthAngle(),
                          XML_AZIMUTH);
    } else {
        try {
            // Classical diffraction means a zero azimuth, so an Azimuth_angle element in such a
            // file is not read.
            p.AzimuthAngle().SetValueIn(0, ANGLE_UNIT_DEG);
        } catch (const CLvxException&) {
            Fail(XML_AZIMUTH);
        }
    }
    // Needed only for the general type; the other three had their angles set from the table above,
    // and these elements are ignored for them.
    if (polarization == OUT_POLARIZATION_GENERAL) {
        ReadPathUnitValue(base + "Polarization_angle", "deg", UNIT_FAMILY_ANGLE,
                          p.PolarizationAngle(), XML_POLARIZATION_ANGLE);
        ReadPathUnitValue(base + "Phase_difference", "deg", UNIT_FAMILY_ANGLE, p.PhaseDifference(),
                          XML_PHASE_DIFFERENCE);
    }
    ReadMounting(base, p.MountingType().GetValue());
}

// Each mounting requires only its own elements. All except the general one leave the polar angle
// unset here, to be computed in ComputeDerivedValues from the values stored by this function.
void CInParamsXMLLoader::ReadMounting(const std::string& base, int mounting) {
    CInParams& p = *m_params;
    // Reads a whole number given as element text, whereas GetIntAttribute takes it from an
    // attribute. Missing, malformed and refused values share the caller's code.
    auto readInt = [&](const char* name, CIntData& target, int code) {
        CXmlNode node = m_document->SelectSingleNode((base + name).c_str());
        int v = 0;
        if (node.IsNull() || !ParseXmlInteger(node.GetText(), &v))
            Fail(code);
        try {
            target.SetValue(v);
        } catch (const CLvxException&) {
            Fail(code);
        }
    };
    switch (mounting) {
    case MOUNTING_GENERAL: // general
        ReadPathUnitValue(base + "Polar_angle", "deg", UNIT_FAMILY_ANGLE, p.PolarAngle(),
                          XML_POLAR_ANGLE);
        break;
    case MOUNTING_ECHELLE: // echelle
        ReadPathUnitValue(base + "Echelle_left_angle", "deg", UNIT_FAMILY_ANGLE, p.LeftFacetAngle(),
                          XML_LEFT_FACET_ANGLE);
        break;
    case MOUNTING_FIX_FOCUS: { // fix focus
        // The constant is a plain number without a unit, so it is parsed here directly and not
        // through ReadPathUnitValue.
        CXmlNode node = m_document->SelectSingleNode((base + "Fix_focus_const").c_str());
        double c = 0;
        if (node.IsNull() || !ParseXmlReal(node.GetText(), &c))
            Fail(XML_DEVIATION_ANGLE);
        try {
            p.FixFocusConst().SetValue(c);
        } catch (const CLvxException&) {
            Fail(XML_DEVIATION_ANGLE);
        }
        readInt("Fix_focus_order_number", p.OrderNumber(), XML_ORDER_NUMBER);
        break;
    }
    case MOUNTING_BLAZED: // blazed
        // The element is called a layer number in the file, but its value goes to the order
        // number, as for the other mountings that need one. The facet angle uses the same element
        // as the echelle mounting.
        readInt("Blazed_layer_number", p.OrderNumber(), XML_ORDER_NUMBER);
        ReadPathUnitValue(base + "Echelle_left_angle", "deg", UNIT_FAMILY_ANGLE, p.LeftFacetAngle(),
                          XML_LEFT_FACET_ANGLE);
        break;
    default: // constant deviation, Bragg
        // Both mountings take the same pair of elements; which of the two equations applies is
        // known from MountingType, not from anything read here.
        ReadPathUnitValue(base + "Deviation_angle", "deg", UNIT_FAMILY_ANGLE, p.DeviationAngle(),
                          XML_DEVIATION_ANGLE);
        readInt("Constant_AD_or_Bragg_order_number", p.OrderNumber(), XML_ORDER_NUMBER);
        break;
    }
}

// Completes the input with values the file does not give directly. It relies on every section
// having been stored, so it has to stay the last step of ReadAll.
void CInParamsXMLLoader::ComputeDerivedValues() {
    CInParams& p = *m_params;
    // Mountings other than the general one fix the polar angle by their own equation; the
    // general mounting's angle is the one read.
    if (p.MountingType().GetValue() != MOUNTING_GENERAL) {
        try {
            // The computed angle is handed over in radians, while angles in the file default to
            // degrees; the unit argument must match what ComputeIncidenceAngle returns.
            p.PolarAngle().SetValueIn(p.ComputeIncidenceAngle(0, 0.0), ANGLE_UNIT_RADIAN);
        } catch (const CLvxException&) {
            Fail(XML_POLAR_ANGLE);
        }
    }
    try {
        // Comes after the polar angle, so that the fit finds the beam size and the final angle of
        // incidence already in the parameters. A refused result is reported as a fault of the
        // grooved width.
        FitGroovedAreaToBeam(&p);
    } catch (const CLvxException&) {
        Fail(XML_GROOVED_WIDTH);
    }
}
