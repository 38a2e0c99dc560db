// CLvxResizer: keeps chosen controls of a form view anchored to the right and bottom edges
// when the pane grows beyond the form's size; the geometry is CResizerLayout
// (gui/core/resizer_layout.h), this class registers the windows and applies the rectangles.
//
//   m_resizer.SetOwner(this);
//   m_resizer.AddControl(1200, kAnchorReference);          // the picture takes the growth
//   m_resizer.AddControl(1, kAnchorMoveRight);             // the button follows the right edge
//   m_resizer.EnsureMinSize(formSize);
#pragma once

#include "gui/core/resizer_layout.h"

#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class CLvxParamEdit;

class CLvxResizer {
public:
    CLvxResizer() = default;
    virtual ~CLvxResizer() = default;
    CLvxResizer(const CLvxResizer&) = delete;
    CLvxResizer& operator=(const CLvxResizer&) = delete;

    void SetOwner(wxWindow* owner) { m_owner = owner; }
    wxWindow* GetOwner() const { return m_owner; }
    // Registers a child of the owner (flags of gui/core/resizer_layout.h).
    void AddWindow(wxWindow* window, int flags);
    void AddParamEdit(CLvxParamEdit* edit, int flags);
    // The owner's child of that id: a parameter edit field or a plain window.
    void AddControl(int controlId, int flags);
    void EnsureMinSize(const wxSize& size) { m_layout.EnsureMinSize(size.x, size.y); }
    // The reference window's client area in the owner's client coordinates; false without an
    // owner or a (live) reference window.
    bool GetReferenceRect(wxRect& rect) const;
    // Places the reference window and the anchored controls for an owner of cx by cy.
    void Resize(int cx, int cy, bool redraw);

    const CResizerLayout& GetLayout() const { return m_layout; }

private:
    SLvxRect RectInOwner(wxWindow* window) const;

    wxWindow* m_owner = nullptr;
    wxWeakRef<wxWindow> m_reference;
    CResizerLayout m_layout;
    std::vector<wxWeakRef<wxWindow>> m_windows; // one per anchored item of the layout
};
