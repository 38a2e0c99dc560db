#include "gui/view3d/picture/tests/picture_test_frame.h"

#include <wx/menu.h>

#include "gui/view3d/picture/lvx3d_picture.h"

namespace lvxtest {

CPictureTestFrame::CPictureTestFrame(const wxSize& panelSize)
    : wxFrame(nullptr, wxID_ANY, "3D pictures") {
    auto* menu = new wxMenu;
    menu->AppendCheckItem(kIndirectPaintingMenuId, "&Indirect OpenGL painting");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&View");
    SetMenuBar(bar);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) { CLvx3DPicture::ToggleIndirectPainting(); },
        kIndirectPaintingMenuId);
    Bind(wxEVT_UPDATE_UI, &CLvx3DPicture::UpdateIndirectPaintingCommand, kIndirectPaintingMenuId);

    // The application's answer to a change of the display's mode: every picture makes its
    // context anew.
    Bind(wxEVT_DISPLAY_CHANGED, [](wxDisplayChangedEvent& e) {
        CLvx3DPicture::RedrawAll();
        e.Skip();
    });

    m_panel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), panelSize);
    // The host view: it receives the pictures' tool commands.
    m_panel->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        posted.push_back({e.GetId(), e.GetEventObject()});
    });
    SetClientSize(panelSize);
}

CLvx3DPicture* CPictureTestFrame::AddPicture(const wxPoint& pos, const wxSize& size) {
    return new CLvx3DPicture(m_panel, wxID_ANY, pos, size);
}

void CPictureTestFrame::SetPanelSize(const wxSize& size) {
    SetClientSize(size);
    m_panel->SetSize(wxRect(wxPoint(0, 0), size));
}

} // namespace lvxtest
