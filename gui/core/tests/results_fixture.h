// A computed result in the results folder, as the program keeps one after a solve, for the
// window tests and the benchmarks of the result views: a two-dimensional scanning of the
// wavelength (first parameter) by the real part of the refractive index of layer group 1
// (second), every step computed, with a 2D graph, a table and a 3D graph saved beside it.
//
//   wavelength   400 nm, then 2 nm further per step                          (scanning 1)
//   index        n = 1.30, then 0.01 further per step, of layer group 1 (layer 1)
//   each step    non-polarized light; reflected orders -1, 0 and transmitted -1 … 1 whose
//                efficiencies add up to 1 (a lossless grating), the -1st reflected order
//                rising with the wavelength and the index; energy balance 1, absorption 0
//   graph        "Efficiency -1": the -1st reflected order's efficiency along the index at
//                the middle wavelength step
//   3D graph     "Efficiency map": the same over the whole scanning
//   table        "Balance": energy balance and the -1st order's efficiency of the first
//                steps of the first wavelength
//   orders       the default order report settings
//
// The files are written into the results folder of the settings (GetResultsFolder) through
// the results store, as the program writes them.
//
//   std::string error;
//   ASSERT_TRUE(WriteScanResult({"Scan 100 x 100", 100, 100}, &error)) << error;
#pragma once

#include <string>

struct SScanResultFixture {
    std::string name = "Scan 100 x 100";
    int wavelengthSteps = 100;
    int indexSteps = 100;
};

inline constexpr const char* kFixtureGraphName = "Efficiency -1";
inline constexpr const char* kFixtureGraph3DName = "Efficiency map";
inline constexpr const char* kFixtureTableName = "Balance";

// The efficiency of the -1st reflected order at the steps (wavelength step, index step).
double FixtureEfficiency(int wavelengthStep, int indexStep, const SScanResultFixture& result);

// Writes the result's task file and its four side files; false, with the reason in `error`,
// when one of them could not be written (or a name is taken).
bool WriteScanResult(const SScanResultFixture& result, std::string* error = nullptr);
