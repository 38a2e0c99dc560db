/*
 * Checks the archive class by the exact bytes it stores, the values it reads back and the cause of
 * the exceptions it throws. The parameterised tests pass their bytes through a fixture that loads
 * them either from memory or from a temporary file, so both sources must behave alike. The other
 * tests cover the byte layout, refused operations, the replacing of files on Close, file errors,
 * streams owned by the caller and moved archives. Expected failures go through one helper that
 * turns the exception into its cause.
 */
#include "common/archive.h"
#include "common/data_folders.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The stream buffer iterators take the bytes raw, without skipping whitespace. A file that can't
// be opened gives an empty vector.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content. The stream is closed on return, so a reader that opens the file
// afterwards finds all the bytes.
void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Runs the action and returns the cause of its CArchiveException. When nothing is thrown the test
// is marked as failed before kGeneric is returned, so a check that expects kGeneric can't pass by
// accident. Exceptions of other types go on to the caller.
CArchiveException::Cause CauseOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CArchiveException& e) {
        return e.GetCause();
    }
    ADD_FAILURE() << "no archive error";
    return CArchiveException::kGeneric;
}

// Every loading test runs over memory and over a file with the same bytes.
class ArchiveLoading : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is false for memory and true for a file. The file run writes the same data.bin
    // on each call, so a second Load in one test replaces the bytes of the first.
    CArchive Load(const std::vector<uint8_t>& bytes) {
        if (!GetParam())
            return CArchive::LoadFromMemory(bytes.data(), bytes.size());
        const std::string path = folder.Path() + "/data.bin";
        PutFile(path, bytes);
        return CArchive::LoadFromFile(path);
    }
    // Belongs to the fixture, so it outlives the archives that are local to a test body.
    lvxtest::TempFolder folder;
};

TEST(Archive, FieldsAreLittleEndianWhateverTheMachine) {
    CArchive out = CArchive::StoreToMemory();
    out.WriteInt32(-2);
    out.WriteDouble(1.0);
    out.WriteFlag(true);
    out.WriteFlag(false);
    out << int32_t(0x01020304) << 0.5 << true;
    // The stored bytes are compared directly, because a round trip alone would also pass if
    // writing and reading swapped the bytes in the same way.
    const std::vector<uint8_t> expected = {
        0xFE, 0xFF, 0xFF, 0xFF,                                         // -2
        0,    0,    0,    0,    0, 0, 0xF0, 0x3F,                       // 1.0 = 0x3FF0000000000000
        1,    0,                                                        // the flags
        4,    3,    2,    1,    0, 0, 0,    0,    0, 0, 0xE0, 0x3F, 1}; // the same by the operators
    EXPECT_EQ(out.GetStoredBytes(), expected);

    CArchive in = CArchive::LoadFromMemory(expected.data(), expected.size());
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadDouble(), 1.0);
    EXPECT_TRUE(in.ReadFlag());
    EXPECT_FALSE(in.ReadFlag());
    // The start values differ from the expected ones, so an operator that left its target alone
    // would be noticed.
    int32_t i = 0;
    double d = 0;
    bool b = false;
    in >> i >> d >> b;
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(d, 0.5);
    EXPECT_TRUE(b);
}

TEST(Archive, AnyNonZeroFlagByteReadsAsTrue) {
    // Storing gives only 0 and 1, as the layout test shows; 2 and 0xFF stand for bytes written by
    // something else.
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF};
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    const bool expected[] = {false, true, true, true};
    for (bool e : expected)
        EXPECT_EQ(in.ReadFlag(), e);
}

TEST_P(ArchiveLoading, TypedAndExactReadsAtTheEndThrowEndOfFile) {
    // Three bytes: short of an int32, a double and a four-byte block; one flag fits.
    const std::vector<uint8_t> bytes = {7, 8, 9};
    struct Case {
        const char* name;
        std::function<void(CArchive&)> read;
    };
    const Case cases[] = {
        {"int32", [](CArchive& a) { a.ReadInt32(); }},
        {"double", [](CArchive& a) { a.ReadDouble(); }},
        {"exact block",
         [](CArchive& a) {
             unsigned char b[4];
             a.ReadExact(b, 4);
         }},
    };
    // A new archive for each case, so that bytes taken by one failed read can't influence the
    // next.
    for (const Case& c : cases) {
        CArchive in = Load(bytes);
        EXPECT_EQ(CauseOf([&] { c.read(in); }), CArchiveException::kEndOfFile) << c.name;
    }
    CArchive in = Load(bytes);
    unsigned char three[3];
    // Taking exactly what is left must succeed; only the read after it meets the end.
    in.ReadExact(three, 3);
    EXPECT_EQ(CauseOf([&] { in.ReadFlag(); }), CArchiveException::kEndOfFile);
}

TEST_P(ArchiveLoading, UpToReadTakesWhatIsLeftAndLeavesTheRest) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    CArchive in = Load(bytes);
    EXPECT_EQ(in.ReadInt32(), 0x04030201);
    // The filler shows which bytes of the block the short read left alone.
    unsigned char block[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(in.Read(block, sizeof block), 1u);
    EXPECT_EQ(block[0], 5);
    EXPECT_EQ(block[1], 0xAA); // not reached: kept
    EXPECT_EQ(block[3], 0xAA);
    // At the end the up-to read reports 0 bytes, where the typed and exact reads throw.
    EXPECT_EQ(in.Read(block, sizeof block), 0u);
    EXPECT_EQ(in.GetBytesLeft(), 0);
    // The end is not a broken stream: the archive still tells where it is and throws the
    // end-of-file error, not a generic one.
    EXPECT_EQ(CauseOf([&] { in.ReadInt32(); }), CArchiveException::kEndOfFile);
}

TEST_P(ArchiveLoading, BytesLeftFollowsEveryKindOfRead) {
    // Four bytes of text line and 20 numbered bytes make the 24. Then the line takes 4, the int32
    // 4, the double 8, the flag 1 and the first block 5, which leaves 2.
    std::vector<uint8_t> bytes = {'a', 'b', '\r', '\n'};
    for (int i = 0; i < 20; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    CArchive in = Load(bytes);
    EXPECT_EQ(in.GetBytesLeft(), 24);
    std::string line;
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(in.GetBytesLeft(), 20);
    in.ReadInt32();
    EXPECT_EQ(in.GetBytesLeft(), 16);
    // Reads the bytes 4 to 11 as a double; only the move of the position counts, not the value.
    in.ReadDouble();
    EXPECT_EQ(in.GetBytesLeft(), 8);
    in.ReadFlag();
    EXPECT_EQ(in.GetBytesLeft(), 7);
    unsigned char block[100];
    EXPECT_EQ(in.Read(block, 5), 5u);
    EXPECT_EQ(in.GetBytesLeft(), 2);
    // Asking does not move the read position.
    EXPECT_EQ(in.GetBytesLeft(), 2);
    EXPECT_EQ(in.Read(block, sizeof block), 2u);
    // The last two bytes are 18 and 19, so this also shows that the position was right and not
    // just the count.
    EXPECT_EQ(block[1], 19);
    EXPECT_EQ(in.GetBytesLeft(), 0);
}

TEST_P(ArchiveLoading, LinesReadAlikeWithLfAndCrLf) {
    CArchive out = CArchive::StoreToMemory();
    out.WriteLine("first");
    out.WriteLineCrLf("second");
    out.WriteLine("");
    out.WriteInt32(42);
    std::vector<uint8_t> bytes = out.GetStoredBytes();
    // The three lines take 6, 8 and 1 bytes; the int32 behind them is left out of the comparison.
    const std::string text(bytes.begin(), bytes.begin() + 15);
    EXPECT_EQ(text, "first\nsecond\r\n\n");
    const char tail[] = "last\r"; // a last line without LF; its CR still goes
    // Five characters, without the terminating NUL of the literal.
    bytes.insert(bytes.end(), tail, tail + 5);

    CArchive in = Load(bytes);
    // Filled beforehand to show that ReadLine replaces the string and does not append to it.
    std::string line = "junk";
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, "second");
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, "");
    // A binary value right behind a line reads correctly only if ReadLine stopped just after the
    // LF, without taking bytes ahead.
    EXPECT_EQ(in.ReadInt32(), 42);
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, "last");
    // With nothing left, ReadLine returns false and empties the string. An empty line also gives
    // an empty string but returns true, so callers must test the result.
    EXPECT_FALSE(in.ReadLine(line));
    EXPECT_EQ(line, "");
    // A line keeps a CR inside it and bytes of every value.
    const std::vector<uint8_t> odd = {'a', '\r', 'b', 0, 0xE9, '\n'};
    // In the file run this rewrites data.bin; nothing is read from the first archive after this
    // point.
    CArchive in2 = Load(odd);
    ASSERT_TRUE(in2.ReadLine(line));
    // The explicit length is needed, as the string would otherwise end at the embedded NUL.
    EXPECT_EQ(line, std::string("a\rb\0\xE9", 5));
}

// Runs the ArchiveLoading tests twice; the lambda puts Memory or File into their names in place of
// an index.
INSTANTIATE_TEST_SUITE_P(MemoryAndFile, ArchiveLoading, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// A name inside the library folder is stored without that folder, another one with its full path,
// and both end with an LF. The names go through the raw streams while the archive's own calls
// write and read the numbers around them, so both must share one position.
TEST(Archive, LibraryFileNameOnTheArchivesStreamReadsBack) {
    lvxtest::TempFolder folder;
    const std::string path = folder.Path() + "/names.bin";
    std::string libraries;
    GetRefractiveIndicesFolder(libraries);
    std::string inLibrary = libraries + "glass.ri";
    std::string elsewhere = "/elsewhere/metal.ri";
    {
        CArchive out = CArchive::StoreToFile(path);
        out.WriteInt32(3);
        SerializeRIFileName(out.GetOutputStream(), inLibrary);
        SerializeRIFileName(out.GetOutputStream(), elsewhere);
        out.WriteDouble(2.5);
        out.Close();
    }
    const std::vector<uint8_t> bytes = FileBytes(path);
    // Cuts off the int32 in front and the double behind, leaving just the two names.
    const std::string text(bytes.begin() + 4, bytes.end() - 8);
    EXPECT_EQ(text, "glass.ri\n/elsewhere/metal.ri\n");

    CArchive in = CArchive::LoadFromFile(path);
    EXPECT_EQ(in.ReadInt32(), 3);
    std::string a, b;
    SerializeRIFileName(in.GetInputStream(), a);
    // After the first name 20 bytes of the second and 8 of the double must remain, so reading a
    // name may take its LF but nothing more.
    EXPECT_EQ(in.GetBytesLeft(), static_cast<int64_t>(std::strlen("/elsewhere/metal.ri\n") + 8));
    SerializeRIFileName(in.GetInputStream(), b);
    EXPECT_EQ(in.ReadDouble(), 2.5);
    // Reading does not put the library folder back in front.
    EXPECT_EQ(a, "glass.ri");
    EXPECT_EQ(b, elsewhere);
}

// The cause names what the archive is: kWriteOnly for a storing one asked to read, kReadOnly for a
// loading one asked to write. Asking for the stream of the other direction is refused as well.
TEST(Archive, ReadingAWritingArchiveAndWritingAReadingOneAreRefused) {
    CArchive out = CArchive::StoreToMemory();
    EXPECT_EQ(CauseOf([&] { out.ReadInt32(); }), CArchiveException::kWriteOnly);
    EXPECT_EQ(CauseOf([&] { out.GetBytesLeft(); }), CArchiveException::kWriteOnly);
    EXPECT_EQ(CauseOf([&] { out.GetInputStream(); }), CArchiveException::kWriteOnly);
    const uint8_t one = 1;
    CArchive in = CArchive::LoadFromMemory(&one, 1);
    EXPECT_EQ(CauseOf([&] { in.WriteInt32(1); }), CArchiveException::kReadOnly);
    EXPECT_EQ(CauseOf([&] { in.WriteLine("x"); }), CArchiveException::kReadOnly);
    EXPECT_EQ(CauseOf([&] { in.GetOutputStream(); }), CArchiveException::kReadOnly);
    EXPECT_EQ(in.GetBytesLeft(), 1); // nothing was consumed or written
}

// Before Close the old content must stay readable, and an archive destroyed without Close must
// leave it as it was.
TEST(Archive, StoringAFileWritesItOnlyWhenClosed) {
    lvxtest::TempFolder folder;
    const std::string path = folder.Path() + "/saved.bin";
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    PutFile(path, old);
    {
        CArchive out = CArchive::StoreToFile(path);
        out.WriteInt32(1);
        EXPECT_EQ(FileBytes(path), old);
        // Storing ends without Close (as when a writer throws): the old file stays.
    }
    EXPECT_EQ(FileBytes(path), old);
    {
        CArchive out = CArchive::StoreToFile(path);
        out.WriteInt32(1);
        out.Close();
        EXPECT_EQ(FileBytes(path), (std::vector<uint8_t>{1, 0, 0, 0}));
        // A closed archive refuses further writing with the generic cause, not with kReadOnly.
        EXPECT_EQ(CauseOf([&] { out.WriteInt32(2); }), CArchiveException::kGeneric);
    }
    // Counts the entries of the folder: saved.bin alone, after both the abandoned and the
    // completed storing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left behind
}

TEST(Archive, FileFailuresCarryTheFileAndTheReason) {
    lvxtest::TempFolder folder;
    const std::string missing = folder.Path() + "/missing.bin";
    try {
        CArchive in = CArchive::LoadFromFile(missing);
        ADD_FAILURE() << "a missing file opened";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::kGeneric);
        EXPECT_EQ(e.GetError(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(e.GetFileName(), missing);
        EXPECT_NE(e.GetMessage().find(missing), std::string::npos);
    }
    try {
        // On Linux a folder can be opened for reading and fails only when it is read, so this
        // covers an error that comes later than that of the missing file.
        CArchive in = CArchive::LoadFromFile(folder.Path());
        ADD_FAILURE() << "a folder opened";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetError(), std::errc::is_a_directory);
    }
    // Outside the try block on purpose: creating the archive and writing to it must not throw for
    // a missing folder, because the file is first needed in Close.
    CArchive out = CArchive::StoreToFile(folder.Path() + "/no/such/folder/file.bin");
    out.WriteInt32(1);
    try {
        out.Close();
        ADD_FAILURE() << "a file was written into a missing folder";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::kGeneric);
        EXPECT_EQ(e.GetError(), std::errc::no_such_file_or_directory);
    }
}

TEST(Archive, OverTheCallersStreamsFromTheirPosition) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    stream << "head";
    {
        // A stringstream is both an input and an output stream, so the cast selects the storing
        // constructor.
        CArchive out(static_cast<std::ostream&>(stream));
        EXPECT_TRUE(out.IsStoring());
        out.WriteInt32(5);
        out.GetOutputStream() << "tail";
        out.Close();
    }
    // Four bytes each of head, int32 and tail. The caller's own bytes stay in front, and text sent
    // through GetOutputStream lands behind the typed value.
    EXPECT_EQ(stream.str(), std::string("head\x05\0\0\0tail", 12));
    // Skips the head; the archive must count 8 bytes from here, not the 12 of the whole stream.
    stream.seekg(4);
    CArchive in(static_cast<std::istream&>(stream));
    EXPECT_TRUE(in.IsLoading());
    EXPECT_EQ(in.GetBytesLeft(), 8);
    EXPECT_EQ(in.ReadInt32(), 5);
    std::string tail;
    EXPECT_TRUE(in.ReadLine(tail));
    EXPECT_EQ(tail, "tail");
    EXPECT_EQ(CauseOf([&] { in.GetStoredBytes(); }), CArchiveException::kWriteOnly);
}

// The new archive takes over the bytes already stored, so two int32 make 8 bytes. The source is
// then no longer storing and refuses writes with kGeneric; using it after the move is the point of
// the last two checks.
TEST(Archive, AMovedArchiveGoesOnWhereTheOtherStopped) {
    CArchive first = CArchive::StoreToMemory();
    first.WriteInt32(1);
    CArchive second(std::move(first));
    second.WriteInt32(2);
    EXPECT_EQ(second.GetStoredBytes().size(), 8u);
    EXPECT_FALSE(first.IsStoring());
    EXPECT_EQ(CauseOf([&] { first.WriteInt32(3); }), CArchiveException::kGeneric);
}

} // namespace
