/*
 * Creates the program's own controls from template entries and answers what kind of text a window
 * holds. The two template helpers write the class names that the factory compares, so both sides
 * share the same constants.
 */
#include "gui/shell/lvx_controls.h"

#include "common/ui/wx_text.h"
#include "gui/shell/lvx_light.h"
#include "gui/shell/lvx_param_edit.h"

#include <wx/textctrl.h>

FCustomControlFactory LvxControlFactory() {
    return [](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
              const wxSize& size) -> wxWindow* {
        // The entry's text is handed over as the creation string. The parent window owns and
        // deletes what is made here.
        if (c.className == CLvxParamEdit::kClassName)
            return new CLvxParamEdit(parent, c.id, c.text, pos, size);
        if (c.className == CLvxLight::kClassName)
            return new CLvxLight(parent, c.id, pos, size);
        // Null tells the caller that this factory does not know the class.
        return nullptr;
    };
}

SDialogControl DlgParamEdit(int id, const std::string& creation, int x, int y, int width,
                            int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.text = creation;
    c.className = CLvxParamEdit::kClassName;
    return At(c, x, y, width, height);
}

SDialogControl DlgLight(int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.className = CLvxLight::kClassName;
    return At(c, x, y, width, height);
}

bool IsEditField(const wxWindow* window) {
    if (dynamic_cast<const CLvxParamEdit*>(window))
        return true;
    auto* text = dynamic_cast<const wxTextCtrl*>(window);
    // Multi-line text is excluded here, although EditTextOf still returns such a control.
    return text && !text->IsMultiLine();
}

wxTextCtrl* EditTextOf(wxWindow* window) {
    if (auto* field = dynamic_cast<CLvxParamEdit*>(window))
        return field->GetEdit();
    return dynamic_cast<wxTextCtrl*>(window);
}
