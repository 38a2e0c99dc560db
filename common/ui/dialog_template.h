// Dialog templates: the suite's dialogs, forms and pages are built from the data their
// descriptions list (size in dialog units, font, and per control its kind, id, text, styles and,
// where given, its rectangle in dialog units), always the same way:
//
// - Dialog units are converted with the template's own font, mapped to the desktop's family
//   (common/ui/fonts.h): a horizontal unit is a quarter of the font's average letter width, a
//   vertical one an eighth of its height, exactly as wxWindow::ConvertDialogToPixels does for
//   a dialog of that font (also for a form inside a frame whose font differs).
// - Controls with a rectangle are placed there. The toolkit's controls are taller than the
//   ones the templates were drawn for in two cases only, handled here: a drop-down list's
//   rectangle holds its opened list, so the closed control gets its own height at the
//   rectangle's top; a check box or radio button is never made lower than its box.
// - Where a description gives no positions, the controls are placed with sizers in the order
//   listed: one below the other; a control with kDlgSameRow to the right of the one before;
//   a group box around its `children`; a run of push buttons ending the top level forms the
//   button row at the bottom right. The window then fits its controls.
// - Hidden (kDlgHidden) and disabled (kDlgDisabled) controls are created like any other, so
//   their ids can be found, and take no room in a sizer layout.
//
//   SDialogTemplate t;
//   t.caption = "Add table";
//   t.controls = {DlgText("Table name"), DlgEdit(1227), DlgDefButton(1, "OK"),
//                 DlgButton(2, "Cancel")};
//   wxDialog dialog(parent, wxID_ANY, "");            // ids 1 and 2 are OK and Cancel
//   BuildDialogTemplate(&dialog, t);
//   auto* name = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1227));
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxWindow;

enum class EDialogControlKind {
    Text,          // static text; kDlgAlignCenter / kDlgAlignRight align it
    Icon,          // static picture; `text` is a wxArtProvider id such as wxART_INFORMATION
    Frame,         // etched frame without a title
    GroupBox,      // titled frame; in a sizer layout it holds `children`
    PushButton,    //
    DefPushButton, // the button Enter presses
    CheckBox,      //
    RadioButton,   // kDlgGroup starts a new group (so does one after a control of another kind)
    Edit,          // one-line edit unless kDlgMultiline
    DropDownList,  // a closed list to choose from; `items` are its entries
    ComboBox,      // an edit with a list; `items` are its entries
    ListBox,       // `items` are its entries
    Custom,        // made by the caller's factory from `className`
};

enum EDialogControlFlag : uint32_t {
    kDlgHidden = 1u << 0,      // created without being shown
    kDlgDisabled = 1u << 1,    // created disabled
    kDlgGroup = 1u << 2,       // starts a group of radio buttons
    kDlgSameRow = 1u << 3,     // sizer layout: right of the control before
    kDlgAlignCenter = 1u << 4, // text (of a static text or an edit) centred in its rectangle
    kDlgAlignRight = 1u << 5,  // text right-aligned in its rectangle
    kDlgReadOnly = 1u << 6,    // edit that can be read but not typed into
    kDlgMultiline = 1u << 7,   // edit of several lines
    kDlgSorted = 1u << 8,      // list kept in alphabetical order
    kDlgMultiSelect = 1u << 9, // list box where several entries can be selected
};

// A rectangle in dialog units: left, top, width, height.
struct SDialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A size in dialog units; 0 for a side leaves that side to the toolkit.
struct SDialogSize {
    int width = 0;
    int height = 0;
};

struct SDialogControl {
    EDialogControlKind kind = EDialogControlKind::Text;
    // -1: a control without an id of its own (a label). The ids of the descriptions' OK (1)
    // and Cancel (2) become wxID_OK and wxID_CANCEL, so that Enter and Escape answer the
    // dialog as anywhere else on the desktop.
    int id = -1;
    std::string text;
    std::optional<SDialogRect> rect; // absent: placed by the sizer layout
    std::optional<SDialogSize> size; // sizer layout: made at this size (absent: the toolkit's)
    uint32_t flags = 0;
    std::vector<std::string> items;       // entries of drop-down lists, combo and list boxes
    std::string className;                // Custom
    std::vector<SDialogControl> children; // sizer layout: the controls a group box holds
};

struct SDialogTemplate {
    std::string caption;
    // Client size in dialog units; 0 by 0: fitted to the sizer layout.
    int width = 0;
    int height = 0;
    std::string fontFace = "MS Sans Serif";
    double fontPoints = 8;
    std::vector<SDialogControl> controls;
};

// Shorthands for the controls of a template.
SDialogControl DlgText(const std::string& text, int id = -1, uint32_t flags = 0);
SDialogControl DlgGroup(const std::string& text, int id, std::vector<SDialogControl> children,
                        uint32_t flags = 0);
SDialogControl DlgButton(int id, const std::string& text, uint32_t flags = 0);
SDialogControl DlgDefButton(int id, const std::string& text, uint32_t flags = 0);
SDialogControl DlgCheck(int id, const std::string& text, uint32_t flags = 0);
SDialogControl DlgRadio(int id, const std::string& text, uint32_t flags = 0);
SDialogControl DlgEdit(int id, uint32_t flags = 0);
SDialogControl DlgDropDown(int id, std::vector<std::string> items, uint32_t flags = 0);
// The same control placed at a rectangle in dialog units.
SDialogControl At(SDialogControl control, int x, int y, int width, int height);
// The same control, placed by the sizer layout at a size in dialog units (0: the toolkit's for
// that side; a drop-down list always keeps its own height).
SDialogControl Sized(SDialogControl control, int width, int height);

// Dialog units of a font, measured on a window's display.
class CDialogUnits {
public:
    CDialogUnits(const wxWindow* window, const wxFont& font);
    wxPoint ToPixels(const wxPoint& units) const;
    wxSize ToPixels(const wxSize& units) const;
    wxRect ToPixels(const SDialogRect& units) const;
    // Average letter width and line height of the font, in pixels (4 by 8 dialog units).
    wxSize Base() const { return m_base; }

private:
    wxSize m_base;
};

// Makes a Custom control: parent, its template entry, and its place in pixels (wxDefaultPosition
// and wxDefaultSize in a sizer layout). Null: the control is left out.
using FCustomControlFactory = std::function<wxWindow*(wxWindow* parent, const SDialogControl&,
                                                      const wxPoint&, const wxSize&)>;

// A factory that asks each of `factories` in turn and keeps the first control made (an empty
// factory is passed by): a view hands its template the factories of the controls it places,
//   CFormViewEx(parent, 101, form, ChainControlFactories({PictureControlFactory(),
//                                                         EditorControlFactory()}));
FCustomControlFactory ChainControlFactories(std::vector<FCustomControlFactory> factories);

// Builds the template on `host` (a dialog, or a panel that is a form or a page): sets the
// host's font to the template's, its title to the caption when it is a top-level window, makes
// the controls and places them, and sizes the host's client area. The controls are returned
// in template order (a group's children after it), null where a factory left one out.
std::vector<wxWindow*> BuildDialogTemplate(wxWindow* host, const SDialogTemplate& dialog,
                                           const FCustomControlFactory& factory = {});
