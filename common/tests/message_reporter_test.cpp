// The program-wide message reporter: without a reporter a box goes to the error stream and the
// default button answers it; a recording reporter answers from its script; the default button
// and the escape answer follow the box's row of buttons.
#include "common/message_reporter.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

// Captures what is written to std::cerr while it lives.
class CCapturedErrors {
public:
    CCapturedErrors() : m_old(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CCapturedErrors() { std::cerr.rdbuf(m_old); }
    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_old;
};

SMessageBox Box(EMessageButtons buttons, EMessageAnswer defaultButton) {
    SMessageBox box;
    box.text = "The calculations for your problem\nwill be lost, continue?";
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Question;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    return box;
}

struct SDefaultCase {
    EMessageButtons buttons;
    EMessageAnswer asked;    // the box's default button
    EMessageAnswer answered; // what a box nobody answers gives
};

const SDefaultCase kDefaults[] = {
    {EMessageButtons::Ok, EMessageAnswer::Ok, EMessageAnswer::Ok},
    {EMessageButtons::Ok, EMessageAnswer::Yes, EMessageAnswer::Ok}, // not a button: the first
    {EMessageButtons::OkCancel, EMessageAnswer::Cancel, EMessageAnswer::Cancel},
    {EMessageButtons::OkCancel, EMessageAnswer::No, EMessageAnswer::Ok},
    {EMessageButtons::YesNo, EMessageAnswer::No, EMessageAnswer::No},
    {EMessageButtons::YesNo, EMessageAnswer::Ok, EMessageAnswer::Yes},
    {EMessageButtons::YesNoCancel, EMessageAnswer::Cancel, EMessageAnswer::Cancel},
    {EMessageButtons::YesNoCancel, EMessageAnswer::No, EMessageAnswer::No},
};

TEST(MessageReporter, WithoutAReporterTheTextGoesToTheErrorStreamAndTheDefaultAnswers) {
    ASSERT_EQ(GetMessageReporter(), nullptr);
    for (const SDefaultCase& c : kDefaults) {
        SCOPED_TRACE(AnswerName(c.asked));
        CCapturedErrors errors;
        EXPECT_EQ(ReportMessage(Box(c.buttons, c.asked)), c.answered);
        const std::string text = errors.Text();
        EXPECT_EQ(
            text.rfind("Lumavex: The calculations for your problem\nwill be lost, continue?\n", 0),
            0u)
            << text;
        if (c.buttons != EMessageButtons::Ok) { // a question says what was taken for the answer
            EXPECT_NE(text.find(std::string("answered ") + AnswerName(c.answered)),
                      std::string::npos)
                << text;
        }
    }
}

TEST(MessageReporter, TheRecordingReporterAnswersFromItsScriptThenWithTheDefault) {
    CRecordingMessageReporter recording;
    CScopedMessageReporter scope(&recording);
    recording.answers = {EMessageAnswer::Yes, EMessageAnswer::Ok, EMessageAnswer::Cancel};
    CCapturedErrors errors;
    EXPECT_EQ(ReportMessage(Box(EMessageButtons::YesNoCancel, EMessageAnswer::Cancel)),
              EMessageAnswer::Yes);
    // OK is not a button of Yes and No: refused, counted, and the default answers.
    EXPECT_EQ(ReportMessage(Box(EMessageButtons::YesNo, EMessageAnswer::No)), EMessageAnswer::No);
    EXPECT_EQ(recording.badAnswers, 1);
    EXPECT_EQ(ReportMessage(Box(EMessageButtons::OkCancel, EMessageAnswer::Ok)),
              EMessageAnswer::Cancel);
    // The script is used up.
    EXPECT_EQ(ReportMessage(Box(EMessageButtons::YesNo, EMessageAnswer::No)), EMessageAnswer::No);
    ReportMessage("Cannot save task!", "Lumavex Solver error", EMessageIcon::Error);
    ASSERT_EQ(recording.shown.size(), 5u);
    EXPECT_EQ(recording.shown[4].text, "Cannot save task!");
    EXPECT_EQ(recording.shown[4].caption, "Lumavex Solver error");
    EXPECT_EQ(recording.shown[4].icon, EMessageIcon::Error);
    EXPECT_EQ(recording.shown[4].buttons, EMessageButtons::Ok);
    EXPECT_EQ(recording.shown[0].owner, EMessageOwner::MainWindow);
    EXPECT_FALSE(recording.shown[0].keepAbove);
    EXPECT_TRUE(errors.Text().empty()) << "a registered reporter takes every box";
}

TEST(MessageReporter, AScopedReporterPutsThePreviousOneBack) {
    CRecordingMessageReporter outer, inner;
    {
        CScopedMessageReporter a(&outer);
        {
            CScopedMessageReporter b(&inner);
            EXPECT_EQ(GetMessageReporter(), &inner);
        }
        EXPECT_EQ(GetMessageReporter(), &outer);
    }
    EXPECT_EQ(GetMessageReporter(), nullptr);
}

TEST(MessageReporter, OnlyBoxesWithCancelOrALoneOkCanBeEscaped) {
    EMessageAnswer a = EMessageAnswer::Yes;
    ASSERT_TRUE(EscapeAnswerOf(EMessageButtons::Ok, a));
    EXPECT_EQ(a, EMessageAnswer::Ok);
    ASSERT_TRUE(EscapeAnswerOf(EMessageButtons::OkCancel, a));
    EXPECT_EQ(a, EMessageAnswer::Cancel);
    ASSERT_TRUE(EscapeAnswerOf(EMessageButtons::YesNoCancel, a));
    EXPECT_EQ(a, EMessageAnswer::Cancel);
    EXPECT_FALSE(EscapeAnswerOf(EMessageButtons::YesNo, a));
}

} // namespace
