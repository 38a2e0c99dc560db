// What the Solver link's tests share: the frame's endpoint served by the test's own thread, a
// window that records what the link asks of it, a project with a quick problem, a status pane
// and a message reporter that record what the user would have seen.
#pragma once

#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "gui/core/instance_sync.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/solver_link.h"
#include "gui/core/solver_link_document.h"
#include "gui/core/solver_link_window.h"
#include "gui/input/lvx_in_params.h"
#include "model/scan_params.h"
#include "platform/endpoint.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace linktest {

// The pane's lines as a person reads them: a notice replaces them all.
class CRecordingPane : public IStatusPane {
public:
    void ShowNotice(const std::string& text, bool) override {
        lines.clear();
        if (!text.empty())
            lines.push_back(text);
    }
    void AppendText(const std::string& text) override { lines.push_back(text); }
    void ReplaceLastLine(const std::string& text) override {
        if (lines.empty())
            lines.push_back(text);
        else
            lines.back() = text;
    }
    std::vector<std::string> lines;
};

// Answers from a script; once it is used up, Yes to a question (so that no loop of the link
// waits for a person) and OK to the rest. `during` runs while a box is "open", as the modal
// loop of a real box would let other things happen.
class CLinkReporter : public IMessageReporter {
public:
    EMessageAnswer ShowMessage(const SMessageBox& box) override;
    // The texts shown, in order.
    std::vector<std::string> Texts() const;

    std::deque<EMessageAnswer> answers;
    std::vector<SMessageBox> shown;
    std::function<void(const SMessageBox&)> during;
};

class CRecordingResultsTab : public IResultsTab {
public:
    void AddResultItem(const std::string& name) override { added.push_back(name); }
    void ReloadGraphsItems() override {}
    void ReloadGraphs3DItems() override {}
    void ReloadOrderReportItems() override {}
    void ReloadTablesItems() override {}
    std::vector<std::string> added;
};

class CRecordingWindow : public ISolverLinkWindow {
public:
    bool StoreRightPane() override {
        calls.push_back("StoreRightPane");
        return rightPaneStores;
    }
    void StoreScanningView() override { calls.push_back("StoreScanningView"); }
    bool StoreMountingPage() override {
        calls.push_back("StoreMountingPage");
        return true;
    }
    void ReloadRightPane() override { calls.push_back("ReloadRightPane"); }
    void ActivateRightPane() override { calls.push_back("ActivateRightPane"); }
    void UpdateLayersTabCommands() override { calls.push_back("UpdateLayersTabCommands"); }
    void RedockToolBars() override { calls.push_back("RedockToolBars"); }
    void SetWaitCursor(bool on) override { calls.push_back(on ? "WaitCursor" : "NoWaitCursor"); }
    void Beep() override { calls.push_back("Beep"); }
    // From the script: (true, name) is "Save" with that name, (false, "") "Don't save". A
    // prompt beyond the script is "Don't save".
    bool AskResultName(std::string& name) override;
    IResultsTab& GetResultsTab() override { return tab; }

    int Count(const std::string& call) const;

    bool rightPaneStores = true;
    std::deque<std::pair<bool, std::string>> names;
    std::vector<std::string> proposals; // the name each prompt showed
    std::vector<std::string> calls;
    CRecordingResultsTab tab;
};

// A project: the defaults of a new one with a quick problem (air over glass, one shallow
// sinusoid), no scanning, and a layer tree whose storage form is `tree`.
class CTestDocument : public ISolverLinkDocument {
public:
    CTestDocument();
    CLvxInParams& GetInParams() override { return in; }
    CScanParams& GetScanParams() override { return plan; }
    void WriteLayerTree(CStorage& blob) override;
    CLvxTaskParams& GetTaskParams() override { return store; }

    // The bytes the link must send for the input and the plan.
    std::vector<uint8_t> InputBytes();
    std::vector<uint8_t> PlanBytes();

    CLvxInParams in;
    CScanParams plan;
    std::vector<uint8_t> tree;
    CLvxTaskParams store;
};

// The link on an endpoint of the test's thread, with the recorders in place.
class CLinkHarness {
public:
    CLinkHarness();
    ~CLinkHarness();
    CLinkHarness(const CLinkHarness&) = delete;
    CLinkHarness& operator=(const CLinkHarness&) = delete;

    // Serves the endpoint (sends and posted messages) until `done` or the time-out.
    bool ServeUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Serves for a while, for what must not happen.
    void ServeFor(std::chrono::milliseconds span);
    bool Idle() const { return !link->IsSolving() && !link->IsChecking(); }

    CRecordingPane pane;
    CLinkReporter reporter;
    CRecordingWindow window;
    CTestDocument document;
    bool haveDocument = true;
    std::unique_ptr<CSolverLink> link;
    std::unique_ptr<platform::Endpoint> frame;

private:
    std::unique_ptr<CScopedMessageReporter> m_scopedReporter;
};

// The blocks of an input mapping: each count and its bytes, in order.
std::vector<std::vector<uint8_t>> InputBlocks(const std::vector<uint8_t>& mapping);
// Reads a text file whole.
std::string ReadFileText(const std::string& path);
// The names of the files of a folder, sorted.
std::vector<std::string> FolderFiles(const std::string& folder);

} // namespace linktest
