// The kernel's memory service for parameter arrays, and its error CMemException.
//
// Arrays carry their payload size in a 4-byte header just in front of the data, so that
// growing an array copies exactly the old payload and freeing knows which allocator takes the
// block back:
//   bits 0-30  payload size in bytes (element size × count, below 2^31),
//   bit 31     set when the block came from an array heap (payloads of 0 or 1 byte), clear
//              when it came from the run-time library's general allocator.
// The header sits in the last 4 bytes of an 8-byte prefix, so the data stays 8-byte aligned
// for doubles.
//
// On this system every array heap is the process heap: MemGetArrayHeap hands it out and
// MemDestroyArrayHeap leaves it alone. The one-time set-up (MemInit) is guarded, since solver
// threads make their first requests at the same time; the array functions touch no shared
// state and may run on many threads at once.
//
// Every failure throws CMemException with one of the codes below; the user interface shows
// its text after "Memory manager reports:\n%s", the Solver reports it as outcome category 6.
//
// The exception also carries where it was raised (a defaulted source location); that origin
// only ever reaches the diagnostic log.
#pragma once

#include "common/source_location.h"

#include <cstdint>
#include <string>

enum MemErrorCodes : int {
    MEM_SUCCESS = 0,             // "Successful memory operation"
    MEM_INIT_FAILED = 1,         // "Memory manager initialization failed"
    MEM_UNINIT_FAILED = 2,       // "Memory manager uninitialization failed"
    MEM_HEAP_CREATE_FAILED = 3,  // "New heap creation failed"
    MEM_HEAP_DESTROY_FAILED = 4, // "Heap destroying failed"
    MEM_ALLOC_FAILED = 5,        // "Memory allocation failed"
    MEM_FREE_FAILED = 6,         // "Memory freeing failed"
    MEM_NOT_INITIALIZED = 7,     // "Memory manager not initialized"
    MEM_NULL_POINTER = 8,        // "Null pointer was supplied"
    MEM_ARRAY_NOT_FOUND = 9,     // "Array not found"
    MEM_REALLOC_FAILED = 10,     // "Array reallocation failed"
    MEM_ERROR = 11,              // "Memory error": a missing heap handle
    // The system refused memory the computation asked for (std::bad_alloc anywhere in a
    // solve): "The task needs more memory than is available".
    MEM_OUT_OF_MEMORY = 12,
};

class CMemException {
public:
    explicit CMemException(int code, CSourceLocation origin = CSourceLocation::current());
    ~CMemException();

    // Stores a new code and returns the previous one.
    int SetCode(int code);
    int GetCode() const { return code; }
    // The source line that raised the exception.
    const CSourceLocation& GetOrigin() const { return m_origin; }
    const char* GetMessage() const;
    // The table text of a code; codes outside 0..12 (they may arrive from the task server)
    // get an "unknown code" text.
    static const char* GetMessageText(int code);
    // The same with the number of an unknown code spelled out, as outcome texts show it.
    static std::string DescribeCode(int code);

private:
    int code;
    CSourceLocation m_origin;
};

// Installs the memory manager's table as the text lookup of outcome category 6. Runs by itself
// at start-up in every program that links the memory manager; calling it again does no harm.
void InstallMemMessageLookup();

// An array heap. Opaque: only the memory manager looks inside.
struct SMemHeap;
using MemHeap = SMemHeap*;

// One-time set-up; the entry points run it on demand. Safe to call from several threads.
void MemInit();
// Clears the manager's state (registered to run at process exit by MemInit).
void MemShutdown();
bool MemIsInitialized();

// The array heap for arrays of elementSize-byte elements; both arguments are size hints that
// this system ignores (the process heap serves every array).
MemHeap MemGetArrayHeap(int elementSize, int initialCount);
// A new array of count elements, contents not initialised. Throws 11 for a null heap, 5 for a
// negative or too large (≥ 2^31 bytes) request and when no memory is left.
void* MemArrayAlloc(MemHeap heap, int elementSize, int count);
// An array of the new size holding min(old, new) leading bytes of the old one; the old pointer
// is invalid afterwards. Throws 11 for a null heap, 8 for a null block, 10 for a negative or
// too large request and when no memory is left (the old block then stays valid).
void* MemArrayRealloc(MemHeap heap, void* block, int elementSize, int count);
// Frees an array. Throws 11 for a null heap, 8 for a null block.
void MemArrayFree(MemHeap heap, void* block);
// Tests: from now on a request for more than `bytes` of payload fails as one does when no
// memory is left; a negative value lifts the limit (none is set at start). Returns the limit
// before.
int64_t MemSetRequestLimit(int64_t bytes);
// Destroys an array heap: nothing for the process heap; 11 for a null handle, 4 for a handle
// this manager never gave out.
void MemDestroyArrayHeap(MemHeap heap);

// Typed wrappers, one call each.
MemHeap CreateDoubleArrayHeap(int initialCount);
double* AllocDoubleArray(MemHeap heap, int count);
double* ReallocDoubleArray(MemHeap heap, double* block, int count);
int32_t* AllocIntArray(MemHeap heap, int count);
int32_t* ReallocIntArray(MemHeap heap, int32_t* block, int count);
MemHeap CreateArrayHeap(int elementSize, int initialCount);
void* AllocArray(MemHeap heap, int elementSize, int count);
void* ReallocArray(MemHeap heap, void* block, int elementSize, int count);
void FreeArray(MemHeap heap, void* block);
void DestroyArrayHeap(MemHeap heap);
