// The order strips' colours on the toolkit: a ColorRef (0x00BBGGRR) as a wxColour and back,
// and the desktop colours the strips and the adjust dialog paint with.
#pragma once

#include "gui/editor/order_strip_geometry.h"

#include <wx/colour.h>

inline wxColour ToWxColour(ColorRef color) {
    return wxColour(static_cast<unsigned char>(color & 0xFF),
                    static_cast<unsigned char>((color >> 8) & 0xFF),
                    static_cast<unsigned char>((color >> 16) & 0xFF));
}

inline ColorRef ToColorRef(const wxColour& color) {
    return MakeRgb(color.Red(), color.Green(), color.Blue());
}

// The desktop's colour of that name (the toolkit's system colour of the same role).
wxColour OrderSystemColour(EOrderSysColor color);
