// CLvxProfilePage: what the six profile pages of the border view share (trapezoidal,
// sine-trapezoidal, polygonal, trigonometric, cubic-spline and section-dependent): the page that
// embeds them (IProfilePageHost), the current border of the active project, the picture they
// draw their previews in, the frame's busy state and status bar.
//
// The host calls OnSetActive when its sheet shows a page; each page decides there, by
// DecideProfileActivation, what the activation does to the current border. "The border" is the
// current border of the active project (GetActiveProjectDoc); while the frame solves or checks a
// task (IsFrameBusy) the pages change nothing in it.
//
//   auto* page = new CLvxTrigPropertyPage(sheet, host);   // any of the six
//   sheet->AddPage(page, page->GetCaption());
//   page->OnSetActive();                                  // when the sheet shows it
#pragma once

#include "gui/editor/graph_wnd.h"
#include "gui/editor/profile_page_host.h"
#include "gui/shell/lvx_property_page.h"

#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

class CBorderParams;
class CGTPolygon;
class CLvxParamEdit;
class CProjectDoc;
struct SCubicSplineCurve;

class CLvxProfilePage : public CLvxPropertyPage {
public:
    // The first time: the page's fields and their leave-field handling, the page initialised;
    // every time: the page shows the border.
    virtual void OnInitDialog() = 0;
    // The page's tab is shown; true (the page may be shown).
    virtual bool OnSetActive() = 0;
    // The border's profile drawn in the picture, when the border has one of the page's kinds.
    virtual void ShowPreview() = 0;

    bool IsInitialised() const { return m_initialised; }
    // The tab's caption: the title of the page's template.
    const std::string& GetCaption() const { return m_caption; }
    // How often the page handed the picture a new preview (for the tests of the redraw rules).
    int GetPreviewCount() const { return m_previewCount; }

    // The picture forgets the page's preview data when it shows it.
    ~CLvxProfilePage() override;

protected:
    CLvxProfilePage(wxWindow* sheet, IProfilePageHost* host, int templateId,
                    const SDialogTemplate& page, const FCustomControlFactory& factory);

    // The project, and its current border; null when there is none.
    static CProjectDoc* Document();
    static CBorderParams* CurrentBorder();
    // The pool slot of the current border (-1: none).
    static int CurrentBorderSlot();
    CLvxParamEdit* Field(int id) const;
    // A field enabled and editable, enabled and read-only, or disabled.
    void EnableField(int id, bool enabled, bool editable);
    // The picture, when the host has one.
    CGraphWnd* Graph() const;
    bool IsBusy() const;
    // The parameter edit field `id` stores and shows the page again when it is left
    // (CLvxPropertyPage::OnEditKillFocus).
    void CheckFieldOnLeave(int id);
    // Pane 0 of the frame's status bar: a text, or back to "Ready".
    void ShowStatusText(const char* text);
    void ShowIdleStatus();
    // The text of a control (a read-only edit or a static), set only when it differs.
    void SetControlText(int id, const std::string& text);

    // The picture takes a preview of the page as its shape (kind 2 a harmonic series, 3 a
    // polygon, 4 a cubic-spline curve; variant 0, vertical scale 1) and is drawn at once, the
    // page too. The data stays the page's.
    void HandPreview(const std::vector<SGraphHarmonic>* terms);
    void HandPreview(const CGTPolygon* polygon);
    void HandPreview(const SCubicSplineCurve* curve);
    // The picture forgets `data` when it shows it: the page is about to change or free it.
    void ReleasePreview(const void* data);
    // Runs `build`; a parameter-model or memory failure runs `free` and is shown. False then.
    bool BuildPreview(const std::function<void()>& build, const std::function<void()>& free);

    IProfilePageHost* m_host;
    bool m_initialised = false;
    int m_previewCount = 0;

private:
    // Redraws the picture with the page's data `data` handed to it.
    void Handed(CGraphWnd* graph, int kind, const void* data);

    std::string m_caption;
    wxWeakRef<CGraphWnd> m_shownIn;
    const void* m_shownData = nullptr;
};
