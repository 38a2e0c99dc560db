// CLvxOrderAdjustDialog ("Adjust shown orders"): the modal dialog that edits one line of an
// order selection in bulk. Over a range of orders (min order..max order inside the line's
// range) "Modify" hides the range ("Hide": every other order of the line shown) or shows only
// it ("Show"), and colours it with one colour or a gradient of it; two buttons reset the
// line's colours to a default palette. Its strip shows the line as it changes. Every edit takes
// effect at once; closing undoes nothing.
//
// The settings it was left with are remembered for the program run, one state per key (0 for
// reflected lines, 1 for transmitted ones); the remembered range is clamped into the line's
// range of the next run. RunOrderAdjustDialog is the calling sequence every opener uses.
//
//   if (RunOrderAdjustDialog(this, selection->transmitted, true, {}))
//       ...                                    // the line changed
#pragma once

#include "gui/editor/order_strip_scroll.h"
#include "gui/input/order_selection_line.h"

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>

class CLvxOrderSelector;
class wxDC;

class CLvxOrderAdjustDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 144;
    // The keys of the remembered states.
    static constexpr unsigned kReflectedKey = 0;
    static constexpr unsigned kTransmittedKey = 1;

    // The controls of the template.
    enum EControl {
        kStrip = 1164,
        kScrollBar = 1163,
        kMinOrder = 1110,
        kMinSpin = 1111,
        kMaxOrder = 1112,
        kMaxSpin = 1113,
        kModify = 1175,
        kHideShow = 1165,
        kHide = 1169,
        kShow = 1167,
        kChangeColor = 1171,
        kSameForAll = 1172,
        kLightDarkLight = 1173,
        kDarkLightDark = 1174,
        kSetColor = 1177,
        kReflectedPalette = 1180,
        kTransmittedPalette = 1182,
        kDone = 1,
    };
    enum EHideMode { HIDE_MODE_HIDE = 1, HIDE_MODE_SHOW = 2 };
    enum EColorMode {
        COLOR_MODE_SAME = 1,             // "Same for all"
        COLOR_MODE_LIGHT_DARK_LIGHT = 2, // "Gradient: Light-Dark-Light"
        COLOR_MODE_DARK_LIGHT_DARK = 3,  // "Gradient: Dark-Light-Dark"
    };

    // The settings remembered between runs (in memory only).
    struct SavedState {
        int32_t changeColor = 0;
        int32_t hideShow = 1;
        ColorRef color = MakeRgb(224, 224, 0);
        int32_t hideMode = HIDE_MODE_SHOW;
        int32_t colorMode = COLOR_MODE_SAME;
        int32_t minOrder = 0;
        int32_t maxOrder = 0;
    };

    explicit CLvxOrderAdjustDialog(wxWindow* parent);
    ~CLvxOrderAdjustDialog() override;

    void SetCaption(const std::string& caption) { m_caption = caption; }
    // The name the palette prompt gives the line ("reflected orders").
    void SetLineName(const std::string& name) { m_lineName = name; }
    // The allowed span of the order fields and the scroll bar; min and max order become them.
    void SetOrderLimits(int low, int high);
    // The line edited; not owned.
    void SetLine(CLvxOrderSelectionLine* line) { m_line = line; }

    // Takes the state remembered for the key, if any: its settings, and its range clamped into
    // the limits; the state is forgotten and the changed flag cleared. False without one.
    bool LoadState(unsigned key);
    // Remembers the settings for the key unless a state is remembered for it.
    void StoreState(unsigned key);
    // Forgets every remembered state.
    static void ForgetSavedStates();

    // The line changed while the dialog was open.
    bool IsChanged() const { return m_changed; }
    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetLineName() const { return m_lineName; }
    SavedState GetSettings() const;
    CLvxOrderSelector* GetStrip() const { return m_strip; }
    const COrderStripScroll& GetScroll() const { return m_scroll; }

    // The colour of order i in a gradient over a..b: the colour itself for a = b and for mode
    // 1; else with x = |i - (a + b) / 2| / ((b - a) / 2) (0 in the middle, 1 at the ends) mode 2
    // shades by x (light at the ends, dark in the middle) and mode 3 by 1 - x.
    static ColorRef GradientColor(ColorRef color, int mode, int a, int b, int i);
    // Each channel c becomes floor(x * floor(3c / 5)) + floor(2c / 5): the full colour at x = 1,
    // two fifths of it at x = 0. Outside 0..1 the colour itself.
    static ColorRef ShadeColor(ColorRef color, double x);
    // The face of "Set color": the gradient row by row from top to bottom in the gradient
    // modes, else the base colour; a dotted frame while it has the focus.
    void DrawColorButton(wxDC& dc, const wxRect& rect, bool focused) const;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    // Reads the fields (save) or shows the settings in the controls.
    bool UpdateData(bool save);
    void OnModify();
    void OnCheckBox();
    void OnHideMode(int mode);
    void OnColorMode(int mode);
    void OnSetColor();
    void OnDefaultPalette(bool reflected);
    void OnStripCommand();
    void OnDone();
    void OnCharHook(wxKeyEvent& event);
    void SetChanged();

    std::string m_caption = "Adjust shown orders";
    std::string m_lineName = "shown orders";
    CLvxOrderSelectionLine* m_line = nullptr;
    int m_lowLimit = 0;
    int m_highLimit = 0;
    int m_minOrder = 0;
    int m_maxOrder = 0;
    bool m_changeColor = false;
    bool m_hideShow = true;
    int m_hideMode = HIDE_MODE_SHOW;
    int m_colorMode = COLOR_MODE_SAME;
    ColorRef m_color = MakeRgb(224, 224, 0);
    bool m_changed = false;
    bool m_skipRangeChecks = false;
    bool m_initialised = false;
    CLvxOrderSelector* m_strip = nullptr;
    COrderStripScroll m_scroll;
};

// Opens the adjust dialog on a line as every opener does: the caption and line name of the
// reflected or the transmitted orders, the line's range as the limits, the state remembered
// for the line's key; marks every order selection modified, runs the dialog, remembers its
// state whatever closed it, and calls `onResultOrdersChanged` (when given: the selection is
// the open result's) when the line changed. The caller then refreshes itself. Returns whether
// the line changed.
bool RunOrderAdjustDialog(wxWindow* parent, CLvxOrderSelectionLine& line, bool transmitted,
                          const std::function<void()>& onResultOrdersChanged);
