/*
 * Moves typed fields between memory and a binary stream. Typed writes encode into a small local
 * buffer and pass through Put, while typed reads come through GetExact and Get; both paths check
 * first that the archive is open and goes the right way. ReadLine and GetBytesLeft work on the
 * input stream directly after the same check. Storing to a file is storing to memory with a path
 * remembered, and Close is the step that puts those bytes on disk.
 */
#include "common/archive.h"

#include "common/little_endian.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

CArchiveException::CArchiveException(Cause cause, std::string fileName, std::error_code error)
    : m_cause(cause), m_fileName(std::move(fileName)), m_error(error) {}

std::string CArchiveException::GetMessage() const {
    const char* what = "the data could not be read or written";
    switch (m_cause) {
    case kReadOnly:
        what = "an archive opened for loading cannot be written";
        break;
    case kWriteOnly:
        what = "an archive opened for storing cannot be read";
        break;
    case kEndOfFile:
        what = "the data ends before everything it should hold";
        break;
    case kGeneric:
        break;
    }
    std::string text = m_fileName.empty() ? std::string() : m_fileName + ": ";
    text += what;
    // An error code of value 0 tests false, so the suffix appears only when a system reason was
    // given.
    if (m_error)
        text += ": " + m_error.message();
    return text;
}

CArchive::CArchive(std::ostream& out) : m_out(&out) {}

CArchive::CArchive(std::istream& in) : m_in(&in) {}

// The raw stream pointers can be copied because an owned stream lives on the heap and keeps its
// address when its unique_ptr moves. The factory functions rely on this when they return an
// archive by value.
CArchive::CArchive(CArchive&& other) noexcept
    : m_in(other.m_in), m_inEnd(other.m_inEnd), m_out(other.m_out),
      m_ownedIn(std::move(other.m_ownedIn)), m_memoryOut(std::move(other.m_memoryOut)),
      m_fileName(std::move(other.m_fileName)), m_toFile(other.m_toFile), m_closed(other.m_closed) {
    other.m_in = nullptr;
    other.m_out = nullptr;
    other.m_toFile = false;
    other.m_closed = true;
}

// Defined here because the header only forward-declares the streams, and destroying the owned ones
// needs their complete types.
CArchive::~CArchive() = default;

CArchive CArchive::StoreToMemory() {
    CArchive archive;
    archive.m_memoryOut = std::make_unique<std::ostringstream>(std::ios::out | std::ios::binary);
    archive.m_out = archive.m_memoryOut.get();
    return archive;
}

CArchive CArchive::LoadFromMemory(const void* data, size_t size) {
    CArchive archive;
    std::string bytes;
    // With size 0 the pointer is not touched, so it may be null.
    if (size > 0)
        bytes.assign(static_cast<const char*>(data), size);
    archive.m_ownedIn =
        std::make_unique<std::istringstream>(std::move(bytes), std::ios::in | std::ios::binary);
    archive.m_in = archive.m_ownedIn.get();
    return archive;
}

CArchive CArchive::StoreToFile(const std::string& path) {
    CArchive archive = StoreToMemory();
    archive.m_fileName = path;
    archive.m_toFile = true;
    return archive;
}

CArchive CArchive::LoadFromFile(const std::string& path) {
    std::error_code ec;
    // Checked first because on Linux a folder can be opened for reading and fails only at the
    // first read. A missing path is not a folder, so it falls through to the open below.
    if (std::filesystem::is_directory(path, ec))
        throw CArchiveException(CArchiveException::kGeneric, path,
                                std::make_error_code(std::errc::is_a_directory));
    // The stream does not report why an open failed, so the reason is taken from errno. Clearing
    // it keeps an older error from being reported; EIO stands in when nothing was set.
    errno = 0;
    auto file = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
    if (!file->is_open()) {
        const int code = errno != 0 ? errno : EIO;
        throw CArchiveException(CArchiveException::kGeneric, path,
                                std::error_code(code, std::generic_category()));
    }
    CArchive archive;
    archive.m_ownedIn = std::move(file);
    archive.m_in = archive.m_ownedIn.get();
    archive.m_fileName = path;
    return archive;
}

void CArchive::Fail(std::error_code error) const {
    throw CArchiveException(CArchiveException::kGeneric, m_fileName, error);
}

void CArchive::CheckStoring() const {
    // Tested before the direction, so a closed archive reports kGeneric whichever way it went.
    if (m_closed)
        Fail();
    if (m_out == nullptr)
        throw CArchiveException(CArchiveException::kReadOnly, m_fileName);
}

void CArchive::CheckLoading() const {
    if (m_closed)
        Fail();
    if (m_in == nullptr)
        throw CArchiveException(CArchiveException::kWriteOnly, m_fileName);
}

void CArchive::Put(const void* data, size_t size) {
    CheckStoring();
    // Comes after the check, so even an empty write on a loading archive throws.
    if (size == 0)
        return;
    // The stream takes a signed length, and a larger size would turn negative in the cast.
    if (size > static_cast<size_t>(std::numeric_limits<std::streamsize>::max()))
        Fail(std::make_error_code(std::errc::file_too_large));
    m_out->write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!*m_out)
        Fail(std::make_error_code(std::errc::io_error));
}

size_t CArchive::Get(void* data, size_t size) {
    CheckLoading();
    if (size == 0)
        return 0;
    const size_t want =
        std::min(size, static_cast<size_t>(std::numeric_limits<std::streamsize>::max()));
    m_in->read(static_cast<char*>(data), static_cast<std::streamsize>(want));
    const size_t got = static_cast<size_t>(m_in->gcount());
    // Must come before the clear below, which would wipe the sign of a real read error.
    if (m_in->bad())
        Fail(std::make_error_code(std::errc::io_error));
    // A short read only means the end was reached: clear eof and fail so that the stream can
    // still tell its position and later reads simply find nothing.
    if (got < want)
        m_in->clear();
    return got;
}

// A short read has already consumed what was left, so after the exception the archive stands at
// the end of the data.
void CArchive::GetExact(void* data, size_t size) {
    if (Get(data, size) != size)
        throw CArchiveException(CArchiveException::kEndOfFile, m_fileName);
}

void CArchive::WriteInt32(int32_t value) {
    // The cast to unsigned wraps modulo 2^32: -2 becomes 0xFFFFFFFE and is stored as FE FF FF FF.
    unsigned char b[4];
    StoreLittleEndian(b, static_cast<uint32_t>(value), 4);
    Put(b, sizeof b);
}

void CArchive::WriteDouble(double value) {
    uint64_t bits;
    // Copies the bit pattern without breaking the aliasing rules. 0.5 is 0x3FE0000000000000,
    // stored as six zero bytes, then E0 3F.
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char b[8];
    StoreLittleEndian(b, bits, 8);
    Put(b, sizeof b);
}

void CArchive::WriteFlag(bool value) {
    const unsigned char b = value ? 1 : 0;
    Put(&b, 1);
}

void CArchive::Write(const void* data, size_t size) {
    Put(data, size);
}

// The text is not scanned, so it must hold no LF itself: "a\nb" would read back as two lines.
void CArchive::WriteLine(std::string_view text) {
    CheckStoring();
    Put(text.data(), text.size());
    Put("\n", 1);
}

void CArchive::WriteLineCrLf(std::string_view text) {
    CheckStoring();
    Put(text.data(), text.size());
    Put("\r\n", 2);
}

int32_t CArchive::ReadInt32() {
    unsigned char b[4];
    GetExact(b, sizeof b);
    return static_cast<int32_t>(static_cast<uint32_t>(LoadLittleEndian(b, 4)));
}

double CArchive::ReadDouble() {
    unsigned char b[8];
    GetExact(b, sizeof b);
    const uint64_t bits = LoadLittleEndian(b, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool CArchive::ReadFlag() {
    unsigned char b;
    GetExact(&b, 1);
    return b != 0;
}

void CArchive::ReadExact(void* data, size_t size) {
    GetExact(data, size);
}

size_t CArchive::Read(void* data, size_t size) {
    return Get(data, size);
}

bool CArchive::ReadLine(std::string& line) {
    CheckLoading();
    line.clear();
    std::getline(*m_in, line);
    if (m_in->bad())
        Fail(std::make_error_code(std::errc::io_error));
    // getline fails only when it extracted nothing at all, that is at the end; a last line
    // without LF sets only eof.
    const bool got = !m_in->fail();
    // The result is taken before this clear, which would otherwise hide that nothing was read. An
    // empty line still counts as read; only the end of the data gives false.
    if (m_in->eof() || m_in->fail())
        m_in->clear();
    if (!got)
        return false;
    // One CR at most is dropped: "a\r\r\n" gives "a\r".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Asks the stream buffer rather than the stream, so the stream's state flags stay as they are. The
// end is remembered from the first call, so data appended later is not counted.
int64_t CArchive::GetBytesLeft() {
    CheckLoading();
    std::streambuf* buffer = m_in->rdbuf();
    const std::streampos failed(std::streamoff(-1));
    const std::streampos here =
        buffer != nullptr ? buffer->pubseekoff(0, std::ios::cur, std::ios::in) : failed;
    if (here == failed)
        Fail(std::make_error_code(std::errc::invalid_seek));
    // The end is found once: a seek there and back throws the stream's buffer away, and the
    // readers ask before every count they take (thousands of times in a large project).
    if (m_inEnd < 0) {
        const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
        // The seek back stands first in the condition, so the read position is restored even when
        // finding the end failed.
        if (buffer->pubseekpos(here, std::ios::in) != here || end == failed)
            Fail(std::make_error_code(std::errc::invalid_seek));
        m_inEnd = std::streamoff(end);
    }
    const std::streamoff left = m_inEnd - std::streamoff(here);
    // With the end at 100 and the position at 96 this gives 4, room for one int32. A position
    // beyond the remembered end gives 0, not a negative count.
    return left > 0 ? static_cast<int64_t>(left) : 0;
}

std::istream& CArchive::GetInputStream() {
    CheckLoading();
    return *m_in;
}

std::ostream& CArchive::GetOutputStream() {
    CheckStoring();
    return *m_out;
}

// Does not look at m_closed, and Close keeps the memory stream, so the bytes can still be fetched
// after closing.
std::vector<uint8_t> CArchive::GetStoredBytes() const {
    if (m_in != nullptr)
        throw CArchiveException(CArchiveException::kWriteOnly, m_fileName);
    if (m_memoryOut == nullptr)
        Fail();
    const std::string bytes = m_memoryOut->str();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void CArchive::Close() {
    if (m_closed)
        return;
    // Set before the work, so when writing fails and throws, the archive is closed all the same
    // and a second Close does not try again.
    m_closed = true;
    if (m_out == nullptr)
        return;
    if (m_toFile) {
        const std::string bytes = m_memoryOut->str();
        std::error_code error;
        if (!platform::WriteWholeFile(m_fileName, bytes.data(), bytes.size(), true, &error))
            Fail(error);
    } else if (m_memoryOut == nullptr) {
        // A caller's stream may still hold buffered bytes, so a write error can first show at this
        // flush. An archive storing only to memory takes neither branch.
        m_out->flush();
        if (!*m_out)
            Fail(std::make_error_code(std::errc::io_error));
    }
}
