// A small window that hosts pictures as the views do: a frame whose panel holds one or more
// pictures at given places, with the menu command of indirect painting (32881 under a toolkit id,
// checked while the flag is on), and a log of the commands the pictures post to their host.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

class CLvx3DPicture;

namespace lvxtest {

// The toolkit takes menu ids below 0x7fff: the frame's id of command 32881, as the main frame's
// table of command ids maps it.
constexpr int kIndirectPaintingMenuId = 0x7000 + 881;

class CPictureTestFrame : public wxFrame {
public:
    CPictureTestFrame(const wxSize& panelSize);

    // A picture on the panel; the frame owns it (a child window).
    CLvx3DPicture* AddPicture(const wxPoint& pos, const wxSize& size);
    wxPanel* GetPanel() const { return m_panel; }
    // The panel's client area made `size` (the frame grows to hold it).
    void SetPanelSize(const wxSize& size);

    struct SPosted {
        int id;
        wxObject* object;
    };
    // The menu commands that reached the host panel, in order.
    std::vector<SPosted> posted;

private:
    wxPanel* m_panel;
};

} // namespace lvxtest
