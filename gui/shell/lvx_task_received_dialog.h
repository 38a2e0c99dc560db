// CLvxTaskReceivedDialog: the prompt for the name of a result that has just arrived (dialog
// 149, "Lumavex problem solved"). The name field takes up to 100 characters. "Save" takes
// only a valid result name (IsValidResultName, gui/core/result_file_names.h): for any other it
// says why and the dialog stays open. "Don't save" ends the dialog with wxID_CANCEL; the
// caller asks whether the results may be lost and shows the dialog again, with the name as
// it was left, until they are saved or dropped. F1 opens "The-Main-Application.html".
//
//   CLvxTaskReceivedDialog prompt(frame);
//   prompt.m_name = reply.taskName;
//   while (prompt.ShowModal() == wxID_OK && !Accepted(prompt.m_name)) ...
#pragma once

#include <wx/dialog.h>

#include <string>

class wxKeyEvent;
class wxTextCtrl;

class CLvxTaskReceivedDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 149;
    static constexpr int kNameEditId = 1124;
    static constexpr int kMaxNameLength = 100;

    explicit CLvxTaskReceivedDialog(wxWindow* parent);

    // Puts m_name into the field first; ends with m_name taken from it on "Save".
    int ShowModal() override;

    // The result name: the proposal before ShowModal, the accepted name after "Save".
    std::string m_name;

private:
    void OnSave();
    void OnCharHook(wxKeyEvent& event);

    wxTextCtrl* m_edit = nullptr;
};
