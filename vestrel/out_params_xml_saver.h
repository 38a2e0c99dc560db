// COutParamsXMLSaver: Vestrel's result file, the XML document with the root "Solved_task".
//
// Vestrel writes it once per run, after its conversation with the Solver has ended (the
// Solver's output, if any, read into the scanning plan's step records):
//
//   SVestrelResultState state;
//   state.inParams = &common.inParams;
//   state.lastReply = &common.lastReply;
//   state.lastMessageKind = common.lastMessageKind;
//   state.inputError = common.inputError;
//   state.inputErrorText = common.inputErrorText;
//   try {
//       COutParamsXMLSaver::SaveToFile(common.outputFileName.c_str(), &common.scanParams, &state);
//   } catch (const CXMLLoadException& e) {
//       VestrelPrint("%s\n", e.GetErrorText());
//   }
//
// The document:
//   Solved_task
//     Error | Check         the outcome of the task when it produced a message; the document
//                           then ends with it
//     About_task            Calculating_time, Solved_at
//     Steps                 one Step per computed step, in the order of the plan: the real
//                           kinds, the integer kinds, the border and layer kinds; a task
//                           without scanning has one Step "no scanning"
//       Step                attributes naming the step; children: one Error (a step without
//                           result) or Far_field (its Order elements) and, with near-field
//                           results, Near_field (Upper_border and Lower_border with Point
//                           elements)
// The Steps of two-dimensional scannings lie in Steps with the others.
//
// Every number is written with "." as decimal point and without grouping, whatever the locale;
// Solved_at alone is the date and time in the process's own locale ("%x, %X"). Element and
// attribute names are spelled as the users' scripts know them, including the doubled final "s"
// of the two "..._Maximal_number_of_accountable_terms_orderss" attributes.
//
// Every failure of the writer is a CXMLLoadException: code 2 when the document cannot be made,
// 49 when a node cannot be added or the file cannot be saved (the file is then left as it was:
// the document is saved through a temporary file). A step without result is no failure: it is
// written as the step's Error element.
#pragma once

#include "reports/xml_document.h"

#include <cstdint>
#include <memory>
#include <string>

class CInParams;
class CScanParams;
class CStepOutParams;
class CTaskReply;
class CTaskResult;

// What the writer reads of Vestrel's state; nothing is owned. The input is read only (the
// counts of propagating orders are taken on a private copy).
struct SVestrelResultState {
    CInParams* inParams = nullptr;         // the task input (as returned by the Solver)
    const CTaskReply* lastReply = nullptr; // the Solver's last reply; null: none came
    uint32_t lastMessageKind = 0;          // kind of the last message received, status included
    bool inputError = false;               // the XML input file could not be read
    std::string inputErrorText;            // the reader's message then
};

class COutParamsXMLSaver {
public:
    // Builds the document and saves it under fileName. A null state (or plan, or input) gives
    // the document with the message "Internal error". Throws CXMLLoadException 2 or 49.
    static void SaveToFile(const char* fileName, CScanParams* scanParams,
                           const SVestrelResultState* state);
    // The message of a solve whose outcome failed (not ok, not stopped), as the Error element
    // of the document gives it: a heading line, then the reason.
    static std::string GetSolveFailureText(const CTaskResult& outcome);

    virtual ~COutParamsXMLSaver();
    COutParamsXMLSaver(const COutParamsXMLSaver&) = delete;
    COutParamsXMLSaver& operator=(const COutParamsXMLSaver&) = delete;

private:
    COutParamsXMLSaver();

    // The whole tree.
    void WriteDocument();
    // The message element, when one applies; true when none was written and the document goes
    // on.
    bool WriteTaskMessages(CXmlNode root);
    void WriteTransferMessage(CXmlNode root);
    void WriteCheckMessage(CXmlNode root);
    void WriteSolveMessage(CXmlNode root);
    void WriteStoppedMessage(CXmlNode root);
    // Sets the message-written flag; "Check" when check, else "Error", with the text.
    void AddMessageElement(const std::string& text, CXmlNode parent, bool check);
    void WriteAboutTask(CXmlNode aboutTask);

    // Steps (out_params_xml_steps.cpp).
    void WriteNoScanningStep();
    void WriteRealKindSteps(int kind);
    void WriteIntKindSteps(int kind);
    void WriteLBKindSteps(int kind);
    // The Steps of the two-dimensional scanning in `column` that range `range` of a first
    // parameter of `group` and `kind` (for a border or layer kind, the range of item `item`)
    // contributes.
    void Write2DSteps(int column, int group, int kind, int item, int range);
    // A new Step in the current step container.
    CXmlNode AppendStep();

    // Results of a step (out_params_xml_results.cpp).
    void WriteStepResults(CStepOutParams* step, CXmlNode stepElement);
    void WriteStepError(const CStepOutParams* step, CXmlNode stepElement);
    void WriteFarField(CStepOutParams& step, CXmlNode stepElement);
    void WriteNearField(const CStepOutParams& step, CXmlNode stepElement);

    // Node operations: a failure ends the writing with CXMLLoadException 49.
    static CXmlNode AppendElement(CXmlNode parent, const char* name);
    static void SetAttribute(CXmlNode element, const char* name, const std::string& value);
    static void SetText(CXmlNode element, const std::string& text);

    std::unique_ptr<CXmlDocument> m_document;
    CScanParams* m_scanParams = nullptr;
    const SVestrelResultState* m_state = nullptr;
    bool m_messageWritten = false;
    // Where the next Step goes.
    CXmlNode m_stepContainer;
};
