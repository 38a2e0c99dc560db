// Helpers of the editor input tests: a status pane that keeps its lines, a diffraction scene
// that records what it is told, a document around an input, and stacks of layers built on a
// new project.
#pragma once

#include "common/status_pane.h"
#include "gui/input/diffraction_scene.h"
#include "gui/input/editor_app.h"
#include "gui/input/input_document.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/order_selection.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/units.h"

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

} // namespace lvxtest
