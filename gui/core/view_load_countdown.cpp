/*
 * Paired calls around each form view's first update start the count once and end the load at the
 * last view.
 */
#include "gui/core/view_load_countdown.h"

void BeginFormViewUpdate(IFormViewDocument* doc) {
    if (doc && doc->IsLoadingViews() && doc->GetViewsToInitialise() < 0)
        doc->SetViewsToInitialise(doc->CountFormViews());
}

void EndFormViewUpdate(IFormViewDocument* doc) {
    if (!doc || !doc->IsLoadingViews())
        return;
    const int left = doc->GetViewsToInitialise();
    doc->SetViewsToInitialise(left - 1);
    // With three views, left reads 3, 2, 1, and the third call ends the load.
    if (left <= 1) {
        doc->SetLoadingViews(false);
        doc->SetViewsToInitialise(-1);
    }
}
