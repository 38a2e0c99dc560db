// CRandProgressDialog (dialog 172, "Randomization progress"): the modeless window of a bulk
// randomisation. The main window makes it hidden at start and, for each job, shows it, resets
// it, gives it the count and the job, and disables itself; the dialog runs the job's worker on
// a thread of its own (sulcarel/randomization_job.h) and shows the worker's reports, which
// reach it as events queued from that thread: the progress bar (1045) and the centred text
// (1046, read only), with "OK" enabled and "Cancel" disabled once the job has ended.
//
// "Cancel" (also Escape and the close box) sets the job's stop flag, so the worker ends before
// its next profile, and "OK" ends the dialog's part: both hide the dialog and enable the main
// window again. Every job has its own stop flag; a new job waits for the previous worker to
// end first, and reports of an earlier job are dropped. Destroying the dialog stops its worker
// and waits for it.
#pragma once

#include "sulcarel/randomization_job.h"

#include <wx/dialog.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class wxGauge;
class wxTextCtrl;
class CRandReportEvent;

class CRandProgressDialog : public wxDialog {
public:
    static constexpr int kBarId = 1045;
    static constexpr int kTextId = 1046;

    enum class EWorker { Plain, CorrelationLength };

    explicit CRandProgressDialog(wxWindow* parent);
    ~CRandProgressDialog() override;

    // Position 0, no text, no failures; a running job's buttons ("Cancel" enabled).
    void Reset();
    // The progress bar's range: 0 … count.
    void SetRange(int count);
    // Starts the worker on the job once the previous one has ended; the job gets its stop flag
    // and the receiver of its reports here.
    void StartJob(std::unique_ptr<SRandomizationJob> job, EWorker worker);

    // What the buttons do.
    void Ok();
    void Cancel();

    bool IsWorkerRunning() const { return m_running.load(); }
    // Waits until the worker has ended (its last reports may still be queued).
    void WaitForWorker();

    // The text shown (with the "\r\n" of its lines), the bar's position, the failures told.
    const std::string& GetStatusText() const { return m_text; }
    int GetPosition() const;
    int GetFailures() const { return m_failures; }
    wxGauge* GetBar() const { return m_bar; }
    wxTextCtrl* GetTextField() const { return m_status; }

private:
    void OnReport(CRandReportEvent& event);
    void ShowText(const std::string& text);

    wxGauge* m_bar = nullptr;
    wxTextCtrl* m_status = nullptr;
    std::string m_text;
    int m_failures = 0;
    // The job whose reports are shown; reports of earlier ones are dropped.
    int m_job = 0;
    std::unique_ptr<IRandomizationProgress> m_receiver;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
};
