// Work of one computation split over the threads it holds.
#pragma once

#include <functional>

// Runs body(k) for k = 0 … count − 1 on up to `threads` threads, the calling thread among them;
// each thread takes the next k not yet taken, so items of unequal cost balance themselves.
// Returns when every item is done. The first exception an item throws is rethrown here after
// all threads have finished (items not yet started are then skipped). With threads ≤ 1 or a
// single item everything runs on the calling thread, in order. While the loop runs the calling
// thread has no thread budget (thread_budget.h): an item's own loops run on one thread.
void ParallelFor(int count, int threads, const std::function<void(int)>& body);

// The items 0 … count − 1 cut into consecutive ranges of at least `grain` items (one range of
// all of them when there are fewer), a few ranges per thread so that a thread the system holds back
// for a while does not hold up the loop, each range run as body(begin, end) by ParallelFor. How the
// items are cut depends on the thread count; what each item computes must not.
void ParallelForRanges(int count, int threads, int grain,
                       const std::function<void(int begin, int end)>& body);
