/*
 * Turns a field's creation string into numbers and texts, and those into rectangles, part flags
 * and unit choices. ParseParamEditString fills the format that ParamEditParts and
 * ParamEditGeometry read. The format's unit group becomes a bit mask in ParamEditGroupMask, and
 * bit n of that mask stands for slot n of kUnitNames, which the menu and caption functions rely
 * on.
 */
#include "gui/core/param_edit_layout.h"

#include "common/mul_div.h"

#include <cctype>
#include <cstdint>

namespace {

// The text up to the next separator from `pos`; `pos` moves past it. False when the string
// ended before this field (it keeps its default).
struct CFieldReader {
    const std::string& s;
    char separator;
    // Starts at 1 because character 0 is the separator itself.
    size_t pos = 1;
    bool ended = false;

    bool Next(std::string& field) {
        if (ended)
            return false;
        const size_t end = s.find(separator, pos);
        if (end == std::string::npos) {
            // The last field present: the rest of the string; later fields keep defaults.
            field = pos <= s.size() ? s.substr(pos) : std::string();
            // For ",25,45" the second call returns "45" and sets this, so the third returns false.
            ended = true;
            return true;
        }
        field = s.substr(pos, end - pos);
        pos = end + 1;
        return true;
    }
};

// A decimal integer as the templates' readers take it: leading blanks and a sign, digits up to
// the first other character, 0 for none; kept as a 16-bit signed number.
int ReadShort(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The mask in the loop keeps this below 2^32, so the multiplication by 10 cannot overflow 64
    // bits however many digits follow.
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = (value * 10 + (text[i] - '0')) & 0xFFFFFFFF; // wraps as a 32-bit read does
    int32_t wide = static_cast<int32_t>(static_cast<uint32_t>(value));
    if (negative)
        wide = static_cast<int32_t>(0u - static_cast<uint32_t>(wide));
    // Only the low 16 bits survive: "40000" becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(wide) & 0xFFFF));
}

const char* const kUnitNames[15] = {"A",      "nm",   "mkm",          "mm",  "cm",
                                    "m",      "1/d",  "1/wavelength", "deg", "grad",
                                    "radian", "1/mm", "rel",          "%",   "eV"};

} // namespace

SParamEditFormat ParseParamEditString(const std::string& creation) {
    SParamEditFormat format;
    if (creation.empty()) {
        format.labelPercent = 0;
        return format;
    }
    CFieldReader reader{creation, creation[0]};
    std::string field;
    // The order here is the order of the numeric fields in the string; moving an entry changes
    // which field it receives.
    int* const numbers1[] = {&format.labelPercent, &format.editPercent, &format.unitPercent,
                             &format.spinMin,      &format.spinMax,     &format.unitGroup,
                             &format.spinWanted};
    for (int* n : numbers1) {
        if (!reader.Next(field))
            return format;
        *n = ReadShort(field);
    }
    if (!reader.Next(field))
        return format;
    format.label = field;
    if (!reader.Next(field))
        return format;
    format.defaultUnit = field;
    if (!reader.Next(field))
        return format;
    format.symbolPercent = ReadShort(field);
    if (!reader.Next(field))
        return format;
    format.symbol = field;
    return format;
}

int ParamEditParts(const SParamEditFormat& format) {
    int parts = 0;
    if (format.spinWanted != 0)
        parts |= kParamEditSpin;
    if (format.labelPercent > 0)
        parts |= kParamEditLabel;
    if (format.unitPercent > 0)
        parts |= kParamEditUnit;
    if (format.symbolPercent > 0)
        parts |= kParamEditSymbol;
    return parts;
}

SParamEditGeometry ParamEditGeometry(const SParamEditFormat& format, int W, int H, int frameInset,
                                     int spinWidth) {
    // The label, symbol and edit are laid out from the left, the unit from the right edge. With W
    // 200 and label 25, symbol 10, edit 45 and unit 15 percent, Lw is 50, Es 70, Ee 160 and Us
    // 170, which leaves a gap from 160 to 170.
    const int Lw = MulDiv(W, format.labelPercent, 100);
    const int Es = Lw + MulDiv(W, format.symbolPercent, 100);
    const int Ee = Es + MulDiv(W, format.editPercent, 100);
    const int Us = W - MulDiv(W, format.unitPercent, 100);
    SParamEditGeometry g;
    g.label = {0, 2, Lw, H};
    g.symbol = {Lw, 0, Es, H - 2};
    g.frame = {Es, 0, Ee, H};
    g.unit = {Us, 2, W, H};
    g.edit = {Es + frameInset, frameInset, Ee - frameInset, H - frameInset};
    if (format.spinWanted != 0) {
        // The spin takes its strip out of the edit, so the two share a border: an edit from 72 to
        // 158 with a spin width of 16 becomes 72 to 142, and the spin 142 to 158.
        g.spin = g.edit;
        g.edit.right -= spinWidth;
        g.spin.left = g.edit.right;
    }
    if (format.unitPercent > 0 && Ee < Us)
        g.gap = {Ee, 0, Us, H};
    else
        g.gap = {0, 0, 1, 1};
    return g;
}

int ParamEditSpinStart(int spinMin, int spinMax) {
    const int sum = spinMin + spinMax;
    // Integer division truncates toward zero, so a negative sum is halved as a positive one
    // rounded up: -5 gives -3, and -4 gives -2.
    return sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
}

const char* ParamEditUnitName(int slot) {
    if (slot < 0 || slot >= kParamEditUnitSlots)
        return "";
    return slot < 15 ? kUnitNames[slot] : "";
}

uint32_t ParamEditGroupMask(int group) {
    switch (group) {
    case 1:
        // Bits 0 to 3 and 5 to 7: slot 4, "cm", is left out of the lengths. Group 4 adds bit 12,
        // "rel", to the same set.
        return 0xEF;
    case 2:
        return 0x700;
    case 3:
        return 0x800;
    case 4:
        return 0x10EF;
    case 5:
        return 0x1000;
    case 6:
        return 0x2000;
    default:
        return 0;
    }
}

std::vector<int> ParamEditMenuSlots(uint32_t mask) {
    std::vector<int> slots;
    for (int bit = 0; bit < kParamEditUnitSlots; ++bit)
        if (mask & (1u << bit))
            slots.push_back(bit);
    if (slots.size() < 2)
        slots.clear();
    return slots;
}

bool ParamEditUnitCaption(uint32_t mask, const std::string& unitName, SUnitCaption& caption) {
    for (int bit = 0; bit < kParamEditUnitSlots; ++bit) {
        // The name must match a slot whose bit is set; a known unit outside the mask is passed
        // over and `caption` stays untouched.
        if (!(mask & (1u << bit)) || unitName != ParamEditUnitName(bit))
            continue;
        if (unitName == "1/wavelength")
            caption = {"1/l", true};
        else
            caption = {unitName, false};
        return true;
    }
    return false;
}

std::string ParamEditCaptionUnit(const SUnitCaption& caption) {
    // The font flag is tested too, so "1/l" in the text font comes back as it is.
    if (caption.symbolFont && caption.text == "1/l")
        return "1/wavelength";
    return caption.text;
}
