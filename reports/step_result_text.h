// How one computed step of a task ended, as text: the status text of its outcome and the
// result text (the failure, or the warnings of a computed step). The results views, the
// scanning-plan editor and every step report show them.
#pragma once

#include <string>

class CStepOutParams;

// The text of the outcome's category and value: 0 "No errors", 1 "Unknown error", 2 "Can't
// determine input name", 3 "Can't determine output name", 4 "Can't determine task name", 5
// "Can't map file", 6 to 9 the message of the memory-manager, parameter-model, input-check or
// solver code that the value holds, 11 "Output parameters creation failed", 12 "Output
// parameters aren't filled"; empty for any other category.
std::string GetStatusText(const CStepOutParams& step);

// A failed step (ok flag 0): "Calculation failed\r\n" followed by the status text. A computed
// step: in this order "Absorption = %.20lf\r\n" when the absorption is not >= 0, "Energy
// balance = %.20lf\r\n" when the energy balance lies outside [0.9, 1.1] (NaN included) and
// "RI was extrapolated in layer #%d\r\n" when a refractive index was extrapolated; empty when
// none applies or the step has no far-field results. Numbers use '.' in every locale.
std::string GetResultText(const CStepOutParams& step);
