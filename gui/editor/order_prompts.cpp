/*
 * Routes the order strips' menu and colour questions through one replaceable object, with the
 * wxWidgets dialogs as the default. ChooseOrderColor joins the prompts in use with the shared
 * custom colours. Both live in function-local statics, created on first use and kept until the
 * program ends.
 */
#include "gui/editor/order_prompts.h"

#include "gui/editor/order_colors.h"

#include <wx/colordlg.h>
#include <wx/menu.h>
#include <wx/window.h>

namespace {

class CDesktopOrderPrompts : public IOrderPrompts {
public:
    int TrackPopupMenu(wxWindow* owner, wxMenu& menu, const wxPoint& point) override {
        return owner->GetPopupMenuSelectionFromUser(menu, point);
    }

    bool ChooseColor(wxWindow* parent, ColorRef& color, OrderCustomColors& custom) override {
        wxColourData data;
        data.SetChooseFull(true);
        data.SetColour(ToWxColour(color));
        for (size_t i = 0; i < custom.size(); ++i)
            data.SetCustomColour(static_cast<int>(i), ToWxColour(custom[i]));
        wxColourDialog dialog(parent, &data);
        // Cancel leaves before anything is copied back, so colour and custom colours stay
        // unchanged.
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const wxColourData& chosen = dialog.GetColourData();
        color = ToColorRef(chosen.GetColour());
        for (size_t i = 0; i < custom.size(); ++i) {
            const wxColour c = chosen.GetCustomColour(static_cast<int>(i));
            // A custom slot without a valid colour keeps its earlier value.
            if (c.IsOk())
                custom[i] = ToColorRef(c);
        }
        return true;
    }
};

IOrderPrompts*& Replacement() {
    static IOrderPrompts* prompts = nullptr;
    return prompts;
}

} // namespace

IOrderPrompts& GetOrderPrompts() {
    static CDesktopOrderPrompts desktop;
    return Replacement() ? *Replacement() : desktop;
}

// Only the pointer is stored and nothing is deleted, so the caller must keep the object alive
// while it is installed. Handing the returned value back in, null included, restores the earlier
// state, which lets replacements nest.
IOrderPrompts* SetOrderPrompts(IOrderPrompts* prompts) {
    IOrderPrompts* previous = Replacement();
    Replacement() = prompts;
    return previous;
}

OrderCustomColors& GetOrderCustomColors() {
    static OrderCustomColors colors{}; // black
    return colors;
}

bool ChooseOrderColor(wxWindow* parent, ColorRef& color) {
    return GetOrderPrompts().ChooseColor(parent, color, GetOrderCustomColors());
}
