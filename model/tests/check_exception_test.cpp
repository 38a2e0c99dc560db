// Check codes: packing of the code word, the message texts and their layer or border number,
// and the outcome texts of category 8.

#include "common/task_records.h"
#include "model/check_exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Pins how a check code travels from a packed word to the text a user reads. A word carries the
// message index in its low 16 bits and a layer or border number in its high 16; the lookup picks
// the text by index and puts the number in place of the "%s". The tests first fix the packing,
// then the formatting, then the same texts seen through the task outcome lookup. Texts are
// compared character by character, so a change of wording in the message table has to be repeated
// here.
const std::string kMessage43 =
    "Scanning real part of refractive index is not allowed because layer #%s does not exist.";

// Works on a copy and swaps the two characters of the first "%s". The message must contain one:
// without it find() gives npos and replace() throws. An empty number simply removes the
// placeholder.
std::string WithNumber(const std::string& message, const std::string& number) {
    std::string out = message;
    out.replace(out.find("%s"), 2, number);
    return out;
}

TEST(CheckException, CodeWordPacksIndexAndNumber) {
    EXPECT_EQ(CCheckException(5, 3).GetCode(), 5 | (3 << 16));
    // With no number given the high half is that of -1, so index 13 becomes 0xFFFF000D. This keeps
    // "no number" apart from layer 0.
    EXPECT_EQ(static_cast<uint32_t>(CCheckException(13).GetCode()), 0xFFFF000Du);
    // Both arguments are cut to 16 bits: 0x12345 leaves 0x2345 and 0x10002 leaves 2, so an
    // oversized index cannot alter the number.
    EXPECT_EQ(CheckCode_Make(0x12345, 0x10002), 0x00022345);
    EXPECT_EQ(CheckCode_GetIndex(CheckCode_Make(61, -1)), 61);
    EXPECT_EQ(CheckCode_GetNumber(CheckCode_Make(61, -1)), -1);
    EXPECT_EQ(CheckCode_GetNumber(CheckCode_Make(61, 32767)), 32767);
    CCheckException e(2, 9);
    // Setting a code replaces the whole word; the old number 9 must not stay in the high half.
    e.SetCode(7);
    EXPECT_EQ(e.GetCode(), 7);
}

TEST(CheckException, NumberedMessagesAreFormattedWithTheirNumber) {
    EXPECT_EQ(CCheckException::GetMessageText(43, 2), WithNumber(kMessage43, "2"));
    // A second argument of -1 means that the number is taken from the word, here 7.
    EXPECT_EQ(CCheckException::GetMessageText(43 | (7 << 16), -1), WithNumber(kMessage43, "7"));
    // The number given replaces the word's own high half.
    EXPECT_EQ(CCheckException::GetMessageText(43 | (7 << 16), 4), WithNumber(kMessage43, "4"));
    // Without a number the placeholder is dropped.
    EXPECT_EQ(CCheckException::GetMessageText(CheckCode_Make(43, -1), -1),
              WithNumber(kMessage43, ""));
    // The high half is a signed 16-bit number.
    EXPECT_EQ(CCheckException::GetMessageText(43 | (0xFFFE << 16), -1),
              WithNumber(kMessage43, "-2"));

    EXPECT_STREQ(CCheckException(5, 3).GetMessage(), "RIL is not found for layer #3.");
    EXPECT_STREQ(CCheckException(5).GetMessage(), "RIL is not found for layer #.");
    // A code word whose high half is 0 names layer 0.
    EXPECT_STREQ(CCheckException::GetMessageText(5, -1), "RIL is not found for layer #0.");
    EXPECT_STREQ(CCheckException(62, 12).GetMessage(),
                 "Profile scaling coefficient scanning is not allowed because you can't\n"
                 "specify profile scaling coefficient for border #12.");
    EXPECT_STREQ(CheckCode_GetText(CheckCode_Make(25, 1)),
                 "Profile horizontal offset must be in (-1; 1) interval\n relative to period. "
                 "See settings for layer #1.");
}

TEST(CheckException, EveryLayerAndBorderMessageTakesItsNumber) {
    // Layers: 5 to 9, 24, 25 and 42 to 53 (47 and 48 among them); borders: 54 to 62.
    for (int code = 0; code < kCheckMessageCount; ++code) {
        const bool numbered = (code >= 5 && code <= 9) || code == 24 || code == 25 || code >= 42;
        EXPECT_EQ(CheckCode_HasNumber(code), numbered) << code;
        // A bare small code has the high half 0, which is layer 0: the word without a number
        // has 0xFFFF there.
        const std::string bare = CheckCode_GetText(CheckCode_Make(code, -1));
        const std::string with = CCheckException::GetMessageText(code, 321);
        EXPECT_EQ(bare.find("%s"), std::string::npos) << code;
        if (numbered) {
            // The bare text has its placeholder dropped, so the three digits of 321 are the only
            // difference in length.
            EXPECT_EQ(with.size(), bare.size() + 3) << code;
            // From code 54 on the number must follow the word "border", which catches a layer text
            // placed in a border row.
            const char* kind = code >= 54 ? "border #321" : "#321";
            EXPECT_NE(with.find(kind), std::string::npos) << code << ": " << with;
        } else {
            EXPECT_EQ(with, bare) << code;
        }
    }
    EXPECT_STREQ(CCheckException::GetMessageText(47, 4),
                 "Scanning real part of magnetic permeability is not allowed because layer #4 "
                 "does not exist.");
    EXPECT_STREQ(CCheckException::GetMessageText(48, 4),
                 "Scanning imaginary part of magnetic permeability is not allowed\nbecause layer "
                 "#4 does not exist.");
}

TEST(CheckException, TextsKeepTheirHistoricSpelling) {
    EXPECT_STREQ(CCheckException::GetMessageText(0, -1), "There are no errors");
    // The spelling is expected exactly as the table holds it; correcting it there alone makes this
    // test fail.
    EXPECT_STREQ(CCheckException::GetMessageText(12, -1),
                 "Maximal nubmer of accountable +/- terms or orders\n"
                 "must be less than the number of collocation points.");
    EXPECT_STREQ(CCheckException::GetMessageText(14, -1),
                 "The number of plane sections must be between 1 an 33 for non-planar incident "
                 "waves.");
    EXPECT_STREQ(CCheckException::GetMessageText(28, -1),
                 "Equal x-intervals option is available for functions only");
    // Unnumbered messages ignore a number and come straight from the table.
    EXPECT_STREQ(CCheckException::GetMessageText(13, 5),
                 "The number of plane sections must be odd.");
}

TEST(CheckException, CodesOutsideTheTableAreNamedNotIndexed) {
    EXPECT_STREQ(CCheckException::GetMessageText(63, -1), "unknown check code 63");
    // The index is read as unsigned, so 0xFFFF is reported as 65535 and not as -1. The number 4
    // does not appear in the fallback text.
    EXPECT_STREQ(CCheckException::GetMessageText(0xFFFF, 4), "unknown check code 65535");
    EXPECT_STREQ(CCheckException(1000, 2).GetMessage(), "unknown check code 1000");
}

TEST(CheckException, MessageOfAnObjectSurvivesLaterLookups) {
    const CCheckException e(6, 8);
    const char* text = e.GetMessage();
    // These lookups would overwrite the text if all messages shared one buffer: the pointer held
    // from above would then show layer 1 or layer 9.
    CCheckException::GetMessageText(43, 1);
    CCheckException(7, 9).GetMessage();
    EXPECT_STREQ(text, "RIL contains errors for layer #8.");
}

TEST(CheckException, OutcomeCategoryEightShowsTheCheckMessage) {
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_CHECK, CheckCode_Make(5, 3)),
              "RIL is not found for layer #3.");
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_CHECK, 27), "You cannot use more than 10000 layers.");
    // An index without a message passes through the category lookup as the same fallback text that
    // the check code functions give.
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_CHECK, 99), "unknown check code 99");
    // The expectations above already get check messages without a call in this test, so this one
    // must leave a working lookup as it is.
    InstallCheckMessageLookup(); // idempotent
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_CHECK, 4), "There is an error in optical settings.");
}

} // namespace
