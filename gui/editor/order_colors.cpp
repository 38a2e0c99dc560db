/*
 * Translates the strips' desktop colour names into wxWidgets system colours, asking the toolkit at
 * each call and caching nothing, so a changed desktop theme shows at the next call.
 */
#include "gui/editor/order_colors.h"

#include <wx/settings.h>

wxColour OrderSystemColour(EOrderSysColor color) {
    switch (color) {
    case ORDER_COLOR_3DHIGHLIGHT:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    case ORDER_COLOR_3DLIGHT:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    case ORDER_COLOR_3DFACE:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    case ORDER_COLOR_3DSHADOW:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    case ORDER_COLOR_3DDKSHADOW:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    case ORDER_COLOR_APPWORKSPACE:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    }
    // Reached only by a value that matches no case above.
    return *wxBLACK;
}
