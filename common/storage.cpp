#include "storage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// The byte count of a request is size * count; a negative or overflowing product is an
// impossible request and moves nothing.
int RequestBytes(int size, int count) {
    if (size <= 0 || count <= 0)
        return 0;
    const long long n = static_cast<long long>(size) * count;
    return n > INT_MAX ? 0 : static_cast<int>(n);
}

} // namespace

CStorage::CStorage(int blockSize) : m_blockSize(blockSize > 0 ? blockSize : kDefaultBlockSize) {}

CStorage::~CStorage() {
    Clear();
}

int CStorage::AddBlock() {
    auto* block = new (std::nothrow) SStorageBlock;
    if (!block)
        return 0;
    block->data = new (std::nothrow) unsigned char[static_cast<size_t>(m_blockSize)];
    if (!block->data) {
        delete block;
        return 0;
    }
    block->capacity = m_blockSize;
    if (!m_first) {
        // The first block of an empty stream is also the read block, so a fresh stream can be
        // written and read back without Rewind (the read offset is left as it is).
        m_first = m_last = m_read = block;
        m_readBase = 0;
    } else {
        m_last->next = block;
        m_last = block;
    }
    return 1;
}

int CStorage::Write(const void* source, int size, int count) {
    const int n = RequestBytes(size, count);
    if (n == 0)
        return 0;
    int room;
    if (m_last && m_last->used < m_last->capacity) {
        room = m_last->capacity - m_last->used;
    } else {
        if (!AddBlock())
            return 0;
        room = m_blockSize;
    }
    const auto* from = static_cast<const unsigned char*>(source);
    int placed = 0;
    while (placed < n) {
        if (room == 0) {
            if (!AddBlock())
                break;
            room = m_blockSize;
        }
        const int chunk = std::min(room, n - placed);
        std::memcpy(m_last->data + m_last->used, from + placed, static_cast<size_t>(chunk));
        m_last->used += chunk;
        room -= chunk;
        placed += chunk;
    }
    m_size += placed;
    return placed;
}

int CStorage::Read(void* destination, int size, int count) {
    if (!m_read)
        return 0;
    const int n = RequestBytes(size, count);
    auto* to = static_cast<unsigned char*>(destination);
    int copied = 0;
    while (copied < n) {
        if (m_readOffset >= static_cast<uint32_t>(m_read->used)) {
            if (!m_read->next) {
                // Past the end: further reads return 0 until Rewind or Load.
                m_read = nullptr;
                return copied;
            }
            // A block with a successor is full for good.
            m_readBase += m_read->used;
            m_read = m_read->next;
            m_readOffset = 0;
            continue;
        }
        const int chunk =
            std::min(static_cast<int>(m_read->used - static_cast<int>(m_readOffset)), n - copied);
        std::memcpy(to + copied, m_read->data + m_readOffset, static_cast<size_t>(chunk));
        m_readOffset += static_cast<uint32_t>(chunk);
        copied += chunk;
    }
    return n;
}

void CStorage::Rewind() {
    m_read = m_first;
    m_readOffset = 0;
    m_readBase = 0;
}

void CStorage::Load(const void* data, int n) {
    Write(data, 1, n);
    Rewind();
}

void CStorage::CopyTo(void* destination) const {
    auto* to = static_cast<unsigned char*>(destination);
    for (const SStorageBlock* b = m_first; b; b = b->next) {
        std::memcpy(to, b->data, static_cast<size_t>(b->used));
        to += b->used;
    }
}

std::vector<uint8_t> CStorage::GetBytes() const {
    std::vector<uint8_t> bytes(static_cast<size_t>(m_size));
    if (!bytes.empty())
        CopyTo(bytes.data());
    return bytes;
}

int CStorage::GetRemaining() const {
    if (!m_read)
        return 0;
    // What is left in the read block, and every byte of the blocks after it: readers ask
    // before every field, so this must not walk the blocks.
    long long left = static_cast<long long>(m_read->used) - m_readOffset;
    if (left < 0)
        left = 0;
    left += static_cast<long long>(m_size) - m_readBase - m_read->used;
    return static_cast<int>(left);
}

void CStorage::Clear() {
    SStorageBlock* b = m_first;
    while (b) {
        SStorageBlock* next = b->next;
        delete[] b->data;
        delete b;
        b = next;
    }
    m_first = m_last = m_read = nullptr;
    m_size = 0;
    m_readBase = 0;
}

CStorage& CStorage::operator<<(int value) {
    Write(&value, sizeof value, 1);
    return *this;
}

CStorage& CStorage::operator<<(double value) {
    Write(&value, sizeof value, 1);
    return *this;
}

CStorage& CStorage::operator>>(int& value) {
    Read(&value, sizeof value, 1);
    return *this;
}

CStorage& CStorage::operator>>(double& value) {
    Read(&value, sizeof value, 1);
    return *this;
}

int StorageWrite(const void* source, int size, int count, CStorage* stream) {
    return stream->Write(source, size, count);
}

int StorageRead(void* destination, int size, int count, CStorage* stream) {
    return stream->Read(destination, size, count);
}
