// Stacks of layers for the tests of the layer pictures and of the border intersection check: a
// new project with a period of 1 µm whose borders get the profiles a test needs.
#pragma once

#include "gui/input/border_profile_defaults.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/tests/input_test_support.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <utility>
#include <vector>

namespace lvxtest {

inline constexpr double kStackPeriodNm = 1000.0;

// A new project of `media` media (layers 0 … media − 1, each on its own border), period 1 µm,
// every layer one period thick with its border at no offset (a layer fresh from Init holds the
// smallest values its parameters take), central plane section current.
inline void NewStack(CLvxInParams& in, int media) {
    NewProject(in, media);
    in.Period().SetValueIn(kStackPeriodNm, LENGTH_UNIT_NM);
    for (int k = 0; k <= media; ++k) {
        CLayerParams& layer = *in.GetLayerList().GetLayer(k);
        layer.Shift().SetValueIn(kStackPeriodNm, LENGTH_UNIT_NM);
        layer.ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    }
    in.SetCurrentSections(0, 0);
}

inline CLayerParams& Layer(CLvxInParams& in, int k) {
    return *in.GetLayerList().GetLayer(k);
}

inline CBorderParams& BorderOfLayer(CLvxInParams& in, int k) {
    return *in.GetLayerBorder(k);
}

// Layer k's "shift" and "profile horizontal offset" in periods, in nm as the display unit.
inline void SetShift(CLvxInParams& in, int k, double periods) {
    Layer(in, k).Shift().SetValueIn(periods * kStackPeriodNm, LENGTH_UNIT_NM);
}
inline void SetOffset(CLvxInParams& in, int k, double periods) {
    Layer(in, k).ProfileOffset().SetValueIn(periods * kStackPeriodNm, LENGTH_UNIT_NM);
}

// The border of layer k as the series y = Σ c_k cos 2πkx + Σ s_k sin 2πkx (k from 0 and from 1),
// heights in periods.
inline void SetSeries(CLvxInParams& in, int k, const std::vector<double>& cosines,
                      const std::vector<double>& sines = {}) {
    CBorderParams& b = BorderOfLayer(in, k);
    b.ShapeType() = BORDER_TRIGONOMETRIC;
    b.ScaleCoeffTrig() = 1.0;
    CTrigProfile& t = b.TrigProfile();
    t.CosineCount() = static_cast<int>(cosines.size());
    t.SineCount() = static_cast<int>(std::max<size_t>(sines.size(), 1));
    t.CosineCoefficients().Resize();
    t.SineCoefficients().Resize();
    for (size_t i = 0; i < cosines.size(); ++i)
        t.CosineCoefficients()
            .GetAt(t.CosineCoefficients().GetFirstIndex() + i)
            .SetValue(cosines[i]);
    for (int i = 0; i < t.SineCount().GetValue(); ++i)
        t.SineCoefficients()
            .GetAt(t.SineCoefficients().GetFirstIndex() + i)
            .SetValue(i < static_cast<int>(sines.size()) ? sines[i] : 0.0);
}

// A flat border: the series 0.
inline void SetFlat(CLvxInParams& in, int k) {
    SetSeries(in, k, {0.0});
}

// A smooth bump rising from 0 at x = 0 to d at x = 1/2: y = d/2 − d/2·cos 2πx.
inline void SetBump(CLvxInParams& in, int k, double d) {
    SetSeries(in, k, {d / 2, -d / 2});
}

// The polygon through the nodes (x, y) in periods, the first (0, 0) and the last (1, 0).
inline void SetPolygon(CPolyProfile& p, const std::vector<std::pair<double, double>>& nodes) {
    p.SegmentCount() = static_cast<int>(nodes.size());
    p.X().Resize();
    p.Y().Resize();
    for (size_t i = 0; i < nodes.size(); ++i) {
        p.X().GetAt(p.X().GetFirstIndex() + i).SetValue(nodes[i].first);
        p.Y().GetAt(p.Y().GetFirstIndex() + i).SetValue(nodes[i].second);
    }
}
inline void SetPolygon(CLvxInParams& in, int k,
                       const std::vector<std::pair<double, double>>& nodes) {
    CBorderParams& b = BorderOfLayer(in, k);
    b.ShapeType() = BORDER_POLYGONAL;
    b.ScaleCoeffPoly() = 1.0;
    SetPolygon(b.PolyProfile(), nodes);
}

// The trapezoid-family and sine-trapezoid borders of a new border view.
inline void SetCommonTrapezoid(CLvxInParams& in, int k) {
    SetDefaultCommonTrapezoidProfile(&in, Layer(in, k).GetBorderIndex());
    BorderOfLayer(in, k).ShapeType() = BORDER_TRAPEZOIDAL;
}
inline void SetSinusoid(CLvxInParams& in, int k) {
    SetDefaultSinusoidalProfile(&in, Layer(in, k).GetBorderIndex());
    BorderOfLayer(in, k).ShapeType() = BORDER_SINUSOIDAL;
}

} // namespace lvxtest
