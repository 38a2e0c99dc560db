/*
 * Runs a modal dialog that recolours, hides or shows a range of orders on one selection line and
 * writes each edit straight into that line, so no closing step applies or undoes it.
 * RunOrderAdjustDialog hands over the limits, the line and the settings of the previous run, shows
 * the dialog and puts the settings back afterwards. UpdateData carries the two check boxes and the
 * range fields between controls and members, while the modes and the colour reach their members
 * through their own handlers. Modify, the default palettes and the strip's commands end in
 * SetChanged, whose flag the caller reads after closing.
 */
#include "gui/editor/lvx_order_adjust_dialog.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/dialog_template.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/int_field.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/lvx_owner_drawn_button.h"
#include "gui/editor/order_colors.h"
#include "gui/editor/order_prompts.h"
#include "gui/input/order_selection.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/shell/view_help.h"

#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr const char* kHelpTopic = "Picture-of-Orders.html";
constexpr const char* kCaption = "Lumavex";

// Template 144, in dialog units. The radio buttons stand 14 units apart: the toolkit makes
// one 20 pixels high, which 11 units of this font do not hold.
SDialogTemplate AdjustTemplate() {
    using D = CLvxOrderAdjustDialog;
    SDialogTemplate t;
    t.caption = "Adjust shown orders";
    t.width = 281;
    t.height = 210;
    t.controls = {
        DlgOrderSelector(D::kStrip, 6, 7, 269, 12),
        DlgScrollBar(D::kScrollBar, 6, 20, 269, 8),
        At(DlgGroup("Modify order range", -1, {}), 5, 35, 271, 99),
        At(DlgText("Minimal order"), 13, 54, 45, 10),
        At(DlgEdit(D::kMinOrder), 60, 53, 34, 12),
        DlgSpin(D::kMinSpin, 94, 53, 11, 10),
        At(DlgText("Maximal order"), 119, 55, 45, 10),
        At(DlgEdit(D::kMaxOrder), 168, 52, 34, 12),
        DlgSpin(D::kMaxSpin, 202, 52, 11, 10),
        At(DlgButton(D::kModify, "Modify"), 226, 50, 43, 17),
        At(DlgCheck(D::kHideShow, "Hide / Show"), 17, 76, 67, 11),
        At(DlgRadio(D::kHide, "Hide"), 23, 90, 36, 8),
        At(DlgRadio(D::kShow, "Show"), 23, 104, 39, 8),
        At(DlgCheck(D::kChangeColor, "Change color"), 106, 79, 67, 8),
        At(DlgRadio(D::kSameForAll, "Same for all"), 112, 92, 96, 8),
        At(DlgRadio(D::kLightDarkLight, "Gradient: Light-Dark-Light"), 112, 106, 103, 8),
        At(DlgRadio(D::kDarkLightDark, "Gradient: Dark-Light-Dark"), 112, 120, 103, 8),
        DlgOwnerDrawnButton(D::kSetColor, "Set color", 225, 80, 36, 42),
        At(DlgGroup("Default palettes", -1, {}), 5, 139, 271, 38),
        At(DlgButton(D::kReflectedPalette, "Set default 'Reflected' palette"), 17, 154, 114, 16),
        At(DlgButton(D::kTransmittedPalette, "Set default 'Transmitted' palette"), 143, 154, 123,
           16),
        At(DlgDefButton(D::kDone, "Done"), 115, 190, 50, 14),
    };
    return t;
}

// One entry per key, kept in a function-local static so that the settings outlive each dialog
// object and last until the program ends or ForgetSavedStates runs.
std::map<unsigned, CLvxOrderAdjustDialog::SavedState>& SavedStates() {
    static std::map<unsigned, CLvxOrderAdjustDialog::SavedState> states;
    return states;
}

// v held into low..high; an empty span (low > high) gives low.
int Clamp(int v, int low, int high) {
    return std::max(low, std::min(v, high));
}

// Gives null when the id is absent or its control has another type, which is why several callers
// test the result before using it.
template <class T> T* Child(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(dialog->FindWindow(id));
}

} // namespace

// The controls must exist before anything else here: the strip, the spin buddies and the draw
// callback are all looked up by id among the children that BuildDialogTemplate makes.
CLvxOrderAdjustDialog::CLvxOrderAdjustDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    BuildDialogTemplate(this, AdjustTemplate(), EditorControlFactory());
    m_strip = Child<CLvxOrderSelector>(this, kStrip);
    m_scroll.Attach(m_strip, Child<wxScrollBar>(this, kScrollBar));
    AttachSpinBuddy(Child<CLvxUpDown>(this, kMinSpin), Child<wxTextCtrl>(this, kMinOrder));
    AttachSpinBuddy(Child<CLvxUpDown>(this, kMaxSpin), Child<wxTextCtrl>(this, kMaxOrder));
    if (auto* button = Child<CLvxOwnerDrawnButton>(this, kSetColor))
        button->SetDrawItem([this](wxDC& dc, const wxRect& rect, bool focused) {
            DrawColorButton(dc, rect, focused);
        });
    // Escape closes without reading the fields; "Done" is no cancel button.
    SetEscapeId(wxID_NONE);

    Bind(wxEVT_INIT_DIALOG, &CLvxOrderAdjustDialog::OnInitDialog, this);
    Bind(wxEVT_CHAR_HOOK, &CLvxOrderAdjustDialog::OnCharHook, this);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnModify(); }, kModify);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetColor(); }, kSetColor);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaultPalette(true); }, kReflectedPalette);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaultPalette(false); }, kTransmittedPalette);
    // The handler does not skip the event, so wxDialog's own handling of wxID_OK does not run and
    // OnDone alone decides whether the dialog closes.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDone(); }, wxID_OK);
    // Bound without an id, so it serves both check boxes; OnCheckBox reads the two of them anyway.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCheckBox(); });
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnHideMode(HIDE_MODE_HIDE); }, kHide);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnHideMode(HIDE_MODE_SHOW); }, kShow);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnColorMode(COLOR_MODE_SAME); }, kSameForAll);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnColorMode(COLOR_MODE_LIGHT_DARK_LIGHT); },
        kLightDarkLight);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnColorMode(COLOR_MODE_DARK_LIGHT_DARK); },
        kDarkLightDark);
    // The strip's click and change commands.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnStripCommand(); }, kStrip);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnStripCommand(); }, kTemplateId);
    CentreOnParent();
}

CLvxOrderAdjustDialog::~CLvxOrderAdjustDialog() {
    // The scroll bar's handler is a member of this dialog: the bar goes first.
    DestroyChildren();
}

// Also resets the chosen range to the whole span, so it has to run before LoadState: called
// afterwards it would overwrite the restored range, and LoadState needs the limits for its
// clamping.
void CLvxOrderAdjustDialog::SetOrderLimits(int low, int high) {
    m_lowLimit = m_minOrder = low;
    m_highLimit = m_maxOrder = high;
}

// Takes the settings saved under the key and returns false, with the members untouched, when there
// are none.
bool CLvxOrderAdjustDialog::LoadState(unsigned key) {
    auto it = SavedStates().find(key);
    if (it == SavedStates().end())
        return false;
    const SavedState& s = it->second;
    m_changeColor = s.changeColor != 0;
    m_hideShow = s.hideShow != 0;
    m_color = s.color;
    m_hideMode = s.hideMode;
    m_colorMode = s.colorMode;
    // Each end is clamped on its own, since the line may have another span than last time. With
    // limits -2..3 a saved -5..5 becomes -2..3, and a saved 6..9 shrinks to 3..3.
    m_minOrder = Clamp(s.minOrder, m_lowLimit, m_highLimit);
    m_maxOrder = Clamp(s.maxOrder, m_lowLimit, m_highLimit);
    // The entry has to go: StoreState uses emplace, which leaves an existing entry as it is, so
    // without the erase the first saved settings would come back at every opening.
    SavedStates().erase(it);
    m_changed = false;
    return true;
}

void CLvxOrderAdjustDialog::StoreState(unsigned key) {
    SavedStates().emplace(key, GetSettings());
}

void CLvxOrderAdjustDialog::ForgetSavedStates() {
    SavedStates().clear();
}

CLvxOrderAdjustDialog::SavedState CLvxOrderAdjustDialog::GetSettings() const {
    SavedState s;
    s.changeColor = m_changeColor ? 1 : 0;
    s.hideShow = m_hideShow ? 1 : 0;
    s.color = m_color;
    s.hideMode = m_hideMode;
    s.colorMode = m_colorMode;
    s.minOrder = m_minOrder;
    s.maxOrder = m_maxOrder;
    return s;
}

// Colour of order i in the range a..b, from its distance to the middle: x is 1 at both ends and 0
// in the middle. For -2..2 the middle is 0 and half the span is 2, so order 1 gets x = 0.5.
// Light-Dark-Light shades by x, Dark-Light-Dark by 1 - x, and another mode keeps the plain colour.
ColorRef CLvxOrderAdjustDialog::GradientColor(ColorRef color, int mode, int a, int b, int i) {
    // A range of one order has no span, and half would be 0 as the divisor below.
    if (a == b)
        return color;
    const double middle = (static_cast<double>(a) + b) / 2;
    const double half = (static_cast<double>(b) - a) / 2;
    const double x = std::fabs(i - middle) / half;
    if (mode == COLOR_MODE_LIGHT_DARK_LIGHT)
        return ShadeColor(color, x);
    if (mode == COLOR_MODE_DARK_LIGHT_DARK)
        return ShadeColor(color, 1 - x);
    return color;
}

// Darkens a colour while keeping its hue roughly: x = 1 gives nearly the full channel, x = 0 two
// fifths of it. A channel of 200 at x = 0.5 becomes 60 + 80 = 140. An x outside 0..1 returns the
// colour unchanged.
ColorRef CLvxOrderAdjustDialog::ShadeColor(ColorRef color, double x) {
    if (x < 0 || x > 1)
        return color;
    int out[3];
    for (int k = 0; k < 3; ++k) {
        // Channel k sits in bits 8k to 8k + 7, lowest first. Both fifths are integer divisions, so
        // even x = 1 can lose one step: 7 gives 4 + 2 = 6, while 200 gives 120 + 80 = 200.
        const int c = static_cast<int>((color >> (8 * k)) & 0xFF);
        // Three fifths of the channel follow x, two fifths stay.
        out[k] = static_cast<int>(std::floor(x * (3 * c / 5))) + 2 * c / 5;
    }
    return MakeRgb(out[0], out[1], out[2]);
}

void CLvxOrderAdjustDialog::DrawColorButton(wxDC& dc, const wxRect& rect, bool focused) const {
    // Without a pen the rectangles are filled by the brush alone; an outline would cover the rows
    // and dots below, which are only one pixel high.
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int top = rect.GetTop();
    // One past the last row, so the loop stops before it. With top 0 and bottom 40, row 0 has x =
    // 1, row 20 has x = 0 and the last row, 39, has x = 0.95.
    const int bottom = rect.GetTop() + rect.GetHeight();
    if (m_colorMode == COLOR_MODE_LIGHT_DARK_LIGHT || m_colorMode == COLOR_MODE_DARK_LIGHT_DARK) {
        // A vertical preview: row y has the colour an order at y of the range top..bottom gets.
        for (int y = top; y < bottom; ++y) {
            dc.SetBrush(wxBrush(ToWxColour(GradientColor(m_color, m_colorMode, top, bottom, y))));
            dc.DrawRectangle(rect.GetLeft(), y, rect.GetWidth(), 1);
        }
    } else {
        dc.SetBrush(wxBrush(ToWxColour(m_color)));
        dc.DrawRectangle(rect);
    }
    if (!focused)
        return;
    // The dotted focus frame: the outline of the rectangle one pixel inside, and one more at
    // the right and at the bottom; every other pixel, set one by one so that it stays crisp.
    const int l = rect.GetLeft() + 1, t = top + 1;
    const int r = rect.GetLeft() + rect.GetWidth() - 2, b = bottom - 2;
    // A button too small for an inner rectangle gets no frame.
    if (r < l || b < t)
        return;
    dc.SetBrush(wxBrush(OrderSystemColour(ORDER_COLOR_3DDKSHADOW)));
    auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            dc.DrawRectangle(x, y, 1, 1);
    };
    for (int x = l; x <= r; ++x) {
        dot(x, t);
        dot(x, b);
    }
    // The corner rows were drawn by the loop above, so the sides start one row below the top and
    // stop one row above the bottom.
    for (int y = t + 1; y < b; ++y) {
        dot(l, y);
        dot(r, y);
    }
}

void CLvxOrderAdjustDialog::OnInitDialog(wxInitDialogEvent&) {
    m_skipRangeChecks = false;
    UpdateData(false);
    SetSpinBuddy(Child<CLvxUpDown>(this, kMinSpin), m_lowLimit, m_highLimit, m_minOrder);
    SetSpinBuddy(Child<CLvxUpDown>(this, kMaxSpin), m_lowLimit, m_highLimit, m_maxOrder);
    SetTitle(wxString::FromUTF8(m_caption.c_str()));
    // Once only: a further init event shows the fields again but leaves the strip's line and
    // scroll position alone. The command ids set here are the ones whose wxEVT_MENU events the
    // constructor binds to OnStripCommand.
    if (!m_initialised && m_strip) {
        m_strip->SetLine(m_line);
        m_strip->SetCommandIds(kStrip, kTemplateId);
        m_scroll.SetRange(m_lowLimit, m_highLimit);
        m_scroll.Sync();
        m_strip->SetHighlight(1, 0);
        m_initialised = true;
    }
}

// With save true it reads the controls into the members and returns false at the first refused
// field; with save false it shows the members and sets which radio buttons are enabled. Values are
// stored one by one, so a refusal at the maximum leaves the check boxes and the minimum already
// stored.
bool CLvxOrderAdjustDialog::UpdateData(bool save) {
    auto* hideShow = Child<wxCheckBox>(this, kHideShow);
    auto* changeColor = Child<wxCheckBox>(this, kChangeColor);
    if (save) {
        m_changeColor = changeColor->GetValue();
        m_hideShow = hideShow->GetValue();
        int value = 0;
        // Skipping the range checks does not skip this: a field that ReadIntField refuses stops
        // the save in either case.
        if (!ReadIntField(this, kMinOrder, value))
            return false;
        if (!m_skipRangeChecks &&
            !CheckIntFieldRange(this, kMinOrder, value, m_lowLimit, m_highLimit))
            return false;
        m_minOrder = value;
        if (!ReadIntField(this, kMaxOrder, value))
            return false;
        // The lower bound is the minimum stored just above, so the order of the two fields
        // matters. With limits -3..3 and a minimum of 1, the maximum must lie in 1..3, which keeps
        // the range from being reversed.
        if (!m_skipRangeChecks &&
            !CheckIntFieldRange(this, kMaxOrder, value, m_minOrder, m_highLimit))
            return false;
        m_maxOrder = value;
        return true;
    }
    changeColor->SetValue(m_changeColor);
    hideShow->SetValue(m_hideShow);
    ShowIntField(this, kMinOrder, m_minOrder);
    ShowIntField(this, kMaxOrder, m_maxOrder);
    for (int id : {kHide, kShow})
        FindWindow(id)->Enable(m_hideShow);
    for (int id : {kSameForAll, kLightDarkLight, kDarkLightDark})
        FindWindow(id)->Enable(m_changeColor);
    Child<wxRadioButton>(this, m_hideMode == HIDE_MODE_HIDE ? kHide : kShow)->SetValue(true);
    const int colorRadio = m_colorMode == COLOR_MODE_LIGHT_DARK_LIGHT  ? kLightDarkLight
                           : m_colorMode == COLOR_MODE_DARK_LIGHT_DARK ? kDarkLightDark
                                                                       : kSameForAll;
    Child<wxRadioButton>(this, colorRadio)->SetValue(true);
    // False during the first showing, when the strip has no line yet; OnInitDialog sets the scroll
    // range itself after SetLine.
    if (m_initialised && m_strip) {
        m_scroll.SetRange(m_lowLimit, m_highLimit);
        m_scroll.SetPosition(m_strip->GetScrollPosition());
    }
    return true;
}

// Applies the ticked settings to the line. The range checks are on here, so the loops run over a
// range inside the limits with minimum <= maximum.
void CLvxOrderAdjustDialog::OnModify() {
    if (!UpdateData(true))
        return;
    if (!m_changeColor && !m_hideShow) {
        ReportMessage("No settings to apply", kCaption, EMessageIcon::Information);
        return;
    }
    if (!m_line)
        return;
    // Read before any order is hidden, because hiding may affect which order is current; it is set
    // again once all flags are final.
    const int current = m_line->GetCurrentOrder();
    if (m_changeColor)
        for (int i = m_minOrder; i <= m_maxOrder; ++i)
            m_line->SetColor(i, GradientColor(m_color, m_colorMode, m_minOrder, m_maxOrder, i));
    if (m_hideShow && (m_hideMode == HIDE_MODE_HIDE || m_hideMode == HIDE_MODE_SHOW)) {
        // "Hide" shows the rest of the line and hides the range; "Show" the reverse.
        const int rangeHidden = m_hideMode == HIDE_MODE_HIDE ? 1 : 0;
        int low = 0, high = 0;
        m_line->GetRange(low, high);
        // Two passes: the whole line gets the opposite state, then the range gets its own. On a
        // line -3..3 with the range -1..1, "Hide" first shows all seven orders and then hides -1,
        // 0 and 1. Earlier hidden flags outside the range are therefore lost.
        for (int o = low; o <= high; ++o)
            m_line->SetOrderHidden(o, 1 - rangeHidden);
        for (int o = m_minOrder; o <= m_maxOrder; ++o)
            m_line->SetOrderHidden(o, rangeHidden);
    }
    // A current order just hidden passes on to the next shown one.
    m_line->SetCurrentOrder(current);
    if (m_strip) {
        m_strip->Refresh();
        m_strip->Update();
    }
    SetChanged();
}

void CLvxOrderAdjustDialog::OnCheckBox() {
    // The boxes enable their radio buttons: the fields go through without range checks, so a
    // range typed half-way does not stop the click.
    m_skipRangeChecks = true;
    // Reading first keeps what was typed, since the showing that follows rewrites both number
    // fields from the members.
    if (UpdateData(true))
        UpdateData(false);
    m_skipRangeChecks = false;
}

void CLvxOrderAdjustDialog::OnHideMode(int mode) {
    m_hideMode = mode;
}

void CLvxOrderAdjustDialog::OnColorMode(int mode) {
    m_colorMode = mode;
    // The preview of "Set color" follows the mode.
    Refresh();
    if (wxWindow* button = FindWindow(kSetColor))
        button->Refresh();
}

// Changes only the colour kept for the next Modify, not the line, so SetChanged is not called. The
// chooser works on a copy, and a cancelled choice leaves m_color as it was.
void CLvxOrderAdjustDialog::OnSetColor() {
    ColorRef color = m_color;
    if (!ChooseOrderColor(this, color))
        return;
    m_color = color;
    Refresh();
    if (wxWindow* button = FindWindow(kSetColor))
        button->Refresh();
}

// Both buttons act on the dialog's one line, the one the question names; the flag only picks which
// default palette fills it.
void CLvxOrderAdjustDialog::OnDefaultPalette(bool reflected) {
    SMessageBox box;
    box.text = FormatC("The palette for %s will be\ncompletely replaced. Are you sure?",
                       m_lineName.c_str());
    box.caption = kCaption;
    box.icon = EMessageIcon::Question;
    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::Yes;
    if (ReportMessage(box) != EMessageAnswer::Yes || !m_line)
        return;
    if (reflected)
        m_line->FillDefaultReflectedPalette();
    else
        m_line->FillDefaultTransmittedPalette();
    Refresh();
    SetChanged();
}

void CLvxOrderAdjustDialog::OnStripCommand() {
    if (m_strip)
        m_strip->SetHighlight(1, 1);
    SetChanged();
}

// Closes the dialog only when both fields could be read. The flag is cleared before the result is
// tested, so that a dialog that stays open checks ranges again at the next Modify.
void CLvxOrderAdjustDialog::OnDone() {
    // The fields are taken as they stand: a range outside the limits is remembered and
    // clamped when the dialog opens again.
    m_skipRangeChecks = true;
    const bool read = UpdateData(true);
    m_skipRangeChecks = false;
    if (read)
        EndModal(wxID_OK);
}

// The dialog sees keys here before the focused control does, so any key not handled must be
// skipped or the fields would receive no typing. Escape ends the dialog without UpdateData, but
// edits already made to the line stay.
void CLvxOrderAdjustDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        EndModal(wxID_CANCEL);
        return;
    }
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        OpenHelpTopic(kHelpTopic);
        return;
    }
    event.Skip();
}

void CLvxOrderAdjustDialog::SetChanged() {
    m_changed = true;
    MarkAllOrderSelectionsModified();
}

// Edits the caller's line in place and returns whether anything was changed, even when the dialog
// was left with Escape after a Modify. The dialog keeps a pointer to the line, which must stay
// alive until the modal loop ends.
bool RunOrderAdjustDialog(wxWindow* parent, CLvxOrderSelectionLine& line, bool transmitted,
                          const std::function<void()>& onResultOrdersChanged) {
    CLvxOrderAdjustDialog dialog(parent);
    dialog.SetCaption(transmitted ? "Adjust shown transmitted orders"
                                  : "Adjust shown reflected orders");
    dialog.SetLineName(transmitted ? "transmitted orders" : "reflected orders");
    int low = 0, high = 0;
    line.GetRange(low, high);
    dialog.SetOrderLimits(low, high);
    dialog.SetLine(&line);
    const unsigned key =
        transmitted ? CLvxOrderAdjustDialog::kTransmittedKey : CLvxOrderAdjustDialog::kReflectedKey;
    dialog.LoadState(key);
    // Runs at every opening, so the selections are marked modified even if the user then changes
    // nothing; the return value still tells the two cases apart.
    MarkAllOrderSelectionsModified();
    dialog.ShowModal();
    // Stored after Escape too: modes, colour and whatever the last read put into the members are
    // kept for the next opening with this key. Reflected and transmitted orders have separate keys
    // and so separate settings.
    dialog.StoreState(key);
    if (dialog.IsChanged() && onResultOrdersChanged)
        onResultOrdersChanged();
    return dialog.IsChanged();
}
