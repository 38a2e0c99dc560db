/*
 * Runs a bulk randomisation on a worker thread and shows its progress in a window that is hidden
 * between jobs, not destroyed. The worker calls CReportQueue on its own thread; each call queues a
 * CRandReportEvent with the job's number, and OnReport handles it on the window's thread, where
 * RandomizationProgressView turns the counts into a text, a bar position and the finished flag.
 * StartJob renews the job number, the receiver and the stop flag together, after joining the
 * previous worker. Reset and SetRange belong before StartJob, since they prepare what the reports
 * then fill.
 */
#include "sulcarel/app/rand_progress_dialog.h"

#include "common/ui/dialog_template.h"
#include "common/ui/wx_text.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

// A worker's report: the progress (done of count, files not written) or the failures so far.
class CRandReportEvent : public wxEvent {
public:
    CRandReportEvent(wxEventType type, int job, bool failuresOnly, int done, int count,
                     int writeFailures, int failures)
        : wxEvent(0, type), job(job), failuresOnly(failuresOnly), done(done), count(count),
          writeFailures(writeFailures), failures(failures) {}
    wxEvent* Clone() const override { return new CRandReportEvent(*this); }

    int job;
    // Tells OnReport which counts are meant: when true only `failures` is filled and the others
    // are 0, when false `failures` is the one left at 0.
    bool failuresOnly;
    int done;
    int count;
    int writeFailures;
    int failures;
};

namespace {

wxDEFINE_EVENT(kRandReportEvent, CRandReportEvent);

constexpr const char* kProgressBarClass = "msctls_progress32";
constexpr const char* kCentredTextClass = "CentredText";

// Hands a worker's reports to the dialog as events queued from the worker's thread; the
// worker touches no window.
class CReportQueue : public IRandomizationProgress {
public:
    CReportQueue(wxEvtHandler* dialog, int job) : m_dialog(dialog), m_job(job) {}
    void Progress(int done, int count, int writeFailures) override {
        // wxQueueEvent may be called from any thread and takes ownership of the event, so nothing
        // is deleted here.
        wxQueueEvent(m_dialog, new CRandReportEvent(kRandReportEvent, m_job, false, done, count,
                                                    writeFailures, 0));
    }
    void Failures(int failures) override {
        wxQueueEvent(m_dialog,
                     new CRandReportEvent(kRandReportEvent, m_job, true, 0, 0, 0, failures));
    }

private:
    // Not owned; the dialog has to outlive the worker, which its destructor ensures by joining the
    // thread.
    wxEvtHandler* m_dialog;
    int m_job;
};

SDialogTemplate ProgressTemplate() {
    SDialogTemplate t;
    t.caption = "Randomization progress";
    t.width = 230;
    t.height = 92;
    SDialogControl bar;
    bar.kind = EDialogControlKind::Custom;
    bar.id = CRandProgressDialog::kBarId;
    bar.className = kProgressBarClass;
    SDialogControl text;
    text.kind = EDialogControlKind::Custom;
    text.id = CRandProgressDialog::kTextId;
    text.className = kCentredTextClass;
    // The buttons with their gap take 50 + 10 + 50 = 110 of the 230 units, so starting at 60
    // leaves 60 on either side.
    t.controls = {At(bar, 7, 7, 216, 12), At(text, 7, 25, 216, 40),
                  At(DlgDefButton(1, "OK"), 60, 71, 50, 15),
                  At(DlgButton(2, "Cancel"), 120, 71, 50, 15)};
    return t;
}

wxWindow* MakeProgressControl(wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                              const wxSize& size) {
    // The range of 1 only holds until SetRange gives the job's count.
    if (c.className == kProgressBarClass)
        return new wxGauge(parent, c.id, 1, pos, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
    if (c.className == kCentredTextClass)
        return new wxTextCtrl(parent, c.id, wxString(), pos, size,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_CENTRE | wxTE_NO_VSCROLL);
    return nullptr;
}

// The text as the control shows its lines.
std::string Displayed(std::string text) {
    // Only the '\r' goes, so "a\r\nb" becomes "a\nb"; the search resumes at the '\n' that moved
    // into its place.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

} // namespace

CRandProgressDialog::CRandProgressDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU) {
    BuildDialogTemplate(this, ProgressTemplate(), MakeProgressControl);
    m_bar = dynamic_cast<wxGauge*>(FindWindow(kBarId));
    m_status = dynamic_cast<wxTextCtrl*>(FindWindow(kTextId));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be refused goes on to the default handling. Any other is used up
        // here and acts as Cancel, so the window survives for the next job.
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        Cancel();
    });
    Bind(kRandReportEvent, &CRandProgressDialog::OnReport, this);
    CentreOnParent();
}

CRandProgressDialog::~CRandProgressDialog() {
    // The flag is set before the join, or the wait would last for the whole job. The join must
    // come before the members go: the worker uses m_receiver and m_running, and destroying a
    // joinable std::thread terminates the program.
    if (m_stop != nullptr)
        m_stop->store(true);
    WaitForWorker();
}

void CRandProgressDialog::Reset() {
    m_failures = 0;
    if (m_bar != nullptr)
        m_bar->SetValue(0);
    ShowText(std::string());
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(false);
    if (wxWindow* cancel = FindWindow(wxID_CANCEL)) {
        cancel->Enable(true);
        // Escape and Enter press Cancel; the text is only read.
        cancel->SetFocus();
    }
}

void CRandProgressDialog::SetRange(int count) {
    // The toolkit's bar needs a range above 0; a job without profiles ends at once.
    if (m_bar != nullptr)
        m_bar->SetRange(count > 0 ? count : 1);
}

int CRandProgressDialog::GetPosition() const {
    return m_bar != nullptr ? m_bar->GetValue() : 0;
}

void CRandProgressDialog::StartJob(std::unique_ptr<SRandomizationJob> job, EWorker worker) {
    // A job started right after a Cancel waits for the stopped worker, which ends before its
    // next profile; its flag is its own, so the new job cannot be stopped by the old Cancel.
    WaitForWorker();
    // From here on, reports of the earlier job still in the event queue no longer match and
    // OnReport drops them.
    ++m_job;
    m_receiver = std::make_unique<CReportQueue>(this, m_job);
    m_stop = std::make_shared<std::atomic<bool>>(false);
    job->progress = m_receiver.get();
    job->stop = m_stop;
    // Set before the thread starts; set afterwards, it could overwrite the false of a worker that
    // has already finished.
    m_running.store(true);
    m_worker = std::thread([job = std::move(job), worker, running = &m_running]() mutable {
        if (worker == EWorker::Plain)
            RandomizeProfilesThread(std::move(job));
        else
            RandomizeProfilesCLengthThread(std::move(job));
        running->store(false);
    });
}

void CRandProgressDialog::WaitForWorker() {
    // Does nothing when no worker was started or it was already joined, so repeated calls are
    // harmless; otherwise the calling thread blocks.
    if (m_worker.joinable())
        m_worker.join();
}

void CRandProgressDialog::Ok() {
    Disable();
    // The frame is enabled before the dialog hides: on Windows, hiding the active window while its
    // owner is disabled can hand the activation to another program.
    if (wxWindow* frame = GetParent())
        frame->Enable(true);
    Hide();
}

void CRandProgressDialog::Cancel() {
    if (m_stop != nullptr)
        m_stop->store(true);
    Disable();
    if (wxWindow* frame = GetParent())
        frame->Enable(true);
    Hide();
}

void CRandProgressDialog::ShowText(const std::string& text) {
    m_text = text;
    // ChangeValue, unlike SetValue, sends no text event.
    if (m_status != nullptr)
        m_status->ChangeValue(ToWx(Displayed(text)));
}

void CRandProgressDialog::OnReport(CRandReportEvent& event) {
    if (event.job != m_job)
        return;
    if (event.failuresOnly) {
        // Only stored: the count enters the text with the next progress report, which passes
        // m_failures to the view.
        m_failures = event.failures;
        Refresh();
        return;
    }
    const SRandomizationProgressView view =
        RandomizationProgressView(event.done, event.count, m_failures, event.writeFailures);
    wxWindow* ok = FindWindow(wxID_OK);
    wxWindow* cancel = FindWindow(wxID_CANCEL);
    if (ok != nullptr)
        ok->Enable(view.finished);
    if (cancel != nullptr)
        cancel->Enable(!view.finished);
    // Cancel, which got the focus in Reset, has just been disabled; OK is already enabled and can
    // take it.
    if (view.finished && ok != nullptr)
        ok->SetFocus();
    ShowText(view.text);
    // Keeps the position within what the gauge accepts: with a range of 10, a position of 12 shows
    // as 10 and -1 as 0.
    if (m_bar != nullptr)
        m_bar->SetValue(std::min(std::max(view.position, 0), m_bar->GetRange()));
    Refresh();
}
