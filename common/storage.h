// CStorage: the growable in-memory byte stream that carries every binary record of the suite.
//
// Writing appends at the end; reading walks a cursor from the start. The stream stores raw
// bytes with no framing: the structure belongs to the callers, who write and read fields in
// matching order. Storage is a singly linked list of fixed-size blocks so that appending never
// moves stored bytes (every stream of the suite uses 8192-byte blocks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SStorageBlock {
    SStorageBlock* next = nullptr;
    unsigned char* data = nullptr;
    int32_t capacity = 0;
    int32_t used = 0;
};

class CStorage {
public:
    static constexpr int kDefaultBlockSize = 8192;

    explicit CStorage(int blockSize = kDefaultBlockSize);
    virtual ~CStorage();
    CStorage(const CStorage&) = delete;
    CStorage& operator=(const CStorage&) = delete;

    // Appends size * count bytes; returns the bytes stored (fewer only when a block could not
    // be allocated, 0 for an empty or impossible request).
    int Write(const void* source, int size, int count);
    // Copies up to size * count bytes from the cursor; returns the bytes copied. Bytes of the
    // destination beyond those copied keep their content.
    int Read(void* destination, int size, int count);
    void Rewind();
    // Appends n bytes, then rewinds to the very first byte.
    void Load(const void* data, int n);
    // Copies every stored byte into one flat buffer of at least GetSize() bytes; the read
    // cursor does not move.
    void CopyTo(void* destination) const;
    // The same into a new buffer of GetSize() bytes.
    std::vector<uint8_t> GetBytes() const;
    int GetSize() const { return m_size; }
    // Bytes a Read can still deliver from the cursor (0 once the end has been passed).
    int GetRemaining() const;
    void Clear();

    CStorage& operator<<(int value);
    CStorage& operator<<(double value);
    CStorage& operator>>(int& value);
    CStorage& operator>>(double& value);

private:
    int AddBlock();

    uint32_t m_readOffset = 0;
    // The bytes of the blocks before the read block.
    int64_t m_readBase = 0;
    int32_t m_size = 0;
    int32_t m_blockSize;
    SStorageBlock* m_first = nullptr;
    SStorageBlock* m_last = nullptr;
    SStorageBlock* m_read = nullptr;
};

// The stream operations in the argument order of fwrite / fread.
int StorageWrite(const void* source, int size, int count, CStorage* stream);
int StorageRead(void* destination, int size, int count, CStorage* stream);
