/*
 * Writes order settings and palette colours to files in a temporary folder, reads them back and
 * compares the result code, the settings and the colour tables. A full file is a record of 4220
 * bytes followed by two palette halves of 10001 four-byte colours; a default file is the record
 * alone. Several tests save a customised selection and load its whole, cut or altered bytes into a
 * second one, so that a value wrongly kept or wrongly taken over shows as a difference. The last
 * tests make the writing itself fail and check the error reported and what is left on disk.
 */
#include "gui/input/orders_file.h"

#include "common/archive.h"
#include "gui/input/tests/order_test_support.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using lvxtest::FileBytes;
using lvxtest::PutFile;
using lvxtest::Record;

// The order settings of one task's results: a selection with its two tables, as the result
// store keeps them.
struct Results {
    // The selection gets pointers to the tables, so both must exist before this runs and stay at
    // the same address afterwards.
    Results() { selection.AttachPalettes(&tables->reflected, &tables->transmitted); }
    struct Tables {
        OrderPalette reflected, transmitted;
    };
    // Declared before the selection, so the tables are created first and destroyed last. Being on
    // the heap, they also keep their address whatever happens to this object.
    std::unique_ptr<Tables> tables = std::make_unique<Tables>();
    CLvxOrderSelection selection;
    OrderPalette& Reflected() { return tables->reflected; }
    OrderPalette& Transmitted() { return tables->transmitted; }
};

class OrdersFileTest : public ::testing::Test {
protected:
    // The registry is reached through a global accessor, so it is reset here to keep one test's
    // state out of the next.
    void SetUp() override { COrderSelectionRegistry::Get().Reset(); }
    std::string File(const char* name) const { return folder.Path() + "/" + name; }

    // Saved results with their own settings and colours.
    static void Customise(Results& r) {
        r.selection.mode = ORDER_MODE_REFLECTED;
        r.selection.columns[4].visible = false;
        r.selection.columns[8].exponential = true;
        r.selection.reflected.SetRange(-4, 6);
        r.selection.reflected.SetOrderHidden(-1, 1);
        r.selection.reflected.SetCurrentOrder(3);
        r.selection.transmitted.SetRange(-2, 0);
        // Steps of 7 colour the orders -10000, -9993 and so on up to 9999, on both sides of zero.
        // The mask keeps a negative order within one colour byte: -4 gives 252, 3 gives 3. Orders
        // in between keep the colour they had.
        for (int order = -10000; order <= 10000; order += 7) {
            r.selection.reflected.SetColor(order, MakeRgb(1, 2, order & 0xFF));
            r.selection.transmitted.SetColor(order, MakeRgb(3, order & 0xFF, 4));
        }
    }

    lvxtest::TempFolder folder;
};

TEST_F(OrdersFileTest, FullFileKeepsThePositiveOrdersColoursOfTheReader) {
    Results saved;
    Customise(saved);
    const std::string path = File("Grating Orders.dat");
    ASSERT_TRUE(WriteOrdersFile(path, saved.selection, saved.Reflected(), saved.Transmitted()));
    // 4220 + 2 * 10001 * 4 = 84228: each palette half holds the orders -10000 to 0.
    EXPECT_EQ(std::filesystem::file_size(path), kOrdersFileFullSize);
    EXPECT_EQ(kOrdersFileFullSize, 84228u);

    Results read;
    // The reader's own colours of the positive orders, which the file does not carry.
    for (int order = 1; order <= 10000; ++order) {
        read.selection.reflected.SetColor(order, 0x00ABCDEF);
        read.selection.transmitted.SetColor(order, 0x00FEDCBA);
    }
    // Set by hand so that the check for 0 below proves that a successful load clears it.
    read.selection.changed = 1;
    EXPECT_EQ(ReadOrdersFile(path, read.selection, read.Reflected(), read.Transmitted()),
              OrdersFileRead::kLoaded);
    // Equal although the two selections differ in their positive colours, since the record holds
    // settings and no colours.
    EXPECT_EQ(Record(read.selection), Record(saved.selection));
    EXPECT_EQ(read.selection.changed, 0);
    for (int order = -10000; order <= 10000; ++order) {
        const CLvxOrderSelectionLine& r = read.selection.reflected;
        const CLvxOrderSelectionLine& t = read.selection.transmitted;
        // Order 0 belongs to the stored half; from order 1 on the reader's two marker colours must
        // survive.
        if (order <= 0) {
            ASSERT_EQ(r.GetColor(order), saved.selection.reflected.GetColor(order)) << order;
            ASSERT_EQ(t.GetColor(order), saved.selection.transmitted.GetColor(order)) << order;
        } else {
            ASSERT_EQ(r.GetColor(order), 0x00ABCDEFu) << order;
            ASSERT_EQ(t.GetColor(order), 0x00FEDCBAu) << order;
        }
    }
}

TEST_F(OrdersFileTest, DefaultFileLoadsWithoutTouchingTheColours) {
    const std::string path = File("Task Orders.dat");
    ASSERT_TRUE(WriteDefaultOrdersFile(path, ORDER_POLARIZATION_TE));
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 4220u);
    CArchive expected = CArchive::StoreToMemory();
    WriteDefaultOrderSelection(ORDER_POLARIZATION_TE, expected);
    EXPECT_EQ(bytes, expected.GetStoredBytes());

    // The reader starts with customised settings, so the defaults checked below can only have come
    // from the file.
    Results read;
    Customise(read);
    // A copy by value: the load works on the tables themselves, and a reference would compare them
    // with themselves.
    const auto before = *read.tables;
    EXPECT_EQ(ReadOrdersFile(path, read.selection, read.Reflected(), read.Transmitted()),
              OrdersFileRead::kLoaded);
    EXPECT_EQ(read.Reflected(), before.reflected);
    EXPECT_EQ(read.Transmitted(), before.transmitted);
    EXPECT_FALSE(read.selection.columns[2].visible); // "Eff.(TM)"
    EXPECT_TRUE(read.selection.columns[3].visible);  // "Phase TE"
    EXPECT_TRUE(read.selection.reflected.IsEmpty());
    EXPECT_EQ(read.selection.mode, ORDER_MODE_INCIDENT);
}

TEST_F(OrdersFileTest, MissingFileGivesTheDefaultSettings) {
    Results r;
    Customise(r);
    // A missing file has to clear the flag just as a successful load does.
    r.selection.changed = 1;
    EXPECT_EQ(ReadOrdersFile(File("none Orders.dat"), r.selection, r.Reflected(), r.Transmitted()),
              OrdersFileRead::kMissing);
    // Every order shown, default columns and palettes, the flag cleared ...
    for (int order = -4; order <= 6; ++order)
        EXPECT_TRUE(r.selection.reflected.IsOrderShown(order)) << order;
    // Customise hid column 4 and made column 8 exponential, so those two passes show that the
    // columns are really reset.
    for (int i = 0; i < kOrderColumnCount; ++i) {
        EXPECT_TRUE(r.selection.columns[size_t(i)].visible);
        EXPECT_FALSE(r.selection.columns[size_t(i)].exponential);
        EXPECT_EQ(r.selection.columns[size_t(i)].digits, 8);
    }
    EXPECT_EQ(r.selection.reflected.GetColor(1), MakeRgb(253, 150, 150));
    EXPECT_EQ(r.selection.transmitted.GetColor(-1), MakeRgb(150, 253, 253));
    EXPECT_EQ(r.selection.changed, 0);
    // ... while mode, ranges and current orders stay.
    EXPECT_EQ(r.selection.mode, ORDER_MODE_REFLECTED);
    // The range set by Customise, which the reset of the shown orders must not widen or empty.
    EXPECT_EQ(r.selection.reflected.minOrder, -4);
    EXPECT_EQ(r.selection.reflected.maxOrder, 6);
    EXPECT_EQ(r.selection.reflected.GetCurrentOrder(), 3);
}

TEST_F(OrdersFileTest, UnreadableOrCutFilesFailAndLeaveTheSettings) {
    Results saved;
    Customise(saved);
    const std::string full = File("full Orders.dat");
    ASSERT_TRUE(WriteOrdersFile(full, saved.selection, saved.Reflected(), saved.Transmitted()));
    const std::vector<uint8_t> bytes = FileBytes(full);

    Results target;
    // Taken before the first failing load; the comparisons after the loops hold every failed
    // attempt against this one state.
    const std::vector<uint8_t> record = Record(target.selection);
    const auto tables = *target.tables;
    // Every cut inside the record, the hidden sets included, fails; through a file at a few
    // telling places, in memory at every length.
    const std::string cut = File("cut Orders.dat");
    // The lengths run from an empty file to 4219 bytes, one short of the whole record.
    for (size_t n : {size_t(0), size_t(1), size_t(196), size_t(1000), size_t(2208), size_t(4219)}) {
        PutFile(cut, bytes.data(), n);
        EXPECT_EQ(ReadOrdersFile(cut, target.selection, target.Reflected(), target.Transmitted()),
                  OrdersFileRead::kFailed)
            << n;
    }
    // The file's bytes are handed over directly, which makes trying all 4220 lengths cheap.
    for (size_t n = 0; n < size_t(kOrderSelectionRecordSize); ++n)
        ASSERT_FALSE(LoadOrdersFileBytes(bytes.data(), n, target.selection, target.Reflected(),
                                         target.Transmitted()))
            << n;
    EXPECT_EQ(Record(target.selection), record);
    EXPECT_EQ(target.Reflected(), tables.reflected);
    EXPECT_EQ(target.Transmitted(), tables.transmitted);

    // A folder in place of the file is not a missing file.
    EXPECT_EQ(
        ReadOrdersFile(folder.Path(), target.selection, target.Reflected(), target.Transmitted()),
        OrdersFileRead::kFailed);
    // Column 4 is hidden in the saved file, so its being visible shows that nothing of that file
    // got into the target.
    EXPECT_TRUE(target.selection.columns[4].visible);

    // A record whose line has a current order far outside the orders is refused.
    std::vector<uint8_t> bad = bytes;
    // The four bytes are little-endian: 0x20 + 0x4E * 256 = 32 + 19968 = 20000, twice the highest
    // order 10000.
    bad[204] = 0x20, bad[205] = 0x4E, bad[206] = 0, bad[207] = 0; // 20000
    // The file keeps its full length, so the refusal comes from the value and not from a cut.
    PutFile(cut, bad.data(), bad.size());
    EXPECT_EQ(ReadOrdersFile(cut, target.selection, target.Reflected(), target.Transmitted()),
              OrdersFileRead::kFailed);
    EXPECT_EQ(Record(target.selection), record);
}

TEST_F(OrdersFileTest, ShortPaletteHalvesAreNoError) {
    Results saved;
    Customise(saved);
    const std::string full = File("full Orders.dat");
    ASSERT_TRUE(WriteOrdersFile(full, saved.selection, saved.Reflected(), saved.Transmitted()));
    const std::vector<uint8_t> bytes = FileBytes(full);
    // 4220 + 40004 + 400 = 44624 bytes: the record, the whole reflected half and the start of the
    // transmitted one.
    const size_t n = size_t(kOrderSelectionRecordSize) + 40004 + 400; // 100 transmitted colours
    const std::string cut = File("cut Orders.dat");
    PutFile(cut, bytes.data(), n);
    Results read;
    const OrderPalette transmittedBefore = read.Transmitted();
    EXPECT_EQ(ReadOrdersFile(cut, read.selection, read.Reflected(), read.Transmitted()),
              OrdersFileRead::kLoaded);
    for (size_t i = 0; i <= 10000; ++i)
        ASSERT_EQ(read.Reflected()[i], saved.Reflected()[i]) << i;
    // The first 100 entries come from the file; the rest, positive orders included, must equal the
    // copy taken before the load.
    for (size_t i = 0; i < read.Transmitted().size(); ++i)
        ASSERT_EQ(read.Transmitted()[i], i < 100 ? saved.Transmitted()[i] : transmittedBefore[i])
            << i;
    // Bytes after the full form are not read.
    std::vector<uint8_t> longer = bytes;
    // The filler follows the 84228 bytes of a full file.
    longer.resize(bytes.size() + 100, 0x55);
    PutFile(cut, longer.data(), longer.size());
    // Loads into the same selection again, so the transmitted entries from 100 to 10000 that the
    // cut file left alone are now filled.
    EXPECT_EQ(ReadOrdersFile(cut, read.selection, read.Reflected(), read.Transmitted()),
              OrdersFileRead::kLoaded);
    EXPECT_EQ(Record(read.selection), Record(saved.selection));
    for (size_t i = 0; i <= 10000; ++i)
        ASSERT_EQ(read.Transmitted()[i], saved.Transmitted()[i]) << i;
}

// Makes every write past `bytes` bytes of a file fail with EFBIG, as a full disk fails a
// write part way; restored when done.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. Ignoring it before the limit is lowered lets the
        // write return an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so that no write meets the low limit while the
        // signal could again end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // The limit belongs to the whole process: a copy that was destroyed early would lift it while
    // the other object still relied on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

TEST_F(OrdersFileTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    const std::string path = File("Task Orders.dat");
    ASSERT_TRUE(WriteDefaultOrdersFile(path, ORDER_POLARIZATION_TM));
    // The 4220 bytes of the default file, which differ in length from the full form written next
    // and so expose a partial replacement.
    const std::vector<uint8_t> old = FileBytes(path);
    Results r;
    Customise(r);
    std::error_code error;
    {
        // 10000 lies between 4220 and 44224, so the write breaks off inside the reflected half.
        // The inner block ends the limit before the later write that has to succeed.
        FileSizeLimit limit(10000); // the record fits, the palette halves do not
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(WriteOrdersFile(path, r.selection, r.Reflected(), r.Transmitted(), &error));
    }
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(FileBytes(path), old);
    // Nothing else is left in the folder, and the next write succeeds.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
    // The same path and selection as in the failed attempt, so the lifted limit is what makes the
    // difference.
    EXPECT_TRUE(WriteOrdersFile(path, r.selection, r.Reflected(), r.Transmitted(), &error));
    EXPECT_EQ(FileBytes(path).size(), kOrdersFileFullSize);
}

TEST_F(OrdersFileTest, AFileThatCannotBeCreatedIsReported) {
    Results r;
    std::error_code error;
    // The parent folders do not exist, and the write must report that rather than create them.
    EXPECT_FALSE(WriteOrdersFile(File("no/such/folder/x Orders.dat"), r.selection, r.Reflected(),
                                 r.Transmitted(), &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(WriteDefaultOrdersFile(File("no/such/folder/x Orders.dat"), 15, &error));
}

} // namespace
