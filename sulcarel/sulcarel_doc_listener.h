// ISulcarelDocListener: what the windows of a Sulcarel document must do after the document
// changed (sulcarel_doc.h, profile_graph.h). Every call comes from an operation of the document
// or of its picture's state, on the thread that called it; a document without a listener just
// changes.
#pragma once

class ISulcarelDocListener {
public:
    virtual ~ISulcarelDocListener() = default;
    // The table's rows or many of its texts changed (a file read, a row inserted or deleted, the
    // period or the scaling coefficient rescaled): the list shows GetTable() again and sets its
    // column widths anew.
    virtual void TableChanged() {}
    // One cell's text changed: the list shows the cell's new text.
    virtual void CellChanged(int /*row*/, int /*column*/) {}
    // The profile record or how it is shown changed: the picture is redrawn at once.
    virtual void GraphChanged() {}
    // The profile's depth (absolute units): the period bar shows it ("%.12lg").
    virtual void DepthChanged(double /*depth*/) {}
    // A change of the subtype was refused: the frame's subtype box selects `subtype` again.
    virtual void SelectSubtype(int /*subtype*/) {}
    virtual void ModifiedChanged(bool /*modified*/) {}
    // An in-place editor was open on the table when its rows changed: a new one is opened on the
    // cell the list remembers.
    virtual void ReopenCellEditor() {}
    // The file could not be shown (its message has been reported): the document's window is
    // closed before the next command.
    virtual void LoadFailed() {}
};
