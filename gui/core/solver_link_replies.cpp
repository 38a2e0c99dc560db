// CSolverLink: the reply queue, the handlers of the Solver's notifications and the progress
// texts of the status pane.
#include "gui/core/solver_link.h"

#include "common/elapsed_time.h"
#include "common/status_pane.h"
#include "common/storage.h"
#include "common/task_times.h"
#include "gui/core/instance_sync.h"
#include "gui/core/solver_link_document.h"
#include "gui/core/solver_link_messages.h"
#include "gui/core/solver_link_window.h"
#include "model/check_exception.h"
#include "model/scan_failure_text.h"
#include "model/scan_params.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

constexpr int kBlockSize = 8192;
// The outcome category of a check that failed in a measurement of the input.
constexpr int kCategoryMeasurement = 13;

IStatusPane* Pane() {
    return GetStatusPane();
}

// The 2D-scanning indices (columns above kScan2DBase) of the used ranges of one table.
template <class Table> void Add2DIndices(const Table& table, std::set<int>& indices) {
    // The bounds keep every collected index a valid subscript of the kinds array in
    // ShowSingleParameter2DNote. The set drops repeats, so several ranges of one table that share
    // a scanning contribute it once.
    for (const auto& range : table.ranges)
        if (range.used && range.SquareScanIndex > kScan2DBase &&
            range.SquareScanIndex < kScanColumns)
            indices.insert(range.SquareScanIndex);
}

} // namespace

void ShowLinkMessage(const std::string& text, const char* caption, EMessageIcon icon) {
    SMessageBox box;
    box.text = text;
    box.caption = caption;
    box.icon = icon;
    box.keepAbove = true;
    ReportMessage(box);
}

// Anything but an explicit Yes counts as No.
bool AskLinkQuestion(const std::string& text, const char* caption) {
    SMessageBox box;
    box.text = text;
    box.caption = caption;
    box.icon = EMessageIcon::Question;
    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::No;
    box.keepAbove = true;
    return ReportMessage(box) == EMessageAnswer::Yes;
}

// ---- the queue

int64_t CSolverLink::OnCopyData(const platform::Message& message) {
    // CMessage takes its size as a signed 32-bit number. A longer packet is cut to 2147483647
    // bytes here instead of turning into a negative size in the cast below.
    const size_t size =
        std::min(message.data.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    m_queue.emplace_back(static_cast<int32_t>(message.kind & 0xffffffffu), message.data.data(),
                         static_cast<int32_t>(size), message.peer);
    // The packet is handled when this post arrives, not here, so the sender gets its answer before
    // any handler opens a message box. There is one post for each queued packet, which
    // OnReplyQueued relies on for its counting.
    platform::PostToEndpoint(m_frame, REPLY_QUEUED);
    return 0;
}

// Handles the one packet its post stands for. If a handler is already running, the call only
// raises m_deferred, and the outer call makes up for it once its own packet is done. Two packets
// arriving while a message box is open make m_deferred 2, and the loop below then handles both in
// the order of arrival.
int CSolverLink::OnReplyQueued() {
    if (m_handling) {
        // A handler's modal loop: this packet waits for it to return.
        ++m_deferred;
        return 0;
    }
    const int result = HandleOnePacket();
    // The counter is tested afresh in each round because a handler run from this loop can open a
    // box of its own and defer further packets. The results of these packets are dropped; the
    // caller gets that of the first.
    while (m_deferred > 0) {
        --m_deferred;
        HandleOnePacket();
    }
    return result;
}

// Takes the front packet off the queue before looking at it, so an empty, damaged or unknown
// packet is used up and cannot block those behind it. All of these answer 0.
int CSolverLink::HandleOnePacket() {
    if (m_queue.empty())
        return 0;
    CMessage packet = std::move(m_queue.front());
    m_queue.pop_front();
    if (packet.size <= 0 || packet.data.empty())
        return 0;
    // Clears m_handling on every way out, including the early returns below and an exception. Were
    // the flag left set, OnReplyQueued would only count packets from then on and never handle one.
    struct SHandling {
        explicit SHandling(bool& flag) : m_flag(flag) { m_flag = true; }
        ~SHandling() { m_flag = false; }
        bool& m_flag;
    } handling(m_handling);

    // OnCopyData stored the low 32 bits of the kind as a signed number, and the cast restores the
    // unsigned value. This branch returns before m_awaitingSince is renewed, so a synchronisation
    // packet does not pass for an answer of the Solver.
    if (static_cast<uint32_t>(packet.kind) == MISYNC_MESSAGE) {
        ISolverLinkDocument* document = m_document ? m_document() : nullptr;
        if (document == nullptr)
            return 0;
        return OnInstanceSync(packet.data.data(), packet.data.size(), document->GetTaskParams(),
                              m_window.GetResultsTab(), [this] { m_window.ReloadRightPane(); });
    }
    CStorage stream(kBlockSize);
    stream.Load(packet.data.data(), packet.size);
    // The Solver answers: whatever it says, it serves (a Stop may take a while to take hold).
    if (m_awaitingSince && !m_inputMapping)
        m_awaitingSince = std::chrono::steady_clock::now();
    switch (packet.kind) {
    case READ_NOTIFICATION:
    case CHECKED_NOTIFICATION:
    case OUTPUTREADY_NOTIFICATION:
    case TASK_REMOVED_NOTIFICATION:
    case TASK_RENAMED_NOTIFICATION: {
        // These five kinds share one record layout, so it is read once and then dispatched. The
        // default of the inner switch can only be TASK_RENAMED_NOTIFICATION, as the outer cases
        // admit nothing else; a kind added there needs its own inner case.
        CTaskReply reply;
        if (!reply.Read(&stream))
            return 0; // a damaged record tells nothing
        switch (packet.kind) {
        case READ_NOTIFICATION:
            return OnReadNotification(reply);
        case CHECKED_NOTIFICATION:
            return OnCheckedNotification(reply);
        case OUTPUTREADY_NOTIFICATION:
            return OnOutputReady(reply);
        case TASK_REMOVED_NOTIFICATION:
            return OnTaskRemoved(reply);
        default:
            return OnTaskRenamed(reply);
        }
    }
    case STATUS_INFO: {
        CStatusReport report;
        if (!report.Read(&stream))
            return 0;
        return OnStatusInfo(report);
    }
    default:
        return 0;
    }
}

// ---- the handlers

int CSolverLink::OnReadNotification(const CTaskReply& reply) {
    if (reply.kind != 1)
        return 1;
    // The input is the Solver's now.
    CloseInputMapping();
    // With no waiting time set, HandleOnePacket stops renewing it on later packets.
    m_awaitingSince.reset();
    if (reply.transferResult.ok)
        return 1;
    // A failed transfer ends a calculation as well as a check, whichever was under way. The states
    // change only after the box is closed; packets arriving meanwhile are deferred and so meet the
    // new states.
    ShowLinkMessage("Failed to transfer input parameters.", kLinkErrorCaption,
                    EMessageIcon::Warning);
    SetSolving(false, 0);
    SetChecking(false);
    return 1;
}

// Gives the texts of at most two failing parameters, for contexts 0 and 1. The count is clamped,
// so a contextCount of 5 gives two texts and one of -1 gives none, leaving both strings empty.
// Without a document a default CScanParams takes the place of the plan.
void CSolverLink::FailingParameterTexts(const CTaskResult& result, std::string& first,
                                        std::string& second) {
    first.clear();
    second.clear();
    ISolverLinkDocument* document = m_document ? m_document() : nullptr;
    CScanParams fallback;
    CScanParams* plan = document != nullptr ? &document->GetScanParams() : &fallback;
    const int count = std::clamp(result.contextCount, 0, 2);
    if (count > 0)
        first = Scan_GetFailingParameterText(plan, result, 0);
    if (count > 1)
        second = Scan_GetFailingParameterText(plan, result, 1);
}

void CSolverLink::ShowSingleParameter2DNote() {
    ISolverLinkDocument* document = m_document ? m_document() : nullptr;
    if (document == nullptr)
        return;
    const CScanParams& plan = document->GetScanParams();
    // In how many kinds each two-dimensional scanning occurs; the items of a layer or border
    // kind count as that one kind. A scanning of one kind alone is computed as a 1D one.
    int kinds[kScanColumns] = {};
    // Each call stands for one kind, so it adds at most 1 per index. A scanning used by three
    // ranges of a single real table ends at 1 and brings the note; one used in a real and an
    // integer table ends at 2 and does not.
    auto count = [&](const std::set<int>& indices) {
        for (int index : indices)
            ++kinds[index];
    };
    for (const ScanRealTable& table : plan.realTables) {
        std::set<int> indices;
        Add2DIndices(table, indices);
        count(indices);
    }
    for (const ScanIntTable& table : plan.intTables) {
        std::set<int> indices;
        Add2DIndices(table, indices);
        count(indices);
    }
    // One set gathers all items of a kind before it is counted. Counting per item would give 2 for
    // a scanning shared by two layers and hide the note. Empty item slots are skipped.
    for (const auto& items : plan.lbItems) {
        std::set<int> indices;
        for (const auto& item : items)
            if (item)
                Add2DIndices(item->table, indices);
        count(indices);
    }
    // Entries of 0 are scannings not in use. One entry of exactly 1 is enough, and the note
    // appears once however many there are.
    if (std::find(std::begin(kinds), std::end(kinds), 1) == std::end(kinds))
        return;
    ShowLinkMessage("  One of 2Dscannings has only one parameter\n"
                    "  So this 2D scannings will be calculated as 1D scannings.",
                    kLinkInfoCaption, EMessageIcon::Information);
}

int CSolverLink::OnCheckedNotification(const CTaskReply& reply) {
    // A result that no check is waiting for is ignored, for instance one that comes in after a
    // failed transfer has ended the check.
    if (!m_checking)
        return 1;
    SetChecking(false);
    // The note comes before the result box and is shown for a failed check too.
    ShowSingleParameter2DNote();
    if (reply.kind == 1)
        CloseInputMapping();
    const CTaskResult& r = reply.result;
    if (r.ok) {
        ShowLinkMessage("Input parameters have been checked successfully.", kLinkInfoCaption,
                        EMessageIcon::Information);
        WriteStatusPane(nullptr, 1);
        WriteStatusPane("Check finished!", 0);
        if (r.separatingSolverUsable)
            WriteStatusPane("You can use Separating solver to solve current problem!", 0);
        WriteStatusPane("Approximate memory requirements for the task are:", 0);
        WriteStatusPane(
            FormatMemorySize("Physical memory", static_cast<uint32_t>(r.physicalMemory)).c_str(),
            0);
        WriteStatusPane(FormatMemorySize("Virtual memory without cache",
                                         static_cast<uint32_t>(r.virtualMemoryWithoutCache))
                            .c_str(),
                        0);
        WriteStatusPane(FormatMemorySize("Virtual memory with cache",
                                         static_cast<uint32_t>(r.virtualMemoryWithCache))
                            .c_str(),
                        0);
        WriteStatusPane(nullptr, 2);
        return 1;
    }
    std::string text = "Check failed\n";
    if (r.category == CATEGORY_MEMORY)
        text += "Memory error";
    else if (r.category == CATEGORY_CHECK)
        text += CCheckException::GetMessageText(r.value, -1);
    else if (r.category == kCategoryMeasurement)
        text += "Measurement error";
    // A first group of -1 means that no parameter is named. With a single context the second text
    // is empty, so the message simply ends in a line feed. A category not listed above adds
    // nothing after "Check failed".
    if (r.group[0] != -1) {
        std::string first, second;
        FailingParameterTexts(r, first, second);
        text += "\n" + first + "\n" + second;
    }
    ShowLinkMessage(text, kLinkErrorCaption, EMessageIcon::Error);
    return 1;
}

int CSolverLink::OnTaskRemoved(const CTaskReply&) {
    if (!m_solving)
        return 0;
    // The run is still marked as solving while this box is open. Status reports arriving meanwhile
    // stay queued until the state has been changed below.
    ShowLinkMessage("Calculation stopped!", kLinkInfoCaption, EMessageIcon::Information);
    SetSolving(false, 1);
    CloseInputMapping();
    return 1;
}

int CSolverLink::OnStatusInfo(const CStatusReport& report) {
    if (m_solving)
        ShowTaskStatus(&report, 1);
    return 1;
}

int CSolverLink::OnTaskRenamed(const CTaskReply& reply) {
    if (m_solving) {
        // The name must be stored first, since mode 4 takes it from m_taskName and gets no report.
        m_taskName = reply.taskName;
        ShowTaskStatus(nullptr, 4);
    }
    return 1;
}

// ---- progress texts

void CSolverLink::StartTaskStatus() {
    IStatusPane* pane = Pane();
    if (pane == nullptr)
        return;
    pane->ShowNotice("Calculation started", false);
    pane->AppendText("Task name: " + m_taskName);
    // This waiting line is the one the first progress report replaces, so the two lines above it
    // stay.
    pane->AppendText("Checking parameters and waiting for status information...");
}

void CSolverLink::EndTaskStatus(const char* text) {
    if (IStatusPane* pane = Pane())
        pane->ReplaceLastLine(text);
}

// Mode 1 overwrites the last line with the current progress, mode 3 appends the final times and
// mode 4 announces a new task name. Only mode 4 works without a report; any other mode does
// nothing.
void CSolverLink::ShowTaskStatus(const CStatusReport* report, int mode) {
    IStatusPane* pane = Pane();
    if (pane == nullptr)
        return;
    if (mode == 4) {
        // The fresh waiting line below gives the next progress report something to overwrite, so
        // the rename notice stays readable.
        pane->ReplaceLastLine("Task renamed. New task name: " + m_taskName);
        pane->AppendText("Waiting for status information...");
        return;
    }
    if (report == nullptr)
        return;
    const CStatusReport& r = *report;
    if (mode == 1) {
        // A paused Solver's clock stands still: its report keeps the time of the last one.
        if (!r.paused)
            m_elapsedText = FormatElapsedTime(r.elapsedSeconds);
        pane->ReplaceLastLine(m_elapsedText + FormatStatusProgress(r, "plane wave"));
        return;
    }
    if (mode != 3)
        return;
    // Serves only to carry the elapsed seconds to FormatCalculatingTime.
    CTaskReply total;
    total.elapsedSeconds = r.elapsedSeconds;
    pane->AppendText(FormatCalculatingTime(total));
    // The time of one unit of the work, E / D. A count the Solver did not make (−1) or that is
    // 0 gives a divisor below 1: that line is left out. Products of counts in 64 bits.
    const auto t = static_cast<int32_t>(
        std::clamp<int64_t>(r.elapsedSeconds, 0, std::numeric_limits<int32_t>::max()));
    const int64_t steps = r.steps, sections = r.sections, waves = r.planeWaves;
    const bool stepsKnown = steps != -1;
    auto unit = [&](const char* label, int64_t divisor) {
        if (divisor >= 1)
            pane->AppendText(FormatUnitTime(label, t, divisor));
    };
    if (stepsKnown)
        unit("Time of one step calculation", steps);
    if (sections != 0 && sections != -1)
        unit("Time of one section calculation", sections);
    // Without a step count the waves are counted per section. With t = 600, 10 waves and 3
    // sections the divisor is 30, or 20 seconds a wave; with known steps it is 10, or 60 seconds.
    // If the sections are then 0 or -1, the product falls below 1 and the line is left out.
    if (waves != 0 && waves != -1)
        unit("Time of one plane wave calculation", stepsKnown ? waves : waves * sections);
    // Here an unknown or zero count becomes 1 instead of dropping the line. With t = 600, 4 stages
    // and nothing else known, the divisor is 4, or 150 seconds a stage.
    const int64_t stages1 = std::max<int64_t>(r.stages, 1);
    const int64_t sections1 = std::max<int64_t>(sections, 1);
    const int64_t waves1 = std::max<int64_t>(waves, 1);
    unit("Time of one stage calculation",
         stepsKnown ? stages1 * waves1 : stages1 * waves1 * sections1);
}
