// IMessageReporter: the errors, notices and questions that library code hands up to a person.
//
// A library never shows a window: it describes a message box (text, caption, icon, buttons,
// default button, owner, keep-above flag) and asks the program's reporter, which shows it and
// answers the button pressed. The interactive programs register the toolkit's reporter
// (CWxMessageReporter, common/ui/wx_message_reporter.h) at start; tests register a
// CRecordingMessageReporter with scripted answers. Without a reporter the caption and text go to
// the error stream and the default button is the answer, so a console program or a test without
// one never waits for a person.
//
//   SMessageBox box;
//   box.text = "The calculations for your problem\nwill be lost, continue?";
//   box.caption = "Lumavex";
//   box.icon = EMessageIcon::Question;
//   box.buttons = EMessageButtons::YesNo;
//   box.defaultButton = EMessageAnswer::No;
//   if (ReportMessage(box) == EMessageAnswer::Yes) ...
#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

// The picture beside the text. None shows the text alone; Question is the question mark.
enum class EMessageIcon { None, Error, Warning, Information, Question };

// The rows of buttons a message box can have, left to right.
enum class EMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

// A button, as the default of a box and as the answer to it.
enum class EMessageAnswer { Ok, Cancel, Yes, No };

// Who owns the box: the program's main window (the box is centred on it and keeps it from
// taking input while open), or no window at all (a box shown before or after the main window).
enum class EMessageOwner { MainWindow, None };

struct SMessageBox {
    std::string text; // lines separated by '\n'
    std::string caption;
    EMessageIcon icon = EMessageIcon::None;
    EMessageButtons buttons = EMessageButtons::Ok;
    // A button of `buttons`; any other falls back to the first of the row.
    EMessageAnswer defaultButton = EMessageAnswer::Ok;
    EMessageOwner owner = EMessageOwner::MainWindow;
    // Kept above the windows of every other program while shown.
    bool keepAbove = false;
};

// The buttons of a row, left to right.
std::vector<EMessageAnswer> ButtonsOf(EMessageButtons buttons);
// The box's default button, checked against its row.
EMessageAnswer DefaultAnswerOf(const SMessageBox& box);
// The answer a person gives by closing the box or pressing Escape: Cancel where the row has it,
// OK for a lone OK, none for Yes and No (such a box must be answered by a button).
bool EscapeAnswerOf(EMessageButtons buttons, EMessageAnswer& answer);
// "OK", "Cancel", "Yes", "No": names for logs and test messages.
const char* AnswerName(EMessageAnswer answer);

class IMessageReporter {
public:
    virtual ~IMessageReporter() = default;
    // Shows the box and returns the button pressed; one of the box's row.
    virtual EMessageAnswer ShowMessage(const SMessageBox& box) = 0;
};

// The program's reporter (null: none); not owned. Set and read from any thread; the reporter
// itself decides on which thread it can show a box.
void SetMessageReporter(IMessageReporter* reporter);
IMessageReporter* GetMessageReporter();

// Hands the box to the program's reporter; without one, writes it to the error stream and
// answers its default button.
EMessageAnswer ReportMessage(const SMessageBox& box);
// The same for the common case of a text, a caption and an icon with OK alone.
void ReportMessage(const std::string& text, const std::string& caption, EMessageIcon icon);

// Writes a box as a console program shows it: "caption: text", then the buttons offered when
// there is a choice, and answers the default button.
class CStreamMessageReporter : public IMessageReporter {
public:
    explicit CStreamMessageReporter(std::ostream& out) : m_out(out) {}
    EMessageAnswer ShowMessage(const SMessageBox& box) override;

private:
    std::ostream& m_out;
};

// Records every box and answers from a script, front first; once the script is used up, every
// box gets its default button. An answer that is not a button of the box is refused: the box
// is answered with its default button and the refusal counted in `badAnswers`.
class CRecordingMessageReporter : public IMessageReporter {
public:
    EMessageAnswer ShowMessage(const SMessageBox& box) override;

    std::deque<EMessageAnswer> answers; // the script
    std::vector<SMessageBox> shown;     // every box, in order
    int badAnswers = 0;
};

// Makes `reporter` the program's reporter for a scope and puts the previous one back.
class CScopedMessageReporter {
public:
    explicit CScopedMessageReporter(IMessageReporter* reporter);
    ~CScopedMessageReporter();
    CScopedMessageReporter(const CScopedMessageReporter&) = delete;
    CScopedMessageReporter& operator=(const CScopedMessageReporter&) = delete;

private:
    IMessageReporter* m_previous;
};
