/*
 * Describes the editor's special dialog controls as data and turns such descriptions into
 * wxWidgets windows. The Dlg builders put a class name, id, text and rectangle into an
 * SDialogControl, and the factory later compares that class name to choose the window. Both sides
 * use the same name constants, so a name changed in one place still matches in the other.
 */
#include "gui/editor/editor_controls.h"

#include "common/ui/wx_text.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/lvx_owner_drawn_button.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_up_down.h"

#include <wx/scrolbar.h>
#include <wx/tglbtn.h>

namespace {

// Stock wx widgets carry no kClassName, so their names are kept here for builder and factory to
// share.
constexpr const char* kScrollBarClass = "ScrollBar";
constexpr const char* kPushLikeCheckClass = "PushLikeCheckBox";

SDialogControl Custom(const char* className, int id, const std::string& text, int x, int y,
                      int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.text = text;
    c.className = className;
    return At(c, x, y, width, height);
}

} // namespace

FCustomControlFactory EditorControlFactory() {
    // Captured by value below, so the returned function still has the shell's factory after this
    // call ends.
    const FCustomControlFactory shell = LvxControlFactory();
    return [shell](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                   const wxSize& size) -> wxWindow* {
        if (c.className == CLvxOrderSelector::kClassName)
            return new CLvxOrderSelector(parent, c.id, pos, size);
        // The bar is horizontal whatever the width and height of the description.
        if (c.className == kScrollBarClass)
            return new wxScrollBar(parent, c.id, pos, size, wxSB_HORIZONTAL);
        if (c.className == CLvxUpDown::kClassName)
            return new CLvxUpDown(parent, c.id, pos, size);
        if (c.className == kPushLikeCheckClass)
            return new wxToggleButton(parent, c.id, ToWx(c.text), pos, size);
        if (c.className == CLvxOwnerDrawnButton::kClassName)
            return new CLvxOwnerDrawnButton(parent, c.id, ToWx(c.text), pos, size);
        // A class name not matched above falls through to the shell's factory, so the editor's
        // names take precedence.
        return shell(parent, c, pos, size);
    };
}

SDialogControl DlgOrderSelector(int id, int x, int y, int width, int height) {
    return Custom(CLvxOrderSelector::kClassName, id, std::string(), x, y, width, height);
}

SDialogControl DlgScrollBar(int id, int x, int y, int width, int height) {
    return Custom(kScrollBarClass, id, std::string(), x, y, width, height);
}

// The text stays empty because the factory passes none to this control.
SDialogControl DlgSpin(int id, int x, int y, int width, int height) {
    return Custom(CLvxUpDown::kClassName, id, std::string(), x, y, width, height);
}

SDialogControl DlgPushLikeCheck(int id, const std::string& text, int x, int y, int width,
                                int height) {
    return Custom(kPushLikeCheckClass, id, text, x, y, width, height);
}

SDialogControl DlgOwnerDrawnButton(int id, const std::string& text, int x, int y, int width,
                                   int height) {
    return Custom(CLvxOwnerDrawnButton::kClassName, id, text, x, y, width, height);
}
