// IFunctionsWndHost: what the 2D graph window reaches of the graph view that holds it: the Y list
// (one entry per function name), the sorted X list (the captions of the functions bearing the
// selected name), the key table (one row of keys per Y entry), the range text, the colour button
// and the view's buttons and check boxes by control id (1203 "Change function color", 1204
// "Remove function", 1205, 32806 "Toggle logarithmic scale of Y-axis", 32860 "Toggle ranges"
// and the others of the context menu).
#pragma once

#include <string>

class CFunctionColor;

class IFunctionsWndHost {
public:
    virtual ~IFunctionsWndHost() = default;

    virtual CFunctionColor& GetKeyTable() = 0;

    // The Y list; -1 for no selection or no such entry.
    virtual int GetYSelection() const = 0;
    virtual int FindYEntry(const std::string& name) const = 0;
    // Appends an entry and gives its position.
    virtual int AppendYEntry(const std::string& name) = 0;
    virtual void SelectYEntry(int index) = 0;

    // The X list, kept sorted: an added entry lands at its place, whose position is given.
    virtual int GetXSelection() const = 0;
    virtual void ClearXList() = 0;
    virtual int AddXEntry(const std::string& caption) = 0;
    virtual void SelectXEntry(int index) = 0;

    // The range text of the current function shown anew; the colour button redrawn.
    virtual void UpdateRangeText() = 0;
    virtual void RedrawColorButton() = 0;

    // The view's controls by id (false, 0 and nothing for an id it has not).
    virtual bool IsControlEnabled(int id) const = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual int GetControlCheck(int id) const = 0;
    virtual void SetControlCheck(int id, int check) = 0;
};
