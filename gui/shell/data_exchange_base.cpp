/*
 * Connects a window's parameter edit fields to the exchange routine. UpdateData builds an exchange
 * for the window and runs DoDataExchange on it; the exchange looks its fields up by id in the
 * window tree and moves the focus to one that fails.
 */
#include "gui/shell/data_exchange_base.h"

#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_param_edit.h"

#include <wx/textctrl.h>
#include <wx/window.h>

#include <functional>

CLvxParamEdit* FindParamEditField(wxWindow* window, int controlId) {
    if (!window)
        return nullptr;
    // The field and its inner edit and spin share the id: look for the field itself.
    std::function<CLvxParamEdit*(wxWindow*)> find = [&](wxWindow* w) -> CLvxParamEdit* {
        for (wxWindow* child : w->GetChildren()) {
            if (auto* field = dynamic_cast<CLvxParamEdit*>(child);
                field && field->GetId() == controlId)
                return field;
            // Windows nested in another top-level window, such as a child dialog, belong to that
            // window and are not searched.
            if (child->IsTopLevel())
                continue;
            if (CLvxParamEdit* deeper = find(child))
                return deeper;
        }
        return nullptr;
    };
    return find(window);
}

IParamEditField* CLvxDataExchange::FindParamEdit(int controlId) {
    return FindParamEditField(m_window, controlId);
}

void CLvxDataExchange::OnFail(int controlId) {
    if (!m_window || controlId == 0)
        return;
    // The field shares its id with its inner controls, so it is looked for before the plain search
    // by id, and the focus goes to its inner edit.
    wxWindow* target = FindParamEditField(m_window, controlId);
    if (auto* field = dynamic_cast<CLvxParamEdit*>(target))
        target = field->GetEdit();
    else
        target = m_window->FindWindow(controlId);
    if (!target)
        return;
    target->SetFocus();
    SelectWholeText(target);
}

bool CDataExchangeBase::UpdateData(bool save) {
    // This class is no window itself; the cast reaches the window part of the object that derives
    // from both.
    auto* window = dynamic_cast<wxWindow*>(this);
    CLvxDataExchange dx(window, save);
    return RunDataExchange(dx, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CDataExchangeBase::OnParamEditLabelClick(int, int, int, CLvxParamEdit*) {}

void CDataExchangeBase::DoDataExchange(CDataExchange*) {}

CDataExchangeBase* CDataExchangeBase::Of(wxWindow* window) {
    for (wxWindow* w = window; w; w = w->GetParent()) {
        if (auto* base = dynamic_cast<CDataExchangeBase*>(w))
            return base;
        // The top-level window is still tested itself, but its owner is not.
        if (w->IsTopLevel())
            break;
    }
    return nullptr;
}
