// The messages of the XML input errors, with the number or name they carry.
#include "vestrel/xml_load_exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected strings are typed out in full rather than read from the table, so a changed
// spelling in the table fails here.
TEST(XmlLoadException, TextsWithoutArgumentsAreTheTableTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "There are no errors."},
        {3, "Unable to load XML document into the parser."},
        {5, "Unable to locate 'Grating' XML node."},
        {9, "Unable to set 'Maximal_number_of_accountable_orders_or_terms', check if it is in "
            "the allowed range."},
        {29, "Unable to set 'Incedent_beam_shape', check it's value"},
        {36, "Unable to set 'Azimuth_angle', check it's value."},
        {43, "Unable to parse Layers and Borders."},
        {47, "Unable to parse Scanning Parameters."},
        {49, "Unable to save XML document."},
    };
    for (const Case& c : cases) {
        CXMLLoadException e(c.code, -1);
        EXPECT_STREQ(e.GetErrorText(), c.text) << c.code;
        EXPECT_EQ(e.GetCode(), c.code);
    }
    // A table with fewer strings than kMessageCount still compiles, with the missing slots null;
    // this loop finds such a gap.
    for (int code = 0; code < CXMLLoadException::kMessageCount; ++code)
        EXPECT_NE(CXMLLoadException::GetMessageTemplate(code), nullptr) << code;
    // Codes run from 0 to 49, so 50 is the first one past the end.
    EXPECT_EQ(CXMLLoadException::GetMessageTemplate(50), nullptr);
}

TEST(XmlLoadException, LayerAndBorderNumbersTakeThePlaceOfTheirMark) {
    // Each temporary lives until its comparison ends, which keeps the pointer into its own buffer
    // valid; storing that pointer first would leave it dangling.
    EXPECT_STREQ(CXMLLoadException(45, 3).GetErrorText(), "Unable to the border #3.");
    EXPECT_STREQ(CXMLLoadException(44, -1).GetErrorText(), "Unable to read layer #-1.");
    EXPECT_STREQ(CXMLLoadException(46, 2).GetErrorText(), "Error in sections for border #2.");
    EXPECT_STREQ(CXMLLoadException(48, "Wave_front_radius").GetErrorText(),
                 "Unable to read Wave_front_radius scanning parameter.");
}

TEST(XmlLoadException, RepeatedTextsAndCopiesAgree) {
    CXMLLoadException e(44, 12);
    const std::string first = e.GetErrorText();
    EXPECT_EQ(first, e.GetErrorText());
    CXMLLoadException copy = e;
    EXPECT_EQ(first, copy.GetErrorText());
    // The text is rebuilt at each such call, so 12 gives way to 7.
    e.SetNumber(7);
    EXPECT_STREQ(e.GetErrorText(), "Unable to read layer #7.");
}

TEST(XmlLoadException, LongAndHostileNamesStayInsideTheMessage) {
    const std::string longName(2000, 'x');
    CXMLLoadException e(48, longName.c_str());
    const std::string text = e.GetErrorText();
    // The name field holds 512 bytes, so 511 of the 2000 characters remain; with 15 before and 20
    // after, the 546 characters fit the 1024-byte text.
    EXPECT_EQ(text, "Unable to read " + std::string(511, 'x') + " scanning parameter.");
    // A name is text, never a format.
    EXPECT_STREQ(CXMLLoadException(48, "%s%n%d").GetErrorText(),
                 "Unable to read %s%n%d scanning parameter.");
    // A null name counts as empty, which leaves the two spaces around it.
    EXPECT_STREQ(CXMLLoadException(48, nullptr).GetErrorText(),
                 "Unable to read  scanning parameter.");
    EXPECT_STREQ(CXMLLoadException(77, -1).GetErrorText(), "Unknown XML error 77.");
}

} // namespace
