#include "common/ui/print_preview.h"

#include "common/message_reporter.h"
#include "common/ui/print_dialog.h"
#include "common/ui/wx_text.h"

#include <wx/print.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

class CPreviewFrame;
CPreviewFrame* g_open = nullptr;

// The preview whose Print button goes through the program's print dialog and print job.
class CPrintPreview : public wxPrintPreview {
public:
    CPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintDialogData* data)
        : wxPrintPreview(preview, printing, data) {}

    bool Print(bool) override {
        wxPrintout* printing = GetPrintoutForPrinting();
        if (printing == nullptr)
            return false;
        wxPrintDialogData data(GetPrintDialogData());
        const int first = GetMinPage();
        const int last = std::max(GetMinPage(), GetMaxPage());
        data.SetMinPage(first);
        data.SetMaxPage(last);
        data.SetFromPage(first);
        data.SetToPage(last);
        data.SetAllPages(true);
        data.EnableSelection(false);
        CPrintDlgGood dialog(GetFrame(), data);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        return PrintChosenPages(GetFrame(), *printing, dialog.GetPrintDialogData());
    }
};

class CPreviewFrame : public wxPreviewFrame {
public:
    CPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title)
        : wxPreviewFrame(preview, parent, title) {
        g_open = this;
    }
    ~CPreviewFrame() override {
        if (g_open == this)
            g_open = nullptr;
    }
};

} // namespace

wxPreviewFrame* ShowPrintPreview(wxWindow* parent, wxPrintout* preview, wxPrintout* printing,
                                 const wxPrintData& printData, const std::string& title) {
    wxPrintDialogData data(printData);
    // The preview owns both printouts from here on, whatever becomes of it.
    auto* pages = new CPrintPreview(preview, printing, &data);
    if (!pages->IsOk() || pages->GetMaxPage() < pages->GetMinPage()) {
        delete pages;
        ReportMessage("There was a problem previewing.\nPerhaps your current printer is not set "
                      "correctly?",
                      "Print Preview", EMessageIcon::Warning);
        return nullptr;
    }
    wxWindow* owner = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
    auto* frame = new CPreviewFrame(pages, owner, ToWx(title));
    // Only the program's window waits: the preview stands in for its pages while it is open.
    frame->InitializeWithModality(owner != nullptr ? wxPreviewFrame_WindowModal
                                                   : wxPreviewFrame_NonModal);
    if (owner != nullptr)
        frame->SetSize(owner->GetRect());
    else
        frame->SetSize(wxSize(800, 700));
    pages->SetCurrentPage(pages->GetMinPage());
    frame->Show();
    return frame;
}

wxPreviewFrame* GetOpenPrintPreview() {
    return g_open;
}
