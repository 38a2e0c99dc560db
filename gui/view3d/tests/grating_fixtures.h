// Inputs and helpers shared by the tests of the grating pictures: an input whose beam lights
// only part of the grating's sections, and the section weights the landed kernel gives for it.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/tests/optics_fixtures.h"
#include "model/param_codes.h"

namespace lvxtest {

// The kinds of beams the tests light a grating with.
enum class EBeam {
    kTurnedStrip, // a rectangle 2 x 0.5 mm turned by 30°: its footprint's box is lit in a band
    kEllipse,     // an ellipse 2 x 1 mm: the corners of its box stay dark
    kGaussian,    // the ellipse, with a Gaussian wave front that weights the sections too
};

// An input of nM x nS plane sections lit by `beam`.
class CLitGrating : public OpticsInput {
public:
    CLitGrating(EBeam beam, int nM, int nS) {
        in.MeridionalSections() = nM;
        in.SagittalSections() = nS;
        in.BeamWidth() = 2.0;
        in.BeamHeight() = beam == EBeam::kTurnedStrip ? 0.5 : 1.0;
        in.BeamShapeType() = beam == EBeam::kTurnedStrip ? BEAM_RECTANGULAR : BEAM_ELLIPTICAL;
        in.BeamTurn().SetValueIn(beam == EBeam::kTurnedStrip ? 30.0 : 0.0, ANGLE_UNIT_DEG);
        if (beam == EBeam::kGaussian) {
            in.WaveFrontShape() = WAVE_FRONT_GAUSSIAN;
            in.PolarAngle() = 20.0;
            in.AngularDivergence() = 5.0;
        }
    }

    // The table the kernel fills for a grid of `columns` x `rows` cells: weights[c][r].
    std::vector<std::vector<double>> Weights(uint32_t columns, uint32_t rows) const {
        std::vector<std::vector<double>> w(columns, std::vector<double>(rows, -1.0));
        std::vector<double*> pointers;
        for (auto& column : w)
            pointers.push_back(column.data());
        in.ComputeSectionWeights(pointers.data(), int(columns), int(rows), false);
        return w;
    }
};

} // namespace lvxtest
