/*
 * Works out which size of a trapezoid-family groove follows from the others, and computes it. A
 * table turns the border's function and choice into a descriptor with a report name, a solver code
 * and a bit mask of derived sizes. The solving step takes that descriptor, runs the matching
 * kernel solver on local copies of the sizes and stores back only those in the mask. The returned
 * mask uses the same bits, so a caller can test each size it prints; 0 means nothing failed.
 */
#include "reports/border_dependent.h"

#include "kernel/shape_solvers.h"
#include "model/border_params.h"
#include "model/lvx_exception.h"
#include "model/units.h"

namespace {

// The same choice number can mean different things per function: choice 0 is the left angle of a
// trapezoid but the left frequency of a sine trapezoid. The codes are what the shape solvers take,
// so they must stay in step with them.
SBorderDependent DependentOf(int function, int choice) {
    switch (function) {
    case BORDER_TRAPEZOIDAL:
        switch (choice) {
        case 0:
            return {"Left angle", 0, BORDER_Q_LEFT};
        case 1:
            return {"Right angle", 1, BORDER_Q_RIGHT};
        case 2:
            return {"Ridge", 2, BORDER_Q_RIDGE};
        case 3:
            return {"Land", 3, BORDER_Q_LAND};
        case 4:
            return {"Depth", 4, BORDER_Q_DEPTH};
        }
        break;
    case BORDER_LAMELLAR:
        // With both walls vertical only the ridge or the land can follow from the other; other
        // choices fall through to the empty descriptor.
        if (choice == 2)
            return {"Ridge", 2, BORDER_Q_RIDGE};
        if (choice == 3)
            return {"Land", 3, BORDER_Q_LAND};
        break;
    case BORDER_TRIANGULAR:
        if (choice == 0)
            return {"Left angle", 0, BORDER_Q_LEFT};
        if (choice == 1)
            return {"Right angle", 1, BORDER_Q_RIGHT};
        if (choice == 4)
            return {"Depth", 4, BORDER_Q_DEPTH};
        break;
    case BORDER_SAWTOOTH:
        // A sawtooth's choice names what is given; the solver derives the other two sizes of
        // a groove with a right angle at its apex.
        if (choice == 0)
            return {"Depth and Right angle", 6, BORDER_Q_RIGHT | BORDER_Q_DEPTH};
        if (choice == 1)
            return {"Depth and Left angle", 7, BORDER_Q_LEFT | BORDER_Q_DEPTH};
        // Here the depth is the given size and both angles are derived. The choices 0, 1 and 4 map
        // to codes 6, 7 and 5, so the code cannot be taken from the choice as it can for the other
        // functions.
        if (choice == 4)
            return {"Left angle and Right angle", 5, BORDER_Q_LEFT | BORDER_Q_RIGHT};
        break;
    case BORDER_SINE_TRAPEZOIDAL:
        switch (choice) {
        case 0:
            return {"Left frequency", 0, BORDER_Q_LEFT_FREQUENCY};
        case 1:
            return {"Right frequency", 1, BORDER_Q_RIGHT_FREQUENCY};
        case 2:
            return {"Ridge", 2, BORDER_Q_RIDGE};
        case 3:
            return {"Land", 3, BORDER_Q_LAND};
        }
        break;
    default:
        break;
    }
    // The default descriptor, with code -1, makes SolveBorderDependent return without touching the
    // border.
    return {};
}

} // namespace

SBorderDependent GetBorderDependent(const CBorderParams& b) {
    const int function = b.ShapeType().GetValue();
    // Sine trapezoids keep their choice in a parameter of their own; the other functions share
    // one.
    const int choice = function == BORDER_SINE_TRAPEZOIDAL ? b.SintraDependent().GetValue()
                                                           : b.TraDependent().GetValue();
    return DependentOf(function, choice);
}

unsigned SolveBorderDependent(CBorderParams& b, const SBorderDependent& d, double period) {
    // Nothing is dependent, so nothing is undefined either, and the stored sizes stand.
    if (d.code < 0)
        return 0;
    const int function = b.ShapeType().GetValue();
    try {
        if (function == BORDER_SINE_TRAPEZOIDAL) {
            double a = b.LeftSineFrequency().GetValue();
            double top = b.SintraRidgeWidth().GetValueIn(LENGTH_UNIT_NM);
            double c = b.RightSineFrequency().GetValue();
            double bottom = b.SintraBottomWidth().GetValueIn(LENGTH_UNIT_NM);
            // The solver works on the local copies, so when it refuses the groove the border has
            // not been changed, and the whole mask is reported as unsolved.
            if (!SolveSintraShape(&a, &top, &c, &bottom, period, d.code))
                return d.derives;
            // Only derived sizes are written back; the given ones keep their exact stored values
            // instead of going through a unit conversion.
            if (d.derives & BORDER_Q_LEFT_FREQUENCY)
                b.LeftSineFrequency().SetValue(a);
            if (d.derives & BORDER_Q_RIGHT_FREQUENCY)
                b.RightSineFrequency().SetValue(c);
            if (d.derives & BORDER_Q_RIDGE)
                b.SintraRidgeWidth().SetValueIn(top, LENGTH_UNIT_NM);
            if (d.derives & BORDER_Q_LAND)
                b.SintraBottomWidth().SetValueIn(bottom, LENGTH_UNIT_NM);
            return 0;
        }
        // The solver is given degrees and nanometres, the same unit as the period, whatever units
        // the parameters are shown in.
        double left = b.LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
        double right = b.RightAngle().GetValueIn(ANGLE_UNIT_DEG);
        double top = b.RidgeWidth().GetValueIn(LENGTH_UNIT_NM);
        double bottom = b.BottomWidth().GetValueIn(LENGTH_UNIT_NM);
        double depth = b.Depth().GetValueIn(LENGTH_UNIT_NM);
        // The groove the kernel builds for the function: a lamellar groove has vertical walls
        // (ridge + land = period), triangles and sawtooth have no flats.
        if (function == BORDER_LAMELLAR)
            left = right = 90.0;
        // These zeros, like the right angles set above, stay in the locals: no triangular or
        // sawtooth descriptor derives a ridge or land, and no lamellar one derives an angle, so
        // the stored values are never overwritten by them.
        if (function == BORDER_TRIANGULAR || function == BORDER_SAWTOOTH)
            top = bottom = 0.0;
        if (!SolveTrapezoidShape(&left, &top, &depth, &right, &bottom, period, d.code))
            return d.derives;
        // A sawtooth mask has two bits, so two of these stores can run in one call.
        if (d.derives & BORDER_Q_LEFT)
            b.LeftAngle().SetValueIn(left, ANGLE_UNIT_DEG);
        if (d.derives & BORDER_Q_RIGHT)
            b.RightAngle().SetValueIn(right, ANGLE_UNIT_DEG);
        if (d.derives & BORDER_Q_RIDGE)
            b.RidgeWidth().SetValueIn(top, LENGTH_UNIT_NM);
        if (d.derives & BORDER_Q_LAND)
            b.BottomWidth().SetValueIn(bottom, LENGTH_UNIT_NM);
        if (d.derives & BORDER_Q_DEPTH)
            b.Depth().SetValueIn(depth, LENGTH_UNIT_NM);
        return 0;
    } catch (const CLvxException&) {
        // A solved size outside its parameter's range is no size of this groove.
        return d.derives;
    }
}
