#include "gui/shell/data_exchange_base.h"

#include <wx/window.h>

bool CDataExchangeBase::UpdateData(bool save) {
    bool ok = true;
    DoExchange(save, ok);
    return ok;
}

void CDataExchangeBase::OnParamEditLabelClick(int, int, int, CLvxParamEdit*) {}

void CDataExchangeBase::DoExchange(bool, bool&) {}

CDataExchangeBase* CDataExchangeBase::Of(wxWindow* window) {
    for (wxWindow* w = window; w; w = w->GetParent()) {
        if (auto* base = dynamic_cast<CDataExchangeBase*>(w))
            return base;
        if (w->IsTopLevel())
            break;
    }
    return nullptr;
}
