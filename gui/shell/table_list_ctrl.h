// CTableListCtrl: the list control of the table view, the toolkit's report list as it is; the
// view fills it and the table printer prints the table behind it.
#pragma once

#include <wx/listctrl.h>

class CTableListCtrl : public wxListCtrl {
public:
    using wxListCtrl::wxListCtrl;
};
