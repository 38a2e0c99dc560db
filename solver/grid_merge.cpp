// The merge of a grid of sections or plane waves into its target blocks. Summed values are
// accumulated in double over the whole grid and stored once, so the display rounding of the
// targets is applied a single time.
#include "solver/grid_merge.h"

#include "common/solv_exception.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/units.h"

#include <algorithm>
#include <vector>

namespace {

// True when TE and TM results are kept apart. It picks which fields are filled throughout the
// merge: with both, the per-polarization efficiencies and energies; with one, amplitude and phase
// instead.
bool Both(const CInParams& in) {
    const int pol = in.PolarizationType().GetValue();
    return pol == OUT_POLARIZATION_NON_POLARIZED || pol == OUT_POLARIZATION_GENERAL;
}

} // namespace

// Must run before MergeGridResults, which adds its sums to what the targets already hold and
// throws when the reflected range is narrower than −N … N. The zeros written here are therefore
// the starting values of the sums.
void PrepareGridResults(COutParams& R, COutParamsForTransmittedOrders& X, const CInParams& in,
                        int N) {
    const bool both = Both(in);
    const int pol = in.PolarizationType().GetValue();
    // The targets hold at least the orders −N … N that the merge folds in.
    const int bound = std::clamp(N, 0, COutParams::kMaxOrder);
    // The input's range is only ever widened, not cut. With N = 5, an input range of −2 … 8
    // becomes −5 … 8.
    R.SetReflectedOrders(std::min(in.ReflectedMinusOrder().GetValue(), -bound),
                         std::max(in.ReflectedPlusOrder().GetValue(), bound), both);
    X.Allocate(std::min(in.TransmittedMinusOrder().GetValue(), -bound),
               std::max(in.TransmittedPlusOrder().GetValue(), bound), both);
    R.UpdateSizes();
    for (int p = R.GetMinReflectedOrder(); p <= R.GetMaxReflectedOrder(); ++p) {
        R.Efficiency().GetAt(p).SetValue(0.0);
        R.DiffractionAngle().GetAt(p).SetValue(0.0);
        if (both) {
            R.EfficiencyTE().GetAt(p).SetValue(0.0);
            R.EfficiencyTM().GetAt(p).SetValue(0.0);
        } else {
            R.Amplitude().GetAt(p).SetValue(0.0);
            R.Phase().GetAt(p).SetValue(0.0);
        }
        // Omitted is the neutral start: the merge replaces it only where the central item or
        // another item has the order.
        R.OrderFlag().GetAt(p).SetValue(ORDER_FLAG_OMITTED);
    }
    for (int p = X.GetFirstOrder(); p <= X.GetLastOrder(); ++p) {
        if (!both)
            pol == OUT_POLARIZATION_TM ? X.SetEfficiencyTM(p, 0.0) : X.SetEfficiencyTE(p, 0.0);
        else {
            X.SetEfficiencyTE(p, 0.0);
            X.SetEfficiencyTM(p, 0.0);
        }
        X.SetEfficiency(p, 0.0);
        X.SetPolarAngle(p, 0.0);
        X.SetAmplitude(p, 0.0);
        X.SetPhase(p, 0.0);
        X.SetExists(p, 0);
    }
    // The condition number and the critical-angle figure are cleared too, because the merge takes
    // its maxima starting from the values in the target.
    for (CRealParam* v :
         {&R.Absorption(), &R.EnergyBalance(), &R.ReflectedEnergy(), &R.TransmittedEnergy(),
          &R.PhaseOfIncidence(), &R.ConditionNumber(), &R.CriticalAngles(), &R.AbsorptionTE(),
          &R.EnergyBalanceTE(), &R.ReflectedEnergyTE(), &R.TransmittedEnergyTE(), &R.AbsorptionTM(),
          &R.EnergyBalanceTM(), &R.ReflectedEnergyTM(), &R.TransmittedEnergyTM()})
        *v = 0.0;
}

namespace {

// The weighted sums of a grid's items, by order −N … N and for the twelve energies.
struct SGridSums {
    // Each vector has 2N + 1 entries, order p at index p + N. The names starting with t hold
    // transmitted orders. The amplitude sums stay zero when both polarizations are kept.
    std::vector<double> eff, amp, effTE, effTM, tEff, tAmp, tEffTE, tEffTM;
    // Order of the entries: four for TE, four for TM, four totals, each group being absorption,
    // balance, reflected, transmitted. AddItem and StoreGridSums must list them in this same
    // order.
    double e[12] = {0};
    double cond = 0.0, shift = 0.0; // the largest condition figure and critical-angle figure
};

// Adds item `it` with weight w (its share: value · w / total).
void AddItem(SGridSums& s, CSectParams& it, double w, double total, int N, bool both, int pol) {
    COutParams& r = *it.result;
    COutParamsForTransmittedOrders& x = *it.transmitted;
    const double f = w;
    for (int p = -N; p <= N; ++p) {
        // Shifts the signed order to a vector index: for N = 3, order −3 goes to 0 and order 3 to
        // 6.
        const int k = p + N;
        // Dividing by the total turns the weights into shares. With weight 1 of a total of 4, an
        // efficiency of 0.8 adds 0.2. The total must not be zero.
        s.eff[k] += r.Efficiency().GetAt(p).GetValue() * f / total;
        s.tEff[k] += x.GetEfficiency(p) * f / total;
        if (both) {
            s.effTE[k] += r.EfficiencyTE().GetAt(p).GetValue() * f / total;
            s.effTM[k] += r.EfficiencyTM().GetAt(p).GetValue() * f / total;
            s.tEffTE[k] += x.GetEfficiencyTE(p) * f / total;
            s.tEffTM[k] += x.GetEfficiencyTM(p) * f / total;
        } else {
            s.amp[k] += r.Amplitude().GetAt(p).GetValue() * f / total;
            s.tAmp[k] += x.GetAmplitude(p) * f / total;
            // Every item's share, as the total efficiency: the single polarization's
            // efficiency is the efficiency.
            (pol == OUT_POLARIZATION_TM ? s.tEffTM : s.tEffTE)[k] +=
                (pol == OUT_POLARIZATION_TM ? x.GetEfficiencyTM(p) : x.GetEfficiencyTE(p)) * f /
                total;
        }
    }
    const double vals[12] = {
        r.AbsorptionTE(), r.EnergyBalanceTE(), r.ReflectedEnergyTE(), r.TransmittedEnergyTE(),
        r.AbsorptionTM(), r.EnergyBalanceTM(), r.ReflectedEnergyTM(), r.TransmittedEnergyTM(),
        r.Absorption(),   r.EnergyBalance(),   r.ReflectedEnergy(),   r.TransmittedEnergy()};
    // Entries 0 to 7 are the TE and TM energies, which count only when both are kept; the totals
    // from 8 on are always summed.
    for (int i = 0; i < 12; ++i)
        if (both || i >= 8)
            s.e[i] += vals[i] * f / total;
    // These two are warning-style figures rather than averages: the worst item decides, whatever
    // its weight.
    s.cond = std::max(s.cond, r.ConditionNumber().GetValue());
    s.shift = std::max(s.shift, r.CriticalAngles().GetValue());
}

// Stores the sums once into the targets, with the central item Z's angles, phases and flags
// (an order the centre lacks takes the flag the other items give it).
void StoreGridSums(COutParams& R, COutParamsForTransmittedOrders& X, CNearFieldParams* F,
                   CSectParams& Z, const SGridSums& s, const std::vector<int>& rFlag,
                   const std::vector<int>& xFlag, int N, const CInParams& in) {
    const bool both = Both(in);
    const int pol = in.PolarizationType().GetValue();
    COutParams& z = *Z.result;
    for (int p = -N; p <= N; ++p) {
        const int k = p + N;
        R.Efficiency().GetAt(p).SetValue(R.Efficiency().GetAt(p).GetValue() + s.eff[k]);
        // Angles are copied from the centre, not averaged. Reading and writing in degrees keeps
        // the copy independent of the unit either parameter displays.
        R.DiffractionAngle().GetAt(p).SetValueIn(
            z.DiffractionAngle().GetAt(p).GetValueIn(ANGLE_UNIT_DEG), ANGLE_UNIT_DEG);
        if (both) {
            R.EfficiencyTE().GetAt(p).SetValue(R.EfficiencyTE().GetAt(p).GetValue() + s.effTE[k]);
            R.EfficiencyTM().GetAt(p).SetValue(R.EfficiencyTM().GetAt(p).GetValue() + s.effTM[k]);
        } else {
            R.Amplitude().GetAt(p).SetValue(R.Amplitude().GetAt(p).GetValue() + s.amp[k]);
            // The phase belongs to the central item alone, while the amplitude beside it is the
            // weighted sum over the grid.
            R.Phase().GetAt(p).SetValueIn(z.Phase().GetAt(p).GetValueIn(ANGLE_UNIT_DEG),
                                          ANGLE_UNIT_DEG);
        }
        // The centre's own flag wins. Only for an order it omits does the flag collected in
        // MergeGridResults apply, which is the target's earlier flag if no other item had the
        // order.
        const int zf = z.OrderFlag().GetAt(p).GetValue();
        R.OrderFlag().GetAt(p).SetValue(zf != ORDER_FLAG_OMITTED ? zf : rFlag[k]);
        // Only the reflected range is checked before the merge, so the transmitted range is tested
        // for each order; sums of orders outside it are not stored.
        if (X.IsInRange(p)) {
            X.SetEfficiency(p, X.GetEfficiency(p) + s.tEff[k]);
            X.SetPolarAngle(p, Z.transmitted->GetPolarAngle(p));
            if (both) {
                X.SetEfficiencyTE(p, X.GetEfficiencyTE(p) + s.tEffTE[k]);
                X.SetEfficiencyTM(p, X.GetEfficiencyTM(p) + s.tEffTM[k]);
            } else {
                X.SetAmplitude(p, X.GetAmplitude(p) + s.tAmp[k]);
                X.SetPhase(p, Z.transmitted->GetPhase(p));
                // With one polarization its sum goes to the matching column alone; the other
                // column keeps its value.
                if (pol == OUT_POLARIZATION_TM)
                    X.SetEfficiencyTM(p, X.GetEfficiencyTM(p) + s.tEffTM[k]);
                else
                    X.SetEfficiencyTE(p, X.GetEfficiencyTE(p) + s.tEffTE[k]);
            }
            const int ze = Z.transmitted->Exists(p);
            X.SetExists(p, ze != 0 ? ze : xFlag[k]);
        }
    }
    // Same sequence as the values in AddItem, since entry i of the sums is added to target i.
    CRealParam* targets[12] = {
        &R.AbsorptionTE(), &R.EnergyBalanceTE(), &R.ReflectedEnergyTE(), &R.TransmittedEnergyTE(),
        &R.AbsorptionTM(), &R.EnergyBalanceTM(), &R.ReflectedEnergyTM(), &R.TransmittedEnergyTM(),
        &R.Absorption(),   &R.EnergyBalance(),   &R.ReflectedEnergy(),   &R.TransmittedEnergy()};
    for (int i = 0; i < 12; ++i)
        if (both || i >= 8)
            *targets[i] = targets[i]->GetValue() + s.e[i];
    R.PhaseOfIncidence().SetValueIn(z.PhaseOfIncidence().GetValueIn(ANGLE_UNIT_DEG),
                                    ANGLE_UNIT_DEG);
    // The unit is set first so that the reflected azimuth is shown in the input's unit. Its value
    // is the input azimuth with the sign turned: 30° gives −30°.
    R.AzimuthReflected().SetUnit(in.AzimuthAngle().GetUnit());
    R.AzimuthReflected().SetValueIn(-in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN),
                                    ANGLE_UNIT_RADIAN);
    R.AzimuthTransmitted().SetValueIn(z.AzimuthTransmitted().GetValueIn(ANGLE_UNIT_RADIAN),
                                      ANGLE_UNIT_RADIAN);
    // Plain assignment is enough here, because the maxima were seeded from these same targets and
    // so already include their earlier values.
    R.ConditionNumber() = s.cond;
    R.CriticalAngles() = s.shift;
    // The near field is the centre's alone. If the caller wants none or the centre has none, the
    // target is left untouched.
    if (F && Z.nearField)
        *F = *Z.nearField;
}

} // namespace

// Works in two passes: all items are first summed into local doubles, then StoreGridSums writes
// the targets once. The grid and the weights must cover rows × columns, both at least 1. If the
// total is the sum of the weights, the shares add up to 1.
void MergeGridResults(COutParams& R, COutParamsForTransmittedOrders& X, CNearFieldParams* F,
                      SectGrid& items, int rows, int columns,
                      const std::vector<std::vector<double>>& weights, double total, int N,
                      const CInParams& in) {
    const bool both = Both(in);
    const int pol = in.PolarizationType().GetValue();
    // Index of the central item: 5 rows give 2. For an even count it is the lower of the two
    // middle ones, so 4 rows give 1.
    const int zr = (rows - 1) / 2, zc = (columns - 1) / 2;
    const int count = 2 * N + 1;
    // Every order merged must be an order of the target's reflected range.
    if (R.GetMinReflectedOrder() > -N || R.GetMaxReflectedOrder() < N)
        throw CLvxException(LVX_OUT_OF_RANGE);

    SGridSums s;
    for (std::vector<double>* v :
         {&s.eff, &s.amp, &s.effTE, &s.effTM, &s.tEff, &s.tAmp, &s.tEffTE, &s.tEffTM})
        v->assign(count, 0);
    // Seeding from the targets keeps a larger figure left there by an earlier merge.
    s.cond = R.ConditionNumber().GetValue();
    s.shift = R.CriticalAngles().GetValue();
    std::vector<int> rFlag(count), xFlag(count);
    for (int p = -N; p <= N; ++p) {
        // The flags start from what the targets hold, so an order that no item of this grid has
        // keeps its flag.
        rFlag[p + N] = R.OrderFlag().GetAt(p).GetValue();
        xFlag[p + N] = X.IsInRange(p) ? X.Exists(p) : 0;
    }
    CSectParams& Z = *items[zr][zc];
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // The centre is added after the loop. It cannot supply flags for orders it lacks
            // itself, so the tests below concern the other items only.
            if (i == zr && j == zc)
                continue;
            CSectParams& it = *items[i][j];
            AddItem(s, it, weights[i][j], total, N, both, pol);
            for (int p = -N; p <= N; ++p) {
                // Marks an order that some item has and the centre does not. One such item is
                // enough, whatever its weight.
                if (it.result->OrderFlag().GetAt(p).GetValue() != ORDER_FLAG_OMITTED &&
                    Z.result->OrderFlag().GetAt(p).GetValue() == ORDER_FLAG_OMITTED)
                    rFlag[p + N] = 2;
                if (it.transmitted->Exists(p) != 0 && Z.transmitted->Exists(p) == 0)
                    xFlag[p + N] = 3;
            }
        }
    // The centre's share must be in the sums before they are stored, as nothing is added
    // afterwards.
    AddItem(s, Z, weights[zr][zc], total, N, both, pol);
    StoreGridSums(R, X, F, Z, s, rFlag, xFlag, N, in);
}
