// Work of one computation split over the threads it holds.
#pragma once

#include <functional>

// Runs body(k) for k = 0 … count − 1 on up to `threads` threads, the calling thread among them;
// each thread takes the next k not yet taken, so items of unequal cost balance themselves.
// Returns when every item is done. The first exception an item throws is rethrown here after
// all threads have finished (items not yet started are then skipped). With threads ≤ 1 or a
// single item everything runs on the calling thread, in order.
void ParallelFor(int count, int threads, const std::function<void(int)>& body);
