// CCheckException: the refusal of the input check and of the scan-step checks.
//
// Its 32-bit code word packs two things: the low 16 bits are the check code, the index of the
// message in the check-message table (0 to 62); the high 16 bits are the number of the layer
// or border the message names, read as a signed 16-bit value, 0xFFFF (−1) when there is none.
// The Solver reports a refusal as outcome category 8 with the code word as value; Lumavex and
// the reports show its text. Thrown and caught by value.
//
// The messages that name a layer or border hold one "%s", replaced by the number printed as
// "%d", or by nothing when the code word carries no number. Linking this class into a program
// installs the table as the text lookup of outcome category 8 in GetTaskCategoryText before
// main starts; InstallCheckMessageLookup() does the same explicitly and is idempotent.
#pragma once

#include <cstdint>

// Number of messages in the check-message table (check codes 0 to 62).
constexpr int kCheckMessageCount = 63;
// The high half of a code word without layer or border number.
constexpr int kCheckNoNumber = -1;

// The code word of check code `code` naming layer or border `number` (−1: none): the low 16
// bits of each.
int32_t CheckCode_Make(int code, int number);
// The message of a code word (see CCheckException::GetMessageText).
const char* CheckCode_GetText(int32_t codeWord);
// The check code (message index) and the signed layer or border number (−1: none) of a word.
int CheckCode_GetIndex(int32_t codeWord);
int CheckCode_GetNumber(int32_t codeWord);
// True for the check codes whose message names a layer or border number.
bool CheckCode_HasNumber(int code);

class CCheckException {
public:
    static constexpr int kTextSize = 1024;

    // code | (number << 16), keeping the low 16 bits of each; number −1 gives a code word
    // without number.
    explicit CCheckException(int code = 0, int number = kCheckNoNumber);

    // Replaces the whole code word.
    void SetCode(int code) { m_code = code; }
    int GetCode() const { return m_code; }

    // The message of the code word; a numbered message is formatted into this object's own
    // buffer, which stays valid as long as the object and until its next GetMessage.
    const char* GetMessage() const;
    // The message of a bare code word: when number is not −1 it replaces the word's high half.
    // A numbered message is formatted into one buffer per thread, valid until the next call on
    // that thread; the other messages are returned as they stand. A check code outside the
    // table gives "unknown check code %d" with the code.
    static const char* GetMessageText(int code, int number);

private:
    int32_t m_code;
    mutable char m_text[kTextSize];
};

// Installs the check-message table as the text lookup of outcome category 8. Runs by itself
// at start-up in every program that uses CCheckException; calling it again does no harm.
void InstallCheckMessageLookup();
