// CStartupDialog: the type chooser (dialog 135, "Select type of profile border") that a new
// Sulcarel document asks first: nine large icons in list 1001, "Trapezoidal", "Lamellar",
// "Triangular", "Sawtooth", "Sine trapezoidal", "Sinusoidal", "Trigonometric", "Polygonal",
// "Cubic spline", which stand for the profile types and subtypes (0, 0), (0, 1), (0, 2),
// (0, 3), (1, 0), (1, 1), (2, 0), (3, 0) and (4, 0).
//
// OK takes the selected item (with none selected it does nothing and the dialog stays); a
// double click takes the item clicked; either ends the dialog. Cancel (the button, Escape, the
// close box) sets the cancelled flag. F1 opens "Creating-a-New-Border-Profile-Document.html".
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"

#include <wx/dialog.h>

class wxListCtrl;
class wxListEvent;

class CStartupDialog : public wxDialog {
public:
    static constexpr int kDialogId = 135;
    static constexpr int kListId = 1001;
    static constexpr int kItemCount = 9;

    explicit CStartupDialog(wxWindow* parent);

    // The type and subtype of item `index` (0 … 8).
    static void ItemType(int index, int& type, int& subtype);

    int GetType() const { return m_type; }
    int GetSubtype() const { return m_subtype; }
    bool IsCancelled() const { return m_cancelled; }
    wxListCtrl* GetList() const { return m_list; }

    void SetHelpOpener(FHelpOpener opener) { m_helpOpener = std::move(opener); }

    int ShowModal() override;

private:
    // Takes item `index` and ends the dialog.
    void Choose(int index);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxListCtrl* m_list = nullptr;
    int m_type = 5;
    int m_subtype = 0;
    bool m_cancelled = false;
    FHelpOpener m_helpOpener;
};
