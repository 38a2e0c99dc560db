// Inputs and scanning plans for the tests of the text reports.
//
// MakeGrating builds a small but complete grating: light of 600 nm at normal incidence on a
// grating of period 1000 nm, 100 collocation points and 20 terms, a stack of media with custom
// refractive indices (air above, n = 1.5 at the bottom) and one trapezoidal border per layer.
// The plan helpers insert one range and give the plan its step records, stamped as the task
// server stamps them when it expands the plan.
#pragma once

#include <gtest/gtest.h>

#include "common/storage.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <memory>
#include <string>
#include <vector>

// media: the number of layers of the stack (≥ 2), layer 0 on top.
std::unique_ptr<CInParams> MakeGrating(int media = 3);

// The byte form of an input (how an input is compared before and after a report).
std::vector<unsigned char> BytesOf(const CInParams& in);

// Sets a trapezoid of the given sizes (nm, degrees) on the border of layer k.
void SetTrapezoid(CInParams& in, int layer, double depth, double ridge, double land, double left,
                  double right);

// One range of a real kind in its own one-dimensional column, in the given plan unit; its step
// records are created and stamped. Returns the range index.
int AddRealRange(CScanParams& plan, int kind, int unit, double start, double end, double step,
                 int N, int L, bool nOwn, bool lOwn);
int AddIntRange(CScanParams& plan, int kind, int start, int end, int step, int N, int L, bool nOwn,
                bool lOwn);
// A range of a layer/border item (number) in the kind's one-dimensional column.
int AddLBRange(CScanParams& plan, int kind, int number, int unit, double start, double end,
               double step, int N, int L, bool nOwn, bool lOwn);
// Creates the step records of the plan and stamps every one-dimensional record.
void CreateAndStampRecords(CScanParams& plan);
// Stamps the records of two-parameter scanning n whose first parameter (group1, kind1, item1)
// has steps1 steps in one range and whose second has steps2 in one range.
void Stamp2D(CScanParams& plan, int n, int group1, int kind1, int item1, int steps1, int group2,
             int kind2, int item2, int steps2);

// The lines of a text, split at "\n".
std::vector<std::string> Lines(const std::string& text);
// True when every line of `expected` occurs in `text` in this order (other lines between).
::testing::AssertionResult ContainsInOrder(const std::string& text,
                                           const std::vector<std::string>& expected);
