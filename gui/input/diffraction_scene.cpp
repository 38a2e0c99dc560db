#include "gui/input/diffraction_scene.h"

#include "common/number_text.h"

int DiffractionOrderLabelStep(int range) {
    // Number labels closer than a few pixels overlap: the wider the line, the sparser they get.
    if (range < 201)
        return 1;
    if (range < 1001)
        return 5;
    if (range < 2501)
        return 10;
    return 50;
}

std::string DiffractionAngleText(double degrees) {
    // A mirrored zero (the negated azimuth of normal incidence) is still no angle at all.
    return FormatGeneralC(degrees == 0.0 ? 0.0 : degrees) + " deg";
}
