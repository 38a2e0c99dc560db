// Memory estimates of a computation: closed formulas over the input, in kilobytes, reported to
// the client before the solve (physical memory, virtual memory with and without the
// Green-function cache). Products are formed in 64 bits; a result beyond the 32-bit KB field
// of the task outcome is clamped to INT32_MAX.
#pragma once

#include <cstdint>

class CInParams;

int EstimatePhysicalMemoryKB(const CInParams& in);
int EstimateVirtualMemoryKB(const CInParams& in, bool withCache);
// The Green-function cache in bytes.
uint64_t EstimateGreenCacheBytes(const CInParams& in, bool withCache);
int GetBorderCacheFactor(const CInParams& in, bool withCache, int layer);
// A border whose Green-function values are cached: not trigonometric (6) or polygonal (7),
// and either the first border is of the trapezoid family (0 … 3) or the cache is requested.
bool IsBorderGreenCached(const CInParams& in, bool withCache, int border);
