// Helpers of the editor input tests: a status pane that keeps its lines, a diffraction scene
// that records what it is told, a document around an input, stacks of layers built on a new
// project, editor state and a section-dependent border no new project has.
#pragma once

#include "common/status_pane.h"
#include "gui/input/diffraction_scene.h"
#include "gui/input/editor_app.h"
#include "gui/input/input_document.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/order_selection.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvxtest {

// The program's status pane for a test's scope, with one block open so that notices written
// by the operations (mode 0) reach it, as they do inside a handler's block.
class RecordingStatusPane : public IStatusPane {
public:
    RecordingStatusPane() {
        SetStatusPane(this);
        WriteStatusPane(nullptr, 1);
    }
    ~RecordingStatusPane() override {
        WriteStatusPane(nullptr, 2);
        SetStatusPane(nullptr);
    }
    RecordingStatusPane(const RecordingStatusPane&) = delete;
    RecordingStatusPane& operator=(const RecordingStatusPane&) = delete;

    void ShowNotice(const std::string& text, bool) override {
        if (!text.empty())
            lines.push_back(text);
    }
    void AppendText(const std::string& text) override { lines.push_back(text); }

    int Count(const std::string& text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    std::vector<std::string> lines;
};

// One call the scene was given, as text: "Remove", "Incident θ φ δ ψ", "Order m label
// reflected θ", "Select m reflected", "SelectIncident", "Clear", "Angles a b c d".
class RecordingScene : public IDiffractionScene {
public:
    void RemoveAllOrders() override {
        calls.push_back("Remove");
        orders.clear();
    }
    void SetIncidentRadiation(double polar, double azimuth, double delta, double psi,
                              ColorRef colour) override {
        incidentPolar = polar;
        incidentAzimuth = azimuth;
        incidentColour = colour;
        calls.push_back("Incident " + std::to_string(polar) + " " + std::to_string(azimuth) + " " +
                        std::to_string(delta) + " " + std::to_string(psi));
    }
    void SetOrder(int order, bool label, const SDiffractionOrder& d, bool reflected) override {
        orders.push_back({order, label, reflected, d});
        calls.push_back("Order");
    }
    void SelectOrder(int order, int reflected) override {
        calls.push_back("Select " + std::to_string(order) + " " + std::to_string(reflected));
    }
    void SelectIncidentRadiation() override { calls.push_back("SelectIncident"); }
    void ClearHighlight() override { calls.push_back("Clear"); }
    void SetAngleValues(const std::string& a, const std::string& b, const std::string& c,
                        const std::string& d) override {
        angles = {a, b, c, d};
        calls.push_back("Angles");
    }
    void SetInfoTexts(const InfoTexts& texts) override { info = texts; }

    struct Order {
        int order;
        bool label;
        bool reflected;
        SDiffractionOrder description;
    };
    const Order* Find(int order, bool reflected) const {
        for (const Order& o : orders)
            if (o.order == order && o.reflected == reflected)
                return &o;
        return nullptr;
    }

    std::vector<std::string> calls;
    std::vector<Order> orders;
    std::vector<std::string> angles;
    InfoTexts info{};
    double incidentPolar = 0.0, incidentAzimuth = 0.0;
    ColorRef incidentColour = 0;
};

// The project document of the edit operations.
class TestDocument : public IInputDocument {
public:
    CLvxInParams& GetInParams() override { return in; }
    void SetModifiedFlag(bool modified) override {
        this->modified = modified;
        ++marks;
    }
    CLvxInParams in;
    bool modified = false;
    int marks = 0;
};

// A layer's medium: index n + ik.
inline void SetIndex(CLayerParams* layer, double n, double k) {
    layer->RefractiveIndexRe().SetValueIn(n, REAL_UNIT_PLAIN);
    layer->RefractiveIndexIm().SetValueIn(k, REAL_UNIT_PLAIN);
}

// Vacuum: index 1, permeability 1, the index typed by hand (a layer fresh from Init holds the
// table minimum of each value, as the layer tree's default layers do not).
inline void SetVacuum(CLayerParams* layer) {
    SetIndex(layer, 1.0, 0.0);
    layer->PermeabilityRe().SetValueIn(1.0, REAL_UNIT_PLAIN);
    layer->PermeabilityIm().SetValueIn(0.0, REAL_UNIT_PLAIN);
    layer->UseCustomRI() = 1;
}

// A new project whose stack has `media` media (layers 0 … media − 1, each new layer on a
// border of its own), all lossless of index 1 unless set otherwise; the layer with index
// "number of borders" stays the last node. The program-wide editor state starts afresh.
inline void NewProject(CLvxInParams& in, int media) {
    CLvxEditorApp::Get().Reset();
    in.Init();
    CLayerList& layers = in.GetLayerList();
    for (int k = 1; k < media; ++k)
        layers.InsertLayer(k);
    for (LayerIterator it(layers, true); it.HasMore(); it.Next())
        SetVacuum(it.GetItem());
    in.ResetToDefaults();
}

// Editor state no new project has, in every field of the editor's block.
inline void FillEditorState(CLvxInParams& in) {
    CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
    m.constantDeviationUnit = ANGLE_UNIT_GRAD;
    m.braggUnit = ANGLE_UNIT_RADIAN;
    m.fixFocusUnit = REAL_UNIT_PERCENT;
    m.constantDeviationOrder = -3;
    m.braggOrder = 2;
    m.fixFocusOrder = -4;
    m.braggDeviation = 12.5;
    m.constantDeviation = -7.25;
    m.fixFocusConstant = 1.75;
    for (int f = 0; f < CLvxInParams::kControlFlagCount; ++f)
        in.SetControlFlag(f, f % 3 == 0 ? 0 : 1);
}

inline void ExpectSameEditorState(const CLvxInParams& a, const CLvxInParams& b) {
    const CLvxInParams::SMountingMemory &x = a.GetMountingMemory(), &y = b.GetMountingMemory();
    EXPECT_EQ(x.constantDeviationUnit, y.constantDeviationUnit);
    EXPECT_EQ(x.braggUnit, y.braggUnit);
    EXPECT_EQ(x.fixFocusUnit, y.fixFocusUnit);
    EXPECT_EQ(x.constantDeviationOrder, y.constantDeviationOrder);
    EXPECT_EQ(x.braggOrder, y.braggOrder);
    EXPECT_EQ(x.fixFocusOrder, y.fixFocusOrder);
    EXPECT_EQ(x.braggDeviation, y.braggDeviation);
    EXPECT_EQ(x.constantDeviation, y.constantDeviation);
    EXPECT_EQ(x.fixFocusConstant, y.fixFocusConstant);
    EXPECT_EQ(a.GetControlFlags(), b.GetControlFlags());
    EXPECT_EQ(a.GetEchelleSelection().number, b.GetEchelleSelection().number);
    EXPECT_EQ(a.GetReserved(), b.GetReserved());
}

// The border of that layer changes its groove from section to section on 3 by 3 plane
// sections: section profiles of two kinds made, a polygon of its own in polygonal section
// profile 4 and a trigonometric one in 2.
inline void MakeSectionDependent(CLvxInParams& in, int layer) {
    in.MeridionalSections() = 3;
    in.SagittalSections() = 3;
    CBorderParams& border = *in.GetLayerBorder(layer);
    border.ShapeType() = BORDER_SECTION_DEPENDENT;
    CPolyProfile& poly = *border.GetSectionPolyProfile(4);
    poly.SegmentCount() = 3;
    poly.X().Resize();
    poly.Y().Resize();
    for (int k = 0; k < 3; ++k) {
        poly.X().GetAt(poly.X().GetFirstIndex() + k).SetValue(0.25 * k);
        poly.Y().GetAt(poly.Y().GetFirstIndex() + k).SetValue(k == 1 ? 0.0625 : 0.0);
    }
    poly.FileName().SetString("facet.ggp");
    poly.RmsRoughness() = 0.015625;
    CTrigProfile& trig = *border.GetSectionTrigProfile(2);
    trig.SineCount() = 2;
    trig.SineCoefficients().Resize();
    trig.SineCoefficients().GetAt(trig.SineCoefficients().GetFirstIndex() + 1).SetValue(0.5);
    border.SetCell(49, 49, SECTION_POLYGONAL, 4);
    border.SetCell(48, 50, SECTION_TRIGONOMETRIC, 2);
    border.SetCell(50, 48, SECTION_POLYGONAL, -1);
}

} // namespace lvxtest
