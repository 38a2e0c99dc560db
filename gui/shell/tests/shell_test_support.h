// Test support of the shell's window tests: a frame that shows one form view, and a view whose
// exchange routine is recorded.
#pragma once

#include "common/ui/tests/gui_test_support.h"
#include "gui/shell/form_view_ex.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

namespace lvxtest {

// A view whose UpdateData calls are recorded; `fail` makes a store fail.
class CRecordingView : public CFormViewEx {
public:
    CRecordingView(wxWindow* parent, int templateId, const SDialogTemplate& form)
        : CFormViewEx(parent, templateId, form) {}
    bool UpdateData(bool save) override {
        (save ? stores : loads)++;
        if (onExchange)
            return onExchange(save);
        return true;
    }
    void OnParamEditLabelClick(int x, int y, int flag, CLvxParamEdit* edit) override {
        labelClicks.push_back({x, y, flag, edit});
    }
    struct SLabelClick {
        int x, y, flag;
        CLvxParamEdit* edit;
    };
    int stores = 0;
    int loads = 0;
    std::function<bool(bool save)> onExchange;
    std::vector<SLabelClick> labelClicks;
};

// A shown frame holding a view made by `make`; destroyed with the object.
template <class View> class CViewFrame {
public:
    template <class Make> explicit CViewFrame(Make make, const wxSize& size = wxSize(640, 480)) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, size);
        m_view = make(m_frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_view, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Raise();
        PumpUntil([&] { return m_frame->IsShownOnScreen(); });
        Pump(std::chrono::milliseconds(100));
    }
    // The frame goes while the loop runs, as a program's windows do, not at the process's end.
    ~CViewFrame() {
        wxWeakRef<wxFrame> frame(m_frame);
        m_frame->Destroy();
        PumpUntil([&] { return !frame; }, std::chrono::milliseconds(2000));
    }
    CViewFrame(const CViewFrame&) = delete;
    CViewFrame& operator=(const CViewFrame&) = delete;
    View* operator->() const { return m_view; }
    View* get() const { return m_view; }
    wxFrame* Frame() const { return m_frame; }

private:
    wxFrame* m_frame = nullptr;
    View* m_view = nullptr;
};

// Waits until `window` has the focus.
inline bool FocusReaches(wxWindow* window) {
    return PumpUntil([&] { return wxWindow::FindFocus() == window; },
                     std::chrono::milliseconds(2000));
}

} // namespace lvxtest
