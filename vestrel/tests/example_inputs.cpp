/*
 * Finds the example inputs and solves them in the calling process, so that tests can examine the
 * results or compare them with another run. SolveExample loads one base input and one scan plan;
 * each step then gets its own copy of that input, and SolveStep lets the solver write into the
 * result fields beside it. Exceptions thrown on the way, from loading to solving, end in
 * SolveExample, which reports them through Describe.
 */
#include "vestrel/tests/example_inputs.h"

#include "common/solv_exception.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "reports/in_params_copy.h"
#include "server/apply_scan_step.h"
#include "server/step_task.h"
#include "solver/solver.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/xml_load_exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>

std::vector<std::string> ExampleFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    // Directory iteration has no defined order; sorting keeps the order of the test parameters
    // stable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ExampleName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

bool IsLossless(const CInParams& in) {
    const int media = in.BorderCount().GetValue();
    // "calculation mode" 0 (separating) keeps its conductivity choice in "normal calculation
    // mode", the penetrating solver in "resonance calculation mode"; 0 is perfect conductivity.
    const bool perfect = in.CalculationMode().GetValue() == 0
                             ? in.NormalCalculationMode().GetValue() == 0
                             : in.ResonanceCalculationMode().GetValue() == 0;
    // A perfect conductor reflects everything and holds no field: its own constants are unused.
    const int absorbing = perfect ? media - 1 : media;
    // With 3 media and a perfectly conducting substrate, only layers 0 and 1 are examined.
    for (int i = 0; i < absorbing; ++i) {
        const CLayerParams& layer = *in.GetLayerList().GetLayer(i);
        if (layer.UseCustomRI().GetValue() == 0)
            return false;
        // Only the representation in use counts: an imaginary part left in the other one is
        // ignored.
        const bool lossy = layer.UseCustomPermittivity().GetValue() == 1
                               ? layer.PermittivityIm().GetValue() != 0.0
                               : layer.RefractiveIndexIm().GetValue() != 0.0;
        if (lossy || layer.PermeabilityIm().GetValue() != 0.0)
            return false;
    }
    return true;
}

SSolvedStep::SSolvedStep() {
    out.Init();
}

SSolvedStep::~SSolvedStep() {
    out.Release();
    // The input is still null if making the copy threw.
    if (in)
        in->Release();
}

bool SSolvedStep::Propagates(int m) {
    // The range test comes first, so the flag is read only for orders within the reflected range.
    return m >= out.GetMinReflectedOrder() && m <= out.GetMaxReflectedOrder() &&
           out.OrderFlag().GetAt(m).GetValue() == ORDER_FLAG_PROPAGATING;
}

int SSolvedStep::Strongest() {
    int best = out.GetMinReflectedOrder();
    // Only a strictly larger efficiency replaces the best, so on a tie the lower order stays.
    for (int m = best; m <= out.GetMaxReflectedOrder(); ++m)
        if (Propagates(m) && R(m) > R(best))
            best = m;
    return best;
}

namespace {

// Rethrows the stored exception to select the text by its type; the general handlers must stay
// last.
std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const CXMLLoadException& x) {
        return std::string("XML: ") + x.GetErrorText();
    } catch (const CCheckException& x) {
        return std::string("check: ") + CheckCode_GetText(x.GetCode());
    } catch (const CLvxException& x) {
        return "parameter model " + std::to_string(x.GetCode());
    } catch (const CSolvException& x) {
        return "solver " + std::to_string(x.GetCode());
    } catch (const CMemException& x) {
        return "memory " + std::to_string(x.GetCode());
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown exception";
    }
}

void SolveStep(SSolvedStep& s) {
    CSolver solver;
    solver.Setup(s.in.get(), &s.out, &s.transmitted, nullptr, 1, nullptr);
    uint8_t separating = 1;
    solver.Check(&separating);
    solver.Solve(false, 1, false);
}

} // namespace

SolvedSteps SolveExample(const std::string& path) {
    CInParams in;
    CScanParams plan;
    SolvedSteps steps;
    try {
        CInParamsXMLLoader::LoadFromFile(path.c_str(), &in, &plan);
        if (Scan_CountAllRanges(&plan) == 0) {
            auto s = std::make_unique<SSolvedStep>();
            s->in = CopyInParams(in);
            SolveStep(*s);
            steps.push_back(std::move(s));
        } else {
            CStepTaskList list;
            BuildStepList(list, &plan, true);
            // The list element is taken by value, so setting its input pointer leaves the list
            // unchanged.
            for (CStepTask step : list) {
                auto s = std::make_unique<SSolvedStep>();
                s->in = CopyInParams(in);
                step.input = s->in.get();
                // The defaults come from the loaded input, not from the step's copy, and must be
                // set before the step is applied.
                Scan_SetDefaultN(&plan, in.CollocationPoints().GetValue());
                Scan_SetDefaultL(&plan, in.GreenTerms().GetValue());
                ApplyScanStep(&plan, step, nullptr);
                SolveStep(*s);
                steps.push_back(std::move(s));
            }
        }
    } catch (...) {
        // A step is stored only once solved, so after 3 stored steps the failure names step 4; a
        // loading failure names step 1.
        ADD_FAILURE() << ExampleName(path) << ", step " << steps.size() + 1 << ": "
                      << Describe(std::current_exception());
        steps.clear();
    }
    // Placed after the handler so that the base input is released on success and on failure alike.
    in.Release();
    return steps;
}
