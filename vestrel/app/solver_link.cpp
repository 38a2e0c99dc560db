/*
 * Submits one check or solve task to the Solver and handles its messages until the task ends.
 * Submit packs the input into a shared mapping and sends a request that names it, with the
 * endpoint of CreateCommWindow as the reply address, so that endpoint must exist first.
 * OnSolverMessage hands each readable record to its handler, which reports on the console, updates
 * the common data and calls Finish when the task is over. RunConversationLoop waits for these
 * messages and returns once the task has finished or the Solver has gone.
 */
#include "vestrel/app/solver_link.h"

#include "common/elapsed_time.h"
#include "common/failure_origin.h"
#include "common/problem_number.h"
#include "common/storage.h"
#include "common/task_mappings.h"
#include "common/task_times.h"
#include "common/wire.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "model/scan_binary.h"
#include "model/scan_failure_text.h"
#include "model/task_request.h"
#include "platform/endpoint.h"
#include "platform/message_queue.h"
#include "platform/shared_mapping.h"
#include "vestrel/app/common_data.h"
#include "vestrel/out_params_xml_saver.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <vector>

namespace {

constexpr int kBlockSize = 8192;

// The task input as the Solver reads it: L1, the input parameters with four zero bytes, L2,
// the scanning plan, and a final 0.
bool PackInput(CStorage& params, CStorage& plan) {
    CCommonData& c = GetCommonData();
    try {
        c.inParams.UpdateSizes();
        c.inParams.Write(&params);
    } catch (const CLvxException& e) {
        VestrelPrint("ERROR: Kernel exception: %s\n", e.GetMessage());
        LogFailureOrigin(std::string("The task input cannot be packed: ") + e.GetMessage(),
                         e.GetOrigin());
        // With writeOutput cleared VestrelMain writes no result file; Submit sets the exit code.
        c.writeOutput = false;
        return false;
    } catch (const CMemException& e) {
        VestrelPrint("ERROR: Memory exception: %s\n", e.GetMessage());
        LogFailureOrigin(std::string("The task input cannot be packed: ") + e.GetMessage(),
                         e.GetOrigin());
        c.writeOutput = false;
        return false;
    }
    Scan_Write(&c.scanParams, &plan, true, 1);
    WireWriteU32(&params, 0);
    return true;
}

// The mapping is filled before the request goes out, so the input is in place when the Solver
// learns its name. Each failure returns false with an exit code set and the result file switched
// off; the caller must not wait for replies then.
bool Submit(const std::string& taskName, bool check) {
    CCommonData& c = GetCommonData();
    // No two tasks of any clients may name the same mappings, with or without the shared
    // counter.
    const uint32_t problem = TakeProblemNumber();
    CStorage params(kBlockSize);
    CStorage plan(kBlockSize);
    if (!PackInput(params, plan)) {
        c.Fail(VESTREL_EXIT_INPUT_ERROR);
        return false;
    }
    // Both names come from one problem number. Only the input mapping is made here; the output
    // name just travels in the request, and OnOutputReady opens the name that the reply gives.
    std::string inputName = TaskInputMappingName(problem);
    std::string outputName = TaskOutputMappingName(problem);

    // A live mapping of our name belongs to another task: never write into it.
    std::error_code mappingError;
    c.inputMapping = CreateTaskInputMapping(inputName, {&params, &plan, nullptr}, &mappingError);
    if (!c.inputMapping) {
        VestrelPrint("ERROR: Creating file mapping.\n");
        if (mappingError == std::errc::no_space_on_device)
            VestrelPrint("%s\n", platform::SharedMapping::DescribeError(mappingError).c_str());
        c.writeOutput = false;
        c.Fail(VESTREL_EXIT_TASK_FAILED);
        return false;
    }

    CTaskRequest request =
        MakeTaskRequest(c.inParams, problem, check, taskName, inputName, outputName);
    request.window = c.commWindow->Handle();
    request.contentMask = CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN;
    request.clientType = CLIENT_CONSOLE;
    CStorage packet(kBlockSize);
    request.Write(&packet);
    platform::SendResult sent =
        platform::SendCopyData(c.solverWindow, c.commWindow->Handle(), NEW_TASK, packet.GetBytes());
    if (!sent.Ok()) {
        // The Solver only queues a request: no answer means it is gone or hangs, and no reply
        // would ever come.
        c.inputMapping.reset();
        VestrelPrint("ERROR: Cannot send the task to Lumavex Solver.\n");
        c.writeOutput = false;
        c.Fail(VESTREL_EXIT_NO_SOLVER);
        return false;
    }
    return true;
}

// Marks the end of the conversation; the endpoint's callback sees the flag and posts the quit. A
// failure sets the exit code only if none was set earlier. writeOutput is left alone, so a failed
// task still gets a result file unless the handler cleared it.
void Finish(bool failed) {
    CCommonData& c = GetCommonData();
    c.finished = true;
    if (failed)
        c.Fail(VESTREL_EXIT_TASK_FAILED);
}

} // namespace

bool RegisterVestrelWindowClass() {
    // Endpoints need no class: nothing to register here.
    return true;
}

bool CreateCommWindow() {
    CCommonData& c = GetCommonData();
    try {
        c.commWindow =
            std::make_unique<platform::Endpoint>([](const platform::Message& m) -> int64_t {
                if (m.type != platform::MessageType::CopyData)
                    return 0;
                OnSolverMessage(m.kind, m.data);
                CCommonData& common = GetCommonData();
                // The quit is posted after the handler has returned, so a handler ends the
                // conversation just by setting the flag and still runs to its own end.
                if (common.finished && common.commWindow)
                    common.commWindow->PostQuit(0);
                return 0;
            });
    } catch (const std::exception&) {
        return false;
    }
    c.commWindow->SetTitle("Name");
    return true;
}

bool SubmitCheckTask(const std::string& taskName) {
    return Submit(taskName, true);
}
bool SubmitSolveTask(const std::string& taskName) {
    return Submit(taskName, false);
}

void OnSolverMessage(uint64_t kind, std::span<const uint8_t> data) {
    CCommonData& c = GetCommonData();
    if (data.data() == nullptr || data.empty())
        return;
    CStorage stream(kBlockSize);
    stream.Load(data.data(), static_cast<int>(data.size()));
    // Recorded for every message that is not empty, while lastReply changes only with a readable
    // reply record: a status report changes the kind alone, and lastReply still holds the last
    // notification.
    c.lastMessageKind = static_cast<uint32_t>(kind);
    switch (kind) {
    case READ_NOTIFICATION:
    case CHECKED_NOTIFICATION:
    case OUTPUTREADY_NOTIFICATION:
    case TASK_REMOVED_NOTIFICATION:
    case TASK_RENAMED_NOTIFICATION: {
        CTaskReply reply;
        if (!reply.Read(&stream))
            return; // a damaged record tells nothing
        c.lastReply = reply;
        c.hasReply = true;
        if (kind == READ_NOTIFICATION)
            OnReadNotification(reply);
        else if (kind == CHECKED_NOTIFICATION)
            OnCheckedNotification(reply);
        else if (kind == OUTPUTREADY_NOTIFICATION)
            OnOutputReady(reply);
        else if (kind == TASK_REMOVED_NOTIFICATION)
            OnTaskRemoved(reply);
        else
            OnTaskRenamed(reply);
        break;
    }
    case STATUS_INFO: {
        CStatusReport report;
        if (report.Read(&stream))
            OnStatusInfo(report);
        break;
    }
    default:
        break;
    }
}

// A reply of another kind than 1 is ignored. After a good transfer only the input mapping is
// released and the wait goes on; a failed transfer ends the task here.
void OnReadNotification(const CTaskReply& reply) {
    CCommonData& c = GetCommonData();
    if (reply.kind != 1)
        return;
    c.inputMapping.reset();
    if (reply.transferResult.ok)
        return;
    PrintStatusLine("Calculation finished\n");
    VestrelPrint("ERROR: Failed to transfer input parameters.\n");
    Finish(true);
}

void OnCheckedNotification(const CTaskReply& reply) {
    CCommonData& c = GetCommonData();
    if (reply.kind == 1)
        c.inputMapping.reset();
    const CTaskResult& r = reply.result;
    if (r.ok) {
        VestrelPrint("Input parameters have been checked successfully.\n");
        VestrelPrint("Approximate memory requirements for the task are:\n");
        VestrelPrint(
            "%s\n",
            FormatMemorySize("Physical memory", static_cast<uint32_t>(r.physicalMemory)).c_str());
        VestrelPrint("%s\n", FormatMemorySize("Virtual memory without cache",
                                              static_cast<uint32_t>(r.virtualMemoryWithoutCache))
                                 .c_str());
        VestrelPrint("%s\n", FormatMemorySize("Virtual memory with cache",
                                              static_cast<uint32_t>(r.virtualMemoryWithCache))
                                 .c_str());
        // A check whose input did not arrive whole has not passed.
        Finish(!reply.transferResult.ok);
        return;
    }
    std::string text = "Check failed\n";
    if (r.category == CATEGORY_MEMORY)
        text += "Memory error";
    else if (r.category == CATEGORY_CHECK)
        text += CCheckException::GetMessageText(r.value, -1);
    if (r.group[0] != -1) {
        text += "\n";
        // Held to 0..2 whatever the record says: -1 gives 0 and 5 gives 2, so the index i is never
        // above 1.
        int count = r.contextCount < 0 ? 0 : (r.contextCount > 2 ? 2 : r.contextCount);
        // The parameter lines run together; an unknown group gives an empty one.
        for (int i = 0; i < count; ++i)
            text += Scan_GetFailingParameterText(&c.scanParams, r, i);
    }
    // The line ends here: what follows (where the details are written) starts a line of its own.
    if (text.back() != '\n')
        text += "\n";
    VestrelPrint("%s", text.c_str());
    Finish(true);
}

// A reply of kind 1 first goes through the transfer: read the mapping, then acknowledge. Other
// kinds skip this with both streams empty. The outcome is then judged in order: solve failed,
// transfer failed, results not loadable, success. Each way out calls Finish once.
void OnOutputReady(const CTaskReply& reply) {
    CCommonData& c = GetCommonData();
    CStorage paramsStream(kBlockSize);
    CStorage planStream(kBlockSize);
    if (reply.kind == 1) {
        if (reply.result.stopped) {
            PrintStatusLine("Solving stopped!\n");
            c.inputMapping.reset();
            Finish(true);
            return;
        }
        if ((reply.transferFlags & TRANSFER_MAPPING) == 0) {
            VestrelPrint("ERROR: Can't determine name of the file with output data\n");
            PrintStatusLine("Calculation finished\n");
            Finish(true);
            return;
        }
        // With an empty mask there is nothing to read, yet the acknowledgement below is still
        // sent.
        if (reply.contentMask != 0) {
            auto mapping = platform::SharedMapping::Open(reply.outputName,
                                                         platform::SharedMapping::Access::ReadOnly);
            if (!mapping) {
                VestrelPrint("Can't open file containing output data\n");
                Finish(true);
                return;
            }
            if (reply.inputsIncluded) {
                // A length that runs past the mapping leaves that block (and the ones after
                // it) unread.
                STaskOutputBlocks blocks;
                // The mask lets through just the two blocks used here. They go into streams
                // declared at the top of the method because the mapping's scope ends before they
                // are parsed.
                ReadTaskOutputBlocks(std::span<const uint8_t>(mapping->Data(), mapping->Size()),
                                     reply.contentMask & (CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN),
                                     blocks);
                if (!blocks.input.empty())
                    paramsStream.Load(blocks.input.data(), static_cast<int>(blocks.input.size()));
                if (!blocks.plan.empty())
                    planStream.Load(blocks.plan.data(), static_cast<int>(blocks.plan.size()));
            }
        }
        // Acknowledge while the Solver's own send of this notification still waits.
        CTaskRequest ack;
        ack.window = c.commWindow ? c.commWindow->Handle() : 0;
        ack.clientType = CLIENT_CONSOLE;
        CStorage packet(kBlockSize);
        ack.Write(&packet);
        platform::SendCopyData(c.solverWindow, ack.window, OUTPUT_READ, packet.GetBytes());
    }
    // The "\n" closes the row that status texts were overwriting, so the messages below start on a
    // row of their own.
    PrintStatusLine("Calculation finished\n");
    if (!reply.result.ok) {
        // "Calculation finished" alone reads as success: the console tells what the result
        // file will say.
        VestrelPrint("ERROR: Solving failed.\n%s\n",
                     COutParamsXMLSaver::GetSolveFailureText(reply.result).c_str());
        Finish(true);
        return;
    }
    if (!reply.transferResult.ok) {
        VestrelPrint(
            "ERROR: Failed to transfer output data.\n%s\n",
            GetTaskCategoryText(reply.transferResult.category, reply.transferResult.value).c_str());
        Finish(true);
        return;
    }
    try {
        // The submitted input gives way to what came back with the results. An empty stream is not
        // read, so its part stays as just reset.
        c.inParams.Release();
        c.inParams.Init();
        Scan_Reset(&c.scanParams);
        if (paramsStream.GetSize() > 0)
            c.inParams.Read(&paramsStream);
        if (planStream.GetSize() > 0 && Scan_Read(&c.scanParams, &planStream) == 0) {
            VestrelPrint("ERROR: Kernel exception while loading: %s\n",
                         "the scanning plan with the results is damaged");
            // Parameters and plan may be only partly loaded here, so no result file is made from
            // them; the two catch blocks below do the same.
            c.writeOutput = false;
            Finish(true);
            return;
        }
    } catch (const CLvxException& e) {
        VestrelPrint("ERROR: Kernel exception while loading: %s\n", e.GetMessage());
        LogFailureOrigin(std::string("The results cannot be loaded: ") + e.GetMessage(),
                         e.GetOrigin());
        c.writeOutput = false;
        Finish(true);
        return;
    } catch (const CMemException& e) {
        VestrelPrint("ERROR: Kernel exception while loading: %s\n", e.GetMessage());
        LogFailureOrigin(std::string("The results cannot be loaded: ") + e.GetMessage(),
                         e.GetOrigin());
        c.writeOutput = false;
        Finish(true);
        return;
    }
    VestrelPrint("Task solved successfully!\n");
    VestrelPrint("%s\n", FormatCalculatingTime(reply).c_str());
    int32_t t = static_cast<int32_t>(reply.elapsedSeconds);
    int64_t S = reply.steps, K = reply.sections, W = reply.planeWaves, G = reply.stages;
    // A count of -1 or 0 is taken as 1, so it drops out of the products below instead of turning
    // them negative or into 0.
    int64_t K1 = K < 1 ? 1 : K, W1 = W < 1 ? 1 : W;
    if (S != -1 && S != 0)
        VestrelPrint("%s\n", FormatUnitTime("Time of one step calculation", t, S).c_str());
    if (K != -1 && K != 0)
        VestrelPrint("%s\n", FormatUnitTime("Time of one section calculation", t, K).c_str());
    // Without a step count (S is -1) the waves are multiplied by the sections: W = 5 and K = 3
    // give 15 units. With S = 10 the same W gives 5.
    if (W != -1 && W != 0)
        VestrelPrint(
            "%s\n",
            FormatUnitTime("Time of one plane wave calculation", t, S == -1 ? W * K1 : W).c_str());
    // The same rule for stages: G = 4, W = 5, K = 3 give 60 when S is -1, and 20 when S is 10. A G
    // of 0 or -1 makes D less than 1, and the line is left out.
    int64_t D = S == -1 ? G * W1 * K1 : G * W1;
    if (D >= 1)
        VestrelPrint("%s\n", FormatUnitTime("Time of one stage calculation", t, D).c_str());
    Finish(false);
}

void OnTaskRemoved(const CTaskReply&) {
    // The Solver dropped the task unsolved (it was closed, or the task was deleted there):
    // the console says so, as the result file does.
    PrintStatusLine("Solving stopped!\n");
    VestrelPrint("ERROR: The Solver removed the task before it was solved.\n");
    // The task can be removed before its input was read, so the mapping may still be held at this
    // point.
    GetCommonData().inputMapping.reset();
    Finish(true);
}

void OnTaskRenamed(const CTaskReply& reply) {
    // Only the task's label follows the Solver: where the results are written is the user's
    // choice, not the peer's.
    GetCommonData().taskName = reply.taskName;
    std::string text = "Task renamed. New task name: " + reply.taskName + "\n";
    // On a terminal this text stays, as it ends with "\n"; the waiting text after it has none, and
    // the next status overwrites it.
    PrintStatusLine(text.c_str());
    PrintStatusLine("Waiting for status information...");
}

std::string FormatStatusLine(const CStatusReport& r) {
    std::string time;
    if (!r.paused)
        time = FormatElapsedTime(r.elapsedSeconds);
    const std::string state = FormatStatusProgress(r, "wave");
    std::string line = time + state;
    // Cut to 199 bytes, so a line of 250 keeps its first 199. The time stands in front, and a cut
    // takes the end of the progress text.
    if (line.size() > 199)
        line.resize(199);
    return line;
}

void OnStatusInfo(const CStatusReport& report) {
    PrintStatusLine(FormatStatusLine(report).c_str());
}

// Each round waits up to `probe` for a message, handles what is pending and only then looks at the
// Solver. A final reply already in the queue therefore still counts, even when the Solver exited
// right after sending it.
void RunConversationLoop(std::chrono::milliseconds probe) {
    CCommonData& c = GetCommonData();
    std::shared_ptr<platform::MessageQueue> queue = platform::MessageQueue::ForThisThread();
    for (;;) {
        pollfd p{queue->WaitFd(), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(probe.count()));
        if (queue->DispatchPending(nullptr) || c.finished)
            return;
        if (!IsSolverAlive(c.solverWindow)) {
            // A status text shown in place has no line end, so the cursor moves to a fresh row
            // before the error is printed.
            if (!StatusAsLines() && !c.quiet)
                std::fputs("\n", stdout);
            c.inputMapping.reset();
            VestrelPrint("ERROR: Connection to Lumavex Solver lost.\n");
            c.writeOutput = false;
            c.Fail(VESTREL_EXIT_NO_SOLVER);
            return;
        }
    }
}
