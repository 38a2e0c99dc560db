// The quantities of an input that depend on what a scanning step changed, brought up to date
// after the step's values are written (model/scan_step_values.h): the refractive indices of the
// layers at the step's wavelength, the incidence angle of the optical mounting, the beam
// footprint on the grating and the radius of a curved wave front.
#pragma once

class CInParams;

// The refractive indices come from each layer's library file at the input's wavelength (a file
// that cannot be read leaves the layer transparent, n = 1 and k = 0: the step's own input check
// reports the file) or as n + ik = sqrt(ε) from its permittivity. Throws CCheckException 18 or 16
// when the permittivity of the medium of incidence gives it a zero or an absorbing refractive
// index; the input is then partly updated.
void UpdateScanStepDependents(CInParams& in);
