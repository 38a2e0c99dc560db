// The sample inputs of examples/: their files, what their physics promises whatever the solver
// (a grating without absorbing media returns all the light it receives), and their solution in
// the test's own process, step by step as the task server prepares scan steps.
#pragma once

#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"

#include <memory>
#include <string>
#include <vector>

class CInParams;

// The XML input files of the examples folder, full paths, sorted by name.
std::vector<std::string> ExampleFiles();
// The file name without its folder and its ".xml".
std::string ExampleName(const std::string& path);

// True when no medium of the input can absorb: the substrate is a perfect conductor (the
// perfectly conducting sub-mode of either solver), or every medium has a real refractive index
// or permittivity and a real permeability. A medium taken from a refractive-index library
// counts as absorbing, since its losses are not known here.
bool IsLossless(const CInParams& in);

// One solved step: its input as the Solver computed it and its far field.
struct SSolvedStep {
    std::unique_ptr<CInParams> in;
    COutParams out;
    COutParamsForTransmittedOrders transmitted;
    SSolvedStep();
    ~SSolvedStep();
    SSolvedStep(const SSolvedStep&) = delete;
    SSolvedStep& operator=(const SSolvedStep&) = delete;

    double R(int m) { return out.Efficiency().GetAt(m).GetValue(); }
    double RTE(int m) { return out.EfficiencyTE().GetAt(m).GetValue(); }
    // Listed as a propagating reflected order.
    bool Propagates(int m);
    // The propagating reflected order with the largest efficiency.
    int Strongest();
};

using SolvedSteps = std::vector<std::unique_ptr<SSolvedStep>>;

// The example's steps: its single point, or every step of its scanning plan in the Solver's
// order, each applied to a copy of the input as the task server applies it and solved as one
// computation of a Solver slot (set-up, input check, serial solve). A failure is a test failure
// naming the step, and gives no steps.
SolvedSteps SolveExample(const std::string& path);
