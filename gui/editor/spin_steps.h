// What one turn of an input view's spin means, in the codes of a vertical scroll bar: a line or
// a page up or down, the thumb at a position, the top or the bottom of the range. The spins of
// the views (CLvxUpDown beside a parameter edit field) report a turn as the position they
// arrived at, which the views take as kSpinThumbPosition.
#pragma once

enum ESpinStep : int {
    kSpinLineUp = 0,
    kSpinLineDown = 1,
    kSpinPageUp = 2,
    kSpinPageDown = 3,
    kSpinThumbPosition = 4,
    kSpinThumbTrack = 5,
    kSpinTop = 6,
    kSpinBottom = 7,
    kSpinEndScroll = 8,
};
