/*
 * Writes a whole grating input as a spreadsheet report, from the solver settings down to the
 * single layers. ExportInputXls prints a step's title, stops there for a failed or brief step, and
 * otherwise builds the step's input for ExportInParamsXlsOnCopy; ExportInParamsXls reaches the
 * same function with a private copy. That function writes the general sections itself and then
 * alternates border blocks with the layer blocks of ExportLayersXls. The writers share no row
 * counter: each starts below the sheet's last row, so one that is kept while others write must be
 * restarted.
 */
#include "reports/xls_input_report.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "kernel/ri_library_reader.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/excel_file.h"
#include "reports/in_params_copy.h"
#include "reports/report_titles.h"
#include "reports/step_in_params.h"
#include "reports/xls_border_report.h"
#include "reports/xls_row_writers.h"

namespace {

// Writes the rows of the input report; `r` is the next row.
class CInputRows {
public:
    // Rows start directly below what the sheet already holds; a gap has to be made beforehand with
    // IncMaxRow.
    explicit CInputRows(CExcelFile* xls) : m_xls(xls), m_r(xls->GetMaxRow() + 1) {}

    int& Row() { return m_r; }
    // Needed when another writer has added rows since this one last wrote: its own counter is then
    // out of date and would lead to overwriting them.
    void Restart() { m_r = m_xls->GetMaxRow() + 1; }

    // Headings go to column 0, while labels stand in column 1 and values in column 2.
    void Heading(const char* text) { m_xls->SetCellString(m_r++, 0, text); }
    void Empty() { ++m_r; }
    void Label(const std::string& label, const std::string& value) {
        m_xls->SetCellString(m_r, 1, label);
        // The row step sits in the second write so that label and value share a row. The methods
        // below follow the same pattern.
        m_xls->SetCellString(m_r++, 2, value);
    }
    void Long(const std::string& label, int64_t value) {
        m_xls->SetCellString(m_r, 1, label);
        m_xls->SetCellLong(m_r++, 2, value);
    }
    void Double(const std::string& label, double value) {
        m_xls->SetCellString(m_r, 1, label);
        m_xls->SetCellDouble(m_r++, 2, value);
    }
    // A choice: the text of the value; a value without text leaves the label alone in a row
    // that the next item takes over. True when the value had a text.
    bool Choice(const std::string& label, int value, std::initializer_list<const char*> names) {
        // The label is written before the range check, so it appears even for an unknown value.
        // The result lets callers skip rows that make sense only for a known choice.
        m_xls->SetCellString(m_r, 1, label);
        if (value < 0 || value >= static_cast<int>(names.size())) {
            return false;
        }
        m_xls->SetCellString(m_r++, 2, names.begin()[value]);
        return true;
    }
    void Value(const std::string& label, const CRealData& value) {
        ExcelWriteValueRow(m_xls, m_r++, 1, label, value.GetValue(), value.GetUnitName());
    }
    void ValueWithUnit(const std::string& label, double value, const std::string& unit) {
        ExcelWriteValueRow(m_xls, m_r++, 1, label, value, unit);
    }
    // The ratio comes ready from the caller, who must form it with value and period in the same
    // unit.
    void Relative(const std::string& label, double value, const std::string& unit,
                  double relative) {
        ExcelWriteValueRelRow(m_xls, m_r++, 1, label, value, unit, relative);
    }
    // "Not defined" and the like: a text through the variant cell, as the facade's callers
    // pass such texts.
    void Text(const std::string& label, const std::string& text) {
        m_xls->SetCellString(m_r, 1, label);
        m_xls->SetCell(m_r++, 2, CExcelVariant(text));
    }

private:
    CExcelFile* m_xls;
    int m_r;
};

// Penetrating solver ("calculation mode" 1) with perfect conductivity ("resonance calculation
// mode" 0): the last layer is a perfect conductor and has no optical constants.
bool IsPerfectConductor(const CInParams& in, int layer) {
    // BorderCount includes the top layer, so the last index is one less: with a count of 5 it is
    // layer 4. The separating solver does not lead here, even if its own conductivity setting is
    // "Perfect".
    return layer == in.BorderCount().GetValue() - 1 &&
           in.CalculationMode().GetValue() == CALCULATION_PENETRATING &&
           in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT;
}

// Whether every layer 1 .. L - 1 has a section-dependent border (also when there is none).
bool AllBordersSectionDependent(const CInParams& in) {
    const int layers = in.BorderCount().GetValue();
    // Starts at 1 because a border belongs to the layer below it, and nothing lies above layer 0.
    for (int n = 1; n < layers; ++n) {
        const CLayerParams* layer = in.GetLayerList().GetLayer(n);
        if (in.GetBorderPool().GetAt(layer->GetBorderIndex())->ShapeType().GetValue() !=
            BORDER_SECTION_DEPENDENT) {
            return false;
        }
    }
    return true;
}

// The period (or frequency) of every plane section of a grating whose grooves vary along the
// aperture. With x the meridional position of the section's centre, x = im * W / M for the
// centred index im = i - M/2 and the grooved width W, the variation is q(x) = A x^2 + B x,
// added to the period in micrometres (c = 1) or to the frequency in lines per millimetre.
void SectionRows(CInParams& in, CInputRows& rows) {
    const bool byPeriod = in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
    const double A = in.PeriodA().GetValue();
    const double B = in.PeriodB().GetValue();
    if (byPeriod) {
        // The units make both terms of q come out in the unit of the base value. For a period,
        // 1/mkm times mkm squared gives mkm and B is a plain number; for a frequency, (1/mm)^3
        // times mm squared and (1/mm)^2 times mm both give 1/mm.
        rows.ValueWithUnit("Period factor A", A, "1/mkm");
        rows.ValueWithUnit("Period factor B", B, "");
    } else {
        rows.ValueWithUnit("Frequency factor A", A, "(1/mm)^3");
        rows.ValueWithUnit("Frequency factor B", B, "(1/mm)^2");
    }
    const int M = in.MeridionalSections().GetValue();
    const int S = in.SagittalSections().GetValue();
    // The width has to be in the same length unit as the factors, so it switches together with the
    // base below.
    const double width = in.GroovedWidth().GetValueIn(byPeriod ? LENGTH_UNIT_MKM : LENGTH_UNIT_MM);
    const double base =
        byPeriod ? in.Period().GetValueIn(LENGTH_UNIT_MKM) : in.Frequency().GetValueIn(0); // 1/mm
    for (int i = 0; i < M; ++i) {
        for (int j = 0; j < S; ++j) {
            // Example with M = 5 and a width of 50: i = 0 gives im = -2 and x = -20. With A =
            // 0.001 and B = 0.1, q = 0.4 - 2 = -1.6, so a base of 1000 becomes 998.4.
            const int im = i - M / 2;
            // Used in the label only: sections with the same meridional index have the same value.
            const int js = j - S / 2;
            // The product with the width comes first and is a double. Dividing im by M first would
            // be an integer division and give 0.
            const double x = im * width / M;
            const double q = A * x * x + B * x;
            rows.ValueWithUnit("Section [" + std::to_string(im) + ", " + std::to_string(js) + "]",
                               q + base, byPeriod ? "mkm" : "1/mm");
        }
    }
}

} // namespace

// Writes the block of one layer, with n from 0 for the top layer to BorderCount - 1 for the bottom
// one. It makes its own row writer, so the caller does not pass a row but finds the block below
// the sheet's last row.
int ExportLayersXls(CInParams* in, int n, CExcelFile* xls) {
    CLayerParams& layer = *in->GetLayerList().GetLayer(n);
    const int layers = in->BorderCount().GetValue();
    const double periodNm = in->Period().GetValueIn(LENGTH_UNIT_NM);
    CInputRows rows(xls);
    int& r = rows.Row();
    xls->SetCellString(r, 0, "LAYER");
    xls->SetCellString(r, 1, "Number");
    xls->SetCellLong(r, 2, n);
    ++r;

    // Both start at the "no distance" marker, and the result of the call is checked as well, so a
    // failed query shows both facets as "Not defined".
    double left = -1.0;
    double right = -1.0;
    const bool facets = in->GetFacetLayerThickness(&left, &right, n);
    const char* facetLabels[2] = {"Layer thickness on left facet (relative to period)",
                                  "Layer thickness on right facet (relative to period)"};
    const double thickness[2] = {left, right};
    // The facets are judged separately, so one can have a thickness while the other has none. The
    // thickness is in nm: 250 with a period of 1000 nm gives the ratio 0.25.
    for (int side = 0; side < 2; ++side) {
        // -1 marks a facet without a normal distance.
        if (facets && thickness[side] != -1.0) {
            rows.Relative(facetLabels[side], thickness[side], "nm", thickness[side] / periodNm);
        } else {
            rows.Text(facetLabels[side], "Not defined");
        }
    }
    // The first and last layers extend without limit away from the stack, so a stored shift would
    // mean nothing for them and is not shown.
    if (n != 0 && n != layers - 1) {
        rows.Relative("Vertical shift", layer.Shift().GetValue(), layer.Shift().GetUnitName(),
                      layer.Shift().GetValueIn(LENGTH_UNIT_NM) / periodNm);
    } else {
        rows.Label("Vertical shift", "Semi-infinity");
    }
    rows.Value("Upper profile horizontal offset", layer.ProfileOffset());

    // Chosen up front because the four cases below write the same label with different answers.
    const char* customLabel =
        layer.UseCustomPermittivity().GetValue() != 0 ? "Use custom EP" : "Use custom RI";
    // Tested first, so that whatever library or custom constants are stored for the layer are not
    // shown for a perfect conductor.
    if (IsPerfectConductor(*in, n)) {
        rows.Label(customLabel, "none");
        rows.Label("Real part of refractive index", "0");
        rows.Label("Imaginary part of refractive index", "Infinity");
        rows.Label("RI library", "none");
        rows.Label("Type of inter/extrapolation", "none");
    } else if (layer.UseCustomRI().GetValue() == 0) {
        rows.Label(customLabel, "No");
        const char* file = layer.FileName().GetString();
        // The name may be null, which a std::string cannot be built from, so the cell gets an
        // empty text instead.
        rows.Label("RI library", file != nullptr ? file : "");
        const int type = layer.InterpolationType().GetValue();
        // An interpolation type without a name leaves this row open, and the real part of the
        // index takes it over.
        rows.Choice("Type of inter/extrapolation", type, {"Const", "Linear", "Spline"});
        double nValue = 0.0;
        double kValue = 0.0;
        // The index is looked up at the input's wavelength in nm. The reader also gets the layer
        // number and the number of the last layer.
        const int read =
            ReadRefractiveIndexFile(file, in->Wavelength().GetValueIn(LENGTH_UNIT_NM), n,
                                    layers - 1, &nValue, &kValue, RIInterpolationKind(type));
        // An extrapolated value counts as a result and is shown like a read one. The two numbers
        // are used only after one of these codes, so the zeros they start with are not mistaken
        // for data.
        if (read == RI_READ_OK || read == RI_READ_EXTRAPOLATED) {
            rows.Double("Real part of refractive index", nValue);
            rows.Double("Imaginary part of refractive index", kValue);
        } else {
            // A library that cannot be read does not stop the report; its rows say so.
            rows.Label("Real part of refractive index", "Not available");
            rows.Label("Imaginary part of refractive index", "Not available");
        }
    } else if (layer.UseCustomRI().GetValue() == 1) {
        rows.Label(customLabel, "Yes");
        // The custom constants are kept as two separate pairs, and this setting decides which pair
        // is shown.
        if (layer.UseCustomPermittivity().GetValue() == 1) {
            rows.Value("Real part of electric permittivity", layer.PermittivityRe());
            rows.Value("Imaginary part of electric permittivity", layer.PermittivityIm());
        } else {
            rows.Value("Real part of refractive index", layer.RefractiveIndexRe());
            rows.Value("Imaginary part of refractive index", layer.RefractiveIndexIm());
        }
    } else {
        // The row is not advanced, so the sign label that follows is written into the same cell.
        xls->SetCellString(r, 1, customLabel); // a value without text: the label alone
    }
    // The cases meet again here: the sign and the permeability are shown for a perfect conductor
    // too.
    rows.Label("Optical constant sign",
               layer.OpticalConstantSign().GetValue() != 0 ? "Negative OC" : "Positive OC");
    rows.Value("Real part of magnetic permeability", layer.PermeabilityRe());
    rows.Value("Imaginary part of magnetic permeability", layer.PermeabilityIm());
    return 1;
}

// Writes the report for a block it may change, since the border rows store the sizes they solve in
// it. The general sections use the local row writer; from the first layer on, blocks are placed by
// the sheet's last row.
int ExportInParamsXlsOnCopy(CInParams* in, CExcelFile* xls) {
    CInputRows rows(xls);
    const double periodNm = in->Period().GetValueIn(LENGTH_UNIT_NM);

    rows.Heading("ACCURACY");
    const int mode = in->CalculationMode().GetValue();
    if (rows.Choice("Type of solver", mode, {"Separating", "Penetrating"})) {
        // Each solver has its own conductivity setting, so the row depends on the solver and is
        // left out when the solver is unknown.
        const int conductivity = mode == CALCULATION_SEPARATING
                                     ? in->NormalCalculationMode().GetValue()
                                     : in->ResonanceCalculationMode().GetValue();
        rows.Choice("Type of low border conductivity", conductivity, {"Perfect", "Finite"});
    }
    rows.Choice("Algorithm type", in->AlgorithmType().GetValue(), {"Gauss", "FOM"});
    // The texts are listed by stored code, and the codes do not agree between settings: 0 means
    // "Yes" for convergence, cache and paralleling but "No" for the near field below.
    rows.Choice("Accelerating convergence", in->AcceleratingConvergence().GetValue(),
                {"Yes", "No"});
    rows.Choice("Step type", in->IntegrationStepType().GetValue(),
                {"Equal X-interval", "Equal S-interval"});
    rows.Long("Number of collocation points", in->CollocationPoints().GetValue());
    rows.Long("Maximal number of accountable +/- terms or orders", in->GreenTerms().GetValue());
    rows.Choice("Enable cache", in->EnableCache().GetValue(), {"Yes", "No"});
    rows.Choice("Enable paralleling", in->ParallelProcessing().GetValue(), {"Yes", "No"});
    rows.Choice("Save near field parameters", in->NearZoneOut().GetValue(), {"No", "Yes"});

    rows.Empty();
    rows.Heading("GRATING WORKING AREA");
    rows.Choice("Type of incedent beam shape", in->BeamShapeType().GetValue(),
                {"Rectangular", "Elliptical"});
    rows.Value("Incedent beam width", in->BeamWidth());
    rows.Value("Incedent beam height", in->BeamHeight());
    rows.Value("Beam turn", in->BeamTurn());
    const int shape = in->GratingShapeType().GetValue();
    // A plane grating shows infinite radii whatever radius values are stored.
    if (shape == GRATING_PLANE) {
        rows.Label("Type of grating shape", "Plane");
        rows.Value("Grooved width", in->GroovedWidth());
        rows.Value("Groove height", in->GrooveHeight());
        rows.Label("Meridional radius", "Infinity");
        rows.Label("Sagittal radius", "Infinity");
    } else if (shape == GRATING_CONCAVE) {
        const int concave = in->ConcaveShape().GetValue();
        // With an unknown concave shape the size and radius rows are skipped, and the section
        // counts continue in the open row.
        if (rows.Choice("Type of grating shape", concave,
                        {"Cylindrical", "Spherical", "Aspherical"})) {
            rows.Value("Grooved width", in->GroovedWidth());
            rows.Value("Groove height", in->GrooveHeight());
            rows.Value("Meridional radius", in->MeridionalRadius());
            if (concave == CONCAVE_CYLINDRICAL) {
                rows.Label("Sagittal radius", "Infinity");
            } else {
                // A sphere has one radius: both rows show the meridional one.
                rows.Value("Sagittal radius", concave == CONCAVE_SPHERICAL ? in->MeridionalRadius()
                                                                           : in->SagittalRadius());
            }
        }
    } else {
        // An empty list has no text for -1, so this writes the bare label, which the next row
        // replaces.
        rows.Choice("Type of grating shape", -1, {});
    }
    rows.Long("Number of plane sections (meridional)", in->MeridionalSections().GetValue());
    rows.Long("Number of plane sections (sagittal)", in->SagittalSections().GetValue());

    rows.Heading("INCIDENT LIGHT");
    rows.Value("Wavelength", in->Wavelength());
    const int front = in->WaveFrontShape().GetValue();
    // The radius is shown just for a known shape. A plane front has an infinite one regardless of
    // the stored value, and a Gaussian front adds its divergence to the radius.
    if (rows.Choice("Wave front shape", front, {"Plane", "Cylindrical", "Spherical", "Gaussian"})) {
        if (front == WAVE_FRONT_PLANE) {
            rows.Label("Wave front radius", "Infinity");
        } else {
            rows.Value("Wave front radius", in->WaveFrontRadius());
        }
        if (front == WAVE_FRONT_GAUSSIAN) {
            rows.Value("Angular divergence", in->AngularDivergence());
        }
    }
    rows.Long("Number of plane waves (meridional)", in->WaveFrontMeridionalSections().GetValue());
    rows.Long("Number of plane waves (sagittal)", in->WaveFrontSagittalSections().GetValue());
    rows.Choice("Diffraction type", in->DiffractionType().GetValue(),
                {"Classical(in-plane)", "Conical(off-plane)"});
    rows.Value("Azimuth angle", in->AzimuthAngle());
    rows.Choice("Polarization type", in->PolarizationType().GetValue(),
                {"TE", "TM", "NP", "General"});
    rows.Value("Polarization angle", in->PolarizationAngle());
    rows.Value("Phase difference", in->PhaseDifference());

    rows.Empty();
    rows.Heading("GRATING");
    rows.Value("Frequency", in->Frequency());
    rows.Value("Period", in->Period());
    const int layers = in->BorderCount().GetValue();
    // The count includes the top and bottom layers.
    rows.Long("Number of layers", layers);

    rows.Empty();
    rows.Heading("OPTICAL MOUNTING");
    const int mounting = in->MountingType().GetValue();
    if (rows.Choice("Type of optical mounting", mounting,
                    {"General", "Constant A.D.", "Bragg", "Echelle", "Blazed", "Fix focus"})) {
        // Shows just the parameters that define the chosen mounting; stored values belonging to
        // other mountings are left out.
        switch (mounting) {
        case MOUNTING_GENERAL:
            rows.Value("Polar angle", in->PolarAngle());
            break;
        case MOUNTING_CONSTANT_DEVIATION:
        case MOUNTING_BRAGG:
            rows.Long("Order number", in->OrderNumber().GetValue());
            rows.Value("Deviation angle", in->DeviationAngle());
            break;
        case MOUNTING_ECHELLE:
        case MOUNTING_BLAZED:
            rows.Value("Left angle", in->LeftFacetAngle());
            break;
        case MOUNTING_FIX_FOCUS:
            rows.Long("Order number", in->OrderNumber().GetValue());
            rows.ValueWithUnit("Fix focus const", in->FixFocusConst().GetValue(), "");
            break;
        }
    }

    rows.Empty();
    rows.Heading("LAYERS AND BORDERS");
    // The height of the stack from the first to the last border at the central section, in
    // periods.
    const double t = in->GetVerticalShift(0, layers - 1, -1, -1);
    rows.Relative("Total layer thickness", t * periodNm, "nm", t);

    // Leaves an empty row before the layer block. From here on other writers add rows, and the
    // counter in rows falls behind.
    xls->IncMaxRow(1);
    ExportLayersXls(in, 0, xls);
    if (AllBordersSectionDependent(*in)) {
        // Without this the section rows would be written over the block of layer 0.
        rows.Restart();
        SectionRows(*in, rows);
    }
    // -1 matches no slot, so layer 1 opens the first border block.
    int previousSlot = -1;
    int borderNumber = 1;
    for (int n = 1; n < layers; ++n) {
        const int slot = in->GetLayerList().GetLayer(n)->GetBorderIndex();
        // Neighbouring layers with the same slot share one border block. With slots 0, 0, 1 for
        // layers 1 to 3 the order is border 1, layers 1 and 2, border 2, layer 3. Only the
        // previous slot is remembered, so a slot that returns after another one is printed again
        // under a new number.
        if (slot != previousSlot) {
            xls->IncMaxRow(1);
            // The border precedes its layers, so their facet thicknesses are computed from a block
            // that already holds the solved size. The number counts the blocks written and is not
            // the slot.
            ExportBorderXlsOnCopy(in, slot, xls, borderNumber++);
            previousSlot = slot;
        }
        xls->IncMaxRow(1);
        ExportLayersXls(in, n, xls);
    }
    return 1;
}

int ExportInParamsXls(const CInParams* in, CExcelFile* xls) {
    // The border rows store the dependent sizes they solve: into a private copy, so that the
    // caller's input stays as it is.
    std::unique_ptr<CInParams> copy = CopyInParams(*in);
    return ExportInParamsXlsOnCopy(copy.get(), xls);
}

// Returns false when the title cannot be written. After a full report the result is true, since
// the cell results of the rows are not looked at.
bool ExportInputXls(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                    CExcelFile* xls, int column, bool brief) {
    if (!ExportInputTitleXls(step, plan, xls, column, brief)) {
        return false;
    }
    // Comes before the brief check, so a failed step is marked in the short report as well. No
    // input is built for it.
    if (step.status.ok == 0) {
        return xls->SetCellString(xls->GetMaxRow() + 1, 0, "Invalid step") != 0;
    }
    if (brief) {
        return true;
    }
    // The step's own input is a private block already.
    std::unique_ptr<CInParams> stepInput = MakeStepInParams(step, plan, input, column);
    // Goes straight to the variant that may change its block, which saves a second copy.
    ExportInParamsXlsOnCopy(stepInput.get(), xls);
    // Has to wait until the report is finished, because the rows above read from this block.
    stepInput->Release();
    return true;
}
