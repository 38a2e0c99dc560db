// CShadowDC: the off-screen surface of a window that paints without flicker.
//
// A window prepares the surface for its client size in its paint handler, draws the whole
// picture into GetDC() and copies it to the screen at once with BlitTo:
//
//   wxPaintDC dc(this);
//   if (!m_shadow.Prepare(&dc, GetClientSize()))
//       return;                      // nothing to draw on (a side of 0 during layout)
//   Draw(*m_shadow.GetDC());
//   m_shadow.BlitTo(dc);
//
// The surface is kept while the size stays and made anew when it changes.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

#include <memory>

class CShadowDC {
public:
    // The largest side a surface may have: the toolkit's drawing surfaces end there.
    static constexpr int kMaxSide = 32767;

    CShadowDC() = default;
    virtual ~CShadowDC();
    CShadowDC(const CShadowDC&) = delete;
    CShadowDC& operator=(const CShadowDC&) = delete;

    // Makes the surface a bitmap of `size` compatible with `target`, in a memory DC; an
    // existing surface of that size is reused (its pixels stay). False, and no surface, without
    // a target, for a side of 0 or less or above kMaxSide, or when the bitmap cannot be made.
    bool Prepare(wxDC* target, const wxSize& size);
    // Copies the whole surface to `target` at (0, 0); nothing without a surface.
    void BlitTo(wxDC& target) const;
    // Selects the bitmap out, deletes bitmap and memory DC; the size becomes 0 by 0.
    void Release();

    // The surface to draw into; null without one.
    wxMemoryDC* GetDC() const { return m_dc.get(); }
    wxSize GetSize() const { return m_size; }

private:
    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_dc;
    wxSize m_size{0, 0};
};
