#include "common/ui/print_preview.h"

#include "common/message_reporter.h"
#include "common/ui/print_dialog.h"
#include "common/ui/wx_text.h"

#include <wx/dc.h>
#include <wx/generic/printps.h>
#include <wx/print.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

class CPreviewFrame;
CPreviewFrame* g_open = nullptr;

// The preview of the pages as the paper of the print data holds them, whose Print button goes
// through the program's print dialog and print job. The printouts draw in the printer's pixels
// (the page size and resolution they are given, MetricsOfPrintout), as on a printer's device:
// the preview maps the page onto its picture of the page.
class CPrintPreview : public wxPostScriptPrintPreview {
public:
    CPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintDialogData* data)
        : wxPostScriptPrintPreview(preview, printing, data) {}

    bool RenderPageIntoDC(wxDC& dc, int page) override {
        const wxSize size = dc.GetSize();
        if (m_pageWidth > 0 && m_pageHeight > 0)
            dc.SetUserScale(double(size.x) / m_pageWidth, double(size.y) / m_pageHeight);
        if (!m_printingPrepared) {
            // The layout first, so that the pages are counted before the first one is drawn.
            m_printingPrepared = true;
            m_previewPrintout->SetDC(&dc);
            m_previewPrintout->SetPageSizePixels(m_pageWidth, m_pageHeight);
            m_previewPrintout->OnPreparePrinting();
            int from = 0, to = 0;
            m_previewPrintout->GetPageInfo(&m_minPage, &m_maxPage, &from, &to);
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(m_previewFrame))
                if (wxPreviewControlBar* bar = frame->GetControlBar())
                    bar->SetPageInfo(m_minPage, m_maxPage);
        }
        // Every page of the preview counts as chosen: a footer's "Page 1 of 3".
        m_printDialogData.SetFromPage(m_minPage);
        m_printDialogData.SetToPage(m_maxPage);
        return wxPostScriptPrintPreview::RenderPageIntoDC(dc, page);
    }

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
    wxPrintPreviewBase* GetPages() const { return m_printPreview; }
};

} // namespace

wxPreviewFrame* ShowPrintPreview(wxWindow* parent, wxPrintout* preview, wxPrintout* printing,
                                 const wxPrintData& printData, const std::string& title) {
    wxPrintDialogData data(printData);
    // The preview owns both printouts from here on, whatever becomes of it.
    auto* pages = new CPrintPreview(preview, printing, &data);
    if (!pages->IsOk()) {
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

wxPrintPreviewBase* GetPreviewPages(wxPreviewFrame* frame) {
    auto* own = dynamic_cast<CPreviewFrame*>(frame);
    return own != nullptr ? own->GetPages() : nullptr;
}
