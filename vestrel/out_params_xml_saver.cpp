// The result document, its messages and About_task.
#include "vestrel/out_params_xml_saver.h"

#include "common/task_records.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/scan_params.h"
#include "vestrel/result_xml_values.h"
#include "vestrel/xml_load_exception.h"

#include <ctime>
#include <new>

namespace {

// Code of a document that cannot be made, and of a node or a file that cannot be written.
constexpr int kNoDocument = 2;
constexpr int kNotSaved = 49;

// The status text of a failed outcome after a line break, or nothing when its category has no
// text. A failed outcome never goes into the file without its text.
std::string StatusLine(const CTaskResult& outcome) {
    const std::string text = GetTaskCategoryText(outcome.category, outcome.value);
    return text.empty() ? std::string() : "\n" + text;
}

// The message of a failure that has no text of its own: its category, then its status text.
std::string FailureText(const char* heading, const CTaskResult& outcome) {
    return std::string(heading) + "\nError type: " + ResultInt(outcome.category) +
           StatusLine(outcome);
}

} // namespace

COutParamsXMLSaver::COutParamsXMLSaver() = default;

COutParamsXMLSaver::~COutParamsXMLSaver() = default;

void COutParamsXMLSaver::SaveToFile(const char* fileName, CScanParams* scanParams,
                                    const SVestrelResultState* state) {
    // The texts of outcome categories 6 to 8 come from the model's and the kernel's tables.
    InstallModelMessageLookups();
    COutParamsXMLSaver saver;
    try {
        saver.m_document = std::make_unique<CXmlDocument>();
    } catch (const std::bad_alloc&) {
        throw CXMLLoadException(kNoDocument, -1);
    }
    saver.m_scanParams = scanParams;
    saver.m_state = state;
    saver.WriteDocument();
    if (fileName == nullptr || !saver.m_document->SaveIndented(fileName))
        throw CXMLLoadException(kNotSaved, -1);
}

void COutParamsXMLSaver::WriteDocument() {
    // The document comes into being with its root.
    CXmlNode root = m_document->CreateRoot("Solved_task");
    if (!root)
        throw CXMLLoadException(kNoDocument, -1);
    if (!WriteTaskMessages(root))
        return;
    WriteAboutTask(AppendElement(root, "About_task"));
    m_stepContainer = AppendElement(root, "Steps");
    if (Scan_GetNoScanning(m_scanParams)) {
        WriteNoScanningStep();
        return;
    }
    for (int kind = 0; kind < kScanRealKinds; ++kind)
        WriteRealKindSteps(kind);
    for (int kind = 0; kind < kScanIntKinds; ++kind)
        WriteIntKindSteps(kind);
    for (int kind = 0; kind < kScanLBKinds; ++kind)
        WriteLBKindSteps(kind);
}

bool COutParamsXMLSaver::WriteTaskMessages(CXmlNode root) {
    if (m_state == nullptr || m_scanParams == nullptr || m_state->inParams == nullptr) {
        AddMessageElement("Internal error", root, false);
        return false;
    }
    if (m_state->inputError) {
        AddMessageElement("Error loading input parameters: " + m_state->inputErrorText, root,
                          false);
        return false;
    }
    switch (m_state->lastMessageKind) {
    case READ_NOTIFICATION:
        WriteTransferMessage(root);
        break;
    case CHECKED_NOTIFICATION:
        WriteCheckMessage(root);
        break;
    case OUTPUTREADY_NOTIFICATION:
        WriteSolveMessage(root);
        break;
    case TASK_REMOVED_NOTIFICATION:
        WriteStoppedMessage(root);
        break;
    default:
        break;
    }
    return !m_messageWritten;
}

void COutParamsXMLSaver::WriteTransferMessage(CXmlNode root) {
    const CTaskReply* reply = m_state->lastReply;
    if (reply == nullptr || reply->kind != 1)
        return;
    if (!reply->transferResult.ok)
        AddMessageElement("Failed to transfer input parameters." +
                              StatusLine(reply->transferResult),
                          root, false);
}

void COutParamsXMLSaver::WriteCheckMessage(CXmlNode root) {
    const CTaskReply* reply = m_state->lastReply;
    if (reply == nullptr || reply->kind != 1)
        return;
    const CTaskResult& outcome = reply->result;
    if (outcome.ok) {
        // A check whose input never arrived whole has not passed.
        if (!reply->transferResult.ok)
            AddMessageElement(FailureText("Checking failed!", reply->transferResult), root, false);
        else
            AddMessageElement("Input parameters have been checked successfully.", root, true);
        return;
    }
    switch (outcome.category) {
    case CATEGORY_MEMORY:
        AddMessageElement("Memory error." + StatusLine(outcome), root, false);
        break;
    case CATEGORY_LVX:
        AddMessageElement("Internal error." + StatusLine(outcome), root, false);
        break;
    case CATEGORY_CHECK:
        // The check message is the status text of category 8.
        AddMessageElement(GetTaskCategoryText(outcome.category, outcome.value), root, false);
        break;
    default:
        AddMessageElement(FailureText("Checking failed!", outcome), root, false);
        break;
    }
}

void COutParamsXMLSaver::WriteSolveMessage(CXmlNode root) {
    const CTaskReply* reply = m_state->lastReply;
    if (reply == nullptr || reply->kind != 1)
        return;
    const CTaskResult& outcome = reply->result;
    if (outcome.stopped) {
        AddMessageElement("Solving stopped!", root, false);
        return;
    }
    if ((reply->transferFlags & TRANSFER_MAPPING) == 0) {
        AddMessageElement("Cannot determine name of the file with output data!", root, false);
        return;
    }
    if (outcome.ok) {
        // The results were computed but did not reach this program whole.
        if (!reply->transferResult.ok)
            AddMessageElement(FailureText("Solving failed!", reply->transferResult), root, false);
        return;
    }
    AddMessageElement(GetSolveFailureText(outcome), root, false);
}

std::string COutParamsXMLSaver::GetSolveFailureText(const CTaskResult& outcome) {
    InstallModelMessageLookups();
    const std::string text = GetTaskCategoryText(outcome.category, outcome.value);
    switch (outcome.category) {
    case CATEGORY_MEMORY:
        return "A memory error occurred during calculation.\nMemory exception: " + text;
    case CATEGORY_LVX:
        return "Bad results!" + StatusLine(outcome);
    case CATEGORY_CHECK:
        return "Wrong input parameters.\n" + text;
    case CATEGORY_SOLVER:
        return "An error occurred during calculation.\n" + text;
    case CATEGORY_OUT_CREATION:
        return "Solver failed to create output parameters!";
    case CATEGORY_OUT_NOT_FILLED:
        return "All results are bad!";
    default:
        return FailureText("Solving failed!", outcome);
    }
}

void COutParamsXMLSaver::WriteStoppedMessage(CXmlNode root) {
    AddMessageElement("Solving stopped!", root, false);
}

void COutParamsXMLSaver::AddMessageElement(const std::string& text, CXmlNode parent, bool check) {
    m_messageWritten = true;
    CXmlNode element = AppendElement(parent, check ? "Check" : "Error");
    SetText(element, text);
}

void COutParamsXMLSaver::WriteAboutTask(CXmlNode aboutTask) {
    const int64_t elapsed = m_state->lastReply != nullptr ? m_state->lastReply->elapsedSeconds : 0;
    SetText(AppendElement(aboutTask, "Calculating_time"), ResultCalculatingTime(elapsed));

    // The moment of writing, in the date and time forms of the process's own locale.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[128] = "";
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof text, "%x, %X", &local);
    SetText(AppendElement(aboutTask, "Solved_at"), text);
}

CXmlNode COutParamsXMLSaver::AppendElement(CXmlNode parent, const char* name) {
    CXmlNode element = parent.AppendElement(name);
    if (!element)
        throw CXMLLoadException(kNotSaved, -1);
    return element;
}

void COutParamsXMLSaver::SetAttribute(CXmlNode element, const char* name,
                                      const std::string& value) {
    if (!element.SetAttribute(name, value))
        throw CXMLLoadException(kNotSaved, -1);
}

void COutParamsXMLSaver::SetText(CXmlNode element, const std::string& text) {
    // An empty text adds no node: the element stays empty, as it would with an empty value.
    if (!text.empty() && !element.SetText(text))
        throw CXMLLoadException(kNotSaved, -1);
}
