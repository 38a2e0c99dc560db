// The XML document tree: building, the Windows-1251 file form, parsing rules the readers rely
// on (indentation dropped, comments kept, exact attribute names, case-insensitive child
// lookup, exact paths) and safe saving.
#include "reports/xml_document.h"

#include "common/tests/log_capture.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Trees are built or parsed, saved to a fresh temporary folder, and checked both as raw bytes and
// by loading them again. The byte checks show the encoding and layout on disk, which a reload
// alone would hide. Nodes come from a document and test as false when a lookup finds nothing. The
// saving tests also compare the target and the folder's contents before and after a failure.
class XmlDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lvx-xmldoc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // gtest calls TearDown after a failed ASSERT as well, so the folder does not outlive its
        // test.
        std::string cmd = "rm -rf '" + m_dir + "'";
        (void)std::system(cmd.c_str());
    }
    std::string Path(const char* name) const { return m_dir + "/" + name; }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // An existing file is replaced. The stream closes on return, so the bytes are on file before
    // the caller loads it.
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Names that begin with a dot are skipped, which leaves out the "." and ".." entries. Files
    // and folders count alike.
    int CountEntries() const {
        int n = 0;
        DIR* d = opendir(m_dir.c_str());
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
        return n;
    }
    std::string m_dir;
};

// "Привет" in UTF-8 and in Windows-1251.
const char kCyrillicUtf8[] = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
// One byte per letter here against two in the UTF-8 form, 6 bytes against 12. Neither sequence
// contains the other, so a byte search tells which encoding a file has.
const char kCyrillic1251[] = "\xCF\xF0\xE8\xE2\xE5\xF2";

TEST_F(XmlDocumentTest, SavedFileIsIndentedWindows1251AndReadsBackTheSameTree) {
    CXmlDocument doc;
    CXmlNode root = doc.CreateRoot("Grating");
    ASSERT_TRUE(root);
    CXmlNode layer = root.AppendElement("Top_layer");
    ASSERT_TRUE(layer.SetAttribute("IsRI", "true"));
    ASSERT_TRUE(layer.SetAttribute("IsCustom", "false"));
    ASSERT_TRUE(layer.SetAttribute("Z_first", "1"));
    CXmlNode name = layer.AppendElement("Library_name");
    // Mixes Cyrillic with characters that have a meaning in XML, so one text tests both the
    // conversion and the escaping on the way out and back.
    ASSERT_TRUE(name.SetText(std::string(kCyrillicUtf8) + " <a&b> \"q\""));
    layer.AppendElement("Type_of_interpolation").SetText("linear");

    const std::string path = Path("a.xml");
    ASSERT_TRUE(doc.SaveIndented(path.c_str()));
    const std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("encoding=\"Windows-1251\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(kCyrillic1251), std::string::npos) << "text not in Windows-1251";
    // Together with the search before it this shows that the text was converted, not merely
    // labelled with the encoding in the declaration.
    EXPECT_EQ(bytes.find(kCyrillicUtf8), std::string::npos);
    EXPECT_NE(bytes.find("\n  <Top_layer"), std::string::npos) << "not indented:\n" << bytes;
    // Attributes in the order set.
    EXPECT_NE(bytes.find("IsRI=\"true\" IsCustom=\"false\" Z_first=\"1\""), std::string::npos);

    CXmlDocument back;
    ASSERT_EQ(back.Load(path.c_str()), CXmlDocument::kLoaded);
    CXmlNode top = back.SelectSingleNode("Grating/Top_layer");
    ASSERT_TRUE(top);
    // Kept as text nodes, the line breaks around the two elements would make this 5.
    EXPECT_EQ(top.GetChildCount(), 2) << "indentation must not count as children";
    // The element was written as "Library_name"; the lower-case name finds it because child lookup
    // ignores case.
    EXPECT_EQ(top.FindChild("library_name").GetText(), std::string(kCyrillicUtf8) + " <a&b> \"q\"");
    EXPECT_STREQ(top.GetFirstChild().GetNextSibling().GetBaseName(), "Type_of_interpolation");
}

TEST_F(XmlDocumentTest, CharactersWindows1251CannotHoldSurviveAsReferences) {
    const std::string text = "\xE6\xBC\xA2 \xE2\x82\xAC"; // a CJK ideograph and the euro sign
    CXmlDocument doc;
    CXmlNode root = doc.CreateRoot("r");
    root.SetAttribute("a", text);
    root.SetText(text);
    const std::string path = Path("b.xml");
    // The ideograph has no byte in Windows-1251, so it can reach the file only as a character
    // reference. The reload has to turn it back into the same text, in the attribute as well as in
    // the element.
    ASSERT_TRUE(doc.SaveIndented(path.c_str()));
    CXmlDocument back;
    ASSERT_EQ(back.Load(path.c_str()), CXmlDocument::kLoaded);
    std::string a;
    ASSERT_TRUE(back.GetRoot().GetAttribute("a", a));
    EXPECT_EQ(a, text);
    EXPECT_EQ(back.GetRoot().GetText(), text);
}

TEST_F(XmlDocumentTest, TextsThatAreNotUtf8AreTakenAsWindows1251) {
    // These bytes are not valid UTF-8, since 0xCF has to be followed by a continuation byte and
    // 0xF0 is none. That is what marks the text as Windows-1251.
    EXPECT_EQ(ToDocumentText(kCyrillic1251), kCyrillicUtf8);
    EXPECT_EQ(ToDocumentText(kCyrillicUtf8), kCyrillicUtf8);
    EXPECT_EQ(ToDocumentText("plain"), "plain");
    // A null pointer gives an empty text, so callers may pass one.
    EXPECT_EQ(ToDocumentText(nullptr), "");
}

TEST_F(XmlDocumentTest, ReadsAWindows1251FileWrittenElsewhere) {
    const std::string path = Path("c.xml");
    // Uses CRLF line ends and a tab, unlike the files that SaveIndented writes in these tests.
    WriteBytes(path, std::string("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
                                 "<Grating name=\"") +
                         kCyrillic1251 + "\">\r\n\t<x>" + kCyrillic1251 + "</x>\r\n</Grating>\r\n");
    CXmlDocument doc;
    ASSERT_EQ(doc.Load(path.c_str()), CXmlDocument::kLoaded);
    std::string name;
    ASSERT_TRUE(doc.GetRoot().GetAttribute("name", name));
    EXPECT_EQ(name, kCyrillicUtf8);
    EXPECT_EQ(doc.GetRoot().FindChild("X").GetText(), kCyrillicUtf8);
}

TEST_F(XmlDocumentTest, ParsingDropsIndentationAndKeepsCommentsAndRealText) {
    const char text[] = "<Grating>\n"
                        "  <Points>\n"
                        "    <point x_coordinate=\"0\"/>\n"
                        "    <!-- a remark -->\n"
                        "    <point x_coordinate=\"1\"/>\n"
                        "  </Points>\n"
                        "  <Name> padded </Name>\n"
                        "  <Blank>   </Blank>\n"
                        "</Grating>";
    CXmlDocument doc;
    // sizeof counts the terminating zero byte, which is not part of the document.
    ASSERT_EQ(doc.LoadFromMemory(text, sizeof text - 1), CXmlDocument::kLoaded);
    CXmlNode points = doc.SelectSingleNode("Grating/Points");
    ASSERT_TRUE(points);
    // Two points and the comment between them. With the four stretches of indentation kept it
    // would be 7.
    EXPECT_EQ(points.GetChildCount(), 3);
    CXmlNode second = points.GetFirstChild().GetNextSibling();
    EXPECT_FALSE(second.IsElement());
    EXPECT_EQ(second.GetBaseName(), nullptr) << "a comment has no base name";
    // White space next to real characters is content and stays, whereas an element holding nothing
    // but spaces reads as empty.
    EXPECT_EQ(doc.SelectSingleNode("Grating/Name").GetText(), " padded ");
    EXPECT_EQ(doc.SelectSingleNode("Grating/Blank").GetText(), "");
}

TEST_F(XmlDocumentTest, LookupRules) {
    // Attributes, children and parents each come in pairs here, so that a lookup which picks the
    // wrong one returns a different value.
    const char text[] = "<Grating><A Unit=\"x\" unit=\"nm\"><b>1</b><B>2</B></A>"
                        "<A><C>3</C></A></Grating>";
    CXmlDocument doc;
    ASSERT_EQ(doc.LoadFromMemory(text, sizeof text - 1), CXmlDocument::kLoaded);
    CXmlNode a = doc.SelectSingleNode("Grating/A");
    std::string v;
    ASSERT_TRUE(a.GetAttribute("unit", v));
    EXPECT_EQ(v, "nm");
    ASSERT_TRUE(a.GetAttribute("Unit", v));
    EXPECT_EQ(v, "x");
    EXPECT_FALSE(a.GetAttribute("UNIT", v)) << "attribute names are exact";
    // Children are found without regard to case, the first one wins.
    EXPECT_EQ(a.FindChild("B").GetText(), "1");
    // The second argument of HasBaseName asks for a comparison that ignores case.
    EXPECT_TRUE(a.FindChild("b").HasBaseName("B", true));
    EXPECT_FALSE(a.FindChild("b").HasBaseName("B", false));
    // Paths are exact and reach the first match in document order, under any A.
    EXPECT_FALSE(doc.SelectSingleNode("grating/A"));
    // The first A has no C, so the search must go on to the second A instead of giving up after
    // the first match of "A".
    EXPECT_EQ(doc.SelectSingleNode("Grating/A/C").GetText(), "3");
    // The path takes the exact name and reaches the second child, "2", where FindChild("B") above
    // stops at the first, "1".
    EXPECT_EQ(doc.SelectSingleNode("Grating/A/B").GetText(), "2");
    EXPECT_FALSE(doc.SelectSingleNode("Grating/A/D"));
    EXPECT_FALSE(doc.SelectSingleNode(""));
}

TEST_F(XmlDocumentTest, LoadTellsAFileThatCannotBeReadFromOneThatDoesNotParse) {
    CXmlDocument doc;
    EXPECT_EQ(doc.Load(Path("missing.xml").c_str()), CXmlDocument::kNotOpened);
    // A folder's path exists but yields no file contents, so it counts as not opened and not as
    // malformed.
    EXPECT_EQ(doc.Load(m_dir.c_str()), CXmlDocument::kNotOpened) << "a folder";
    const std::string bad = Path("bad.xml");
    WriteBytes(bad, "<Grating><Layers></Grating>");
    EXPECT_EQ(doc.Load(bad.c_str()), CXmlDocument::kNotParsed);
    // An empty file can be read, so the failure belongs to parsing.
    WriteBytes(bad, "");
    EXPECT_EQ(doc.Load(bad.c_str()), CXmlDocument::kNotParsed);
    WriteBytes(bad, "not xml at all");
    EXPECT_EQ(doc.Load(bad.c_str()), CXmlDocument::kNotParsed);
    // After a failed load the document has no root, which callers can test for.
    EXPECT_FALSE(doc.GetRoot());
}

// A file that is not well-formed: the parser's line and column are kept, and the log names the
// file with them, so that a user can find the place in a large input file.
TEST_F(XmlDocumentTest, AMalformedFileTellsItsLineAndColumnInTheLog) {
    // Set up before the load so that the entry written during it is captured.
    const lvxtest::CLogCapture log("Lumavex");
    const std::string bad = Path("unclosed.xml");
    // The Layer element of line 4 is never closed: the mismatch shows at the end tag of line 5.
    WriteBytes(bad, "<?xml version=\"1.0\"?>\n<Grating>\n  <Layers>\n    <Layer a=\"1\">\n"
                    "  </Grating>\n");
    CXmlDocument doc;
    ASSERT_EQ(doc.Load(bad.c_str()), CXmlDocument::kNotParsed);
    const CXmlDocument::SParseError& error = doc.GetParseError();
    EXPECT_EQ(error.line, 5);
    // The end tag "</Grating>" spans columns 3 to 12 of "  </Grating>".
    EXPECT_GE(error.column, 3);
    // Column 13 is the position just past the tag. A span is accepted because the exact column
    // depends on where the parser notices the mismatch.
    EXPECT_LE(error.column, 13);
    EXPECT_NE(error.message.find("mismatch"), std::string::npos) << error.message;
    const std::string entry = log.Find(bad);
    EXPECT_NE(entry.find("line 5, column " + std::to_string(error.column)), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("xml_document.cpp: "), std::string::npos) << entry;

    // A good load forgets the error.
    WriteBytes(bad, "<Grating/>");
    ASSERT_EQ(doc.Load(bad.c_str()), CXmlDocument::kLoaded);
    EXPECT_EQ(doc.GetParseError().line, 0);
    EXPECT_TRUE(doc.GetParseError().message.empty());
}

TEST_F(XmlDocumentTest, ExternalEntitiesAreNeverLoaded) {
    const std::string secret = Path("secret.txt");
    WriteBytes(secret, "SECRET-CONTENT");
    const std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file://" +
                             secret + "\">]><r>&e;</r>";
    CXmlDocument doc;
    // Two outcomes are accepted: the document is refused, or it loads without the contents of the
    // referenced file.
    if (doc.LoadFromMemory(text.data(), text.size()) == CXmlDocument::kLoaded) {
        EXPECT_EQ(doc.GetRoot().GetText().find("SECRET"), std::string::npos);
    }
}

TEST_F(XmlDocumentTest, AFailedSaveLeavesNoFileAndTheTargetUntouched) {
    CXmlDocument doc;
    doc.CreateRoot("r").SetText("new");
    EXPECT_FALSE(doc.SaveIndented(Path("no/such/folder/x.xml").c_str()));
    // The failed save must not create the missing folders either.
    EXPECT_EQ(CountEntries(), 0);

    const std::string target = Path("t.xml");
    WriteBytes(target, "old content");
    chmod(m_dir.c_str(), 0500); // no new files in the folder
    const bool saved = doc.SaveIndented(target.c_str());
    // Restored before the checks, so that a failing one cannot leave a folder in which TearDown is
    // unable to delete files.
    chmod(m_dir.c_str(), 0700);
    if (geteuid() != 0) { // root writes anyway
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadBytes(target), "old content");
    }
    // The same document saves once the folder is writable again, so the failed attempt did not
    // spoil it.
    ASSERT_TRUE(doc.SaveIndented(target.c_str()));
    EXPECT_NE(ReadBytes(target).find("<r>new</r>"), std::string::npos);
    EXPECT_EQ(CountEntries(), 1) << "no temporary file left behind";

    CXmlDocument empty;
    // A document without a root is refused, as is a null path.
    EXPECT_FALSE(empty.SaveIndented(target.c_str()));
    EXPECT_FALSE(doc.SaveIndented(nullptr));
}

TEST_F(XmlDocumentTest, CommentsAreWrittenAndKept) {
    CXmlDocument doc;
    CXmlNode root = doc.CreateRoot("r");
    root.AppendElement("a");
    ASSERT_TRUE(root.AppendComment(" note "));
    root.AppendElement("b");
    CXmlDocument back;
    const std::string bytes = doc.SaveToString();
    ASSERT_EQ(back.LoadFromMemory(bytes.data(), bytes.size()), CXmlDocument::kLoaded);
    // Element, comment, element: the comment counts as a child and the white space from saving
    // does not.
    EXPECT_EQ(back.GetRoot().GetChildCount(), 3);
}

} // namespace

TEST_F(XmlDocumentTest, ASaveFailingPartWayLeavesTheOldFileAndNoTemporary) {
    const std::string target = Path("kept.xml");
    CXmlDocument small;
    small.CreateRoot("r").SetText("old");
    ASSERT_TRUE(small.SaveIndented(target.c_str()));
    const lvxtest::FileState before = lvxtest::FileState::Of(target);
    CXmlDocument big;
    CXmlNode root = big.CreateRoot("r");
    // 2000 texts of 36 characters make at least 72,000 bytes, far above the limit set below, so
    // the write is sure to hit it.
    for (int i = 0; i < 2000; ++i)
        root.AppendElement("item").SetText("a value long enough to fill the disk");
    {
        // Sixteen bytes more than the old file has, so a new file can be started and the failure
        // comes in the middle of writing. The inner block lifts the limit before the state is
        // compared.
        lvxtest::ScopedFileSizeLimit limit(before.bytes.size() + 16);
        EXPECT_FALSE(big.SaveIndented(target.c_str()));
    }
    EXPECT_EQ(lvxtest::FileState::Of(target), before);
}
