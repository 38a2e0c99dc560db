/*
 * Keeps an owner window's children placed as it changes size. The Add methods measure each child
 * in the owner's client coordinates and register it with the layout, which sorts it as reference
 * or anchored. Resize then asks the layout for new rectangles and applies them, so it does nothing
 * until a reference has been added.
 */
#include "gui/shell/lvx_resizer.h"

#include "gui/shell/lvx_param_edit.h"

namespace {

// Right and bottom are exclusive: x 10 with width 50 gives right 60, where wxRect::GetRight()
// would say 59.
SLvxRect FromWxRect(const wxRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

wxRect ToWxRect(const SLvxRect& r) {
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

SLvxRect CLvxResizer::RectInOwner(wxWindow* window) const {
    // A child's own rectangle holds before the window is on the screen too.
    if (window->GetParent() == m_owner)
        return FromWxRect(window->GetRect());
    const wxRect screen = window->GetScreenRect();
    const wxPoint topLeft = m_owner->ScreenToClient(screen.GetTopLeft());
    return FromWxRect(wxRect(topLeft, screen.GetSize()));
}

void CLvxResizer::AddWindow(wxWindow* window, int flags) {
    if (!m_owner || !window)
        return;
    switch (m_layout.Add(EResizerItemKind::Window, RectInOwner(window), flags)) {
    case CResizerLayout::Reference:
        m_reference = window;
        break;
    case CResizerLayout::Anchored:
        // Resize pairs this list with the layout's items by index, so a window joins only when the
        // layout reports it anchored.
        m_windows.emplace_back(window);
        break;
    default:
        break;
    }
}

void CLvxResizer::AddParamEdit(CLvxParamEdit* edit, int flags) {
    if (!m_owner || !edit || (flags & kAnchorReference))
        return;
    // The control's own window covers only part of the field, so the overall rectangle is
    // registered.
    wxRect rect = edit->GetControlRectInParent();
    if (edit->GetParent() != m_owner)
        rect.SetPosition(
            m_owner->ScreenToClient(edit->GetParent()->ClientToScreen(rect.GetPosition())));
    if (m_layout.Add(EResizerItemKind::ParamEdit, FromWxRect(rect), flags) ==
        CResizerLayout::Anchored)
        m_windows.emplace_back(edit);
}

void CLvxResizer::AddControl(int controlId, int flags) {
    if (!m_owner)
        return;
    wxWindow* child = m_owner->FindWindow(controlId);
    // An unknown id gives null, which fails the cast and is then ignored by AddWindow.
    if (auto* edit = dynamic_cast<CLvxParamEdit*>(child))
        AddParamEdit(edit, flags);
    else
        AddWindow(child, flags);
}

bool CLvxResizer::GetReferenceRect(wxRect& rect) const {
    if (!m_owner || !m_reference)
        return false;
    // Starts at the client area's origin, leaving borders out; on failure rect stays untouched.
    wxPoint topLeft = m_reference->GetPosition() + m_reference->GetClientAreaOrigin();
    if (m_reference->GetParent() != m_owner)
        topLeft = m_owner->ScreenToClient(m_reference->GetParent()->ClientToScreen(topLeft));
    rect = wxRect(topLeft, m_reference->GetClientSize());
    return true;
}

void CLvxResizer::Resize(int cx, int cy, bool redraw) {
    if (!m_owner || !m_reference)
        return;
    const wxPoint now = m_reference->GetPosition();
    SLvxRect reference;
    std::vector<SLvxRect> placed;
    const bool changed = m_layout.Layout(cx, cy, now.x, now.y, reference, placed);
    // The reference is placed even when the layout reports no change for the others.
    m_reference->SetSize(ToWxRect(reference));
    if (!changed)
        return;
    const auto& items = m_layout.Items();
    for (size_t i = 0; i < items.size() && i < m_windows.size(); ++i) {
        wxWindow* w = m_windows[i];
        // Skipping a null entry keeps the later indexes paired.
        if (!w)
            continue;
        if (items[i].kind == EResizerItemKind::ParamEdit)
            static_cast<CLvxParamEdit*>(w)->MoveTo(placed[i].left, placed[i].top, false);
        else
            w->SetSize(ToWxRect(placed[i]));
    }
    if (redraw)
        m_owner->Refresh();
}
