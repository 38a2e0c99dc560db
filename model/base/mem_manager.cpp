#include "model/base/mem_manager.h"

#include "common/task_records.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

struct SMemHeap {
    const char* name;
};

namespace {

constexpr std::array<const char*, 13> kMessages = {
    "Successful memory operation",
    "Memory manager initialization failed",
    "Memory manager uninitialization failed",
    "New heap creation failed",
    "Heap destroying failed",
    "Memory allocation failed",
    "Memory freeing failed",
    "Memory manager not initialized",
    "Null pointer was supplied",
    "Array not found",
    "Array reallocation failed",
    "Memory error",
    "The task needs more memory than is available",
};

constexpr const char* kUnknownCode = "Unknown memory manager error code";

bool IsTableCode(int code) {
    return code >= 0 && code < static_cast<int>(kMessages.size());
}

std::string MemCategoryText(int value) {
    return CMemException::DescribeCode(value);
}

[[maybe_unused]] const bool kLookupInstalled = (InstallMemMessageLookup(), true);

// The heap every array comes from.
SMemHeap g_processHeap{"process heap"};

std::mutex g_initMutex;
std::atomic<bool> g_initialized{false};
bool g_shutdownRegistered = false; // guarded by g_initMutex

// Array block layout: [4 bytes unused][4-byte header][payload]. The prefix is 8 bytes so the
// payload keeps the 8-byte alignment of the allocator's blocks.
constexpr size_t kPrefix = 8;
constexpr uint32_t kFromHeap = 0x80000000u;
constexpr uint32_t kSizeMask = 0x7fffffffu;

unsigned char* BlockStart(void* payload) {
    return static_cast<unsigned char*>(payload) - kPrefix;
}

uint32_t ReadHeader(const void* payload) {
    uint32_t h;
    std::memcpy(&h, static_cast<const unsigned char*>(payload) - 4, sizeof h);
    return h;
}

// The payload size of elementSize × count elements, or -1 when the request is negative or
// would not fit the 31 bits of the header. The product is formed in 64 bits so that it can
// never wrap.
int64_t PayloadBytes(int elementSize, int count) {
    if (elementSize < 0 || count < 0)
        return -1;
    const int64_t bytes = static_cast<int64_t>(elementSize) * count;
    return bytes > static_cast<int64_t>(kSizeMask) ? -1 : bytes;
}

// Takes a block for a payload of n bytes: payloads of 0 or 1 byte from the array heap (marked
// in bit 31), larger ones from the general allocator. On this system both routes end in the
// C allocator; the mark keeps the header's meaning for every reader. Null when out of memory.
std::atomic<int64_t> g_requestLimit{-1};

void* NewBlock(int64_t n) {
    const int64_t limit = g_requestLimit.load(std::memory_order_relaxed);
    if (limit >= 0 && n > limit)
        return nullptr;
    auto* raw = static_cast<unsigned char*>(std::malloc(kPrefix + static_cast<size_t>(n)));
    if (!raw)
        return nullptr;
    const uint32_t header = static_cast<uint32_t>(n) | (n <= 1 ? kFromHeap : 0u);
    std::memset(raw, 0, kPrefix - 4);
    std::memcpy(raw + kPrefix - 4, &header, sizeof header);
    return raw + kPrefix;
}

void EnsureInitialized() {
    if (g_initialized.load(std::memory_order_acquire))
        return;
    try {
        MemInit();
    } catch (CMemException& e) {
        // A request that cannot set the manager up reports the manager as not initialised.
        e.SetCode(MEM_NOT_INITIALIZED);
        throw;
    }
}

void CheckHeap(MemHeap heap) {
    if (!heap)
        throw CMemException(MEM_ERROR);
}

} // namespace

// ---- CMemException

CMemException::CMemException(int code, CSourceLocation origin) : code(code), m_origin(origin) {}

CMemException::~CMemException() = default;

int CMemException::SetCode(int newCode) {
    const int previous = code;
    code = newCode;
    return previous;
}

const char* CMemException::GetMessage() const {
    return GetMessageText(code);
}

const char* CMemException::GetMessageText(int code) {
    return IsTableCode(code) ? kMessages[static_cast<size_t>(code)] : kUnknownCode;
}

std::string CMemException::DescribeCode(int code) {
    if (IsTableCode(code))
        return kMessages[static_cast<size_t>(code)];
    return std::string(kUnknownCode) + " " + std::to_string(code);
}

void InstallMemMessageLookup() {
    SetCategoryMessageLookup(CATEGORY_MEMORY, &MemCategoryText);
}

// ---- set-up

void MemInit() {
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (g_initialized.load(std::memory_order_relaxed))
        return;
    if (!g_shutdownRegistered) {
        if (std::atexit(&MemShutdown) != 0)
            throw CMemException(MEM_INIT_FAILED);
        g_shutdownRegistered = true;
    }
    g_initialized.store(true, std::memory_order_release);
}

void MemShutdown() {
    std::lock_guard<std::mutex> lock(g_initMutex);
    g_initialized.store(false, std::memory_order_release);
}

bool MemIsInitialized() {
    return g_initialized.load(std::memory_order_acquire);
}

// ---- arrays

MemHeap MemGetArrayHeap(int /*elementSize*/, int /*initialCount*/) {
    EnsureInitialized();
    return &g_processHeap;
}

void* MemArrayAlloc(MemHeap heap, int elementSize, int count) {
    CheckHeap(heap);
    const int64_t bytes = PayloadBytes(elementSize, count);
    if (bytes < 0)
        throw CMemException(MEM_ALLOC_FAILED);
    void* block = NewBlock(bytes);
    if (!block)
        throw CMemException(MEM_ALLOC_FAILED);
    return block;
}

void* MemArrayRealloc(MemHeap heap, void* block, int elementSize, int count) {
    CheckHeap(heap);
    if (!block)
        throw CMemException(MEM_NULL_POINTER);
    const int64_t bytes = PayloadBytes(elementSize, count);
    if (bytes < 0)
        throw CMemException(MEM_REALLOC_FAILED);
    const int64_t oldBytes = ReadHeader(block) & kSizeMask;
    void* fresh = NewBlock(bytes);
    if (!fresh)
        throw CMemException(MEM_REALLOC_FAILED);
    std::memcpy(fresh, block, static_cast<size_t>(bytes < oldBytes ? bytes : oldBytes));
    std::free(BlockStart(block));
    return fresh;
}

void MemArrayFree(MemHeap heap, void* block) {
    CheckHeap(heap);
    if (!block)
        throw CMemException(MEM_NULL_POINTER);
    std::free(BlockStart(block));
}

int64_t MemSetRequestLimit(int64_t bytes) {
    return g_requestLimit.exchange(bytes < 0 ? -1 : bytes);
}

void MemDestroyArrayHeap(MemHeap heap) {
    CheckHeap(heap);
    if (heap == &g_processHeap)
        return;
    // No other heap is ever handed out, so anything else is not a heap of this manager.
    throw CMemException(MEM_HEAP_DESTROY_FAILED);
}

// ---- typed wrappers

MemHeap CreateDoubleArrayHeap(int initialCount) {
    return MemGetArrayHeap(8, initialCount);
}

double* AllocDoubleArray(MemHeap heap, int count) {
    return static_cast<double*>(MemArrayAlloc(heap, 8, count));
}

double* ReallocDoubleArray(MemHeap heap, double* block, int count) {
    return static_cast<double*>(MemArrayRealloc(heap, block, 8, count));
}

int32_t* AllocIntArray(MemHeap heap, int count) {
    return static_cast<int32_t*>(MemArrayAlloc(heap, 4, count));
}

int32_t* ReallocIntArray(MemHeap heap, int32_t* block, int count) {
    return static_cast<int32_t*>(MemArrayRealloc(heap, block, 4, count));
}

MemHeap CreateArrayHeap(int elementSize, int initialCount) {
    return MemGetArrayHeap(elementSize, initialCount);
}

void* AllocArray(MemHeap heap, int elementSize, int count) {
    return MemArrayAlloc(heap, elementSize, count);
}

void* ReallocArray(MemHeap heap, void* block, int elementSize, int count) {
    return MemArrayRealloc(heap, block, elementSize, count);
}

void FreeArray(MemHeap heap, void* block) {
    MemArrayFree(heap, block);
}

void DestroyArrayHeap(MemHeap heap) {
    MemDestroyArrayHeap(heap);
}
