// CChooseExTypeDialog: the subtype bar (103) of Sulcarel's main window, a pane of its pane
// manager: the picture of the active document's profile kind and the drop-down list 1006 of
// the kind's subtypes ("Trapezoidal", "Lamellar", "Triangular", "Sawtooth"; "Sine Trapezoidal",
// "Sinusoidal"; "Trigonometric"; "Polygonal"; "Cubic Spline").
//
// A choice in the list is handed to the main window (SetChooseHandler), which asks the active
// document to change its subtype and, when the document refuses, selects the old one again.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

class wxChoice;
class wxStaticBitmap;

class CChooseExTypeDialog : public wxPanel {
public:
    static constexpr int kBarId = 103;
    static constexpr int kComboId = 1006;

    explicit CChooseExTypeDialog(wxWindow* parent);

    // The list shows the subtypes of `type` with `subtype` selected, and is enabled.
    void ShowType(int type, int subtype);
    // The list is emptied and disabled (no document).
    void Clear();
    void SelectSubtype(int subtype);
    // The subtype selected (-1: none).
    int GetSubtype() const;

    wxChoice* GetCombo() const { return m_combo; }
    void SetChooseHandler(std::function<void(int subtype)> handler) {
        m_handler = std::move(handler);
    }

private:
    void OnChoice(wxCommandEvent& event);

    wxStaticBitmap* m_picture = nullptr;
    wxChoice* m_combo = nullptr;
    int m_type = 5;
    std::function<void(int)> m_handler;
};

// The entries of the subtype list of a profile type (none for type 5).
std::vector<std::string> ProfileSubtypeNames(int type);
