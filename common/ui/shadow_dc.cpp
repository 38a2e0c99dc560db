/*
 * Keeps a memory DC with a bitmap selected into it, reused between paints while the size is
 * unchanged. Bitmap, DC and size are set together and cleared together, so a null m_dc means there
 * is no surface.
 */
#include "common/ui/shadow_dc.h"

CShadowDC::~CShadowDC() {
    Release();
}

bool CShadowDC::Prepare(wxDC* target, const wxSize& size) {
    if (target == nullptr || !target->IsOk())
        return false;
    if (size.x <= 0 || size.y <= 0 || size.x > kMaxSide || size.y > kMaxSide) {
        // A window can be 0 pixels wide while it is laid out; such a paint is skipped.
        Release();
        return false;
    }
    if (m_dc != nullptr && size == m_size)
        return true;
    Release();
    wxBitmap bitmap;
    if (!bitmap.Create(size.x, size.y, *target) || !bitmap.IsOk())
        return false;
    // Built in locals; the members change only once the DC has proved usable.
    auto dc = std::make_unique<wxMemoryDC>(target);
    dc->SelectObject(bitmap);
    if (!dc->IsOk()) {
        dc->SelectObject(wxNullBitmap);
        return false;
    }
    m_bitmap = bitmap;
    m_dc = std::move(dc);
    m_size = size;
    return true;
}

void CShadowDC::BlitTo(wxDC& target) const {
    if (m_dc == nullptr)
        return;
    target.Blit(0, 0, m_size.x, m_size.y, m_dc.get(), 0, 0, wxCOPY);
}

void CShadowDC::Release() {
    // The bitmap must leave the DC before either is destroyed.
    if (m_dc != nullptr)
        m_dc->SelectObject(wxNullBitmap);
    m_dc.reset();
    m_bitmap = wxBitmap();
    m_size = wxSize(0, 0);
}
