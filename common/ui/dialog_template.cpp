/*
 * Turns a dialog template, plain data, into live controls on a host window. BuildDialogTemplate
 * sets the font first, measures dialog units with it, then hands the controls to a CBuilder, which
 * either places them at their rectangles or lays them out with sizers. One top-level control
 * without a rectangle is enough to choose the sizer layout, in which controls that do have one are
 * still placed absolutely. Both paths create their windows through CBuilder::Make and record them
 * in `created`, which becomes the result.
 */
#include "common/ui/dialog_template.h"

#include "common/mul_div.h"
#include "common/ui/fonts.h"
#include "common/ui/wx_text.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <map>

namespace {

// Spacing of the sizer layout, in dialog units: the desktop guidelines' margin of a dialog and
// gap between related controls.
constexpr int kMarginUnits = 7;
constexpr int kGapUnits = 4;

// Code that looks up the OK or Cancel button afterwards has to use wxID_OK or wxID_CANCEL, since
// no window carries the id 1 or 2.
int WxId(int id) {
    switch (id) {
    case -1:
        return wxID_ANY;
    case 1:
        return wxID_OK;
    case 2:
        return wxID_CANCEL;
    default:
        return id;
    }
}

wxArrayString Items(const std::vector<std::string>& items) {
    wxArrayString out;
    for (const std::string& item : items)
        out.Add(ToWx(item));
    return out;
}

bool IsButton(const SDialogControl& c) {
    return c.kind == EDialogControlKind::PushButton || c.kind == EDialogControlKind::DefPushButton;
}

// Serves a single build: it collects the windows made and remembers, per parent, what was made
// last. It keeps references to the units and the factory, so both must outlive it.
class CBuilder {
public:
    CBuilder(wxWindow* host, const CDialogUnits& units, const FCustomControlFactory& factory)
        : m_host(host), m_units(units), m_factory(factory) {}

    // In order of creation, with a null for each control that could not be made. The windows
    // belong to their parents, not to this list.
    std::vector<wxWindow*> created;

    // Makes one control; `absolute` when it is placed at its rectangle.
    wxWindow* Make(wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                   const wxSize& size, bool absolute) {
        const int id = WxId(c.id);
        const wxString text = ToWx(c.text);
        wxWindow* w = nullptr;
        switch (c.kind) {
        case EDialogControlKind::Text: {
            long style = 0;
            if (c.flags & kDlgAlignCenter)
                style |= wxALIGN_CENTRE_HORIZONTAL;
            else if (c.flags & kDlgAlignRight)
                style |= wxALIGN_RIGHT;
            // Keeps the label at its rectangle when its text changes; otherwise it would shrink or
            // grow to the text, and centring or right alignment would lose its reference.
            if (absolute)
                style |= wxST_NO_AUTORESIZE;
            w = new wxStaticText(parent, id, text, pos, size, style);
            break;
        }
        case EDialogControlKind::Icon:
            w = new wxStaticBitmap(parent, id, wxArtProvider::GetBitmap(text, wxART_MESSAGE_BOX),
                                   pos, size);
            break;
        case EDialogControlKind::Frame:
            w = new wxStaticBox(parent, id, wxString(), pos, size);
            break;
        case EDialogControlKind::GroupBox:
            w = new wxStaticBox(parent, id, text, pos, size);
            break;
        case EDialogControlKind::PushButton:
        case EDialogControlKind::DefPushButton: {
            auto* b = new wxButton(parent, id, text, pos, size);
            if (c.kind == EDialogControlKind::DefPushButton)
                b->SetDefault();
            w = b;
            break;
        }
        case EDialogControlKind::CheckBox:
            w = new wxCheckBox(parent, id, text, pos, size);
            break;
        case EDialogControlKind::RadioButton: {
            // A parent not seen before gets the map's zero value, Text, so a radio button that
            // comes first also starts a group. For check box, radio, radio, the first radio opens
            // a group and the second joins it.
            const bool group = (c.flags & kDlgGroup) != 0 || m_lastKind[parent] != c.kind;
            w = new wxRadioButton(parent, id, text, pos, size, group ? wxRB_GROUP : 0);
            break;
        }
        case EDialogControlKind::Edit: {
            long style = 0;
            if (c.flags & kDlgReadOnly)
                style |= wxTE_READONLY;
            if (c.flags & kDlgMultiline)
                style |= wxTE_MULTILINE;
            if (c.flags & kDlgAlignRight)
                style |= wxTE_RIGHT;
            else if (c.flags & kDlgAlignCenter)
                style |= wxTE_CENTRE;
            w = new wxTextCtrl(parent, id, text, pos, size, style);
            break;
        }
        case EDialogControlKind::DropDownList:
            w = new wxChoice(parent, id, pos, size, Items(c.items),
                             (c.flags & kDlgSorted) ? wxCB_SORT : 0);
            break;
        case EDialogControlKind::ComboBox:
            w = new wxComboBox(parent, id, text, pos, size, Items(c.items),
                               wxCB_DROPDOWN | ((c.flags & kDlgSorted) ? wxCB_SORT : 0));
            break;
        case EDialogControlKind::ListBox: {
            long style = (c.flags & kDlgMultiSelect) ? wxLB_EXTENDED : wxLB_SINGLE;
            if (c.flags & kDlgSorted)
                style |= wxLB_SORT;
            w = new wxListBox(parent, id, pos, size, Items(c.items), style);
            break;
        }
        case EDialogControlKind::Custom:
            // Without a factory, or when it declines, `w` stays null and the control is left out.
            if (m_factory)
                w = m_factory(parent, c, pos, size);
            break;
        }
        // Recorded before the null check, so even a custom control that was left out separates the
        // radio buttons around it into two groups.
        m_lastKind[parent] = c.kind;
        if (w == nullptr)
            return nullptr;
        if (c.flags & kDlgDisabled)
            w->Disable();
        if (c.flags & kDlgHidden)
            w->Hide();
        return w;
    }

    // A control at its rectangle, a child of the host.
    void Place(const SDialogControl& c) {
        // The rectangle must be present: callers check it, or have established through
        // HasSizerLayout that no top-level control lacks one.
        wxRect r = m_units.ToPixels(*c.rect);
        if (c.kind == EDialogControlKind::DropDownList || c.kind == EDialogControlKind::ComboBox) {
            // The rectangle holds the opened list: the closed control has its own height.
            r.height = wxDefaultCoord;
        }
        wxWindow* w = Make(m_host, c, r.GetPosition(), r.GetSize(), true);
        // Nulls are recorded too, so that a control left out still has its entry.
        created.push_back(w);
        if (w == nullptr)
            return;
        if (c.kind == EDialogControlKind::CheckBox || c.kind == EDialogControlKind::RadioButton) {
            // Never lower than the box it draws: grown about the rectangle's middle.
            const int best = w->GetBestSize().y;
            // A rectangle at y 20 with height 13 and a best height of 17 moves up by 2 to y 18 and
            // becomes 17 high, so its middle stays put.
            if (best > r.height)
                w->SetSize(r.x, r.y + (r.height - best) / 2, r.width, best);
        }
        // Children become siblings of their group, not its child windows, so their rectangles
        // count from the host's corner. A child without a rectangle is not created here and gets
        // no entry in `created`.
        for (const SDialogControl& child : c.children)
            if (child.rect)
                Place(child);
    }

    // The size a control of the sizer layout is made with: its own in pixels, where it gives
    // one, else the toolkit's.
    wxSize SizeOf(const SDialogControl& c) const {
        // A side of 0 becomes wxDefaultCoord, and so does a list's height: a drop-down list sized
        // 60 by 80 gets the width of 60 units and its own height.
        if (!c.size)
            return wxDefaultSize;
        const wxSize px = m_units.ToPixels(wxSize(c.size->width, c.size->height));
        const bool list =
            c.kind == EDialogControlKind::DropDownList || c.kind == EDialogControlKind::ComboBox;
        return wxSize(c.size->width > 0 ? px.x : wxDefaultCoord,
                      c.size->height > 0 && !list ? px.y : wxDefaultCoord);
    }

    // Controls without rectangles, into `into`, children of `parent`.
    void Lay(wxWindow* parent, wxSizer* into, const std::vector<SDialogControl>& controls,
             bool topLevel) {
        // The horizontal conversion serves both directions, so gaps are equally wide and high.
        // Four units across make exactly one average letter width.
        const int gap = m_units.ToPixels(wxSize(kGapUnits, kGapUnits)).x;
        size_t buttonsFrom = controls.size();
        // Walks back over the closing run of buttons. For text, edit, OK, Cancel it goes from 4 to
        // 2: the loop below lays out the first two, and the last two form the button row. Inside a
        // group the index stays at the end, so buttons there are laid out like other controls.
        if (topLevel)
            while (buttonsFrom > 0 && IsButton(controls[buttonsFrom - 1]) &&
                   !controls[buttonsFrom - 1].rect)
                --buttonsFrom;
        wxBoxSizer* row = nullptr;
        for (size_t i = 0; i < buttonsFrom; ++i) {
            const SDialogControl& c = controls[i];
            // A placed control leaves `row` alone, so a following kDlgSameRow control still joins
            // the row begun before it. Even inside a group it becomes a child of the host.
            if (c.rect) {
                Place(c);
                continue;
            }
            // The first control to be laid out opens a row even when it has kDlgSameRow, as there
            // is none to join.
            if (row == nullptr || !(c.flags & kDlgSameRow)) {
                row = new wxBoxSizer(wxHORIZONTAL);
                into->Add(row, 0, wxEXPAND | wxBOTTOM, gap);
            }
            if (c.kind == EDialogControlKind::GroupBox) {
                // The cast holds because Make creates a wxStaticBox for this kind.
                auto* box = static_cast<wxStaticBox*>(
                    Make(parent, c, wxDefaultPosition, wxDefaultSize, false));
                // Recorded before the recursion, which puts the group ahead of its children in the
                // result.
                created.push_back(box);
                auto* inside = new wxStaticBoxSizer(box, wxVERTICAL);
                // The inner sizer keeps the rows off the frame. It needs no gap at the bottom,
                // since each row already brings one below itself.
                auto* padded = new wxBoxSizer(wxVERTICAL);
                inside->Add(padded, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
                // The box itself is the parent of the children, so their radio groups are tracked
                // apart from those outside it.
                Lay(box, padded, c.children, false);
                row->Add(inside, 1, wxEXPAND);
                continue;
            }
            // A control of the toolkit is made at its own size, and the sides the template sets
            // become its least, which the layout gives it; a window of our own, which has no
            // size of its own, is made at the template's.
            const wxSize size = SizeOf(c);
            const bool own = c.kind == EDialogControlKind::Custom;
            wxWindow* w = Make(parent, c, wxDefaultPosition, own ? size : wxDefaultSize, false);
            created.push_back(w);
            if (w == nullptr)
                continue;
            // A side left at wxDefaultCoord sets no minimum, so the toolkit's best size still
            // decides there.
            if (c.size)
                w->SetMinSize(size);
            // Counts what the row really holds instead of using the index: if a factory left out
            // the first control, the next one must not be indented.
            const bool first = row->GetItemCount() == 0;
            row->Add(w, 0, wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT), gap);
        }
        if (buttonsFrom < controls.size()) {
            auto* buttons = new wxBoxSizer(wxHORIZONTAL);
            // The spacer takes all spare width and so pushes the buttons to the right edge.
            buttons->AddStretchSpacer();
            for (size_t i = buttonsFrom; i < controls.size(); ++i) {
                wxWindow* w = Make(parent, controls[i], wxDefaultPosition, wxDefaultSize, false);
                created.push_back(w);
                if (w != nullptr)
                    buttons->Add(w, 0, wxLEFT, gap);
            }
            into->Add(buttons, 0, wxEXPAND | wxTOP, gap);
        }
    }

private:
    wxWindow* m_host;
    const CDialogUnits& m_units;
    const FCustomControlFactory& m_factory;
    // The kind of the control made last under each parent: a radio button after another kind
    // starts a new group.
    std::map<wxWindow*, EDialogControlKind> m_lastKind;
};

// Looks at the top level only: group children without rectangles do not count. An empty list gives
// false, so the host simply takes the template's size.
bool HasSizerLayout(const std::vector<SDialogControl>& controls) {
    for (const SDialogControl& c : controls)
        if (!c.rect)
            return true;
    return false;
}

SDialogControl Control(EDialogControlKind kind, int id, const std::string& text, uint32_t flags) {
    SDialogControl c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.flags = flags;
    return c;
}

} // namespace

SDialogControl DlgText(const std::string& text, int id, uint32_t flags) {
    return Control(EDialogControlKind::Text, id, text, flags);
}

SDialogControl DlgGroup(const std::string& text, int id, std::vector<SDialogControl> children,
                        uint32_t flags) {
    SDialogControl c = Control(EDialogControlKind::GroupBox, id, text, flags);
    // What the children may be depends on the layout: with sizers they need no rectangles, but in
    // a group that is itself placed by At() only children with their own rectangle are made.
    c.children = std::move(children);
    return c;
}

SDialogControl DlgButton(int id, const std::string& text, uint32_t flags) {
    return Control(EDialogControlKind::PushButton, id, text, flags);
}

SDialogControl DlgDefButton(int id, const std::string& text, uint32_t flags) {
    return Control(EDialogControlKind::DefPushButton, id, text, flags);
}

SDialogControl DlgCheck(int id, const std::string& text, uint32_t flags) {
    return Control(EDialogControlKind::CheckBox, id, text, flags);
}

SDialogControl DlgRadio(int id, const std::string& text, uint32_t flags) {
    return Control(EDialogControlKind::RadioButton, id, text, flags);
}

SDialogControl DlgEdit(int id, uint32_t flags) {
    return Control(EDialogControlKind::Edit, id, std::string(), flags);
}

SDialogControl DlgDropDown(int id, std::vector<std::string> items, uint32_t flags) {
    SDialogControl c = Control(EDialogControlKind::DropDownList, id, std::string(), flags);
    c.items = std::move(items);
    return c;
}

// Works on a copy, so one control can be placed several times. A rectangle wins over a size from
// Sized(), which Place does not read.
SDialogControl At(SDialogControl control, int x, int y, int width, int height) {
    control.rect = SDialogRect{x, y, width, height};
    return control;
}

SDialogControl Sized(SDialogControl control, int width, int height) {
    control.size = SDialogSize{width, height};
    return control;
}

CDialogUnits::CDialogUnits(const wxWindow* window, const wxFont& font) {
    // The average width of the 52 letters, halved with rounding from a 26-letter average, and
    // the line height: the measure the desktop's dialog units are defined by.
    wxCoord w = 0, h = 0;
    window->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &w, &h, nullptr,
                          nullptr, &font);
    // Integer steps matter here: an extent of 338 gives 13 per letter pair and (13 + 1) / 2 = 7,
    // where plain halving would give 6.
    m_base = wxSize((w / 26 + 1) / 2, h);
}

// wxDefaultCoord passes through unscaled, so "let the toolkit decide" survives the conversion.
// With a base of 6 by 13 pixels, the point (8, 16) becomes (12, 26).
wxPoint CDialogUnits::ToPixels(const wxPoint& units) const {
    return wxPoint(units.x == wxDefaultCoord ? wxDefaultCoord : MulDiv(units.x, m_base.x, 4),
                   units.y == wxDefaultCoord ? wxDefaultCoord : MulDiv(units.y, m_base.y, 8));
}

wxSize CDialogUnits::ToPixels(const wxSize& units) const {
    const wxPoint p = ToPixels(wxPoint(units.x, units.y));
    return wxSize(p.x, p.y);
}

wxRect CDialogUnits::ToPixels(const SDialogRect& units) const {
    // Both corners are converted, so that neighbouring rectangles stay neighbours.
    const wxPoint topLeft = ToPixels(wxPoint(units.x, units.y));
    // With a base width of 6, a rectangle at x 2 and 6 units wide runs from pixel 3 to 12 and is 9
    // wide; its neighbour at x 8 starts at that same 12. Widths converted on their own could round
    // differently and leave a gap or an overlap.
    const wxPoint bottomRight = ToPixels(wxPoint(units.x + units.width, units.y + units.height));
    return wxRect(topLeft, wxSize(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
}

FCustomControlFactory ChainControlFactories(std::vector<FCustomControlFactory> factories) {
    // The returned function owns the list, so it stays usable after the caller's vector is gone.
    return [factories = std::move(factories)](wxWindow* parent, const SDialogControl& c,
                                              const wxPoint& pos, const wxSize& size) -> wxWindow* {
        // The order decides: once a factory has made a window the later ones are not asked, so no
        // second window appears for the same entry.
        for (const FCustomControlFactory& factory : factories)
            if (factory)
                if (wxWindow* made = factory(parent, c, pos, size))
                    return made;
        return nullptr;
    };
}

std::vector<wxWindow*> BuildDialogTemplate(wxWindow* host, const SDialogTemplate& dialog,
                                           const FCustomControlFactory& factory) {
    const wxFont font = MakeFont(dialog.fontFace, dialog.fontPoints);
    // Set before any control exists, so that the controls inherit the font when they are created.
    host->SetFont(font);
    if (host->IsTopLevel())
        static_cast<wxTopLevelWindow*>(host)->SetTitle(ToWx(dialog.caption));
    // The font is passed along explicitly, so the measurement rests on the template's font and not
    // on what the host's device context has selected.
    const CDialogUnits units(host, font);
    CBuilder builder(host, units, factory);
    // A minimum in the sizer layout, but the exact client size when all controls have rectangles.
    const wxSize given = units.ToPixels(wxSize(dialog.width, dialog.height));
    if (HasSizerLayout(dialog.controls)) {
        const int margin = units.ToPixels(wxSize(kMarginUnits, kMarginUnits)).x;
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* inner = new wxBoxSizer(wxVERTICAL);
        top->Add(inner, 1, wxEXPAND | wxALL, margin);
        builder.Lay(host, inner, dialog.controls, true);
        host->SetSizer(top);
        const wxSize fitted = top->ComputeFittingClientSize(host);
        host->SetMinClientSize(fitted);
        // The larger value wins on each side: fitted 240 by 110 against a given 300 by 100 makes
        // 300 by 110, and a template of 0 by 0 takes the fitted size.
        host->SetClientSize(wxSize(std::max(fitted.x, given.x), std::max(fitted.y, given.y)));
        // Positions the controls at once; if the client size did not change, no size event would
        // come to do it.
        host->Layout();
    } else {
        for (const SDialogControl& c : dialog.controls)
            builder.Place(c);
        host->SetClientSize(given);
    }
    return builder.created;
}
