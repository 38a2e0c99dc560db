// CSolverLink: the intake of a solved task's results (OUTPUTREADY_NOTIFICATION).
#include "gui/core/solver_link.h"

#include "common/data_folders.h"
#include "common/solv_exception.h"
#include "common/status_pane.h"
#include "common/storage.h"
#include "common/task_mappings.h"
#include "common/task_records.h"
#include "gui/core/instance_sync.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/mi_sync_packet.h"
#include "gui/core/result_file_names.h"
#include "gui/core/returned_task.h"
#include "gui/core/solver_link_document.h"
#include "gui/core/solver_link_messages.h"
#include "gui/core/solver_link_window.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/order_selection.h"
#include "gui/input/orders_file.h"
#include "gui/input/report_exception.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "model/param_codes.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"

#include <span>
#include <vector>

namespace {

constexpr int kBlockSize = 8192;

// The columns the default order report settings of a result show: those of its polarization.
int DefaultOrderColumns(CLvxInParams& in) {
    try {
        switch (in.PolarizationType().GetValue()) {
        case OUT_POLARIZATION_TE:
            return ORDER_POLARIZATION_TE;
        case OUT_POLARIZATION_TM:
            return ORDER_POLARIZATION_TM;
        case OUT_POLARIZATION_NON_POLARIZED:
            return ORDER_POLARIZATION_NP;
        case OUT_POLARIZATION_GENERAL:
            return ORDER_POLARIZATION_GENERAL;
        default:
            return ORDER_POLARIZATION_ANY;
        }
    } catch (const CLvxException&) {
        return ORDER_POLARIZATION_ANY;
    }
}

} // namespace

void CSolverLink::ShowSolveFailure(const CTaskResult& r) {
    std::string first, second;
    const bool withParameters = r.group[0] != -1;
    if (withParameters)
        FailingParameterTexts(r, first, second);
    const std::string parameters = withParameters ? "\n" + first + "\n" + second : std::string();
    std::string text;
    switch (r.category) {
    case CATEGORY_MEMORY:
        text = std::string("A memory error occurred during calculation.\nMemory exception: ") +
               CMemException::GetMessageText(r.value) + parameters;
        break;
    case CATEGORY_LVX:
        text = "Bad results!" + parameters;
        break;
    case CATEGORY_CHECK:
        text = std::string("Wrong input parameters.\n") +
               CCheckException::GetMessageText(r.value, -1) + parameters;
        break;
    case CATEGORY_SOLVER:
        text = "An error occurred during calculation.\n" + CSolvException::GetMessageText(r.value) +
               parameters;
        break;
    case CATEGORY_OUT_CREATION:
        text = "An error occurred during calculation.\nSolver failed to create output parameters!";
        break;
    case CATEGORY_OUT_NOT_FILLED:
        text = "An error occurred during calculation.\nAll results are bad!";
        break;
    default:
        // The outcome's own category: the transfer's is 0 for every task the Solver accepted.
        text = "Calculation failed!\nError type: " + std::to_string(r.category) + parameters;
        break;
    }
    ShowLinkMessage(text, kLinkErrorCaption, EMessageIcon::Warning);
}

int CSolverLink::OnOutputReady(const CTaskReply& reply) {
    if (!m_solving)
        return 0;
    std::vector<uint8_t> input, plan, blob;
    if (reply.kind == 1) {
        if (reply.result.stopped) {
            ShowLinkMessage("Calculation stopped!", kLinkInfoCaption, EMessageIcon::Information);
            SetSolving(false, 1);
            CloseInputMapping();
            return 1;
        }
        if (!reply.transferResult.ok) {
            // The Solver could not hand the output over (a full /dev/shm) and has forgotten
            // the task: there is nothing to read and nothing to acknowledge.
            if (!reply.result.ok)
                ShowSolveFailure(reply.result);
            else
                ShowLinkMessage("Failed to transfer output data.\n" +
                                    GetTaskCategoryText(reply.transferResult.category,
                                                        reply.transferResult.value),
                                kLinkErrorCaption, EMessageIcon::Warning);
            SetSolving(false, 0);
            return 1;
        }
        if ((reply.transferFlags & TRANSFER_MAPPING) == 0) {
            ShowLinkMessage("Can't determine name of the file with output data", kLinkErrorCaption,
                            EMessageIcon::Warning);
            SetSolving(false, 0);
            return 0;
        }
        if (reply.contentMask != 0) {
            std::unique_ptr<platform::SharedMapping> output = platform::SharedMapping::Open(
                reply.outputName, platform::SharedMapping::Access::ReadOnly);
            if (!output) {
                ShowLinkMessage("Can't open file containing output data", kLinkErrorCaption,
                                EMessageIcon::Warning);
                SetSolving(false, 0);
                return 0;
            }
            if (reply.inputsIncluded) {
                STaskOutputBlocks blocks;
                ReadTaskOutputBlocks(std::span<const uint8_t>(output->Data(), output->Size()),
                                     reply.contentMask, blocks);
                input.assign(blocks.input.begin(), blocks.input.end());
                plan.assign(blocks.plan.begin(), blocks.plan.end());
                blob.assign(blocks.blob.begin(), blocks.blob.end());
            }
        }
        if (!reply.result.ok)
            ShowSolveFailure(reply.result);
        // The Solver forgets the task (and closes its output) once it is read.
        CTaskRequest ack;
        ack.window = m_frame;
        ack.clientType = CLIENT_INTERACTIVE;
        CStorage packet(kBlockSize);
        ack.Write(&packet);
        platform::SendCopyData(m_solverWindow, m_frame, OUTPUT_READ, packet.GetBytes());
    }
    SetSolving(false, 0);
    if (!reply.result.ok)
        return 1;
    TakeResult(reply, input, plan, blob);
    return 1;
}

void CSolverLink::TakeResult(const CTaskReply& reply, const std::vector<uint8_t>& inputBytes,
                             const std::vector<uint8_t>& planBytes,
                             const std::vector<uint8_t>& blob) {
    // The returned objects; what an error of the model or the memory manager left unread
    // stays at its initial state, and the intake goes on with what was read.
    CLvxInParams input;
    CScanParams plan;
    const bool planRead = LoadReturnedTask(inputBytes, planBytes, input, plan);

    CStatusReport times;
    times.elapsedSeconds = reply.elapsedSeconds;
    times.steps = reply.steps;
    times.sections = reply.sections;
    times.planeWaves = reply.planeWaves;
    times.stages = reply.stages;
    ShowTaskStatus(&times, 3);

    m_window.RedockToolBars();
    m_window.ActivateRightPane();
    m_window.UpdateLayersTabCommands();
    m_window.Beep();

    if (!planRead) {
        // Without the record of its steps the result holds nothing to keep.
        ShowLinkMessage("The results of the task cannot be read: the record of its steps is "
                        "damaged.",
                        kLinkErrorCaption, EMessageIcon::Warning);
        m_window.ReloadRightPane();
        return;
    }
    ISolverLinkDocument* document = m_document ? m_document() : nullptr;
    std::string name = reply.taskName;
    bool saved = false;
    while (document != nullptr) {
        if (!m_window.AskResultName(name)) {
            if (AskLinkQuestion("The calculations for your problem\nwill be lost, continue?",
                                kLinkPlainCaption))
                break;
            continue;
        }
        CLvxTaskParams& store = document->GetTaskParams();
        // The name is taken only once its task file is written: a file that cannot be written
        // leaves the names, the folder and the orders file as they were.
        const int check = store.CheckTaskName(name);
        if (check == RESULT_NAME_TAKEN) {
            ShowLinkMessage(
                "Results with specified name already exist.\nPlease specify another name",
                kLinkPlainCaption, EMessageIcon::Warning);
            continue;
        }
        if (check != RESULT_OK) {
            ShowLinkMessage("Error: can't save results", kLinkErrorCaption, EMessageIcon::Warning);
            continue;
        }
        std::string folder;
        GetResultsFolder(folder);
        if (!CLvxTaskParams::WriteTaskFile(folder + MakeTaskFileName(name), input, plan, blob,
                                           reply.elapsedSeconds)) {
            ShowLinkMessage("Can't save binary results file", kLinkErrorCaption,
                            EMessageIcon::Warning);
            continue;
        }
        store.AddSavedTaskName(name);
        // Settings of the order report that a result starts with; a file that cannot be
        // written is no loss (the result then shows the default settings).
        WriteDefaultOrdersFile(folder + MakeOrdersFileName(name), DefaultOrderColumns(input));
        saved = true;
        break;
    }
    if (saved) {
        CMISyncP_CommandAndString(1, name).Send(false);
        m_window.GetResultsTab().AddResultItem(name);
    }
    m_window.ReloadRightPane();
}
