// The two dialogs that ask for a row number before a row is inserted or deleted: one line of
// text, a digits-only edit, OK and Cancel (CEditorToolDialog's common rule). The editors differ
// only in wording, edit id and help topic, which a form gives:
//
//   CInsertRowDialog insert(frame, SulcarelInsertRowForm());
//   if (insert.ShowModal(), insert.IsCancelled()) { insert.SetCancelled(false); return; }
//   int r = ... insert.GetNumberText() ...;
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"

#include <string>

struct SRowDialogForm {
    std::string caption;
    std::string label;
    int editId = 0;
    std::string helpTopic;
    std::string okText = "OK";
    std::string cancelText = "Cancel";
};

// Sulcarel's dialogs 158 and 157, Indexelle's 142 and 141.
SRowDialogForm SulcarelInsertRowForm();
SRowDialogForm SulcarelDeleteRowForm();
SRowDialogForm IndexelleInsertRowForm();
SRowDialogForm IndexelleDeleteRowForm();

class CRowNumberDialog : public CEditorToolDialog {
public:
    // The number text exchanged with the edit: shown on every showing, taken on OK.
    const std::string& GetNumberText() const { return m_number; }
    void SetNumberText(const std::string& text) { m_number = text; }
    int GetEditId() const { return m_editId; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

protected:
    CRowNumberDialog(wxWindow* parent, const SRowDialogForm& form);

private:
    int m_editId;
    std::string m_number;
};

class CInsertRowDialog : public CRowNumberDialog {
public:
    explicit CInsertRowDialog(wxWindow* parent,
                              const SRowDialogForm& form = SulcarelInsertRowForm())
        : CRowNumberDialog(parent, form) {}
};

class CDeleteRowDialog : public CRowNumberDialog {
public:
    explicit CDeleteRowDialog(wxWindow* parent,
                              const SRowDialogForm& form = SulcarelDeleteRowForm())
        : CRowNumberDialog(parent, form) {}
};
