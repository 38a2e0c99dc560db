// CLvxGrooveProfilePage: what the trapezoidal and the sine-trapezoidal page of the border view
// share. Each shows the five sizes of the current border's groove (ridge, land, depth and the
// two flank values) in parameter edit fields, keeps one of them (two for a sawtooth) dependent
// so that the groove closes over the period, picks the subtype with a row of push-like
// buttons, draws the groove in the border view's picture (kind 0 or 1, CGraphWnd) and takes
// back what the user drags there.
//
// The page reaches the profile type page that embeds it through IProfilePageHost (its base
// CLvxProfilePage); "the border" is the current border of the active project, P its grating
// period. While the frame solves or checks a task (IsFrameBusy) the page changes nothing.
#pragma once

#include "gui/editor/graph_wnd.h"
#include "gui/editor/profile_page.h"
#include "kernel/groove_shape.h"

#include <wx/weakref.h>

#include <span>
#include <vector>

class CBorderParams;
class CLvxInParams;
class CProjectDoc;

class CLvxGrooveProfilePage : public CLvxProfilePage, public IGraphEditOwner {
public:
    // The field ids of the five sizes.
    struct SFields {
        int ridge;
        int land;
        int depth;
        int left;
        int right;
    };

    // The picture forgets the page's record and the page.
    ~CLvxGrooveProfilePage() override;

    // The first time: the fields' leave-field handling and the initial dependent field, the
    // page initialised; every time: the page shows the border.
    void OnInitDialog() override;
    // The page's tab is shown: the host's "Save profile" button is enabled, and the border is
    // taken by the activation rule (DecideProfileActivation): converted to the page's family
    // on a visit by the user, left alone while the host builds its sheet or the frame is busy.
    // True (the page may be shown).
    bool OnSetActive() override;
    // ShowPreview fills the preview from the border and has the picture draw it (only once
    // initialised and for a border of the page's types; any other border leaves the picture as
    // it was).

    // IGraphEditOwner: whether the editor's current meridional section is the central one.
    bool IsCentralMeridionalSection() const override;

    // The dependent field (and the second of a sawtooth's pair, else 0).
    int GetDependentControl() const { return m_dependent; }
    int GetSecondDependentControl() const { return m_dependent2; }
    // The record the picture shows and edits.
    const SGrooveShape& GetPreviewRecord() const { return m_preview; }
    const SFields& GetFields() const { return m_fields; }

protected:
    CLvxGrooveProfilePage(wxWindow* sheet, IProfilePageHost* host, int templateId,
                          const SDialogTemplate& page, const SFields& fields, int initialDependent);

    // The border's type belongs to this page.
    virtual bool IsPagesType(int type) const = 0;
    // The border takes the page's general default and type (activation on a visit).
    virtual void ConvertBorder(CLvxInParams& in, CBorderParams& border) = 0;
    // The dependent field(s) from the stored selector.
    virtual void TakeDependents(CBorderParams& border) = 0;
    // The exchange of the dependent field(s); fails the exchange on an impossible shape.
    virtual void ExchangeDependents(CDataExchange* pDX, CProjectDoc* doc) = 0;
    // After a loading exchange: the buttons' checks and the page's own marks.
    virtual void ShowType(CBorderParams& border) = 0;
    // The sizes of the edited record back into the border (lengths times the period).
    virtual void WriteRecord(CLvxInParams& in, CBorderParams& border) = 0;
    // The trapezoid sizes decide the candidates of the Echelle and Blazed mountings.
    virtual bool UpdatesMountingLists() const = 0;

    void DoDataExchange(CDataExchange* pDX) override;
    // IGraphEditOwner: the record back into the border, the page shown again without a second
    // preview.
    void ApplyGraphEdit() override;

    // The preview record handed to the picture as kind `kind`, variant `variant`, or no shape.
    void HandPreview(int kind, int variant, bool exists);
    // A subtype button checked alone (0: none).
    void CheckButton(const std::vector<int>& buttons, int checked);

    SFields m_fields;
    SGrooveShape m_preview;
    int m_dependent;
    int m_dependent2 = 0;
    bool m_skipPreview = false;
    // The picture the record was last handed to.
    wxWeakRef<CGraphWnd> m_shownIn;
};

// A page's selector table names the field of each selector: the selector of a field (0 for a
// field the table lacks) and the field of a selector (0 for a selector outside it).
int SelectorOfField(std::span<const int> table, int controlId);
int FieldOfSelector(std::span<const int> table, int selector);

// The etched frame the pages group their fields in, at a rectangle in dialog units.
SDialogControl DlgEtchedFrame(int x, int y, int width, int height);
