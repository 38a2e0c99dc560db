/*
 * Builds the whole XML tree of an input in memory and saves it only when every part has succeeded.
 * SaveToFile creates a short-lived saver, BuildDocument appends the sections under the root one
 * after another, and each writer returns false at its first failure, which ends the chain before
 * the file is touched. The writers share the document and the input block through members and pass
 * element handles down by value. Enumerated settings become words through tables, and sizes are
 * converted to the unit named in their attribute. Which child elements appear depends on the modes
 * chosen, so a branch here decides what a reader will find.
 */
#include "reports/in_params_xml_saver.h"

#include "common/number_text.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/scan_binary.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"
#include "reports/in_params_xml_values.h"

#include <cstring>
#include <new>

using namespace in_params_xml;

namespace {

// Indexed by the stored setting value, so the order of the words is part of the file format:
// inserting one in the middle would rename the values after it. The lengths are repeated as
// literals in the calls of Word and must change together with the tables.
const char* const kWaveFrontWords[] = {"plane", "cylindrical", "spherical", "gaussian"};
const char* const kPolarizationWords[] = {"TE", "TM", "NP", "General"};
// The positions also have to agree with the mounting switch in WriteBeamAndMountingGeometry, which
// picks the child elements by the same value.
const char* const kMountingWords[] = {"general", "constant_ad", "bragg",
                                      "echelle", "blazed",      "fix_focus"};
const char* const kBeamShapeWords[] = {"rectangular", "elliptical"};
const char* const kConcaveWords[] = {"cylindrical", "spherical", "aspherical"};

} // namespace

// Takes the plan first and the input second, the reverse of SaveToFile. Both stay owned by the
// caller: the saver keeps plain pointers, deletes neither, and needs them alive until the save has
// ended.
CInParamsXMLSaver::CInParamsXMLSaver(CScanParams* scan, CInParams* params)
    : m_document(std::make_unique<CXmlDocument>()), m_scan(scan), m_params(params) {}

CInParamsXMLSaver::~CInParamsXMLSaver() = default;

bool CInParamsXMLSaver::SaveToFile(const char* path, CInParams* params, CScanParams* scan) {
    // An empty path is refused like a null one, before a document is allocated.
    if (path == nullptr || *path == '\0' || params == nullptr || scan == nullptr)
        return false;
    try {
        CInParamsXMLSaver saver(scan, params);
        if (!saver.BuildDocument())
            return false;
        // Reached only with a complete tree, so an input refused halfway leaves no partial file
        // behind.
        return saver.m_document->SaveIndented(path);
    } catch (const CLvxException&) {
        // A block that cannot be read (not initialised, a layer or border missing) is an
        // input the file cannot describe.
        return false;
    } catch (const std::bad_alloc&) {
        // Running out of memory while the tree is built or saved is reported as an ordinary failed
        // save; the document is released when the saver goes out of scope.
        return false;
    }
}

// Scans down from 1088 and returns the first number not marked as used. With 1088 and 1087 taken
// and 1086 free the result is 1086.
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

// The new element stays in the tree even if setting its text fails. The false result must
// therefore be passed up, so that the incomplete document is dropped and not saved.
bool CInParamsXMLSaver::AddTextElement(CXmlNode parent, const char* name, const std::string& text) {
    CXmlNode e = parent.AppendElement(name);
    return e && e.SetText(text);
}

bool CInParamsXMLSaver::AddUnitElement(CXmlNode parent, const char* unit, const char* name,
                                       const std::string& text) {
    // The unit is only a label here: the caller must already have converted the value, as in "mm"
    // paired with InMm.
    CXmlNode e = parent.AppendElement(name);
    return e && e.SetAttribute("unit", unit) && e.SetText(text);
}

bool CInParamsXMLSaver::BuildDocument() {
    CXmlNode root = m_document->CreateRoot("Grating");
    // The && chain fixes the order of the sections in the file as well as stopping at the first
    // one that fails. An unusable wave front, for example, ends the build before any layer is
    // visited.
    return root && WriteSolverOptimizing(root) && WriteGratingWorkingArea(root) &&
           WriteBeamAndMountingGeometry(root) && WriteLayers(root) && WriteScanningOptions(root);
}

bool CInParamsXMLSaver::WriteSolverOptimizing(CXmlNode root) {
    CInParams& p = *m_params;
    CXmlNode e = root.AppendElement("Solver_optimizing");
    if (!e)
        return false;
    // One flag feeds both Is_Separating_solver and Solver_type, and it also selects which of the
    // two sub-modes is read below, so the three cannot disagree within a file.
    const bool separating = p.CalculationMode().GetValue() == CALCULATION_SEPARATING;
    // The conductivity of the lowest border belongs to the sub-mode of the current solver.
    const int subMode =
        separating ? p.NormalCalculationMode().GetValue() : p.ResonanceCalculationMode().GetValue();
    // Sub-mode 0 of the selected solver sets both Is_Perfect_conductivity and obn. The sub-mode of
    // the other solver is not written: with the separating solver active, a value held in
    // ResonanceCalculationMode leaves no trace here.
    return SetAttribute(e, "Is_Separating_solver", Flag(separating)) &&
           SetAttribute(e, "Solver_type", Flag(separating)) &&
           SetAttribute(e, "Type_of_algorithm",
                        p.AlgorithmType().GetValue() == ALGORITHM_FOM ? "FOM" : "Gauss") &&
           SetAttribute(e, "Is_Perfect_conductivity", Flag(subMode == 0)) &&
           SetAttribute(e, "obn", Flag(subMode == 0)) &&
           SetAttribute(e, "Is_Accelerating_convergence",
                        Flag(p.AcceleratingConvergence().GetValue() == SWITCH_ON)) &&
           SetAttribute(e, "Type_of_integration_step",
                        p.IntegrationStepType().GetValue() == INTEGRATION_EQUAL_S ? "s_interval"
                                                                                  : "x_interval") &&
           SetAttribute(e, "Amount_of_collocation_points", Int(p.CollocationPoints().GetValue())) &&
           SetAttribute(e, "Maximal_number_of_accountable_terms_or_orders",
                        Int(p.GreenTerms().GetValue())) &&
           SetAttribute(e, "Enable_cache", Flag(p.EnableCache().GetValue() == SWITCH_ON)) &&
           SetAttribute(e, "Enable_paralleling",
                        Flag(p.ParallelProcessing().GetValue() == SWITCH_ON)) &&
           SetAttribute(e, "Save_near_field_parameters", Flag(p.NearZoneOut().GetValue() == 1)) &&
           SetAttribute(e, "Period_But_Not_Frequency",
                        Flag(p.PeriodFrequencyChoice().GetValue() == VARY_PERIOD));
}

bool CInParamsXMLSaver::WriteGratingWorkingArea(CXmlNode root) {
    CInParams& p = *m_params;
    CXmlNode e = root.AppendElement("Grating_working_area");
    if (!e)
        return false;
    const bool plane = p.GratingShapeType().GetValue() == GRATING_PLANE;
    // A plane grating skips the table lookup, so a leftover concave shape, even one outside the
    // table, cannot make its export fail. For a concave grating such a value gives null and stops
    // the save.
    const char* shape = plane ? "plane" : Word(kConcaveWords, 3, p.ConcaveShape().GetValue());
    if (shape == nullptr)
        return false;
    if (!SetAttribute(e, "Number_of_plane_sections_meridional",
                      Int(p.MeridionalSections().GetValue())) ||
        !SetAttribute(e, "Number_of_plane_sections_sagittal",
                      Int(p.SagittalSections().GetValue())) ||
        !SetAttribute(e, "Type_of_grating_working_area", shape))
        return false;
    // Written for plane gratings too, whereas the sagittal radius follows only for an aspherical
    // surface.
    if (!AddUnitElement(e, "mm", "Meridional_radius", Real(InMm(p.MeridionalRadius()))))
        return false;
    // The test for plane is needed because the concave shape setting may still say aspherical
    // while the grating is plane.
    if (!plane && p.ConcaveShape().GetValue() == CONCAVE_ASPHERICAL)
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
    const bool conical = p.DiffractionType().GetValue() != DIFFRACTION_CLASSICAL;
    // All four words are looked up before the first attribute is set. This check also bounds the
    // mounting to 0 to 5, which the switch at the end relies on.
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
    // Cylindrical, spherical and gaussian fronts get a radius; a gaussian one gets the divergence
    // as well, so it adds two elements where a plane front adds none.
    if (waveFront != WAVE_FRONT_PLANE &&
        !AddUnitElement(e, "mm", "Wave_front_radius", Real(InMm(p.WaveFrontRadius()))))
        return false;
    if (waveFront == WAVE_FRONT_GAUSSIAN &&
        !AddUnitElement(e, "deg", "Angular_divergence", Real(InDeg(p.AngularDivergence()))))
        return false;
    // A conical problem is read only with its azimuth, 0 included.
    const double azimuth = InDeg(p.AzimuthAngle());
    // A classical problem at 0 degrees gets no element, a classical one at 5 degrees gets 5, and a
    // conical one at 0 degrees still gets 0.
    if ((conical || azimuth != 0) && !AddUnitElement(e, "deg", "Azimuth_angle", Real(azimuth)))
        return false;
    // The two angles are written only for the General polarization; TE, TM and NP are fully
    // described by their word.
    if (polarization == OUT_POLARIZATION_GENERAL &&
        (!AddUnitElement(e, "deg", "Polarization_angle", Real(InDeg(p.PolarizationAngle()))) ||
         !AddUnitElement(e, "deg", "Phase_difference", Real(InDeg(p.PhaseDifference())))))
        return false;

    // One stored order number serves several mountings, each under its own element name. General
    // and echelle mountings do not write it.
    const std::string order = Int(p.OrderNumber().GetValue());
    switch (mounting) {
    case MOUNTING_GENERAL:
        return AddUnitElement(e, "deg", "Polar_angle", Real(InDeg(p.PolarAngle())));
    case MOUNTING_ECHELLE:
        return AddUnitElement(e, "deg", "Echelle_left_angle", Real(InDeg(p.LeftFacetAngle())));
    case MOUNTING_BLAZED:
        return AddTextElement(e, "Blazed_layer_number", order) &&
               AddUnitElement(e, "deg", "Echelle_left_angle", Real(InDeg(p.LeftFacetAngle())));
    case MOUNTING_FIX_FOCUS:
        return AddTextElement(e, "Fix_focus_const", Real(Stored(p.FixFocusConst()))) &&
               AddTextElement(e, "Fix_focus_order_number", order);
    // Only 1 and 2 arrive here, since the word lookup has already refused values outside the
    // table. A mounting added to the table needs its own case, or it would be written as a
    // deviation angle and an order.
    default: // 1 constant deviation, 2 Bragg
        return AddUnitElement(e, "deg", "Deviation_angle", Real(InDeg(p.DeviationAngle()))) &&
               AddTextElement(e, "Constant_AD_or_Bragg_order_number", order);
    }
}
