// The loading countdown of the project document: while a project file is being read and its
// views receive their first update, the input views' data exchange must not mark the project
// modified. The document sets its loading flag when it reads a file; each form view's initial
// update counts down, and the last one clears the flag.
#pragma once

class IFormViewDocument {
public:
    virtual ~IFormViewDocument() = default;
    // Set by the document when it loads a project file.
    virtual bool IsLoadingViews() const = 0;
    virtual void SetLoadingViews(bool loading) = 0;
    // The form views still to receive their first update after the load; -1 when not counting.
    virtual int GetViewsToInitialise() const = 0;
    virtual void SetViewsToInitialise(int count) = 0;
    // The document's views that are form views.
    virtual int CountFormViews() const = 0;
};

// Before a form view's initial update: with the loading flag set and no count yet, the count
// starts at the number of form views.
void BeginFormViewUpdate(IFormViewDocument* doc);
// After it: with the loading flag set, one view less; after the last one the flag is cleared
// and the count goes back to -1.
void EndFormViewUpdate(IFormViewDocument* doc);
