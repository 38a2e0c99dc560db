// The layer stack of the input file: Layers with its Top_layer, Border elements (each a new
// border with the layers under it) and Bottom_layer, and the two parametric border shapes,
// trapezoidal and sine-trapezoidal.
#include "vestrel/in_params_xml_loader.h"

#include "model/base/mem_manager.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/units.h"
#include "vestrel/xml_input_text.h"
#include "vestrel/xml_load_exception.h"

namespace {

// Message codes: 43 stands for a stack that cannot be built, 44 for one layer and 45 for one
// border. The last two normally go with an index, so that the message can point at the element
// concerned.
constexpr int XML_LAYERS = 43;
constexpr int XML_LAYER = 44;
constexpr int XML_BORDER = 45;

[[noreturn]] void Fail(int code, int number = -1) {
    throw CXMLLoadException(code, number);
}

// Several callers store the returned index directly as a parameter value, so the order of their
// word lists is part of the file format's meaning and cannot be changed freely.
int WordIndex(const std::string& text, const char* const* words, int n) {
    for (int i = 0; i < n; ++i)
        if (EqualsNoCase(text, words[i]))
            return i;
    return -1;
}

// Elements a resize adds are not initialised; preset profiles start from zeros.
void ZeroArray(CRealBufParam& array) {
    // The size is brought up to date before the bounds are read, because the loop relies on the
    // new count. Indices need not start at 0: with first index 1 and count 3 the elements 1, 2 and
    // 3 are cleared.
    array.UpdateSize();
    const int first = array.GetFirstIndex();
    for (int i = 0; i < array.GetCount(); ++i)
        array.GetAt(first + i).SetValue(0);
}

} // namespace

// Builds the stack from top to bottom in document order: layer 0 from Top_layer, then the layers
// of each Border, then the bottom. Calculation modes must have been read already, since they
// decide whether a bottom is expected. Example: two Border elements with one Layer each give
// layers 0 (top), 1, 2 and 3 (bottom).
void CInParamsXMLLoader::ReadLayers() {
    CXmlNode layers = m_document->SelectSingleNode("Grating/Layers");
    if (layers.IsNull())
        Fail(XML_LAYER, -1);
    CInParams& p = *m_params;
    // A perfectly conducting substrate under the penetrating solver has no bottom medium.
    const bool noBottom = p.CalculationMode().GetValue() == CALCULATION_PENETRATING &&
                          p.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT;
    // The count takes in every child whatever its name, so it is only a first filter; the test of
    // k below still has to find a real Border. With a bottom medium 3 children pass (3 - 2 = 1)
    // and 2 are refused; without one, 2 are enough.
    const int children = layers.GetChildCount();
    if ((noBottom ? children - 1 : children - 2) < 1)
        Fail(XML_LAYERS);

    CLayerList& list = p.GetLayerList();
    try {
        // The old stack is released before Init ties the list to the border count and pool of
        // these parameters.
        list.Release();
        list.Init(&p.BorderCount(), &p.GetBorderPool());
    } catch (const CLvxException&) {
        Fail(XML_LAYERS);
    }
    m_layerCounter = 0;
    // No border exists yet. The -1 cannot reach an insert: ReadBorder replaces it before adding
    // layers, and the insert of the lowest layer is reached only when at least one Border was
    // read.
    m_borderSlot = -1;
    m_createdBorders.clear();

    CXmlNode top;
    if (!FindChild(layers, "Top_layer", &top))
        Fail(XML_LAYERS);
    // Nothing is inserted for index 0, so this counts on the list holding a top layer right after
    // Init.
    ReadLayer(top, 0, false);

    int k = 0;
    // k numbers the borders for messages only. The pool slot is a separate number, kept in
    // m_borderSlot, and the two must not be exchanged.
    for (CXmlNode c = layers.GetFirstChild(); c; c = c.GetNextSibling())
        if (c.HasBaseName("border", true))
            ReadBorder(c, k++);
    // Layers without a border describe no grating.
    if (k == 0)
        Fail(XML_LAYERS);

    if (noBottom) {
        // The lowest layer exists even for a perfect conductor, so that the last border has a
        // layer beneath it; only its values are not read from the file.
        ++m_layerCounter;
        try {
            list.InsertLayerWithBorder(m_layerCounter, m_borderSlot);
            // The file has no place for the conductor's values; its offset places the lowest
            // border, so it must not keep the parameter's initial value (the range minimum,
            // about -1.7e8 periods), which the input check refuses.
            list.GetLayer(m_layerCounter)->ProfileOffset().SetValueIn(0, LENGTH_UNIT_NM);
        } catch (const CLvxException&) {
            Fail(XML_LAYERS);
        }
    } else {
        CXmlNode bottom;
        if (!FindChild(layers, "bottom_layer", &bottom))
            Fail(XML_LAYERS);
        ++m_layerCounter;
        // The border read last keeps the shape it was read with.
        try {
            list.InsertLayerWithBorder(m_layerCounter, m_borderSlot);
        } catch (const CLvxException&) {
            Fail(XML_LAYERS);
        }
        ReadLayer(bottom, m_layerCounter, true);
    }

    // Each border came with one reference of its own; now its layers hold it. A border that
    // no layer took (a Border element without layers, followed by another) goes.
    try {
        // This has to wait until the lowest layer is inserted. If the last Border element has no
        // Layer of its own, the creation reference is all that keeps its slot in use until that
        // insert.
        for (int slot : m_createdBorders)
            p.GetBorderPool().Release(slot);
    } catch (const CLvxException&) {
        Fail(XML_LAYERS);
    }
    m_createdBorders.clear();
}

// Creates one pool border, fills it from border_properties, then inserts the Layer children under
// it. A later Border element replaces m_borderSlot, so the slot left at the end belongs to the
// last border, which the lowest layer then takes.
void CInParamsXMLLoader::ReadBorder(CXmlNode node, int index) {
    CXmlNode props;
    if (!FindChild(node, "border_properties", &props))
        Fail(XML_BORDER, index);
    CInParams& p = *m_params;
    try {
        m_borderSlot = p.GetBorderPool().NewBorder();
        // Recorded at once, because ReadLayers later gives back exactly one reference for each
        // slot in this list.
        m_createdBorders.push_back(m_borderSlot);
        CBorderParams* border = p.GetBorderPool().GetBorder(m_borderSlot);
        if (!props.GetAttribute("Border_type", m_text))
            Fail(XML_BORDER, index);
        // Presets of the profiles a shape does not read.
        border->TrigProfile().SineCount().SetValue(3);
        border->TrigProfile().CosineCount().SetValue(3);
        // ZeroArray passes no size to UpdateSize, so the counts are set first, here and for the
        // polygon below.
        ZeroArray(border->TrigProfile().SineCoefficients());
        ZeroArray(border->TrigProfile().CosineCoefficients());
        border->PolyProfile().SegmentCount().SetValue(2);
        ZeroArray(border->PolyProfile().X());
        ZeroArray(border->PolyProfile().Y());

        static const char* const kTypes[] = {"trapezoidal",   "sine_trapezoidal",
                                             "trigonometric", "polygonal",
                                             "cubic_spline",  "section_dependent"};
        // Runs parallel to kTypes: the word at position t selects the code at position t. A new
        // shape needs an entry in both arrays, a larger count in the WordIndex call and a case in
        // the switch.
        static const int kCodes[] = {BORDER_TRAPEZOIDAL,   BORDER_SINE_TRAPEZOIDAL,
                                     BORDER_TRIGONOMETRIC, BORDER_POLYGONAL,
                                     BORDER_CUBIC_SPLINE,  BORDER_SECTION_DEPENDENT};
        const int t = WordIndex(m_text, kTypes, 6);
        if (t < 0)
            Fail(XML_BORDER, index);
        // For the two parametric shapes this is a provisional value: their readers replace it with
        // the finer type, such as lamellar or sinusoidal.
        border->ShapeType().SetValue(kCodes[t]);
        if (!props.GetAttribute("Resize_on_Scanning", m_text))
            Fail(XML_BORDER, index);
        // Any word other than "true" switches resizing off here. The trapezoidal and
        // sine-trapezoidal readers set the same parameter again from isResizeWholeProfile.
        border->ResizingForScanning().SetValue(EqualsNoCase(m_text, "true") ? 1 : 0);

        switch (kCodes[t]) {
        case BORDER_TRAPEZOIDAL:
            ReadTrapezoidal(props, m_borderSlot, index);
            break;
        case BORDER_SINE_TRAPEZOIDAL:
            ReadSineTrapezoidal(props, m_borderSlot, index);
            break;
        case BORDER_TRIGONOMETRIC:
            ReadTrigonometric(props, m_borderSlot, index, -1, false);
            break;
        case BORDER_POLYGONAL:
            ReadPolygonal(props, m_borderSlot, index, -1, false);
            break;
        case BORDER_CUBIC_SPLINE:
            ReadCubicSpline(props, m_borderSlot, index, -1, false);
            break;
        default:
            ReadSectionDependent(props, m_borderSlot, index);
            break;
        }
    } catch (const CLvxException&) {
        Fail(XML_BORDER, index);
    } catch (const CMemException&) {
        Fail(XML_BORDER, index);
    }

    // The layers are read outside the try block above, so a fault in one of them is reported with
    // the stack or layer code and the layer's index, not as a fault of the border.
    for (CXmlNode c = node.GetFirstChild(); c; c = c.GetNextSibling()) {
        if (!c.HasBaseName("Layer", true))
            continue;
        // The counter runs on across borders and is never reset between them, so layer indices
        // stay consecutive. All layers of one Border are inserted with the same slot and thus
        // refer to one shared shape.
        ++m_layerCounter;
        try {
            p.GetLayerList().InsertLayerWithBorder(m_layerCounter, m_borderSlot);
        } catch (const CLvxException&) {
            Fail(XML_LAYERS);
        }
        ReadLayer(c, m_layerCounter, false);
    }
}

// Fills a layer that is already in the list, so the caller inserts it first. Index 0 is the top
// layer, which has no border above it; isBottom marks the lowest layer, which has no
// Vertical_shift element.
void CInParamsXMLLoader::ReadLayer(CXmlNode node, int index, bool isBottom) {
    try {
        CLayerParams* layer = m_params->GetLayerList().GetLayer(index);
        std::string word;
        // A missing IsRI counts as true, and so does any word except "false". IsCustom below
        // follows the same rule.
        const bool isRI = !node.GetAttribute("IsRI", word) || !EqualsNoCase(word, "false");
        if (!isRI) {
            // Permittivity given: the refractive-index values below follow.
            layer->UseCustomPermittivity().SetValue(1);
            layer->UseCustomRI().SetValue(1);
            layer->RefractiveIndexRe().SetValue(1.7);
            ReadPlainValue(node, "Real_part", layer->PermittivityRe(), XML_LAYER, index);
            ReadPlainValue(node, "Imaginary_part", layer->PermittivityIm(), XML_LAYER, index);
        } else {
            layer->UseCustomPermittivity().SetValue(0);
            const bool isCustom =
                !node.GetAttribute("IsCustom", word) || !EqualsNoCase(word, "false");
            if (!isCustom) {
                layer->UseCustomRI().SetValue(0);
                std::string name;
                if (!GetChildText(node, "Library_name", name))
                    Fail(XML_LAYER, index);
                // A library material is kept by name together with its interpolation type; the
                // name is not looked up here.
                layer->FileName().SetString(name.c_str());
                static const char* const kInterpolation[] = {"constant", "linear", "cubic"};
                if (!GetChildText(node, "Type_of_interpolation", word))
                    Fail(XML_LAYER, index);
                // The position in the list is the stored value: constant 0, linear 1, cubic 2.
                const int v = WordIndex(word, kInterpolation, 3);
                if (v < 0)
                    Fail(XML_LAYER, index);
                layer->InterpolationType().SetValue(v);
            } else {
                layer->UseCustomRI().SetValue(1);
            }
        }
        // These six elements are required in every layer, also when the material comes from the
        // library, because ReadPlainValue refuses a missing child.
        ReadPlainValue(node, "Real_part_RI", layer->RefractiveIndexRe(), XML_LAYER, index);
        ReadPlainValue(node, "Imaginary_part_RI", layer->RefractiveIndexIm(), XML_LAYER, index);
        ReadPlainValue(node, "Real_partEP", layer->PermittivityRe(), XML_LAYER, index);
        ReadPlainValue(node, "Imaginary_partEP", layer->PermittivityIm(), XML_LAYER, index);
        ReadPlainValue(node, "Real_part_magnetic_permeability", layer->PermeabilityRe(), XML_LAYER,
                       index);
        ReadPlainValue(node, "Imaginary_part_magnetic_permeability", layer->PermeabilityIm(),
                       XML_LAYER, index);
        if (!GetChildText(node, "Optical_constant_sign", word))
            Fail(XML_LAYER, index);
        if (EqualsNoCase(word, "positive_oc"))
            layer->OpticalConstantSign().SetValue(0);
        else if (EqualsNoCase(word, "negative_oc"))
            layer->OpticalConstantSign().SetValue(1);
        if (index > 0) {
            // An offset belongs to the border above a layer, so it is read from index 1 on, bottom
            // layer included, while the top layer gets 0.
            ReadUnitValue(node, "Upper_profile_hor_offset", "nm", UNIT_FAMILY_LENGTH,
                          layer->ProfileOffset(), XML_LAYER, index);
            if (!isBottom)
                ReadUnitValue(node, "Vertical_shift", "nm", UNIT_FAMILY_LENGTH, layer->Shift(),
                              XML_LAYER, index);
        } else {
            layer->ProfileOffset().SetValueIn(0, LENGTH_UNIT_NM);
        }
    } catch (const CLvxException&) {
        Fail(XML_LAYER, index);
    } catch (const CMemException&) {
        Fail(XML_LAYER, index);
    }
}

// Reads a profile in which one size follows from the others. The shape and the dependent size are
// settled first, since together they decide which elements must be present; the dependent one is
// not read even if the file has it.
void CInParamsXMLLoader::ReadTrapezoidal(CXmlNode node, int slot, int index) {
    CBorderParams* border = m_params->GetBorderPool().GetBorder(slot);
    CXmlNode t;
    if (!FindChild(node, "trapezoidal", &t))
        Fail(XML_BORDER, index);
    if (!t.GetAttribute("Profile_changing", m_text))
        Fail(XML_BORDER, index);
    border->ProfileChanging().SetValue(EqualsNoCase(m_text, "Classical_ruled") ? 1 : 0);

    static const char* const kTypes[] = {"general", "lamellar", "triangular", "sawtooth"};
    if (!t.GetAttribute("type", m_text))
        Fail(XML_BORDER, index);
    const int type = WordIndex(m_text, kTypes, 4);
    if (type < 0)
        Fail(XML_BORDER, index);
    // The list position is used directly as the shape code and compared with the BORDER_ constants
    // below, so kTypes must keep the order of those constants.
    border->ShapeType().SetValue(type);

    // Dependent parameter: 0 left angle, 1 right angle, 2 ridge, 3 land, 4 depth. "ridge" is
    // taken in lower case only.
    if (!t.GetAttribute("dependent_parameter", m_text))
        Fail(XML_BORDER, index);
    int d = -1;
    if (m_text == "ridge") {
        d = 2;
    } else {
        static const char* const kWords[] = {"left_angle", "right_angle", "", "land", "depth"};
        // Index 2 is left out because the ridge was handled above; "Ridge" with a capital
        // therefore matches nothing, leaves d at -1 and is refused.
        for (int i : {4, 0, 1, 3})
            if (EqualsNoCase(m_text, kWords[i]))
                d = i;
    }
    if (d < 0)
        Fail(XML_BORDER, index);

    if (!t.GetAttribute("isResizeWholeProfile", m_text))
        Fail(XML_BORDER, index);
    if (EqualsNoCase(m_text, "true"))
        border->ResizingForScanning().SetValue(1);
    else if (EqualsNoCase(m_text, "false"))
        border->ResizingForScanning().SetValue(0);
    else
        Fail(XML_BORDER, index);

    const bool lamellar = type == BORDER_LAMELLAR;
    const bool triangle = type == BORDER_TRIANGULAR || type == BORDER_SAWTOOTH;
    // A lamellar profile can derive only its ridge or its land, and a triangular one only its
    // depth or an angle. Refusing the rest here lets the switch below assume a valid pair of type
    // and d.
    if ((lamellar && (d == 0 || d == 1 || d == 4)) || (triangle && (d == 2 || d == 3)))
        Fail(XML_BORDER, index);
    border->TraDependent().SetValue(d);

    auto length = [&](const char* name, CRealData& target) {
        ReadUnitValue(t, name, "nm", UNIT_FAMILY_LENGTH, target, XML_BORDER, index);
    };
    auto angle = [&](const char* name, CRealData& target) {
        ReadUnitValue(t, name, "deg", UNIT_FAMILY_ANGLE, target, XML_BORDER, index);
    };
    switch (type) {
    case BORDER_TRAPEZOIDAL:
        // Four of the five sizes are read. With "land" dependent d is 3, so ridge, depth and both
        // angles are required.
        if (d != 2)
            length("ridge", border->RidgeWidth());
        if (d != 4)
            length("depth", border->Depth());
        if (d != 3)
            length("land", border->BottomWidth());
        if (d != 0)
            angle("left_angle", border->LeftAngle());
        if (d != 1)
            angle("right_angle", border->RightAngle());
        break;
    case BORDER_LAMELLAR:
        if (d != 2)
            length("ridge", border->RidgeWidth());
        // Read without a test, since a dependent depth was already refused for this shape.
        length("depth", border->Depth());
        if (d != 3)
            length("land", border->BottomWidth());
        break;
    case BORDER_TRIANGULAR:
        if (d != 4)
            length("depth", border->Depth());
        if (d != 0)
            angle("left_angle", border->LeftAngle());
        if (d != 1)
            angle("right_angle", border->RightAngle());
        break;
    default: // sawtooth: only the given size
        // Here d names the size that is read, contrary to the cases above: "depth" reads the depth
        // alone. Values 2 and 3 were refused earlier, so the last branch can only mean the right
        // angle.
        if (d == 4)
            length("depth", border->Depth());
        else if (d == 0)
            angle("left_angle", border->LeftAngle());
        else
            angle("right_angle", border->RightAngle());
        break;
    }
}

void CInParamsXMLLoader::ReadSineTrapezoidal(CXmlNode node, int slot, int index) {
    CBorderParams* border = m_params->GetBorderPool().GetBorder(slot);
    CXmlNode t;
    if (!FindChild(node, "sine_trapezoidal", &t))
        Fail(XML_BORDER, index);
    if (!t.GetAttribute("type", m_text))
        Fail(XML_BORDER, index);
    int type = -1;
    if (EqualsNoCase(m_text, "sine_trapezoidal"))
        type = BORDER_SINE_TRAPEZOIDAL;
    else if (EqualsNoCase(m_text, "sinusoidal"))
        type = BORDER_SINUSOIDAL;
    else
        Fail(XML_BORDER, index);
    border->ShapeType().SetValue(type);

    // Stays -1 for a purely sinusoidal border, which needs no dependent_parameter; such a border
    // reads nothing but its depth.
    int d = -1;
    if (type == BORDER_SINE_TRAPEZOIDAL) {
        static const char* const kWords[] = {"left_frequency", "right_frequency", "ridge", "land"};
        if (!t.GetAttribute("dependent_parameter", m_text))
            Fail(XML_BORDER, index);
        // Positions are 0 left frequency, 1 right frequency, 2 ridge and 3 land. This numbering
        // differs from the trapezoid's, so the two values of d cannot share code.
        d = WordIndex(m_text, kWords, 4);
        if (d < 0)
            Fail(XML_BORDER, index);
        border->SintraDependent().SetValue(d);
    }
    if (!t.GetAttribute("isResizeWholeProfile", m_text))
        Fail(XML_BORDER, index);
    if (EqualsNoCase(m_text, "true"))
        border->ResizingForScanning().SetValue(1);
    else if (EqualsNoCase(m_text, "false"))
        border->ResizingForScanning().SetValue(0);
    else
        Fail(XML_BORDER, index);

    if (type == BORDER_SINE_TRAPEZOIDAL) {
        // Three of the four sizes are read. With "ridge" dependent d is 2, so land and both
        // frequencies are required; the frequencies are plain numbers without a unit.
        if (d != 2)
            ReadUnitValue(t, "ridge", "nm", UNIT_FAMILY_LENGTH, border->SintraRidgeWidth(),
                          XML_BORDER, index);
        if (d != 3)
            ReadUnitValue(t, "land", "nm", UNIT_FAMILY_LENGTH, border->SintraBottomWidth(),
                          XML_BORDER, index);
        if (d != 0)
            ReadPlainValue(t, "left_frequency", border->LeftSineFrequency(), XML_BORDER, index);
        if (d != 1)
            ReadPlainValue(t, "right_frequency", border->RightSineFrequency(), XML_BORDER, index);
    }
    ReadUnitValue(t, "depth", "nm", UNIT_FAMILY_LENGTH, border->SintraDepth(), XML_BORDER, index);
}
