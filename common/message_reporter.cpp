/*
 * Passes message boxes to the registered reporter, or to the error stream when there is none, and
 * returns the answer. The button row of a box decides which answers count: default buttons and
 * scripted answers are checked against it. The shared state is one pointer to the current
 * reporter, which the scoped class replaces and later restores.
 */
#include "common/message_reporter.h"

#include <algorithm>
#include <atomic>
#include <iostream>

namespace {

// Atomic for the pointer alone: the reporter must outlive its registration and any call still
// running in it.
std::atomic<IMessageReporter*> g_reporter{nullptr};

bool HasButton(EMessageButtons buttons, EMessageAnswer answer) {
    const std::vector<EMessageAnswer> row = ButtonsOf(buttons);
    return std::find(row.begin(), row.end(), answer) != row.end();
}

} // namespace

std::vector<EMessageAnswer> ButtonsOf(EMessageButtons buttons) {
    switch (buttons) {
    case EMessageButtons::Ok:
        return {EMessageAnswer::Ok};
    case EMessageButtons::OkCancel:
        return {EMessageAnswer::Ok, EMessageAnswer::Cancel};
    case EMessageButtons::YesNo:
        return {EMessageAnswer::Yes, EMessageAnswer::No};
    case EMessageButtons::YesNoCancel:
        return {EMessageAnswer::Yes, EMessageAnswer::No, EMessageAnswer::Cancel};
    }
    // Reached only by a value outside the enumeration. The row is never empty, which
    // DefaultAnswerOf needs for front().
    return {EMessageAnswer::Ok};
}

EMessageAnswer DefaultAnswerOf(const SMessageBox& box) {
    if (HasButton(box.buttons, box.defaultButton))
        return box.defaultButton;
    // A YesNo box left with the structure's default button Ok is answered Yes, the first of its
    // row.
    return ButtonsOf(box.buttons).front();
}

bool EscapeAnswerOf(EMessageButtons buttons, EMessageAnswer& answer) {
    switch (buttons) {
    case EMessageButtons::Ok:
        answer = EMessageAnswer::Ok;
        return true;
    case EMessageButtons::OkCancel:
    case EMessageButtons::YesNoCancel:
        answer = EMessageAnswer::Cancel;
        return true;
    case EMessageButtons::YesNo:
        // The answer argument stays untouched here, so callers must test the return value first.
        return false;
    }
    return false;
}

const char* AnswerName(EMessageAnswer answer) {
    switch (answer) {
    case EMessageAnswer::Ok:
        return "OK";
    case EMessageAnswer::Cancel:
        return "Cancel";
    case EMessageAnswer::Yes:
        return "Yes";
    case EMessageAnswer::No:
        return "No";
    }
    return "?";
}

void SetMessageReporter(IMessageReporter* reporter) {
    g_reporter = reporter;
}

IMessageReporter* GetMessageReporter() {
    return g_reporter;
}

EMessageAnswer ReportMessage(const SMessageBox& box) {
    // Read once into a local, so a change by another thread between test and call cannot make it
    // null.
    IMessageReporter* reporter = g_reporter;
    if (reporter != nullptr)
        return reporter->ShowMessage(box);
    CStreamMessageReporter console(std::cerr);
    return console.ShowMessage(box);
}

void ReportMessage(const std::string& text, const std::string& caption, EMessageIcon icon) {
    SMessageBox box;
    box.text = text;
    box.caption = caption;
    box.icon = icon;
    ReportMessage(box);
}

EMessageAnswer CStreamMessageReporter::ShowMessage(const SMessageBox& box) {
    if (!box.caption.empty())
        m_out << box.caption << ": ";
    m_out << box.text;
    if (box.text.empty() || box.text.back() != '\n')
        m_out << '\n';
    const EMessageAnswer answer = DefaultAnswerOf(box);
    // A YesNo question "Continue?" with default No adds the line "(Yes, No; answered No)".
    if (box.buttons != EMessageButtons::Ok) {
        // A question nobody can answer here: say what was taken for the answer.
        m_out << "(";
        const char* separator = "";
        for (EMessageAnswer b : ButtonsOf(box.buttons)) {
            m_out << separator << AnswerName(b);
            separator = ", ";
        }
        m_out << "; answered " << AnswerName(answer) << ")\n";
    }
    m_out.flush();
    return answer;
}

EMessageAnswer CRecordingMessageReporter::ShowMessage(const SMessageBox& box) {
    shown.push_back(box);
    if (answers.empty())
        return DefaultAnswerOf(box);
    const EMessageAnswer answer = answers.front();
    // A refused answer is used up as well: the script Cancel, Yes for two YesNo boxes gives the
    // first its default and the second Yes.
    answers.pop_front();
    if (!HasButton(box.buttons, answer)) {
        ++badAnswers;
        return DefaultAnswerOf(box);
    }
    return answer;
}

// The previous reporter is saved before the new one is set. Overlapping scopes must end in reverse
// order, or an outdated pointer is put back.
CScopedMessageReporter::CScopedMessageReporter(IMessageReporter* reporter)
    : m_previous(GetMessageReporter()) {
    SetMessageReporter(reporter);
}

CScopedMessageReporter::~CScopedMessageReporter() {
    SetMessageReporter(m_previous);
}
