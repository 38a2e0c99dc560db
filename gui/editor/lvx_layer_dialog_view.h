// CLvxLayerDialogView: the right-pane view of one layer (view 6, template 103). It shows the
// current layer between its two borders (CLayerWnd) and edits its geometry (the shift between
// its borders, the horizontal offset of its upper profile; the derived minimal thickness, the
// maximal vertical distance and the thicknesses on the facets), its optical constants as a
// refractive index or as a permittivity, typed in or taken from a refractive-index library
// file at the current wavelength, its magnetic permeability and its optical constant sign.
//
// Template 103 is laid out by the sizer layout of the dialog templates, its groups one below
// the other in the order of the template; once laid out the places stay, and the resizer lets
// the picture take the pane's growth while everything below it moves down and the groups of
// the permeability, the sign and the constants widen (layer_view_rules.h has the controls and
// the enable matrix by the layer's role).
//
// The values go through the parameter exchange (DDX_ParamEdit, DDX_PermittivityPair); a
// field is stored as the focus leaves it (with the program's kill-focus switch on and no task
// under way), and a refused text keeps the stored value with the field's text selected. Every
// show reads the layer's library file again at the current wavelength.
//
//   views.rightPane[6] = [](wxWindow* parent) { return new CLvxLayerDialogView(parent); };
#pragma once

#include "gui/shell/form_view_ex.h"

#include <wx/gdicmn.h>

#include <string>
#include <vector>

class CLayerWnd;
class CMainFrame;
class CProjectDoc;
class wxChoice;
class wxStaticBitmap;

// Template 103.
SDialogTemplate LayerViewTemplate();

class CLvxLayerDialogView : public CFormViewEx {
public:
    static constexpr int kTemplateId = 103;
    static constexpr int kViewId = 6;

    explicit CLvxLayerDialogView(wxWindow* parent);

    void OnInitialUpdateSafe() override;
    void EnableControls(bool enable) override;
    // A view activated by a click or a Tab into one of its controls keeps the focus there.
    void ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated) override;
    // The sizer layout of the template stays as it was made: the resizer moves the controls.
    bool Layout() override;

    // The handlers, as the controls call them.
    void OnSign(int sign);
    void OnInterpolation(int type);
    void OnQuantityChange(int selection);
    void OnSourceChange(int selection);
    // The file dialog for a library file; `fromButton`: "Browse..." (else a source change).
    void BrowseLibrary(bool fromButton);
    // The current layer's constants from `fileName` (layer_view_rules.h); the state bitmap,
    // the message and the status text follow. True on success.
    bool RefreshFromLibrary(const std::string& fileName, bool reportMissing);
    // A parameter edit field lost the focus: store and show again (not while busy).
    void OnFieldKillFocus();

    CLayerWnd* GetPicture() const { return m_picture; }
    // The library state bitmap shown: 232 or 233.
    int GetLibraryBitmap() const { return m_bitmapId; }
    // The selections of the source (1272) and quantity (1271) lists the exchange keeps.
    int GetSourceSelection() const { return m_sourceSelection; }
    int GetQuantitySelection() const { return m_quantitySelection; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProjectDoc* Document() const;
    CMainFrame* Frame() const;
    bool HasTree() const;
    void OnShow(bool shown);
    void OnSizeChanged(wxSizeEvent& event);
    void SetLibraryBitmap(int bitmapId);
    void ShowLibraryControls(bool shown);
    void SetText(int id, const std::string& text);
    void ExchangeField(CDataExchange* pDX, int id);
    void LoadLayerState(const class CLvxInParams& in);
    void ShowStatusText(const char* text);

    CLayerWnd* m_picture = nullptr;
    wxStaticBitmap* m_state = nullptr;
    int m_bitmapId = 232;
    int m_sourceSelection = 0;
    int m_quantitySelection = 0;
    bool m_inKillFocus = false;

    // Controls inside the groups that widen or move right with the pane, by their places in
    // their groups at the initial update: the growth of the resizer applied to them there.
    struct SInnerAnchor {
        wxWindow* window;
        wxRect rect;
        bool moveRight;
    };
    std::vector<SInnerAnchor> m_innerAnchors;
};
