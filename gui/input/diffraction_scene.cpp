#include "gui/input/diffraction_scene.h"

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
