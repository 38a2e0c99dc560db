// CFeedIndicator: one of the two arrows beside the feeding button, pointing from the queued
// tasks to the running ones: green while queued tasks are started, grey while they wait.
#pragma once

#include <wx/window.h>

class CFeedIndicator : public wxWindow {
public:
    CFeedIndicator(wxWindow* parent, wxWindowID id);
    void SetFeeding(bool feeding);
    bool IsFeeding() const { return m_feeding; }

private:
    void OnPaint(wxPaintEvent& event);
    bool m_feeding = true;
};
