// The parameter edit field without the toolkit: its creation string, the geometry of its parts,
// its unit table, unit groups and unit menu. CLvxParamEdit (gui/shell/lvx_param_edit.h) builds
// its windows from what these compute.
//
// A dialog template places one "LvxParamEdit" control per field; its text, the creation string,
// describes the whole field. The first character is the field separator (the templates use ",");
// eleven fields follow, each ended by the separator except the last one present:
//
//   label%, edit%, unit%, spin minimum, spin maximum, unit group, spin wanted, label text,
//   default unit name, symbol%, symbol text
//
// for example ",25,45,15,0,0,1,0,Wavelength,nm,10,(l)". The percentages are of the control's
// width; the symbol is drawn in the symbol font ("(l)" shows "(λ)").
#pragma once

#include "gui/core/resizer_layout.h"

#include <cstdint>
#include <string>
#include <vector>

struct SParamEditFormat {
    int labelPercent = 30;
    int editPercent = 30;
    int unitPercent = 30;
    int spinMin = 0;
    int spinMax = 100;
    int unitGroup = 0;
    int spinWanted = 1; // 0 no spin, any other value a spin
    std::string label;
    std::string defaultUnit;
    int symbolPercent = 0;
    std::string symbol;

    bool operator==(const SParamEditFormat&) const = default;
};

// Reads a creation string. A numeric field is read as a decimal integer (leading blanks and a
// sign allowed, reading stops at the first other character, an empty text is 0) and kept as a
// 16-bit signed number; a text field is taken verbatim, trailing blanks included. When no
// separator follows a field, it is the rest of the string and every later field keeps its
// default; a field that starts at the very end (the string ends with a separator) is empty.
// An empty string gives label% 0 with the other defaults.
SParamEditFormat ParseParamEditString(const std::string& creation);

// The parts a field has (bit set): 1 spin, 2 label, 4 unit caption, 8 symbol.
inline constexpr int kParamEditSpin = 1;
inline constexpr int kParamEditLabel = 2;
inline constexpr int kParamEditUnit = 4;
inline constexpr int kParamEditSymbol = 8;
int ParamEditParts(const SParamEditFormat& format);

// Width of the spin strip at the right of the edit, in pixels.
inline constexpr int kParamEditSpinWidth = 16;

// The parts' rectangles in the control's client coordinates for a control of W by H pixels.
struct SParamEditGeometry {
    SLvxRect label;
    SLvxRect symbol;
    SLvxRect frame;
    SLvxRect unit;
    SLvxRect edit; // the frame's inside, less the spin strip when there is a spin
    SLvxRect spin;
    // The placeholder's own window afterwards: the gap between the edit and the unit caption
    // (it takes the right clicks there), or a 1-by-1 square at the top-left.
    SLvxRect gap;
};
// `frameInset` is the width of the frame's sunken edge on each side; `spinWidth` the width the
// spin takes at the edit's right (16 pixels for an up-down pair stacked on top of each other; a
// desktop whose spin buttons sit side by side needs more).
SParamEditGeometry ParamEditGeometry(const SParamEditFormat& format, int W, int H, int frameInset,
                                     int spinWidth = kParamEditSpinWidth);

// The start position of the spin: the middle of its range, rounded toward minus infinity.
int ParamEditSpinStart(int spinMin, int spinMax);

// The unit name table: 32 slots, 15 to 31 empty.
inline constexpr int kParamEditUnitSlots = 32;
const char* ParamEditUnitName(int slot);
// The unit mask of a unit group: 0 none, 1 lengths with 1/d and 1/wavelength, 2 angles, 3 1/mm,
// 4 the lengths and "rel", 5 "rel", 6 "%"; 0 for any other group.
uint32_t ParamEditGroupMask(int group);
// The menu entries of a mask: the slots of its set bits, lowest first, each with command id
// 1000 + slot; none when fewer than two (a single unit is not offered).
inline constexpr int kParamEditUnitCommand = 1000;
std::vector<int> ParamEditMenuSlots(uint32_t mask);

// How a unit name is shown in the caption: "1/wavelength" as "1/l" in the symbol font (the
// letter lambda), anything else as itself in the text font. False when the name is not among
// the mask's units (the caption then stays as it was).
struct SUnitCaption {
    std::string text;
    bool symbolFont = false;
};
bool ParamEditUnitCaption(uint32_t mask, const std::string& unitName, SUnitCaption& caption);
// The unit a caption stands for ("1/l" in the symbol font is "1/wavelength").
std::string ParamEditCaptionUnit(const SUnitCaption& caption);
