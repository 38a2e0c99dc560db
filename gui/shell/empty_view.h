// CEmptyView: the blank right-pane view (view 1), shown when the selected tree item has no view
// of its own. It paints the menu colour and nothing else; when it is shown the frame's picture
// tools and layer-tree commands become unavailable and the no-operation picture tool is
// selected, since no picture and no tree element is being worked on.
//
// CPlaceholderView stands in the right pane for a view whose subsystem has not registered it
// yet: a blank view that names the view it stands for.
#pragma once

#include <wx/window.h>

#include <string>

class CEmptyView : public wxWindow {
public:
    explicit CEmptyView(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The background colour: the desktop's menu colour.
    static wxColour BackgroundColour();

protected:
    virtual void PaintContent(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnShow(wxShowEvent& event);
};

class CPlaceholderView : public CEmptyView {
public:
    CPlaceholderView(wxWindow* parent, const std::string& name);
    const std::string& GetViewName() const { return m_name; }

protected:
    void PaintContent(wxDC& dc) override;

private:
    std::string m_name;
};
