// CSolver::Check: whether the bound problem can be computed, before any thread or memory is
// committed to it; the refractive index of every layer resolved into the input; the section
// counts actually needed; and whether the separating method could serve the problem. The
// rules themselves need only the input (kernel/input_check_rules.h); here they run in their
// numbered order and the counts found are kept for the solve.
#include "kernel/input_check_rules.h"
#include "model/in_params.h"
#include "solver/solver.h"

void CSolver::Check(uint8_t* separating) {
    CInParams& in = *m_input;
    CheckStackSize(in);
    *separating = 1;
    const StoredIndices nu = GetStoredIndices(in);
    ResolveOpticalConstants(in);
    CheckIncidenceMedium(in);
    CheckSectionCounts(in);
    CheckGratingSurface(in);
    CheckWaveFrontCover(in);
    double d = 0.0, c = 0.0;
    GetSectionAngleSteps(in, &d, &c);

    // 10. The sections actually needed.
    const int Mw = in.WaveFrontMeridionalSections().GetValue();
    const int Sw = in.WaveFrontSagittalSections().GetValue();
    int rowsNeeded = in.MeridionalSections().GetValue();
    int columnsNeeded = in.SagittalSections().GetValue();
    GetNeededSections(in, (Mw - 1) / 2, (Sw - 1) / 2, &rowsNeeded, &columnsNeeded);
    m_meridionalSections = rowsNeeded;
    m_sagittalSections = columnsNeeded;
    m_meridionalWaves = Mw;
    m_sagittalWaves = Sw;
    m_algorithm = in.AlgorithmType().GetValue();

    if (in.CalculationMode().GetValue() == CALCULATION_PENETRATING)
        CheckPenetratingIncidence(in, rowsNeeded, columnsNeeded, d, c, separating);
    else
        CheckSeparatingIncidence(in, nu, rowsNeeded, columnsNeeded, d, c, separating);
    CheckPeriodLaw(in);
    CheckLayerSpacing(in);
    CheckTermCount(in);
}
