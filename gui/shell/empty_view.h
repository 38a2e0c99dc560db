// CEmptyView: the blank right-pane view (view 1), shown when the selected tree item has no view
// of its own. It paints the menu colour and nothing else; when it is shown the frame's picture
// tools and layer-tree commands become unavailable and the no-operation picture tool is
// selected, since no picture and no tree element is being worked on.
//
// CPlaceholderView stands in the right pane for a view whose subsystem has not registered it
// yet: a blank view that names the view it stands for. It leaves the frame's tools as they
// are, as the view it stands for would (a layer's view keeps the Layers tab's commands).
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
    // Shown: the picture tools and the layer-tree commands go, the no-operation tool is
    // selected.
    virtual void ReleaseFrameTools();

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
    void ReleaseFrameTools() override {}

private:
    std::string m_name;
};
