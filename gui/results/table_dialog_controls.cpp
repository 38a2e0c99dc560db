/*
 * Supplies the extra controls of the table dialogs through class names. The Dlg functions write a
 * class name into a template entry, and the factory later compares that name to decide which
 * window to create. Both sides share the constants below, so a new control needs a constant, a Dlg
 * function and a branch in the factory. BindPushButton is separate and works on a dialog whose
 * controls have ids.
 */
#include "gui/results/table_dialog_controls.h"

#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_scanstep_tree.h"

#include <wx/listbox.h>
#include <wx/tglbtn.h>

namespace {

constexpr const char* kTreeClass = "SysTreeView32";
constexpr const char* kSingleListClass = "WideListBox";
constexpr const char* kMultipleListClass = "WideMultipleListBox";

SDialogControl Custom(const char* className, int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.className = className;
    c.id = id;
    return At(c, x, y, width, height);
}

} // namespace

FCustomControlFactory TableDialogControlFactory() {
    const FCustomControlFactory editor = EditorControlFactory();
    // The editor's factory is captured by value, so the returned function can outlive this call;
    // class names not matched here fall through to it.
    return [editor](wxWindow* parent, const SDialogControl& c, const wxPoint& position,
                    const wxSize& size) -> wxWindow* {
        if (c.className == kTreeClass)
            return new CLvxScanstepTree(parent, c.id, position, size);
        if (c.className == kSingleListClass || c.className == kMultipleListClass)
            return new wxListBox(parent, c.id, position, size, 0, nullptr,
                                 (c.className == kMultipleListClass ? wxLB_EXTENDED : wxLB_SINGLE) |
                                     wxLB_HSCROLL);
        return editor(parent, c, position, size);
    };
}

SDialogControl DlgWideListBox(int id, bool multipleSelection, int x, int y, int width, int height) {
    return Custom(multipleSelection ? kMultipleListClass : kSingleListClass, id, x, y, width,
                  height);
}

SDialogControl DlgStepTree(int id, int x, int y, int width, int height) {
    return Custom(kTreeClass, id, x, y, width, height);
}

void BindPushButton(wxWindow* dialog, int id, std::function<void()> run) {
    // The cast yields null for a plain button, which has no state to reset, so one handler serves
    // both events.
    const auto handler = [dialog, id, run](wxCommandEvent&) {
        if (auto* toggle = dynamic_cast<wxToggleButton*>(dialog->FindWindow(id)))
            toggle->SetValue(false);
        run();
    };
    dialog->Bind(wxEVT_TOGGLEBUTTON, handler, id);
    dialog->Bind(wxEVT_BUTTON, handler, id);
}
