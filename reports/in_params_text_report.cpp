/*
 * Prints an input block as a text report: accuracy, working area, light, grating and mounting,
 * then the layers from index 0 upward with each border ahead of the layer that brings it in.
 * WriteReport runs Report on a private copy, because printing a border can change the block it is
 * given. WriteInputReport first builds the input of one step and then passes it to WriteReport,
 * while WriteLayerReport prints one layer straight from the caller's block. Numbers appear in the
 * display unit of their parameter unless a line names a fixed unit.
 */
#include "reports/in_params_text_report.h"

#include "kernel/ri_library_reader.h"
#include "model/base/mem_manager.h"
#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/border_text_report.h"
#include "reports/in_params_copy.h"
#include "reports/report_text.h"
#include "reports/step_in_params.h"
#include "reports/step_result_text.h"
#include "reports/step_title_text.h"

#include <string>

namespace {

// Stands in for a facet thickness, a total thickness or a refractive index that could not be
// obtained.
constexpr const char kNotDefined[] = "Not defined";

// A two-valued choice: the first text for 0, the second for 1, nothing for another value.
void Choice(FILE* f, int value, const char* zero, const char* one) {
    // Labels such as "Step type = " are printed beforehand without a line end, so the chosen text
    // has to bring its own line break.
    if (value == 0)
        PutText(f, zero);
    else if (value == 1)
        PutText(f, one);
}

// `format` must hold exactly one %s, which receives the value already formatted with its display
// unit. This is why the private copy has to carry the units as well as the values.
void Line(FILE* f, const char* format, const CRealParam& p) {
    PrintC(f, format, p.FormatWithUnit());
}

// Counts have no unit. The overload lets the sections print real and integer parameters with the
// same call.
void Line(FILE* f, const char* format, const CIntParam& p) {
    PrintC(f, format, p.Format());
}

void AccuracySection(FILE* f, const CInParams& in) {
    PutText(f, "\nACCURACY PARAMETERS\n\n");
    PutText(f, "Type of solver = ");
    const char* perfect = "Type of low border conductivity = Perfect\n";
    const char* finite = "Type of low border conductivity = Finite\n";
    // The conductivity of the low border is kept in a different parameter for each solver: the
    // normal mode for the separating one, the resonance mode for the penetrating one. Reading the
    // other would show a setting that does not belong to the chosen solver.
    switch (in.CalculationMode().GetValue()) {
    case CALCULATION_SEPARATING:
        PutText(f, "Separating\n");
        Choice(f, in.NormalCalculationMode().GetValue(), perfect, finite);
        break;
    case CALCULATION_PENETRATING:
        PutText(f, "Penetrating\n");
        Choice(f, in.ResonanceCalculationMode().GetValue(), perfect, finite);
        break;
    default:
        break;
    }
    PutText(f, "Computation algorithm = ");
    Choice(f, in.AlgorithmType().GetValue(), "Gauss\n", "FOM\n");
    // The order of the two texts carries the meaning: 0 prints Yes here, and also for the cache
    // and paralleling, but No for the near field parameters.
    Choice(f, in.AcceleratingConvergence().GetValue(), "Accelerating convergence = Yes\n",
           "Accelerating convergence = No\n");
    PutText(f, "Step type = ");
    Choice(f, in.IntegrationStepType().GetValue(), "Equal X-interval\n", "Equal S-interval\n");
}

// The first three switches still belong under the accuracy heading, since the heading of the
// working area is printed only after them.
void WorkingAreaSection(FILE* f, const CInParams& in) {
    Choice(f, in.EnableCache().GetValue(), "Enable cache = Yes\n", "Enable cache = No\n");
    Choice(f, in.ParallelProcessing().GetValue(), "Enable paralleling = Yes\n",
           "Enable paralleling = No\n");
    Choice(f, in.NearZoneOut().GetValue(), "Save near field parameters = No\n",
           "Save near field parameters = Yes\n");

    PutText(f, "\nGRATING WORKING AREA PARAMETERS\n\n");
    PutText(f, "Incedent beam shape = ");
    Choice(f, in.BeamShapeType().GetValue(), "Rectangular\n", "Elliptical\n");
    Line(f, "Incedent beam width = %s\n", in.BeamWidth());
    Line(f, "Incedent beam height = %s\n", in.BeamHeight());
    Line(f, "Beam turn = %s\n", in.BeamTurn());

    PutText(f, "Type of grating shape = ");
    const int shape = in.GratingShapeType().GetValue();
    // A plane grating has no radius parameters to show, so both lines are fixed text. That way
    // plane and concave reports name the same quantities.
    if (shape == GRATING_PLANE) {
        PutText(f, "Plane\n");
        Line(f, "Grooved width = %s\n", in.GroovedWidth());
        Line(f, "Groove height = %s\n", in.GrooveHeight());
        PutText(f, "Meridional radius = Infinity\n");
        PutText(f, "Sagittal radius = Infinity\n");
    } else if (shape == GRATING_CONCAVE) {
        const int concave = in.ConcaveShape().GetValue();
        const char* names[3] = {"Cylindrical\n", "Spherical\n", "Aspherical\n"};
        // The check guards the index into `names`, whose order must follow the CONCAVE_ constants.
        // A value outside the range prints neither sizes nor radii.
        if (concave >= CONCAVE_CYLINDRICAL && concave <= CONCAVE_ASPHERICAL) {
            PutText(f, names[concave]);
            Line(f, "Grooved width = %s\n", in.GroovedWidth());
            Line(f, "Groove height = %s\n", in.GrooveHeight());
            Line(f, "Meridional radius = %s\n", in.MeridionalRadius());
            // A cylinder is curved in the meridional direction only.
            if (concave == CONCAVE_CYLINDRICAL)
                PutText(f, "Sagittal radius = Infinity\n");
            else if (concave == CONCAVE_SPHERICAL)
                // A sphere has one radius in both directions.
                Line(f, "Sagittal radius = %s\n", in.MeridionalRadius());
            else
                Line(f, "Sagittal radius = %s\n", in.SagittalRadius());
        }
    }
    Line(f, "Number of plane sections (meridional) = %s\n", in.MeridionalSections());
    Line(f, "Number of plane sections (sagittal) = %s\n", in.SagittalSections());
}

void LightSection(FILE* f, const CInParams& in) {
    PutText(f, "\nINCIDENT LIGHT PARAMETERS\n\n");
    Line(f, "Wavelength = %s\n", in.Wavelength());
    PutText(f, "Wave front shape = ");
    const int front = in.WaveFrontShape().GetValue();
    const char* fronts[4] = {"Plane\n", "Cylindrical\n", "Spherical\n", "Gaussian\n"};
    if (front >= WAVE_FRONT_PLANE && front <= WAVE_FRONT_GAUSSIAN)
        PutText(f, fronts[front]);
    // The radius line depends on the wave front: fixed text for a plane one, the parameter for the
    // three curved ones, and no line for an unknown value.
    if (front == WAVE_FRONT_PLANE)
        PutText(f, "Wave front radius = Infinity\n");
    else if (front >= WAVE_FRONT_CYLINDRICAL && front <= WAVE_FRONT_GAUSSIAN)
        Line(f, "Wave front radius = %s\n", in.WaveFrontRadius());
    // A Gaussian front has this line in addition to its radius.
    if (front == WAVE_FRONT_GAUSSIAN)
        Line(f, "Angular divergence = %s\n", in.AngularDivergence());
    Line(f, "Number of plane waves (meridional) = %s\n", in.WaveFrontMeridionalSections());
    Line(f, "Number of plane waves (sagittal) = %s\n", in.WaveFrontSagittalSections());
    Choice(f, in.DiffractionType().GetValue(), "Type of diffraction = Classical(in-plane)\n",
           "Type of diffraction = Conical(off-plane)\n");
    PutText(f, "Polarization type = ");
    const int polarization = in.PolarizationType().GetValue();
    const char* polarizations[4] = {"TE\n", "TM\n", "NP\n", "General\n"};
    // As with the wave fronts, the range check guards the table, whose order must match the
    // OUT_POLARIZATION_ constants.
    if (polarization >= OUT_POLARIZATION_TE && polarization <= OUT_POLARIZATION_GENERAL)
        PutText(f, polarizations[polarization]);
    Line(f, "Azimuth angle = %s\n", in.AzimuthAngle());
    Line(f, "Polarization angle = %s\n", in.PolarizationAngle());
    Line(f, "Phase difference = %s\n", in.PhaseDifference());
}

void GratingAndMountingSections(FILE* f, const CInParams& in) {
    PutText(f, "\nGRATING PARAMETERS\n\n");
    Line(f, "Frequency = %s\n", in.Frequency());
    Line(f, "Period = %s\n", in.Period());
    Line(f, "Number of layers = %s\n", in.BorderCount());

    PutText(f, "\nOPTICAL MOUNTING PARAMETERS\n\n");
    PutText(f, "Type of optical mounting = ");
    // Each mounting prints only the parameters that define it. Types defined by the same
    // parameters share a case and differ only in the name: constant deviation and Bragg, echelle
    // and blazed.
    switch (in.MountingType().GetValue()) {
    case MOUNTING_GENERAL:
        PutText(f, "General\n");
        Line(f, "Polar angle = %s\n", in.PolarAngle());
        break;
    case MOUNTING_CONSTANT_DEVIATION:
    case MOUNTING_BRAGG:
        PutText(f, in.MountingType().GetValue() == MOUNTING_CONSTANT_DEVIATION ? "Constant A.D.\n"
                                                                               : "Bragg\n");
        Line(f, "Order number = %s\n", in.OrderNumber());
        Line(f, "Deviation angle = %s\n", in.DeviationAngle());
        break;
    case MOUNTING_ECHELLE:
    case MOUNTING_BLAZED:
        PutText(f, in.MountingType().GetValue() == MOUNTING_ECHELLE ? "Echelle\n" : "Blazed\n");
        Line(f, "Left angle = %s\n", in.LeftFacetAngle());
        break;
    case MOUNTING_FIX_FOCUS:
        PutText(f, "Fix Focus\n");
        Line(f, "Order number = %s\n", in.OrderNumber());
        Line(f, "Fix Focus const = %s\n", in.FixFocusConst());
        break;
    default:
        break;
    }
}

// The period (or frequency) of every plane section of a grating whose borders are all
// section-dependent: the variation over the aperture is q(x) = A·x² + B·x at the section's
// centre x = im · W / M, added to the grating's period (in mkm) or frequency (in 1/mm).
void SectionPeriods(FILE* f, const CInParams& in) {
    // One layer above index 0 without a border, or with a border of another shape, ends the
    // function before it prints anything. The border index is tested first because GetBorder() is
    // dereferenced right after it.
    const int last = in.GetLayerList().GetCount() - 1;
    for (int n = 1; n <= last; ++n) {
        const CLayerParams* layer = in.GetLayerList().GetLayer(n);
        if (layer->GetBorderIndex() < 0 ||
            layer->GetBorder()->ShapeType().GetValue() != BORDER_SECTION_DEPENDENT)
            return;
    }
    const bool byPeriod = in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
    const double A = in.PeriodA().GetValue();
    const double B = in.PeriodB().GetValue();
    // The unit of x has to match the factors. For a frequency, A in (1/mm)^3 times x² in mm² gives
    // 1/mm; for a period, A in 1/mkm times mkm² gives mkm.
    int lengthUnit = LENGTH_UNIT_MM;
    if (byPeriod) {
        PrintC(f, "Period factor A = %6.15lf %s\n", A, "1/mkm");
        PrintC(f, "Period factor B = %6.15lf %s\n", B, "");
        lengthUnit = LENGTH_UNIT_MKM;
    } else {
        PrintC(f, "Frequency factor A = %6.15lf %s\n", A, "(1/mm)^3");
        PrintC(f, "Frequency factor B = %6.15lf %s\n", B, "(1/mm)^2");
    }
    const int M = in.MeridionalSections().GetValue();
    const int S = in.SagittalSections().GetValue();
    const double W = in.GroovedWidth().GetValueIn(lengthUnit);
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < S; ++j) {
            // Integer division puts section 0 in the middle: M = 5 runs from -2 to 2, M = 4 from
            // -2 to 1.
            const int im = i - M / 2;
            const int js = j - S / 2;
            // W is a double, so nothing is lost in the division: W = 100 and M = 5 give x = -40,
            // -20, 0, 20, 40. M cannot be 0 here, as the loop would not have run.
            const double x = im * W / M;
            // With A = 0.01, B = 0.5 and x = 20, q is 4 + 10 = 14, so a frequency of 600 is
            // printed as 614. The sagittal number js has no part in it, and sections that differ
            // only in js show the same value.
            const double q = A * x * x + B * x;
            if (byPeriod)
                PrintC(f, "Section [%d, %d] - Period = %11.4lf %s\n", im, js,
                       q + in.Period().GetValueIn(LENGTH_UNIT_MKM), "mkm");
            else
                PrintC(f, "Section [%d, %d] - Frequency = %11.4lf %s\n", im, js,
                       q + in.Frequency().GetValue(), "1/mm");
        }
}

std::string FacetText(double thickness, double period) {
    // -1 is the mark for a thickness that was not found, the value LayerLines starts from; it is
    // assigned exactly, so comparing with == works.
    if (thickness == -1)
        return kNotDefined;
    // Both arguments must be in nm: 50 at a period of 200 gives "50.0000000000 nm (0.2500000000)".
    return FormatC("%.10lf nm (%.10lf)", thickness, thickness / period);
}

void LayerLines(const CInParams& in, int n, FILE* f) {
    const CLayerParams& layer = *in.GetLayerList().GetLayer(n);
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const int last = in.GetLayerList().GetCount() - 1;

    // Starting from -1 lets one facet stay undefined even when the call succeeds for the other. If
    // the call fails, both lines say so and the values are not looked at.
    double left = -1, right = -1;
    const bool facets = in.GetFacetLayerThickness(&left, &right, n);
    PrintC(f, "Layer thickness on left facet (relative to period) = %s\n",
           facets ? FacetText(left, period).c_str() : kNotDefined);
    PrintC(f, "Layer thickness on right facet(relative to period) = %s\n",
           facets ? FacetText(right, period).c_str() : kNotDefined);

    // The first and the last layer have no finite thickness, so only the layers between them have
    // a shift to print.
    if (n != 0 && n != last)
        PrintC(f, "Vertical shift = %s (%.10lf)\n", layer.Shift().FormatWithUnit(),
               layer.Shift().GetValueIn(LENGTH_UNIT_NM) / period);
    else
        PutText(f, "Vertical shift = Semy-infinity\n");
    Line(f, "Upper profile horizontal offset = %s\n", layer.ProfileOffset());

    // Two settings work together: this one chooses between permittivity and refractive index, and
    // UseCustomRI tells whether custom values apply at all. With custom values off, the label may
    // read EP, but the library part below is printed all the same.
    const bool permittivity = layer.UseCustomPermittivity().GetValue() != 0;
    PutText(f, permittivity ? "Use custom EP = " : "Use custom RI = ");
    if (layer.UseCustomRI().GetValue() == 1) {
        PutText(f, "Yes\n");
        if (permittivity) {
            Line(f, "Real part of electric permittivity = %s\n", layer.PermittivityRe());
            Line(f, "Imaginary part of electric permittivity = %s\n", layer.PermittivityIm());
        } else {
            Line(f, "Real part of refractive index = %s\n", layer.RefractiveIndexRe());
            Line(f, "Imaginary part of refractive index = %s\n", layer.RefractiveIndexIm());
        }
    } else {
        PutText(f, "No\n");
        // The name can be null, which %s must not receive; an empty text replaces it both in the
        // line and in the library call.
        const char* file = layer.FileName().GetString();
        PrintC(f, "RI library = %s\n", file ? file : "");
        PutText(f, "Type of inter/extrapolation = ");
        const int interpolation = layer.InterpolationType().GetValue();
        const char* kinds[3] = {"Const\n", "Linear\n", "Spline\n"};
        // Only the table lookup needs this check; the library call below receives the value
        // through RIInterpolationKind.
        if (interpolation >= 0 && interpolation <= 2)
            PutText(f, kinds[interpolation]);
        // The index the library gives at the input's wavelength; a library that cannot be read
        // has none to show (an extrapolated value is still shown).
        double re = 0, im = 0;
        const int code =
            ReadRefractiveIndexFile(file ? file : "", in.Wavelength().GetValueIn(LENGTH_UNIT_NM), n,
                                    last, &re, &im, RIInterpolationKind(interpolation));
        if (code == RI_READ_OK || code == RI_READ_EXTRAPOLATED) {
            // Library values are plain doubles, not parameters, so they are printed with a fixed
            // precision. Nothing in these lines tells an extrapolated value from a tabulated one.
            PrintC(f, "Real part of refractive index = %.10lf\n", re);
            PrintC(f, "Imaginary part of refractive index = %.10lf\n", im);
        } else {
            PrintC(f, "Real part of refractive index = %s\n", kNotDefined);
            PrintC(f, "Imaginary part of refractive index = %s\n", kNotDefined);
        }
    }
    PutText(f, "Optical constant sign = ");
    PutText(f, layer.OpticalConstantSign().GetValue() != 0 ? "Negative OC\n" : "Positive OC\n");
    Line(f, "Real part of magnetic permeability = %s\n", layer.PermeabilityRe());
    Line(f, "Imaginary part of magnetic permeability = %s\n", layer.PermeabilityIm());
}

// The report on the private copy `in`; its borders take the solved dependent sizes.
bool Report(CInParams& in, FILE* f, const CInParams* second) {
    AccuracySection(f, in);
    // Without `second` the report stops after the accuracy section and returns false, so
    // WriteReport also gives false although text has been written.
    if (!second)
        return false;
    // Only these two numbers come from `second`; everything else is taken from `in`. A caller can
    // thus show the counts of another input block.
    Line(f, "Number of collocation points = %s\n", second->CollocationPoints());
    Line(f, "Maximal number of accountable +/- terms or orders = %s \n", second->GreenTerms());
    WorkingAreaSection(f, in);
    LightSection(f, in);
    GratingAndMountingSections(f, in);

    PutText(f, "\n\nLAYERS AND BORDERS\n\n");
    const int count = in.GetLayerList().GetCount();
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    bool ok = false;
    // The shift between the first and the last layer is relative to the period, the reverse of
    // LayerLines, where the division comes last. With t = 0.5 and a period of 1000 nm the line
    // shows 500 nm and 0.5.
    const double t = in.GetVerticalShift(0, count - 1, -1, -1, &ok);
    if (ok)
        PrintC(f, "Total layer thickness (relative to period) = %.13lf nm (%.10lf)\n", t * period,
               t);
    else
        PrintC(f, "Total layer thickness (relative to period) = %s\n", kNotDefined);
    SectionPeriods(f, in);

    PutText(f, "\nLayer number 0\n\n");
    LayerLines(in, 0, f);
    // Both conditions are needed: under the separating solver the resonance mode does not apply,
    // and the last layer is then printed like the others.
    const bool perfectSubstrate = in.CalculationMode().GetValue() == CALCULATION_PENETRATING &&
                                  in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT;
    int borderNumber = 0;
    int previousSlot = in.GetLayerList().GetLayer(0)->GetBorderIndex();
    for (int n = 1; n <= count - 1; ++n) {
        const int slot = in.GetLayerList().GetLayer(n)->GetBorderIndex();
        // Neighbouring layers may share a border slot, and a border is printed only where the slot
        // changes. For the slots -1, 0, 0, 1, border 1 comes before layer 1, none before layer 2
        // and border 2 before layer 3. The printed number counts borders in report order, while
        // the call takes the slot.
        if (slot != previousSlot) {
            PrintC(f, "\nBorder number %d\n\n", ++borderNumber);
            // This may alter the borders of `in`, so the layers printed after it can see the new
            // sizes.
            WriteBorderReportOnCopy(in, slot, f);
        }
        previousSlot = slot;
        PrintC(f, "\nLayer number %d\n\n", n);
        if (n == count - 1 && perfectSubstrate) {
            // A perfectly conducting substrate under the penetrating solver has no optics of
            // its own.
            PutText(f, "Rms roughness = 0\n"
                       "Vertical shift = Semy-infinity\n"
                       "Use custom RI = Yes\n"
                       "Imaginary part of refractive index = Infinity\n"
                       "Real part of refractive index = 0\n"
                       "RI library = none\n"
                       "Type of inter/extrapolation = none");
        } else {
            LayerLines(in, n, f);
        }
    }
    return true;
}

} // namespace

bool WriteReport(const CInParams& in, FILE* f, const CInParams* second) {
    if (!f)
        return false;
    // The caller's block stays unchanged. `second` is not copied, and when it is the same object
    // as `in` the counts are read from the original.
    std::unique_ptr<CInParams> copy = CopyInParams(in);
    const bool written = Report(*copy, f, second);
    return written && !std::ferror(f);
}

// No copy is needed, since LayerLines only reads the block. `layer` must be an index of the layer
// list, from 0 to its count less one.
void WriteLayerReport(const CInParams& in, int layer, FILE* f) {
    if (!f)
        return;
    LayerLines(in, layer, f);
}

bool WriteInputReport(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                      FILE* f, const char* taskName, std::time_t solvedAt,
                      const int64_t* calculatingSeconds, int column, bool flag) {
    if (!f)
        return false;
    WriteInputTitle(step, plan, input, f, taskName, solvedAt, calculatingSeconds, column, flag);
    // With `flag` set the title is the whole output, and no step input is built.
    if (flag)
        return !std::ferror(f);
    std::unique_ptr<CInParams> stepInput;
    try {
        stepInput = MakeStepInParams(step, plan, input, column);
    } catch (const CLvxException&) {
        // For a failed step this exception is expected, because the values that made it fail are
        // being set again, so it is swallowed and stepInput stays null. For a successful step it
        // is a real error and goes on to the caller with its type intact. The two handlers below
        // follow the same rule, and other exception types are not caught.
        if (step.status.ok)
            throw;
    } catch (const CMemException&) {
        if (step.status.ok)
            throw;
    } catch (const CCheckException&) {
        if (step.status.ok)
            throw;
    }
    if (!stepInput) {
        // The step failed because its values could not be set: say so instead of an input it
        // never had.
        PutText(f, GetResultText(step) + "\n");
        return !std::ferror(f);
    }
    // The step input serves as its own `second`, so Report runs to its end and only a stream error
    // can make the result false. The next line tests for that, which is why the result is not used
    // here.
    WriteReport(*stepInput, f, stepInput.get());
    return !std::ferror(f);
}
