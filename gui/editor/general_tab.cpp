/*
 * Fills a tree with fixed items and switches the main splitter's view when the selection changes;
 * the view id stored as an item's value links the two, so no lookup by text or position is needed.
 */
#include "gui/editor/general_tab.h"

#include "gui/shell/lvx_images.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"

CGeneralTab::CGeneralTab(CProjectView* parent, wxWindowID id, long style)
    : CProjectTab(parent, id, style) {
    SetHelpTopic(kHelpTopic);
    for (const SItem& item : kItems) {
        const int image = parent->GetImages().IndexOf(item.icon);
        InsertItemAt(GetTopLevel(), STreePlace::Last(), item.text, image, image,
                     static_cast<std::uintptr_t>(item.viewId));
    }
}

void CGeneralTab::OnSelectionChanged() {
    auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this));
    const wxTreeItemId selected = GetSelection();
    // A change that leaves nothing selected, or comes while the tab is not inside a main frame, is
    // ignored.
    if (frame == nullptr || !selected.IsOk())
        return;
    if (AW_CMultiViewSplitter* splitter = frame->GetMainSplitter())
        splitter->ShowView(static_cast<int>(GetItemValue(selected)));
}
