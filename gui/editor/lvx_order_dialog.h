// CLvxOrderDialog: the child dialog with which a view (the light and optics view on the
// project's input, the orders view on the open result) edits an order selection. It shows the
// reflected and the transmitted line in two strips with scroll bars, lets the person pick what
// the pictures highlight (a click in a strip: its current order; "Select": the incident
// radiation) and opens the adjust dialog for either line.
//
// The owner makes it as a child over a place of its form and sizes it there; the dialog keeps
// its controls anchored as it grows. After every change it refreshes its owner: the owner's
// data exchange towards the controls (UpdateData(false) of the nearest CDataExchangeBase up
// its parents), which rebuilds the pictures from the selection and calls back SyncScrollBars
// and then this dialog's UpdateData(false). Without such an owner it refreshes itself so.
//
// Keys: Enter is swallowed; Escape sends command 32776 (the main window's "previous pane") to
// the main window, with this dialog as the event object. The dialog never closes itself.
#pragma once

#include "gui/editor/order_strip_scroll.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/lvx_resizer.h"

#include <wx/panel.h>

#include <functional>

class CLvxOrderSelection;
class CLvxOrderSelector;
class wxToggleButton;

class CLvxOrderDialog : public wxPanel, public CDataExchangeBase {
public:
    static constexpr int kTemplateId = 119;
    // The controls of the template, and the change command both strips send.
    enum EControl {
        kReflectedGroup = 1116,
        kReflectedStrip = 1114,
        kReflectedScroll = 1104,
        kReflectedAdjust = 1105,
        kSelect = 1108,
        kTransmittedGroup = 1117,
        kTransmittedStrip = 1115,
        kTransmittedScroll = 1106,
        kTransmittedAdjust = 1107,
        kStripChanged = kTemplateId,
    };

    // The selection shown (not owned) is set before the dialog is made.
    CLvxOrderDialog(wxWindow* parent, CLvxOrderSelection* selection);
    ~CLvxOrderDialog() override;

    // For the orders view: called whenever the dialog changed the selection (the orders shown,
    // their colours, and what is highlighted: the mode and the current orders, which a result's
    // orders file keeps too), to set the document's flag of changed order settings. Not set for
    // the project's input selection.
    void SetResultOrdersChanged(std::function<void()> handler) {
        m_onResultOrdersChanged = std::move(handler);
    }

    // For each strip: when its centre lies outside its cells, or while it highlights and the
    // current order's cell is out of view, centre it on the current order and move its scroll
    // bar there. The owner calls it whenever it refreshes, before UpdateData(false).
    void SyncScrollBars();
    // Towards the controls (save false): "Select" pressed exactly in mode 2; each line with
    // orders gives its scroll bar its range and the strip's position; a strip, its scroll bar
    // and its "Adjust..." are enabled only while the line has orders; all repainted. Nothing
    // to store: every edit here takes effect at once.
    bool UpdateData(bool save) override;

    CLvxOrderSelection* GetSelection() const { return m_selection; }
    CLvxOrderSelector* GetReflectedStrip() const { return m_strips[0]; }
    CLvxOrderSelector* GetTransmittedStrip() const { return m_strips[1]; }
    const COrderStripScroll& GetScroll(bool transmitted) const { return m_scrolls[transmitted]; }
    CLvxResizer& GetResizer() { return m_resizer; }
    // The template's size in pixels.
    wxSize GetFormSize() const { return m_formSize; }

private:
    void OnInitDialog();
    void OnSelect();
    void OnStripClicked(bool transmitted);
    void OnStripChanged();
    void OnAdjust(bool transmitted);
    void OnCharHook(wxKeyEvent& event);
    void RefreshOwner();
    void HighlightOff(bool reflected, bool transmitted);

    CLvxOrderSelection* m_selection;
    bool m_initialised = false;
    CLvxResizer m_resizer;
    CLvxOrderSelector* m_strips[2] = {nullptr, nullptr};
    COrderStripScroll m_scrolls[2];
    wxToggleButton* m_select = nullptr;
    wxSize m_formSize;
    std::function<void()> m_onResultOrdersChanged;
};
