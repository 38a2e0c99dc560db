// CArchive: the binary stream on which Lumavex, Sulcarel and Indexelle store and load their
// file forms (the project file and its layer tree, a task's side files, the editors' files).
//
// An archive either stores or loads, over a binary std::ostream or std::istream: one the
// caller owns, one over memory, or one over a file. It adds nothing to the bytes - no header,
// tag, length or padding: a form is the sequence of fields its writer puts in, and its reader
// takes them in the same order. The fields:
//
//   int32   4 bytes, two's complement, little-endian
//   double  8 bytes, IEEE 754 binary64, little-endian
//   flag    1 byte; 1 or 0 is written, any byte but 0 reads as true
//   block   raw bytes as they are
//   line    the text's bytes and LF (WriteLine) or CR LF (WriteLineCrLf); ReadLine takes the
//           bytes up to the next LF and drops the LF and one CR before it, so both read alike
//
// The archive keeps no buffer of its own: every field goes straight to, or comes straight
// from, the stream. Code that works on the stream itself (GetInputStream, GetOutputStream; a
// library file name's text line, data_folders.h) can therefore be mixed freely with the
// archive's own reads and writes.
//
// Errors are thrown as CArchiveException:
//   kEndOfFile  a typed read or an exact block read finds fewer bytes than it needs
//   kReadOnly   a write on a loading archive; nothing is written
//   kWriteOnly  a read on a storing archive
//   kGeneric    the stream or the file failed: it cannot be opened, read or written (the
//               system's reason in GetError() when there is one)
//
// A storing archive over a file collects its bytes in memory and writes the file only in
// Close(), in one step (a temporary file renamed over the target): until then, and whenever
// storing ends by an exception, the file on disk is as it was. A reader of outside data checks
// every count and length against GetBytesLeft() before it allocates.
//
//   CArchive out = CArchive::StoreToFile(path);
//   out.WriteInt32(2);
//   out.WriteDouble(0.5);
//   out.WriteLine("glass.ri");
//   out.Close();                                 // the whole file, or an exception
//
//   CArchive in = CArchive::LoadFromFile(path);  // kGeneric (ENOENT) for a missing file
//   int32_t mode = in.ReadInt32();                // kEndOfFile past the end
//   double x = in.ReadDouble();
//   std::string name;
//   in.ReadLine(name);
//
// Not thread-safe: one archive is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class CArchiveException {
public:
    enum Cause : int {
        kGeneric = 1,   // the stream or file failed
        kReadOnly = 2,  // a write on a loading archive
        kWriteOnly = 3, // a read on a storing archive
        kEndOfFile = 4, // a read past the end
    };

    explicit CArchiveException(Cause cause, std::string fileName = std::string(),
                               std::error_code error = std::error_code());

    Cause GetCause() const { return m_cause; }
    // The file of the archive; empty for an archive over memory or a caller's stream.
    const std::string& GetFileName() const { return m_fileName; }
    // The system's reason of a kGeneric failure (ENOENT for a missing file); empty otherwise.
    std::error_code GetError() const { return m_error; }
    // "<file>: <what happened>[: <system reason>]", for a message box or a log.
    std::string GetMessage() const;

private:
    Cause m_cause;
    std::string m_fileName;
    std::error_code m_error;
};

class CArchive {
public:
    // Over a stream the caller owns and keeps alive for the archive's life; the archive starts
    // at the stream's position. The stream must not have an exception mask set. A stream that
    // goes both ways (std::stringstream, std::fstream) is passed as the direction wanted.
    explicit CArchive(std::ostream& out); // storing
    explicit CArchive(std::istream& in);  // loading

    // Storing into memory; GetStoredBytes returns what was stored.
    static CArchive StoreToMemory();
    // Loading from a copy of `size` bytes at `data` (which may then go away).
    static CArchive LoadFromMemory(const void* data, size_t size);
    // Storing a file: the bytes are kept in memory until Close() writes the whole file.
    static CArchive StoreToFile(const std::string& path);
    // Loading a file; throws kGeneric when it cannot be opened, with ENOENT when it does not
    // exist and EISDIR for a folder.
    static CArchive LoadFromFile(const std::string& path);

    // A storing archive over a file that was never closed writes nothing.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // The moved-from archive is closed.
    CArchive(CArchive&& other) noexcept;
    CArchive& operator=(CArchive&&) = delete;

    bool IsStoring() const { return m_out != nullptr; }
    bool IsLoading() const { return m_in != nullptr; }
    // The file of an archive over a file, else empty.
    const std::string& GetFileName() const { return m_fileName; }

    // Storing. Each throws kReadOnly on a loading archive and kGeneric when the stream fails.
    void WriteInt32(int32_t value);
    void WriteDouble(double value);
    void WriteFlag(bool value);
    void Write(const void* data, size_t size);
    // The text's bytes and one LF; WriteLineCrLf ends the line with CR LF instead.
    void WriteLine(std::string_view text);
    void WriteLineCrLf(std::string_view text);

    // Loading. Each throws kWriteOnly on a storing archive, kGeneric when the stream fails,
    // and the typed and exact reads kEndOfFile when fewer bytes are left than they need (a
    // typed read then changes nothing; an exact read may have filled part of `data`).
    int32_t ReadInt32();
    double ReadDouble();
    bool ReadFlag();
    void ReadExact(void* data, size_t size);
    // Reads up to `size` bytes: those left when fewer are; the bytes of `data` beyond the ones
    // read keep their values. Returns the number read (0 at the end); never kEndOfFile.
    size_t Read(void* data, size_t size);
    // The bytes up to the next LF, without the LF and one CR at the line's end; a last line
    // without LF is taken as it is. False, with `line` empty, when nothing was left to read.
    bool ReadLine(std::string& line);
    // The bytes between the read position and the end of the data. The stream must be able to
    // seek (every file and memory stream can); kGeneric otherwise.
    int64_t GetBytesLeft();

    CArchive& operator<<(int32_t value) {
        WriteInt32(value);
        return *this;
    }
    CArchive& operator<<(double value) {
        WriteDouble(value);
        return *this;
    }
    CArchive& operator<<(bool value) {
        WriteFlag(value);
        return *this;
    }
    CArchive& operator>>(int32_t& value) {
        value = ReadInt32();
        return *this;
    }
    CArchive& operator>>(double& value) {
        value = ReadDouble();
        return *this;
    }
    CArchive& operator>>(bool& value) {
        value = ReadFlag();
        return *this;
    }

    // The underlying stream, for forms that read or write it directly. kWriteOnly or kReadOnly
    // when the archive goes the other way.
    std::istream& GetInputStream();
    std::ostream& GetOutputStream();

    // The bytes stored so far by an archive storing into memory or a file; kGeneric for one
    // over a caller's stream (the caller has its stream) and kWriteOnly for a loading one.
    std::vector<uint8_t> GetStoredBytes() const;

    // Ends the archive. Storing into a file writes the whole file now (kGeneric, with the
    // system's reason, when that fails: the old file is then untouched); storing into a
    // caller's stream flushes it. Any later read or write throws kGeneric; a second Close does
    // nothing.
    void Close();

private:
    CArchive() = default;
    void CheckStoring() const;
    void CheckLoading() const;
    void Put(const void* data, size_t size);
    size_t Get(void* data, size_t size);
    void GetExact(void* data, size_t size);
    [[noreturn]] void Fail(std::error_code error = std::error_code()) const;

    std::istream* m_in = nullptr;
    // Where the loaded stream ends (-1 until GetBytesLeft first asks).
    std::streamoff m_inEnd = -1;
    std::ostream* m_out = nullptr;
    std::unique_ptr<std::istream> m_ownedIn;
    // The bytes of an archive storing into memory or a file.
    std::unique_ptr<std::ostringstream> m_memoryOut;
    std::string m_fileName;
    bool m_toFile = false;
    bool m_closed = false;
};
