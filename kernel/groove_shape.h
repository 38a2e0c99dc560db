#pragma once

// The five sizes of a trapezoidal or sine-trapezoidal groove in period units, with the editing
// rules that keep them consistent when one size is changed.
//   trapezoid:       ridge + land + depth/tan(left) + depth/tan(right) = 1   (angles in degrees)
//   sine trapezoid:  ridge + land + 1/(2·left) + 1/(2·right) = 1           (left, right
//   frequencies)
// Every setter refuses a value by returning false and leaves the shape as it was.
struct SGrooveShape {
    double left = 0.0;
    double right = 0.0;
    double ridge = 0.0;
    double land = 0.0;
    double depth = 0.0;

    // which: 0 left, 1 right, 2 ridge, 3 land, 4 depth.
    bool SetTrapezoidParameter(int which, double value);
    bool SetSineParameter(int which, double value);
    // 2: ridge from the other sizes; 4: depth of the triangle of the two angles; others: true.
    bool UpdateDependent(int which);

    // Horizontal run of each wall: depth / tan(angle).
    double GetLeftSlopeWidth() const;
    double GetRightSlopeWidth() const;
    // Width of each half cosine: 1 / (2·frequency).
    double GetLeftSineWidth() const;
    double GetRightSineWidth() const;
};
