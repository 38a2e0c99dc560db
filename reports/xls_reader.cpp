#include "reports/xls_reader.h"

#include "platform/child_process.h"

#include <freexl.h>

#include <chrono>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// libfreexl 1.0.6 reads outside its buffers on some crafted files (a stack over-read inside
// freexl_open), and no sounder release is packaged. So the library only ever runs in a
// short-lived child process, which hands the cells over a pipe: a fault of the library is a
// failed read with a reason, never a crash or a corrupted program.
//
// The child's records, little-endian:
//   'C' u32 row, u32 column, u8 kind (1 integer, 2 real, 3 text), then an i64, the f64's
//       bits, or u32 n and n bytes of UTF-8
//   'F' u32 n and n bytes: the read failed, for this reason
//   'D' the sheet is complete
constexpr uint8_t kCellRecord = 'C';
constexpr uint8_t kFailureRecord = 'F';
constexpr uint8_t kDoneRecord = 'D';
enum : uint8_t { kIntegerCell = 1, kRealCell = 2, kTextCell = 3 };

// A BIFF8 sheet has at most 65536 rows and 256 columns; this many cells is far beyond the
// tables the suite reads back and bounds what the child may hand over.
constexpr size_t kMaxCells = 1024 * 1024;
// A text cell holds at most 32767 characters, up to 3 bytes each in UTF-8.
constexpr uint32_t kMaxTextBytes = 3 * 32767;
// Every record at its largest, for every cell.
constexpr size_t kMaxOutputBytes = 256u << 20;
// The library reads a sheet of the largest size in a few seconds.
constexpr std::chrono::seconds kReadLimit(60);

// freexl_close must run even after a failed open (the library says so), and exactly once.
class CFreeXlHandle {
public:
    CFreeXlHandle() = default;
    ~CFreeXlHandle() {
        if (m_handle != nullptr) {
            freexl_close(m_handle);
        }
    }
    CFreeXlHandle(const CFreeXlHandle&) = delete;
    CFreeXlHandle& operator=(const CFreeXlHandle&) = delete;

    const void** Out() { return &m_handle; }
    const void* Get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

class CRecordWriter {
public:
    explicit CRecordWriter(int fd) : m_fd(fd) {}

    void Byte(uint8_t v) { m_buffer.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_buffer.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            m_buffer.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Text(const char* text) {
        const size_t n = std::strlen(text);
        U32(static_cast<uint32_t>(n));
        m_buffer.insert(m_buffer.end(), text, text + n);
    }
    bool Flush(bool always = false) {
        if (!always && m_buffer.size() < 65536)
            return true;
        const bool ok = platform::WriteAllToFd(m_fd, m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

private:
    int m_fd;
    std::vector<uint8_t> m_buffer;
};

int Fail(CRecordWriter& out, const char* reason) {
    out.Byte(kFailureRecord);
    out.Text(reason);
    return out.Flush(true) ? 0 : 1;
}

// The child's work: the library reads the file and the cells go to the pipe.
int ReadInChild(const std::string& path, int fd) {
    CRecordWriter out(fd);
    CFreeXlHandle handle;
    if (freexl_open(path.c_str(), handle.Out()) != FREEXL_OK || handle.Get() == nullptr) {
        return Fail(out, "not a readable Excel 97-2003 workbook");
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK ||
        sheetCount == 0) {
        return Fail(out, "the workbook has no worksheet");
    }
    if (freexl_select_active_worksheet(handle.Get(), 0) != FREEXL_OK) {
        return Fail(out, "the first worksheet cannot be selected");
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle.Get(), &rows, &columns) != FREEXL_OK) {
        return Fail(out, "the worksheet has no dimensions");
    }
    if (rows > static_cast<unsigned int>(CExcelSheet::kMaxRows) ||
        columns > static_cast<unsigned short>(CExcelSheet::kMaxColumns)) {
        return Fail(out, "the worksheet is larger than a sheet can be");
    }
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle.Get(), row, column, &value) != FREEXL_OK) {
                return Fail(out, "a cell of the worksheet cannot be read");
            }
            switch (value.type) {
            case FREEXL_CELL_INT:
                out.Byte(kCellRecord);
                out.U32(row);
                out.U32(column);
                out.Byte(kIntegerCell);
                out.U64(static_cast<uint64_t>(static_cast<int64_t>(value.value.int_value)));
                break;
            case FREEXL_CELL_DOUBLE: {
                uint64_t bits = 0;
                std::memcpy(&bits, &value.value.double_value, sizeof bits);
                out.Byte(kCellRecord);
                out.U32(row);
                out.U32(column);
                out.Byte(kRealCell);
                out.U64(bits);
                break;
            }
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // Dates and times come as ISO texts ("YYYY-MM-DD", "HH:MM:SS").
                if (value.value.text_value == nullptr) {
                    continue;
                }
                out.Byte(kCellRecord);
                out.U32(row);
                out.U32(column);
                out.Byte(kTextCell);
                out.Text(value.value.text_value);
                break;
            default:
                continue;
            }
            if (!out.Flush()) {
                return 1;
            }
        }
    }
    out.Byte(kDoneRecord);
    return out.Flush(true) ? 0 : 1;
}

// A cursor over the child's records; every length is checked against the bytes present.
class CRecordReader {
public:
    explicit CRecordReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_at >= m_bytes.size(); }
    bool Byte(uint8_t& v) {
        if (m_bytes.size() - m_at < 1)
            return false;
        v = m_bytes[m_at++];
        return true;
    }
    bool U32(uint32_t& v) {
        uint64_t wide = 0;
        if (!Number(4, wide))
            return false;
        v = static_cast<uint32_t>(wide);
        return true;
    }
    bool U64(uint64_t& v) { return Number(8, v); }
    bool Text(std::string& text, uint32_t limit) {
        uint32_t n = 0;
        if (!U32(n) || n > limit || n > m_bytes.size() - m_at)
            return false;
        text.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), n);
        m_at += n;
        return true;
    }

private:
    bool Number(int bytes, uint64_t& v) {
        if (m_bytes.size() - m_at < static_cast<size_t>(bytes))
            return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(m_bytes[m_at + static_cast<size_t>(i)]) << (8 * i);
        m_at += static_cast<size_t>(bytes);
        return true;
    }

    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// The sheet from the child's records; false with the reason when they end without 'D'.
bool StoreRecords(const std::vector<uint8_t>& bytes, CExcelSheet& sheet, std::string& error) {
    CRecordReader in(bytes);
    const std::string damaged = "the workbook reader handed over damaged cells";
    while (!in.AtEnd()) {
        uint8_t tag = 0;
        in.Byte(tag);
        if (tag == kDoneRecord) {
            return true;
        }
        if (tag == kFailureRecord) {
            if (!in.Text(error, 1024)) {
                error = damaged;
            }
            return false;
        }
        uint32_t row = 0;
        uint32_t column = 0;
        uint8_t kind = 0;
        if (tag != kCellRecord || !in.U32(row) || !in.U32(column) || !in.Byte(kind) ||
            !CExcelSheet::IsValidCell(static_cast<int>(std::min<uint32_t>(row, INT32_MAX)),
                                      static_cast<int>(std::min<uint32_t>(column, INT32_MAX)))) {
            error = damaged;
            return false;
        }
        CExcelCell cell;
        uint64_t bits = 0;
        if (kind == kIntegerCell && in.U64(bits)) {
            cell.kind = CExcelCell::Kind::Long;
            cell.integer = static_cast<int64_t>(bits);
        } else if (kind == kRealCell && in.U64(bits)) {
            cell.kind = CExcelCell::Kind::Double;
            std::memcpy(&cell.number, &bits, sizeof bits);
        } else if (kind == kTextCell && in.Text(cell.text, kMaxTextBytes)) {
            cell.kind = CExcelCell::Kind::Text;
            cell.text = SanitizeUtf8(cell.text);
        } else {
            error = damaged;
            return false;
        }
        if (sheet.GetCellCount() >= kMaxCells) {
            error = "the worksheet holds more cells than can be read";
            return false;
        }
        sheet.Set(static_cast<int>(row), static_cast<int>(column), std::move(cell));
    }
    error = damaged;
    return false;
}

} // namespace

bool ReadXlsWorkbook(const std::string& path, CExcelSheet& sheet, std::string& error) {
    sheet.Clear();
    const platform::ChildResult child = platform::RunInChildProcess(
        [&path](int fd) { return ReadInChild(path, fd); }, kReadLimit, kMaxOutputBytes);
    if (!child.Succeeded()) {
        // Whatever a reader that faulted wrote before is not to be trusted.
        error = "the workbook cannot be read: the reader of its format " + child.Describe();
        return false;
    }
    bool ok = false;
    try {
        ok = StoreRecords(child.output, sheet, error);
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory to read the workbook";
    }
    if (!ok) {
        sheet.Clear();
    }
    return ok;
}
