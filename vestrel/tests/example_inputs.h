// The sample inputs of examples/: their files, and what their physics promises whatever the
// solver: a grating without absorbing media returns all the light it receives.
#pragma once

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
