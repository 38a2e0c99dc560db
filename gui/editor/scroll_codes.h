// What one turn of an input view's spin means, in the codes of a vertical scroll bar: a line or
// a page up or down, the thumb at a position, the top or the bottom of the range. The spins of
// the views (CLvxUpDown beside a parameter edit field) report a turn as the position they
// arrived at, which the views take as kScrollThumbPosition.
#pragma once

enum EScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

#include <algorithm>

// The largest odd count an odd-count spin reaches; positions 0 ... 49 stand for 1 ... 99.
inline constexpr int kMaxOddSpinCount = 99;

// The new count of an odd-count spin (the plane waves of a fan, the plane sections of a
// grating) from count n: line steps of 2 and page steps of 8 within 1 ... 99, position p gives
// 2p + 1 (p within 0 ... 49), the top 99, the bottom 1; any other code keeps n. Always odd for
// odd n.
inline int OddSpinCount(int code, int n, int position) {
    switch (code) {
    case kScrollLineUp:
        return std::min(n + 2, kMaxOddSpinCount);
    case kScrollLineDown:
        return std::max(n - 2, 1);
    case kScrollPageUp:
        return std::min(n + 8, kMaxOddSpinCount);
    case kScrollPageDown:
        return std::max(n - 8, 1);
    case kScrollThumbPosition:
        return 2 * std::clamp(position, 0, (kMaxOddSpinCount - 1) / 2) + 1;
    case kScrollTop:
        return kMaxOddSpinCount;
    case kScrollBottom:
        return 1;
    default:
        return n;
    }
}
