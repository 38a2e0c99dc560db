/*
 * Runs one computation from bound blocks to copied results. Setup stores the caller's pointers,
 * clears the stop state and caches the grid counts; Solve then checks the input, fills in each
 * layer's refractive index, runs the section grid into private work blocks, tests the energy
 * balance and copies the outcome. The reflected and transmitted blocks of the caller are written
 * only after that test, while the near-field block goes straight to the grid. Failures and stops
 * leave Solve as exceptions, with the work blocks released and the near-field name dropped.
 */
#include "solver/solver.h"

#include "common/solv_exception.h"
#include "kernel/input_check_rules.h"
#include "kernel/ri_library_reader.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/near_field_params.h"
#include "model/units.h"
#include "solver/section_grid.h"
#include "solver/stop_exception.h"

#include <cstring>

CSolver::CSolver() = default;

// Reset leaves the work blocks alone, so they need the second call.
CSolver::~CSolver() {
    Reset();
    ReleaseWorkResults();
}

// The totals go to -1 rather than to the counts CacheCounts reads, so after Setup the problem's
// size has to come from GetSectionCount and GetPlaneWaveCount, not from the progress record.
void CSolver::ResetProgress() {
    m_progress.SetStepsInStage(1);
    m_progress.SetStages(1);
    m_progress.SetStage(0);
    m_progress.SetSections(-1);
    m_progress.SetSection(0);
    m_progress.SetPlaneWave(0);
    m_progress.SetPlaneWaves(-1);
    m_progress.SetStep(0);
}

// Takes copies, so a later change to the input's section or wave settings goes unnoticed until
// this runs again. Without an input the four counts become 0 and the algorithm keeps its last
// value.
void CSolver::CacheCounts() {
    if (m_input) {
        m_meridionalSections = m_input->MeridionalSections().GetValue();
        m_sagittalSections = m_input->SagittalSections().GetValue();
        m_meridionalWaves = m_input->WaveFrontMeridionalSections().GetValue();
        m_sagittalWaves = m_input->WaveFrontSagittalSections().GetValue();
        m_algorithm = m_input->AlgorithmType().GetValue();
    } else {
        m_meridionalSections = m_sagittalSections = m_meridionalWaves = m_sagittalWaves = 0;
    }
}

// A stop requested before this call is forgotten, so a caller that wants to stop the new solve
// must ask after Setup. The blocks must outlive the solve, since only their pointers are kept.
void CSolver::Setup(CInParams* input, COutParams* output,
                    COutParamsForTransmittedOrders* transmitted, CNearFieldParams* nearField,
                    int cacheFlag, const char* nearFieldName) {
    m_input = input;
    m_output = output;
    m_transmitted = transmitted;
    m_nearField = nearField;
    m_stopped = 0;
    m_stopRequested.store(0, std::memory_order_release);
    m_cacheFlag = cacheFlag;
    SetNearFieldName(nearFieldName);
    // Reads m_input, so it has to follow the binding above.
    CacheCounts();
    ResetProgress();
}

// Goes further than Setup: it also clears the abort slot and returns the thread budget to one
// thread.
void CSolver::Reset() {
    m_input = nullptr;
    m_output = nullptr;
    m_transmitted = nullptr;
    m_nearField = nullptr;
    m_abortSlot.Clear();
    m_stopped = 0;
    m_budget.SetFixed(1);
    m_stopRequested.store(0, std::memory_order_release);
    SetNearFieldName(nullptr);
    ResetProgress();
}

// The flag pairs each Release of the reflected work block with an earlier Init, so this may be
// called repeatedly or before any solve.
void CSolver::ReleaseWorkResults() {
    if (m_workInitialised) {
        m_workResults.Release();
        m_workInitialised = false;
    }
    m_workTransmitted.Free();
}

namespace {

// The reflected orders of the result, narrowed past the orders that exist for no item.
void ExistingReflectedRange(COutParams& work, int* first, int* last) {
    *first = work.MinReflectedOrder().GetValue();
    *last = *first + work.ReflectedOrderCount().GetValue() - 1;
    // Only the ends are trimmed; an omitted order between two existing ones stays in the range and
    // is marked by its flag. With orders -2 to 2 and both ends omitted, the result is -1 to 1. If
    // all five are omitted, first stops at 3 and last stays 2, an empty range that the copy loops
    // skip.
    while (*first <= *last && work.OrderFlag().GetAt(*first).GetValue() == ORDER_FLAG_OMITTED)
        ++*first;
    while (*last >= *first && work.OrderFlag().GetAt(*last).GetValue() == ORDER_FLAG_OMITTED)
        --*last;
}

// Reading and writing in one named unit keeps the value right even if the two blocks hold their
// angles in different units.
void CopyReal(CRealData to, CRealData from, int unit) {
    to.SetValueIn(from.GetValueIn(unit), unit);
}

} // namespace

void CSolver::CopyResults() {
    CInParams& in = *m_input;
    COutParams& w = m_workResults;
    COutParamsForTransmittedOrders& wt = m_workTransmitted;
    const int pol = in.PolarizationType().GetValue();
    const bool both = pol == OUT_POLARIZATION_NON_POLARIZED || pol == OUT_POLARIZATION_GENERAL;

    int first = 0, last = -1, tFirst = 0, tLast = -1;
    ExistingReflectedRange(w, &first, &last);
    wt.GetExistingRange(&tFirst, &tLast);

    if (m_output) {
        COutParams& o = *m_output;
        // The range and sizes must be set before the loop, which addresses the output by order
        // number.
        o.SetReflectedOrders(first, last, both);
        o.UpdateSizes();
        for (int p = first; p <= last; ++p) {
            CopyReal(o.Efficiency().GetAt(p), w.Efficiency().GetAt(p), REAL_UNIT_PLAIN);
            CopyReal(o.DiffractionAngle().GetAt(p), w.DiffractionAngle().GetAt(p), ANGLE_UNIT_DEG);
            if (both) {
                CopyReal(o.EfficiencyTE().GetAt(p), w.EfficiencyTE().GetAt(p), REAL_UNIT_PLAIN);
                CopyReal(o.EfficiencyTM().GetAt(p), w.EfficiencyTM().GetAt(p), REAL_UNIT_PLAIN);
            } else {
                CopyReal(o.Amplitude().GetAt(p), w.Amplitude().GetAt(p), REAL_UNIT_PLAIN);
                CopyReal(o.Phase().GetAt(p), w.Phase().GetAt(p), ANGLE_UNIT_DEG);
                // With a single polarization the total efficiency is also that polarization's own.
                // In a TM run an order with efficiency 0.42 gets 0.42 in both Efficiency and
                // EfficiencyTM.
                CRealData single = pol == OUT_POLARIZATION_TE ? o.EfficiencyTE().GetAt(p)
                                                              : o.EfficiencyTM().GetAt(p);
                CopyReal(single, w.Efficiency().GetAt(p), REAL_UNIT_PLAIN);
            }
            o.OrderFlag().GetAt(p).SetValue(w.OrderFlag().GetAt(p).GetValue());
        }
        if (both) {
            o.EnergyBalanceTE() = w.EnergyBalanceTE().GetValue();
            o.AbsorptionTE() = w.AbsorptionTE().GetValue();
            o.ReflectedEnergyTE() = w.ReflectedEnergyTE().GetValue();
            o.TransmittedEnergyTE() = w.TransmittedEnergyTE().GetValue();
            o.EnergyBalanceTM() = w.EnergyBalanceTM().GetValue();
            o.AbsorptionTM() = w.AbsorptionTM().GetValue();
            o.ReflectedEnergyTM() = w.ReflectedEnergyTM().GetValue();
            o.TransmittedEnergyTM() = w.TransmittedEnergyTM().GetValue();
        } else if (pol == OUT_POLARIZATION_TE) {
            // The work block's totals serve as the TE values here, as there is only one
            // polarization to account for; the TM branch below does the same.
            o.AbsorptionTE() = w.Absorption().GetValue();
            o.EnergyBalanceTE() = w.EnergyBalance().GetValue();
            o.ReflectedEnergyTE() = w.ReflectedEnergy().GetValue();
            o.TransmittedEnergyTE() = w.TransmittedEnergy().GetValue();
        } else {
            o.AbsorptionTM() = w.Absorption().GetValue();
            o.EnergyBalanceTM() = w.EnergyBalance().GetValue();
            o.ReflectedEnergyTM() = w.ReflectedEnergy().GetValue();
            o.TransmittedEnergyTM() = w.TransmittedEnergy().GetValue();
        }
        o.Absorption() = w.Absorption().GetValue();
        o.EnergyBalance() = w.EnergyBalance().GetValue();
        o.ReflectedEnergy() = w.ReflectedEnergy().GetValue();
        o.TransmittedEnergy() = w.TransmittedEnergy().GetValue();
        o.PhaseOfIncidence().SetValueIn(w.PhaseOfIncidence().GetValueIn(ANGLE_UNIT_DEG),
                                        ANGLE_UNIT_DEG);
        o.ConditionNumber() = w.ConditionNumber().GetValue();
        o.CriticalAngles() = w.CriticalAngles().GetValue();
        o.AzimuthTransmitted().SetValueIn(w.AzimuthTransmitted().GetValueIn(ANGLE_UNIT_RADIAN),
                                          ANGLE_UNIT_RADIAN);
        o.ExtrapolationFlag() = w.ExtrapolationFlag().GetValue();
        o.FirstExtrapolatedLayer() = w.FirstExtrapolatedLayer().GetValue();
        o.AzimuthReflected().SetUnit(in.AzimuthAngle().GetUnit());
        // The reflected azimuth is the incident one with its sign turned: 30 degrees in gives -30
        // out, shown in the input's unit because that was set first.
        o.AzimuthReflected().SetValueIn(-in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN),
                                        ANGLE_UNIT_RADIAN);
        o.PolarizationType() = pol;
    }
    if (m_transmitted) {
        COutParamsForTransmittedOrders& t = *m_transmitted;
        t.Allocate(tFirst, tLast, both);
        for (int p = tFirst; p <= tLast; ++p) {
            t.SetEfficiency(p, wt.GetEfficiency(p));
            t.SetPolarAngle(p, wt.GetPolarAngle(p));
            if (both) {
                t.SetEfficiencyTE(p, wt.GetEfficiencyTE(p));
                t.SetEfficiencyTM(p, wt.GetEfficiencyTM(p));
            } else {
                t.SetAmplitude(p, wt.GetAmplitude(p));
                t.SetPhase(p, wt.GetPhase(p));
                if (pol == OUT_POLARIZATION_TE)
                    t.SetEfficiencyTE(p, wt.GetEfficiencyTE(p));
                else
                    t.SetEfficiencyTM(p, wt.GetEfficiencyTM(p));
            }
            t.SetExists(p, wt.Exists(p));
        }
    }
}

bool IsEnergyBalanceAccepted(double balance) {
    // Written so that a NaN balance fails too.
    return balance >= kEnergyBalanceLowest && balance <= kEnergyBalanceHighest;
}

void StoreEnergyBalance(CRealParam& target, double balance) {
    if (!(balance >= 0.0 && balance <= kEnergyBalanceHighest))
        throw CSolvException(SOLV_ZERO_FLAG);
    target = balance;
}

// Needs a preceding Setup. Every way out drops the near-field name, so a second Solve without a
// new Setup runs with a null name. The layer indices written into the input remain after a
// failure.
void CSolver::Solve(bool parallel, int workers, bool overPlaneWaves) {
    // 1. The check once more; its separating answer is not needed here.
    uint8_t separating = 1;
    try {
        Check(&separating);
    } catch (...) {
        SetNearFieldName(nullptr);
        throw;
    }
    CInParams& in = *m_input;
    const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    int n = in.BorderCount().GetValue();
    if (in.CalculationMode().GetValue() == CALCULATION_PENETRATING &&
        in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT)
        --n; // the substrate over a perfect conductor has no optical constants

    ReleaseWorkResults();
    // Must come before the layer loop, which already records extrapolation in this block.
    m_workResults.Init();
    m_workInitialised = true;

    auto fail = [this] {
        ReleaseWorkResults();
        SetNearFieldName(nullptr);
    };

    try {
        // 5. Optical constants of every layer, downwards so that the smallest extrapolated
        // layer index is the one that remains.
        for (int i = n - 1; i >= 0; --i) {
            CLayerParams& layer = *in.GetLayerList().GetLayer(i);
            if (layer.UseCustomRI().GetValue() == 0) {
                const char* file = layer.FileName().GetString();
                LogLibraryPath(file);
                const int kind = layer.InterpolationType().GetValue();
                // For any other interpolation type no file is read and the layer keeps the index
                // it has.
                if (kind < 0 || kind > 2)
                    continue;
                double nr = layer.RefractiveIndexRe().GetValue();
                double ni = layer.RefractiveIndexIm().GetValue();
                // The last layer index is taken from the full border count, not from n, which may
                // have been lowered: with 3 borders over a perfect conductor the loop starts at
                // layer 1 but 2 is passed.
                const int r = ReadRefractiveIndexFile(
                    file ? file : "", lambda, i, in.BorderCount().GetValue() - 1, &nr, &ni, kind);
                if (r == 4) {
                    m_workResults.ExtrapolationFlag() = 1;
                    m_workResults.FirstExtrapolatedLayer() = i;
                }
                layer.RefractiveIndexRe() = nr;
                // A custom layer without custom permittivity matches neither branch, so its index
                // is used as entered.
                layer.RefractiveIndexIm() = ni;
            } else if (layer.UseCustomPermittivity().GetValue() == 1) {
                double nr = 0, ni = 0;
                PermittivityToIndex(layer.PermittivityRe().GetValue(),
                                    layer.PermittivityIm().GetValue(), &nr, &ni);
                layer.RefractiveIndexRe() = nr;
                layer.RefractiveIndexIm() = ni;
            }
        }
    } catch (...) {
        fail();
        throw;
    }

    // 6. The grid of sections and plane waves. A serial solve gives its workers, and what the
    // lender grants, to the work inside each plane wave; pools run every item on one thread.
    m_budget.SetFixed(!parallel && workers > 1 ? workers : 1);
    try {
        // Lives only inside the try block, so the scope has ended before a handler runs. Four
        // workers give a budget of 4 in a serial solve, but 1 in a parallel one, where no budget
        // is installed here.
        CThreadBudgetScope budget(parallel ? nullptr : &m_budget);
        GratingSolveContext context;
        context.Bind(&in, &m_workResults, &m_workTransmitted, m_nearField, this);
        context.SolveSections(parallel, workers, overPlaneWaves);
    } catch (const CStopException&) {
        m_stopped = 1;
        fail();
        throw;
    } catch (...) {
        fail();
        // An interrupted calculation may surface as some other error; once a stop has been
        // requested, that error is reported as a stop.
        if (IsStopRequested()) {
            m_stopped = 1;
            throw CStopException();
        }
        throw;
    }
    // 7. A stop that came after the last item.
    if (IsStopRequested()) {
        m_stopped = 1;
        fail();
        throw CStopException();
    }
    // 8. The energy test.
    if (!IsEnergyBalanceAccepted(m_workResults.EnergyBalance().GetValue())) {
        fail();
        throw CSolvException(SOLV_ZERO_FLAG);
    }
    try {
        CopyResults();
    } catch (...) {
        fail();
        throw;
    }
    // Only now may the work blocks go, since CopyResults reads from them.
    ReleaseWorkResults();
    SetNearFieldName(nullptr);
}
