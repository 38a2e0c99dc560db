// CProjectView: the project pane, the frame's left view: the tabs General, Layers and Results
// at the bottom, each holding one tree of the project.
//
// It routes the tree commands of the Edit menu and the Grating toolbar (delete, clone, new
// layer, new folder, new layer group) to the tree of the current tab, the commands of the
// results tree's menus (32828 to 32914, those the frame forwards) to the Results tab, and the
// print commands to the right pane; Print and Print preview are enabled only beside a view
// that prints.
#pragma once

#include "gui/shell/lvx_images.h"
#include "gui/shell/tab_view.h"
#include "gui/shell/view_factories.h"

class CProjectTab;
class wxUpdateUIEvent;

class CProjectView : public CTabView {
public:
    // The tabs in their order.
    enum ETab { kGeneralTab = 0, kLayersTab = 1, kResultsTab = 2 };
    // The trees' control ids and icons.
    static constexpr int kGeneralTreeId = 1329;
    static constexpr int kLayersTreeId = 1200;
    static constexpr int kResultsTreeId = 1201;
    static constexpr int kGeneralIcon = 134;
    static constexpr int kLayersIcon = 137;
    static constexpr int kResultsIcon = 139;
    // The tree commands it hands to the current tab, and the print commands to the right pane
    // (resource ids).
    static constexpr int kTreeCommands[] = {32783, 32784, 32785, 32786, 32878};
    static constexpr int kPrintCommands[] = {57607, 57609, 32911, 32912};

    CProjectView(wxWindow* parent, wxWindowID id, const SViewFactories& factories);

    CLvxImages& GetImages() { return m_images; }
    // The tree of a tab (null: none).
    CProjectTab* GetTab(int tab) const;

    // The right-pane views of a layer, a border and a folder and the main splitter, handed to
    // the Layers tree.
    void SetTreeContext(int layerViewId, int borderViewId, int folderViewId,
                        AW_CMultiViewSplitter* splitter);
    // After the project was made new or opened: the current tree's selection shows its view.
    void OnInitialUpdate();
    // Print and Print preview (and their 3D-graph forms) are enabled exactly beside a form
    // view that prints.
    bool IsPrintEnabled() const;

    void OnTabChanged(int index) override;

protected:
    // The tabs share the pane's width: 3.2 tabs would fill it.
    void OnResizeTabs() override;

private:
    CProjectTab* MakeTab(const FProjectTabFactory& factory, const char* placeholderRoot, int id,
                         long style);
    void OnTreeCommand(wxCommandEvent& event);
    void OnPrintCommand(wxCommandEvent& event);
    void OnResultsCommand(wxCommandEvent& event);
    void OnUpdatePrint(wxUpdateUIEvent& event);

    CLvxImages m_images;
    CProjectTab* m_tabs[3] = {nullptr, nullptr, nullptr};
};
