// Input blocks for the tests of the grating optics: a stack of media with given indices, the
// light and the grating set in the units a user types them in.
#pragma once

#include "common/constants.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <cmath>

// An initialised input whose stack has `media` media (layers 0 … media − 1, so media − 1
// borders), every medium lossless with n = 1 and μ = 1, the wavelength 500 nm, the period
// 1000 nm, normal incidence, the general mounting and a plane grating and wave front.
class OpticsInput {
public:
    explicit OpticsInput(int media = 2) {
        in.Init();
        while (in.GetLayerList().GetCount() < media)
            in.GetLayerList().InsertLayer(1);
        for (int k = 0; k <= in.GetLayerList().GetCount(); ++k)
            SetMedium(k, 1.0, 0.0);
        in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
        in.Period().SetValueIn(1000.0, LENGTH_UNIT_NM);
        in.Frequency() = 1000.0; // lines per millimetre, matching the period
        in.PolarAngle() = 0.0;
        in.AzimuthAngle() = 0.0;
        in.MountingType() = 0;
        in.GratingShapeType() = 0;
        in.WaveFrontShape() = 0;
        in.MeridionalSections() = 1;
        in.SagittalSections() = 1;
        in.WaveFrontMeridionalSections() = 1;
        in.WaveFrontSagittalSections() = 1;
        in.CollocationPoints() = 200;
        in.FixFocusConst() = 1.5;
        in.LeftFacetAngle() = 30.0;
        in.GroovedWidth() = 10.0; // mm
        in.GrooveHeight() = 10.0;
        in.MeridionalRadius() = 1000.0;
        in.SagittalRadius() = 1000.0;
        in.BeamWidth() = 2.0;
        in.BeamHeight() = 1.0;
        in.BeamTurn() = 0.0;
        in.WaveFrontRadius() = 500.0;
        in.AngularDivergence() = 1.0;
    }
    ~OpticsInput() { in.Release(); }
    OpticsInput(const OpticsInput&) = delete;
    OpticsInput& operator=(const OpticsInput&) = delete;

    CLayerParams& Layer(int k) { return *in.GetLayerList().GetLayer(k); }
    // A layer with its own index n + ik and μ = 1.
    void SetMedium(int k, double n, double kappa) {
        CLayerParams& l = Layer(k);
        l.UseCustomRI() = 1;
        l.RefractiveIndexRe() = n;
        l.RefractiveIndexIm() = kappa;
        l.PermeabilityRe() = 1.0;
        l.PermeabilityIm() = 0.0;
        l.OpticalConstantSign() = 0;
    }
    int Last() const { return in.GetLayerList().GetCount() - 1; }
    CBorderParams& Border(int layer) { return *in.GetLayerBorder(layer); }
    int BorderSlot(int layer) { return Layer(layer).GetBorderIndex(); }

    CInParams in;
};

// A lamellar border: ridge `ridge` and depth `depth` in periods of 1000 nm.
inline void MakeLamellar(CBorderParams& b, double ridge, double depth) {
    b.ShapeType() = BORDER_LAMELLAR;
    b.TraDependent() = 0;
    b.RidgeWidth().SetValueIn(ridge * 1000.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(depth * 1000.0, LENGTH_UNIT_NM);
}

// A symmetric trapezoid with depth following from the other sizes (code 4).
inline void MakeTrapezoid(CBorderParams& b, double left, double right, double ridge,
                          double bottom) {
    b.ShapeType() = BORDER_TRAPEZOIDAL;
    b.TraDependent() = 4;
    b.LeftAngle() = left;
    b.RightAngle() = right;
    b.RidgeWidth().SetValueIn(ridge * 1000.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(bottom * 1000.0, LENGTH_UNIT_NM);
}

// Sets a real array element k (counted from the first index).
inline void SetElementAt(CRealBufParam& a, int k, double v) {
    a.GetAt(a.GetFirstIndex() + k).SetValue(v);
}

// The polygon block of n vertices (x, y given), "number of segments" n + 1 with the closing
// point (1, y[0]).
inline void SetPolygon(CPolyProfile& p, int n, const double* x, const double* y) {
    p.SegmentCount() = n + 1;
    p.UpdateSizes();
    for (int k = 0; k < n; ++k) {
        SetElementAt(p.X(), k, x[k]);
        SetElementAt(p.Y(), k, y[k]);
    }
    SetElementAt(p.X(), n, 1.0);
    SetElementAt(p.Y(), n, y[0]);
}
