// The input-parameter text report: every input parameter of a computation, section by section
// (accuracy, grating working area, incident light, grating, optical mounting, then the layers
// and borders from the top medium down), each value in its display form (value, blank, unit).
//
// The report never changes the input it reports on: it works on a private copy, so the
// dependent size that a trapezoid-family border's section recomputes (border_text_report.h)
// is shown but not stored. Values the kernel cannot determine are shown as "Not defined": the
// facet thicknesses of a layer, the total stack thickness, the refractive index of a library
// that cannot be read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

class CInParams;
class CScanParams;
class CStepOutParams;

// The report of `in`. The numbers of collocation points and of terms are read from `second`
// (every caller passes the input itself). False for a null file; false, after the lines up to
// the step type, for a null second input; false when the stream reports a write error.
bool WriteReport(const CInParams& in, FILE* f, const CInParams* second);

// The lines of layer `layer` (0 the medium of incidence). CLvxException 6 for a layer outside
// the list.
void WriteLayerReport(const CInParams& in, int layer, FILE* f);

// The input report of one computed step: its title (brief when the flag is clear), then, when
// the flag is clear, the report of the step's input (step_in_params.h). A failed step whose
// values cannot be written into its input (the reason it failed) gets its result text instead
// of the input. False for a null file or a write error.
bool WriteInputReport(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                      FILE* f, const char* taskName, std::time_t solvedAt,
                      const int64_t* calculatingSeconds, int column, bool flag);
