// CSystemInfoDlg: "System Information", the machine the program runs on (system, processors,
// memory) in a list of items and values. The About boxes of the suite open it from their
// "System Info..." button.
#pragma once

#include <wx/dialog.h>

class wxListCtrl;

class CSystemInfoDlg : public wxDialog {
public:
    // The id of the list of rows.
    static constexpr int kListId = 1501;

    explicit CSystemInfoDlg(wxWindow* parent);

    wxListCtrl* GetList() const { return m_list; }

private:
    wxListCtrl* m_list = nullptr;
};
