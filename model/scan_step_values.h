// The values of a scanning step written into an input block: one writer per kind group, one
// rule for the borders that follow a scanned period. The task server (computing a step) and
// the reports (rebuilding the input a step had) write a step with these; the quantities that
// depend on what was scanned are brought up to date by UpdateScanStepDependents
// (kernel/scan_step_dependents.h).
//
// Values come as a step gives them: lengths in nm, angles in degrees, other values in their
// own unit.
#pragma once

class CBorderParams;
class CInParams;
class CLayerParams;

// A real kind (0 … 14): "wave front radius", "wavelength", "polar angle", "azimuth angle",
// "polarization angle", "phase difference", "meridional radius", "sagittal radius"; 8
// "period" = v and "frequency" = 10⁶/v (1/mm); 9 "frequency" = v and "period" = 10⁶/v nm, both
// rescaling the borders (RescaleBorders); "deviation angle", "Incident beam width", "Incident
// beam height", "Beam turn", "angular divergence".
void WriteScanRealValue(CInParams& in, int kind, double v);

// An integer kind: the plane sections (0, 1), "order number" (2), the plane waves of the wave
// front (5, 6). N (3) and L (4) are the numbers the term count rule sets after every parameter
// (model/term_count_rule.h), so they are not written here.
void WriteScanIntValue(CInParams& in, int kind, int v);

// A layer kind (0 … 7) into one layer: "shift", the refractive index, the electric
// permittivity, "profile horizontal offset", the magnetic permeability.
void WriteScanLayerValue(CLayerParams& layer, int kind, double v);

// A layer kind into every layer of an item's interval: start, start + step, … up to end; the
// start layer alone for a step of 0 (and for a negative one, which would never reach the end).
void WriteScanLayerInterval(CInParams& in, int kind, int start, int end, int step, double v);

// A border kind (8 … 15) into one border: "depth", "ridge width", "plane bottom width" of both
// the trapezoid and the sine trapezoid, "left angle", "right angle", the two sine frequencies,
// both profile scaling coefficients.
void WriteScanBorderValue(CBorderParams& border, int kind, double v);

// The six trapezoid and sine-trapezoid lengths (ridge and bottom widths, depths) of every
// distinct border marked "resizing for scanning" follow the period: a grating scanned in period
// keeps its groove shape, scaled by newPeriod / oldPeriod. An unchanged period (or an old one
// that is not positive) leaves every length exactly as it is: a step at the input's own period
// computes the input's own grooves, not their round trip through the nm unit.
void RescaleBorders(CInParams& in, double oldPeriod, double newPeriod);

// Whether scanning the kind moves the beam's footprint on the grating (the polar and azimuth
// angles, the beam's width, height and turn), so the grooved area must be fitted to it again.
bool ScanKindMovesBeam(int group, int kind);
