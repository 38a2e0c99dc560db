/*
 * Looks up an error code in a fixed table of messages and fills in the number or name that some of
 * them carry. The constructors and SetDetail copy their strings into arrays inside the object, cut
 * to fit, so an exception does not depend on its thrower's strings. GetErrorText composes the text
 * when asked, from the code, number and name held at that moment, so a change through SetCode or
 * SetNumber shows in the next call.
 */
#include "vestrel/xml_load_exception.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The messages, indexed by code. The spellings are the program's own and are kept as users
// and scripts know them ("it's value", "Unable to the border", code 29 without a full stop,
// code 9 naming "..._orders_or_terms").
const char* const kMessages[CXMLLoadException::kMessageCount] = {
    "There are no errors.",
    "Can't initialize COM.",
    "Unable to create XML parser object.",
    "Unable to load XML document into the parser.",
    "Unable to parse XML document. Check syntax.",
    "Unable to locate 'Grating' XML node.",
    "Unable to locate 'Grating/Solver_optimizing' XML node.",
    "Unable to read 'Solver_optimizing' attributes.",
    "Unable to set 'Amount_of_collocation_points', check if it is in the allowed range.",
    // One message over two lines: the parentheses tell the compiler the joined literal is meant.
    ("Unable to set 'Maximal_number_of_accountable_orders_or_terms', check if it is in the "
     "allowed range."),
    "Unable to locate 'Grating/Grating_working_area' XML node.",
    "Unable to read 'Grating_working_area' attributes.",
    "Unable to set 'Number_of_plane_sections', check if it is in the allowed range.",
    "Unable to set 'Number_of_plane_waves', check if it is in the allowed range.",
    "Unable to set 'Type_of_grating_working_area', check it's value.",
    "Unable to set 'Period', check it's value.",
    "Unable to set 'Frequency', check it's value.",
    "Unable to set 'Section period A', check it's value.",
    "Unable to set 'Section period B', check it's value.",
    "Unable to set 'Grooved_width', check it's value.",
    "Unable to set 'Groove_height', check it's value.",
    "Unable to set 'Meridional_radius', check it's value.",
    "Unable to set 'Saggital_radius', check it's value.",
    "Unable to locate 'Grating/Beam_and_mounting_geometry' XML node.",
    "Unable to read 'Beam_and_mounting_geometry' attributes.",
    "Unable to set 'Wave_front_type', check it's value.",
    "Unable to set 'Type_of_diffraction', check it's value.",
    "Unable to set 'Type_of_polarization', check it's value.",
    "Unable to set 'Optical_mounting', check it's value.",
    "Unable to set 'Incedent_beam_shape', check it's value",
    "Unable to set 'Wavelength', check it's value.",
    "Unable to set 'Wave_front_radius', check it's value.",
    "Unable to set 'Beam_width', check it's value.",
    "Unable to set 'Beam_height', check it's value.",
    "Unable to set 'Beam_turn', check it's value.",
    "Unable to set 'Angular_divergence', check it's value.",
    "Unable to set 'Azimuth_angle', check it's value.",
    "Unable to set 'Polarization_angle', check it's value.",
    "Unable to set 'Phase_difference', check it's value.",
    "Unable to set 'Polar_angle', check it's value.",
    "Unable to set 'Echelle_left_angle', check it's value.",
    "Unable to set 'Deviation_angle', check it's value.",
    "Unable to set 'Constant_AD_or_Bragg_order_number', check it's value.",
    "Unable to parse Layers and Borders.",
    "Unable to read layer #%s.",
    "Unable to the border #%s.",
    "Error in sections for border #%s.",
    "Unable to parse Scanning Parameters.",
    "Unable to read %s scanning parameter.",
    "Unable to save XML document.",
};

// The template with its one "%s" replaced by the argument, cut to fit the buffer.
void Substitute(const char* pattern, const char* argument, char* out, size_t size) {
    // Works on a string because the argument may be longer than the two characters it replaces:
    // "Unable to read layer #%s." with "12" becomes "Unable to read layer #12.".
    std::string text(pattern);
    const size_t at = text.find("%s");
    // A pattern without the mark goes out unchanged. The search runs once, before the replacement,
    // so a "%s" inside the argument stays as text.
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    // The text is passed as an argument, not as the format, because a name may contain percent
    // signs. snprintf also cuts it to size - 1 characters and ends it with a null.
    std::snprintf(out, size, "%s", text.c_str());
}

} // namespace

// Empty strings at the start let GetDetail return "" until SetDetail is called, and give code 48
// an empty name if it is thrown through this constructor.
CXMLLoadException::CXMLLoadException(int code, int number) : m_code(code), m_number(number) {
    m_text[0] = '\0';
    m_name[0] = '\0';
    m_detail[0] = '\0';
}

// The name is copied because the caller's string may be gone by the time the exception is caught.
// Null is turned into "" first, as printing a null pointer with "%s" is undefined.
CXMLLoadException::CXMLLoadException(int code, const char* name) : m_code(code), m_number(-1) {
    m_text[0] = '\0';
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
    m_detail[0] = '\0';
}

// Replaces the earlier detail as a whole; null clears it.
void CXMLLoadException::SetDetail(const char* detail) {
    std::snprintf(m_detail, sizeof m_detail, "%s", detail ? detail : "");
}

// Both bounds are tested, since SetCode and the constructors accept any int.
const char* CXMLLoadException::GetMessageTemplate(int code) {
    return code >= 0 && code < kMessageCount ? kMessages[code] : nullptr;
}

const char* CXMLLoadException::GetErrorText() const {
    const char* pattern = GetMessageTemplate(m_code);
    if (pattern == nullptr) {
        // Every thrower uses a code of the table; a foreign one still gets a text.
        std::snprintf(m_text, sizeof m_text, "Unknown XML error %d.", m_code);
        return m_text;
    }
    // Just these three patterns take m_number; for other codes of the table the number does not
    // reach the text, though GetNumber still returns it.
    if (m_code == kLayerError || m_code == kBorderError || m_code == kSectionsError) {
        // The longest 32-bit value, -2147483648, needs 12 bytes with its terminator, so the number
        // is not cut.
        char number[100];
        std::snprintf(number, sizeof number, "%d", m_number);
        Substitute(pattern, number, m_text, sizeof m_text);
        return m_text;
    }
    if (m_code == kScanParameterError) {
        Substitute(pattern, m_name, m_text, sizeof m_text);
        return m_text;
    }
    // The remaining messages have no mark to fill, so the table's own literal is returned and
    // m_text is left alone. That pointer stays valid even after the object is gone, unlike the
    // ones into m_text, so callers should not rely on it.
    return pattern;
}
