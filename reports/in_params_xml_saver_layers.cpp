// CInParamsXMLSaver: the layers and their borders (trapezoids and sine trapezoids).
#include "reports/in_params_xml_saver.h"

#include "common/number_text.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/scan_binary.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"
#include "reports/in_params_xml_values.h"

#include <cstring>
#include <new>

using namespace in_params_xml;

namespace {

// These tables are indexed by the stored values, so their order must follow the constants. The
// interpolation word is needed only for a layer whose constants come from a library.
const char* const kInterpolationWords[] = {"constant", "linear", "cubic"};
// Read with the type as a direct index and no range check of its own; WriteBorder lets only 0 to 3
// through to it.
const char* const kTrapezoidTypeWords[] = {"general", "lamellar", "triangular", "sawtooth"};
// The word names the size that is left out because it follows from the others, except for a
// sawtooth, where it names the one size that is given. The word "land" belongs to the constant
// TRA_DERIVED_BOTTOM.
const char* const kTraDependentWords[] = {"left_angle", "right_angle", "ridge", "land", "depth"};
const char* const kSintraDependentWords[] = {"left_frequency", "right_frequency", "ridge", "land"};

// Border_type by the border's profile type.
const char* BorderTypeWord(int type) {
    // Four types share this word; the type attribute of the Trapezoidal element tells them apart.
    // The lower bound matters, because WriteBorder later tests only the upper one.
    if (type >= 0 && type <= 3)
        return "trapezoidal";
    // The two sine types also share a word and are separated by a type attribute. The null for an
    // unknown type makes WriteBorder fail before it adds anything to the Border element.
    switch (type) {
    case BORDER_SINE_TRAPEZOIDAL:
    case BORDER_SINUSOIDAL:
        return "sine_trapezoidal";
    case BORDER_TRIGONOMETRIC:
        return "trigonometric";
    case BORDER_POLYGONAL:
        return "polygonal";
    case BORDER_CUBIC_SPLINE:
        return "cubic_spline";
    case BORDER_SECTION_DEPENDENT:
        return "section_dependent";
    default:
        return nullptr;
    }
}

// The dependent-parameter choice written for a trapezoid type: a choice the type cannot use is
// replaced by the one the profile builder takes for it (lamellar: the ridge is given, so the
// land follows; triangular: no ridge and land, the depth follows from the angles; sawtooth: the
// left angle is the given size).
int WrittenTraDependent(int type, int dependent) {
    // The result decides which sizes are written, not just the word. A lamellar border set to
    // derive its depth becomes "land", so ridge and depth are written and land is omitted. A
    // triangular one set to derive its ridge becomes "depth", so both angles are written.
    switch (type) {
    case BORDER_LAMELLAR:
        return dependent == TRA_DERIVED_RIDGE ? TRA_DERIVED_RIDGE : TRA_DERIVED_BOTTOM;
    case BORDER_TRIANGULAR:
        return dependent == TRA_DERIVED_RIDGE || dependent == TRA_DERIVED_BOTTOM ? TRA_DERIVED_DEPTH
                                                                                 : dependent;
    case BORDER_SAWTOOTH:
        return dependent == TRA_DERIVED_RIDGE || dependent == TRA_DERIVED_BOTTOM
                   ? TRA_DERIVED_LEFT_ANGLE
                   : dependent;
    // A general trapezoid can use each of the choices, so its value passes unchanged; one outside
    // the word table is refused afterwards in WriteTrapezoidal.
    default:
        return dependent;
    }
}

} // namespace

// Writes the stack from the top down: the medium of incidence, then the borders with the inner
// layers beneath them, then the bottom medium. With four layers whose borders for layers 1 to 3
// are 0, 0 and 1, the first Border element holds the properties of border 0 and layers 1 and 2.
// The second holds only the properties of border 1, because layer 3 is written outside it as
// Bottom_layer.
bool CInParamsXMLSaver::WriteLayers(CXmlNode root) {
    CInParams& p = *m_params;
    CXmlNode layers = root.AppendElement("Layers");
    if (!layers)
        return false;
    CLayerList& list = p.GetLayerList();
    const int n = list.GetCount();
    if (!WriteLayer(layers, 0, "Top_layer"))
        return false;
    // Consecutive layers that share a border sit together in one Border element; the last
    // layer of the stack never does.
    CXmlNode border;
    int previous = list.GetLayer(0)->GetBorderIndex();
    for (int i = 1; i < n; ++i) {
        const int b = list.GetLayer(i)->GetBorderIndex();
        // Layer 1 must open an element even if its border index equals that of layer 0; otherwise
        // the handle would still be empty when the layer is appended to it.
        if (i == 1 || b != previous) {
            border = layers.AppendElement("Border");
            // The properties go in before the layers, so they are the first child of each Border
            // element.
            if (!border || !WriteBorder(border, b))
                return false;
        }
        // The last layer is held back here because it is the bottom medium, but its border has
        // already been written above.
        if (i != n - 1 && !WriteLayer(border, i, "Layer"))
            return false;
        previous = b;
    }
    // A perfectly conducting substrate under the penetrating solver has no bottom medium.
    const bool noBottom = p.CalculationMode().GetValue() == CALCULATION_PENETRATING &&
                          p.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT;
    // Only the medium is left out. The border above the substrate is already in the tree, so its
    // profile is still described.
    if (noBottom)
        return true;
    return WriteLayer(layers, n - 1, "Bottom_layer");
}

// The optical constants have three sources: permittivity, a refractive index typed in, or a
// library file. IsRI and IsCustom tell a reader which one applies, and the first child elements
// depend on that choice.
bool CInParamsXMLSaver::WriteLayer(CXmlNode parent, int index, const char* elementName) {
    CLayerParams* layer = m_params->GetLayerList().GetLayer(index);
    CXmlNode e = parent.AppendElement(elementName);
    if (!e)
        return false;
    const bool isRI = layer->UseCustomPermittivity().GetValue() != 1;
    const bool isCustom = layer->UseCustomRI().GetValue() == 1;
    if (!SetAttribute(e, "IsRI", Flag(isRI)))
        return false;
    // IsCustom separates a typed index from a library one, so it is left out when the permittivity
    // is the source.
    if (isRI && !SetAttribute(e, "IsCustom", Flag(isCustom)))
        return false;
    // Real_part and Imaginary_part carry permittivity in this branch and refractive index in the
    // next, so they can be understood only together with IsRI.
    if (!isRI) {
        if (!AddTextElement(e, "Real_part", Real(Stored(layer->PermittivityRe()))) ||
            !AddTextElement(e, "Imaginary_part", Real(Stored(layer->PermittivityIm()))))
            return false;
    } else if (isCustom) {
        if (!AddTextElement(e, "Real_part", Real(Stored(layer->RefractiveIndexRe()))) ||
            !AddTextElement(e, "Imaginary_part", Real(Stored(layer->RefractiveIndexIm()))))
            return false;
    } else {
        const char* name = layer->FileName().GetString();
        const char* interpolation =
            Word(kInterpolationWords, 3, layer->InterpolationType().GetValue());
        // A null library name is written as empty text, while an interpolation value outside the
        // table fails the layer.
        if (interpolation == nullptr || !AddTextElement(e, "Library_name", name ? name : "") ||
            !AddTextElement(e, "Type_of_interpolation", interpolation))
            return false;
    }
    // Both pairs are written whatever the source, so the values of the form not in use are kept
    // too. For a layer given by permittivity, Real_part and Real_partEP hold the same number, and
    // the index pair comes from its own stored fields without being recomputed.
    if (!AddTextElement(e, "Real_part_RI", Real(Stored(layer->RefractiveIndexRe()))) ||
        !AddTextElement(e, "Imaginary_part_RI", Real(Stored(layer->RefractiveIndexIm()))) ||
        !AddTextElement(e, "Real_partEP", Real(Stored(layer->PermittivityRe()))) ||
        !AddTextElement(e, "Imaginary_partEP", Real(Stored(layer->PermittivityIm()))) ||
        !AddTextElement(e, "Real_part_magnetic_permeability",
                        Real(Stored(layer->PermeabilityRe()))) ||
        !AddTextElement(e, "Imaginary_part_magnetic_permeability",
                        Real(Stored(layer->PermeabilityIm()))) ||
        !AddTextElement(e, "Optical_constant_sign",
                        layer->OpticalConstantSign().GetValue() == 0 ? "positive_oc"
                                                                     : "negative_oc"))
        return false;
    // The element name passed by WriteLayers also decides the position values: the top layer gets
    // neither, the bottom layer only the horizontal offset, and an inner layer the offset and the
    // vertical shift. Renaming an element in the caller without changing these strings would alter
    // what is written.
    const bool top = std::strcmp(elementName, "Top_layer") == 0;
    const bool bottom = std::strcmp(elementName, "Bottom_layer") == 0;
    if (!top &&
        !AddUnitElement(e, "nm", "Upper_profile_hor_offset", Real(InNm(layer->ProfileOffset()))))
        return false;
    if (!top && !bottom && !AddUnitElement(e, "nm", "Vertical_shift", Real(InNm(layer->Shift()))))
        return false;
    return true;
}

// Looks the border up in the pool by the index its layers hold, writes the settings common to all
// types, then hands over to the writer for its shape. The shape's own element is placed inside
// Border_properties, not beside it.
bool CInParamsXMLSaver::WriteBorder(CXmlNode borderElement, int index) {
    CBorderParams* border = m_params->GetBorderPool().GetAt(index);
    const int type = border->ShapeType().GetValue();
    const char* typeWord = BorderTypeWord(type);
    if (typeWord == nullptr)
        return false;
    CXmlNode props = borderElement.AppendElement("Border_properties");
    if (!props || !SetAttribute(props, "Border_type", typeWord) ||
        !SetAttribute(props, "Resize_on_Scanning",
                      Flag(border->ResizingForScanning().GetValue() == RESIZE_WHOLE_PROFILE)))
        return false;
    // Negative types have been refused by the word lookup, so this single comparison covers
    // exactly the four trapezoid types.
    if (type <= BORDER_SAWTOOTH)
        return WriteTrapezoidal(props, border);
    switch (type) {
    case BORDER_SINE_TRAPEZOIDAL:
    case BORDER_SINUSOIDAL:
        return WriteSineTrapezoidal(props, border);
    case BORDER_TRIGONOMETRIC:
        return WriteTrigonometric(props, border);
    case BORDER_POLYGONAL:
        return WritePolygonal(props, border);
    case BORDER_CUBIC_SPLINE:
        return WriteCubicSpline(props, border);
    // Only a section-dependent border is left at this point. A new type given a word in
    // BorderTypeWord also needs a case here, or it would be written as section-dependent.
    default:
        return WriteSectionDependent(props, border);
    }
}

bool CInParamsXMLSaver::WriteTrapezoidal(CXmlNode parent, CBorderParams* border) {
    const int type = border->ShapeType().GetValue();
    // Everything below uses the adjusted choice, so the word in the file and the set of sizes
    // written always match. The border itself keeps its stored choice.
    const int d = WrittenTraDependent(type, border->TraDependent().GetValue());
    const char* dependentWord = Word(kTraDependentWords, 5, d);
    if (dependentWord == nullptr)
        return false;
    CXmlNode e = parent.AppendElement("Trapezoidal");
    if (!e || !SetAttribute(e, "type", kTrapezoidTypeWords[type]) ||
        !SetAttribute(e, "Profile_changing",
                      border->ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED
                          ? "Classical_ruled"
                          : "Holo_ideal") ||
        !SetAttribute(e, "dependent_parameter", dependentWord) ||
        !SetAttribute(e, "isResizeWholeProfile",
                      Flag(border->ResizingForScanning().GetValue() == RESIZE_WHOLE_PROFILE)))
        return false;
    // Ties each size to the code that marks it as derived, which lets one comparison with d decide
    // whether it is written.
    struct Child {
        int code;
        const char* name;
        const char* unit;
        double value;
    };
    const Child ridge{TRA_DERIVED_RIDGE, "Ridge", "nm", InNm(border->RidgeWidth())};
    const Child depth{TRA_DERIVED_DEPTH, "Depth", "nm", InNm(border->Depth())};
    const Child left{TRA_DERIVED_LEFT_ANGLE, "Left_angle", "deg", InDeg(border->LeftAngle())};
    const Child right{TRA_DERIVED_RIGHT_ANGLE, "Right_angle", "deg", InDeg(border->RightAngle())};
    const Child land{TRA_DERIVED_BOTTOM, "Land", "nm", InNm(border->BottomWidth())};
    // Skipping the derived size counts as success, so the && chains below go on to the next one.
    // For a general trapezoid with the depth derived, the ridge, both angles and the land are
    // written.
    auto write = [&](const Child& c) {
        return c.code == d || AddUnitElement(e, c.unit, c.name, Real(c.value));
    };
    switch (type) {
    case BORDER_TRAPEZOIDAL:
        return write(ridge) && write(depth) && write(left) && write(right) && write(land);
    // The angles are not written for this type. As d is either ridge or land here, the depth and
    // one of the two widths always appear.
    case BORDER_LAMELLAR:
        return write(ridge) && write(depth) && write(land);
    case BORDER_TRIANGULAR:
        return write(depth) && write(left) && write(right);
    // The comparison is turned round for this type: the size whose code equals d is written, not
    // skipped. Ridge and land have been mapped to the left angle, so with either of those stored
    // the file gets Left_angle alone.
    default: // sawtooth: only the given size
        for (const Child* c : {&depth, &left, &right})
            if (c->code == d)
                return AddUnitElement(e, c->unit, c->name, Real(c->value));
        return true;
    }
}

// Serves both sine types. A sinusoidal border is described by its depth alone, while a sine
// trapezoid also gets three of its four other sizes and the name of the one left out.
bool CInParamsXMLSaver::WriteSineTrapezoidal(CXmlNode parent, CBorderParams* border) {
    const bool sinusoidal = border->ShapeType().GetValue() == BORDER_SINUSOIDAL;
    CXmlNode e = parent.AppendElement("Sine_trapezoidal");
    if (!e || !SetAttribute(e, "type", sinusoidal ? "sinusoidal" : "sine_trapezoidal"))
        return false;
    const int d = border->SintraDependent().GetValue();
    // The choice is checked only for a sine trapezoid, so a leftover value outside the table does
    // not stop the export of a sinusoidal border.
    if (!sinusoidal) {
        const char* dependentWord = Word(kSintraDependentWords, 4, d);
        if (dependentWord == nullptr || !SetAttribute(e, "dependent_parameter", dependentWord))
            return false;
    }
    if (!SetAttribute(e, "isResizeWholeProfile",
                      Flag(border->ResizingForScanning().GetValue() == RESIZE_WHOLE_PROFILE)))
        return false;
    if (!sinusoidal) {
        // Each pair reads as "needed, but could not be written", so the derived size never causes
        // a failure. With the ridge derived, Land, Left_frequency and Right_frequency are written.
        // The frequencies carry no unit attribute and go out as stored.
        if ((d != SINTRA_DERIVED_RIDGE &&
             !AddUnitElement(e, "nm", "Ridge", Real(InNm(border->SintraRidgeWidth())))) ||
            (d != SINTRA_DERIVED_BOTTOM &&
             !AddUnitElement(e, "nm", "Land", Real(InNm(border->SintraBottomWidth())))) ||
            (d != SINTRA_DERIVED_LEFT_FREQUENCY &&
             !AddTextElement(e, "Left_frequency", Real(Stored(border->LeftSineFrequency())))) ||
            (d != SINTRA_DERIVED_RIGHT_FREQUENCY &&
             !AddTextElement(e, "Right_frequency", Real(Stored(border->RightSineFrequency())))))
            return false;
    }
    // The depth has no dependent code among the sine choices, so it is written in every case and
    // comes last.
    return AddUnitElement(e, "nm", "Depth", Real(InNm(border->SintraDepth())));
}
