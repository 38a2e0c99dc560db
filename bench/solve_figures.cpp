// The figures of a fixed set of computations, to compare two builds of the solver side by side:
//
//   bench_solve_figures > before.txt          (built from one tree)
//   bench_solve_figures > after.txt           (built from the other)
//   bench_solve_figures --compare before.txt after.txt
//
// The set: every step of every example of examples/, and the benchmark gratings
// (benchmark_gratings.h) at 100 and 200 points in TE and TM, each solved as one computation of
// a Solver slot (set-up, input check, serial solve). Per computation the lines are
//   <case> check <code>                      the input check: 0, or the refusal's code word,
//                                            and the separating-solver flag
//   <case> <quantity> <value>                every efficiency (reflected and transmitted, TE
//                                            and TM), energy balance, absorption, reflected
//                                            and transmitted energy, phase (degrees), and the
//                                            condition number
// The comparison holds efficiencies, energies and balances to 1e-9, phases to 1e-7 rad (orders
// with an efficiency of at least 1e-6: the phase of a vanishing amplitude is noise), check
// results exactly; condition numbers are reported, not judged (they are growth figures of the
// elimination, which rounding moves). It prints the largest differences and exits 1 when one
// is out of bounds.
#include "bench/benchmark_gratings.h"
#include "common/constants.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "reports/in_params_copy.h"
#include "server/apply_scan_step.h"
#include "server/step_task.h"
#include "solver/solver.h"
#include "vestrel/in_params_xml_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kEnergyTolerance = 1e-9;
constexpr double kPhaseTolerance = 1e-7; // radians
constexpr double kPhaseMinEfficiency = 1e-6;

void Put(const std::string& c, const std::string& q, double v) {
    std::printf("%s %s %.17g\n", c.c_str(), q.c_str(), v);
}

// Solves one computation and prints its figures.
void SolveAndPrint(const std::string& name, CInParams& in) {
    COutParams out;
    out.Init();
    COutParamsForTransmittedOrders transmitted;
    CSolver solver;
    solver.Setup(&in, &out, &transmitted, nullptr, in.EnableCache().GetValue(), nullptr);
    uint8_t separating = 1;
    int code = 0;
    try {
        solver.Check(&separating);
    } catch (const CCheckException& e) {
        code = e.GetCode();
    }
    std::printf("%s check %d %d\n", name.c_str(), code, separating);
    if (code != 0) {
        out.Release();
        return;
    }
    try {
        solver.Solve(false, 1, false);
    } catch (...) {
        std::printf("%s solve failed\n", name.c_str());
        out.Release();
        return;
    }
    // An array the polarisation does not fill (the phases of an unpolarised computation, the
    // TE and TM columns of a single one) has no element there: nothing is printed for it.
    auto at = [](CRealBufParam& a, int m, double* v) {
        try {
            *v = a.GetAt(m).GetValue();
            return true;
        } catch (...) {
            return false;
        }
    };
    for (int m = out.GetMinReflectedOrder(); m <= out.GetMaxReflectedOrder(); ++m) {
        const std::string o = std::to_string(m);
        double v = 0.0, e = 0.0;
        if (at(out.Efficiency(), m, &e))
            Put(name, "R" + o, e);
        if (at(out.EfficiencyTE(), m, &v))
            Put(name, "RTE" + o, v);
        if (at(out.EfficiencyTM(), m, &v))
            Put(name, "RTM" + o, v);
        if (at(out.Phase(), m, &v))
            std::printf("%s phaseR%s %.17g %.17g\n", name.c_str(), o.c_str(), v, e);
    }
    for (int m = transmitted.GetFirstOrder(); m <= transmitted.GetLastOrder(); ++m) {
        const std::string o = std::to_string(m);
        Put(name, "T" + o, transmitted.GetEfficiency(m));
        Put(name, "TTE" + o, transmitted.GetEfficiencyTE(m));
        Put(name, "TTM" + o, transmitted.GetEfficiencyTM(m));
        std::printf("%s phaseT%s %.17g %.17g\n", name.c_str(), o.c_str(), transmitted.GetPhase(m),
                    transmitted.GetEfficiency(m));
    }
    const std::pair<const char*, CRealParam*> energies[] = {
        {"balance", &out.EnergyBalance()},     {"balanceTE", &out.EnergyBalanceTE()},
        {"balanceTM", &out.EnergyBalanceTM()}, {"absorption", &out.Absorption()},
        {"absorptionTE", &out.AbsorptionTE()}, {"absorptionTM", &out.AbsorptionTM()},
        {"reflected", &out.ReflectedEnergy()}, {"transmitted", &out.TransmittedEnergy()},
    };
    for (const auto& [q, p] : energies)
        Put(name, q, p->GetValue());
    std::printf("%s condition %.17g\n", name.c_str(), out.ConditionNumber().GetValue());
    out.Release();
}

void SolveExample(const std::filesystem::path& file) {
    const std::string name = file.stem().string();
    CInParams in;
    CScanParams plan;
    try {
        CInParamsXMLLoader::LoadFromFile(file.string().c_str(), &in, &plan);
    } catch (...) {
        std::printf("%s load failed\n", name.c_str());
        in.Release();
        return;
    }
    if (Scan_CountAllRanges(&plan) == 0) {
        std::unique_ptr<CInParams> copy = CopyInParams(in);
        SolveAndPrint(name, *copy);
        copy->Release();
    } else {
        CStepTaskList list;
        BuildStepList(list, &plan, true);
        int k = 0;
        for (CStepTask step : list) {
            std::unique_ptr<CInParams> copy = CopyInParams(in);
            step.input = copy.get();
            Scan_SetDefaultN(&plan, in.CollocationPoints().GetValue());
            Scan_SetDefaultL(&plan, in.GreenTerms().GetValue());
            ApplyScanStep(&plan, step, nullptr);
            SolveAndPrint(name + "#" + std::to_string(++k), *copy);
            copy->Release();
        }
    }
    in.Release();
}

int Print() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(LVX_SOURCE_DIR "/examples"))
        if (e.path().extension() == ".xml")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        SolveExample(f);
    for (int g = 0; g < bench_gratings::kGratings; ++g)
        for (int points : {100, 200})
            for (int pol = 0; pol < 2; ++pol) {
                auto s = bench_gratings::Make(g, points, pol);
                SolveAndPrint(std::string(bench_gratings::Name(g)) + "@" + std::to_string(points) +
                                  (pol == 0 ? "TE" : "TM"),
                              s->in);
            }
    return 0;
}

// key → the rest of the line
std::map<std::string, std::string> Read(const char* path) {
    std::map<std::string, std::string> lines;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream s(line);
        std::string c, q;
        s >> c >> q;
        std::string rest;
        std::getline(s, rest);
        lines[c + " " + q] = rest;
    }
    return lines;
}

int Compare(const char* before, const char* after) {
    const auto a = Read(before), b = Read(after);
    double energy = 0.0, phase = 0.0, condition = 0.0;
    std::string energyAt, phaseAt, conditionAt;
    int mismatches = 0;
    for (const auto& [key, va] : a) {
        auto it = b.find(key);
        if (it == b.end()) {
            std::printf("missing after: %s\n", key.c_str());
            ++mismatches;
            continue;
        }
        const std::string& vb = it->second;
        const std::string quantity = key.substr(key.find(' ') + 1);
        if (quantity == "check" || quantity == "solve" || quantity == "load") {
            if (va != vb) {
                std::printf("%s: %s | %s\n", key.c_str(), va.c_str(), vb.c_str());
                ++mismatches;
            }
            continue;
        }
        std::istringstream sa(va), sb(vb);
        double xa = 0.0, xb = 0.0, ea = 0.0, eb = 0.0;
        sa >> xa >> ea;
        sb >> xb >> eb;
        const double d = std::fabs(xa - xb);
        if (quantity.rfind("phase", 0) == 0) {
            if (std::min(ea, eb) < kPhaseMinEfficiency)
                continue;
            double r = std::fmod(d, 360.0);
            r = std::min(r, 360.0 - r) / kDegreesPerRadian;
            if (r > phase) {
                phase = r;
                phaseAt = key;
            }
        } else if (quantity == "condition") {
            const double rel = d / std::max(std::fabs(xa), 1e-300);
            if (rel > condition) {
                condition = rel;
                conditionAt = key;
            }
        } else if (d > energy || !(d == d)) {
            energy = d == d ? d : 1e300;
            energyAt = key;
        }
    }
    for (const auto& [key, vb] : b)
        if (a.find(key) == a.end()) {
            std::printf("missing before: %s\n", key.c_str());
            ++mismatches;
        }
    std::printf("compared %zu figures\n", a.size());
    std::printf("largest efficiency/energy/balance difference %.3e (%s)\n", energy,
                energyAt.c_str());
    std::printf("largest phase difference %.3e rad (%s)\n", phase, phaseAt.c_str());
    std::printf("largest relative condition-number difference %.3e (%s)\n", condition,
                conditionAt.c_str());
    std::printf("check results and outcomes differing: %d\n", mismatches);
    const bool ok = energy <= kEnergyTolerance && phase <= kPhaseTolerance && mismatches == 0;
    std::printf("%s\n", ok ? "within bounds" : "OUT OF BOUNDS");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--compare")
        return Compare(argv[2], argv[3]);
    return Print();
}
