// The cursors of the picture's mouse tools, drawn here as 32 x 32 two-colour pictures: rotate
// (a turn about a vertical axis, hot spot at the centre (16, 16)), move (an open hand, hot spot
// (14, 20), closed while the button is down, (14, 21)) and zoom (a magnifying glass, hot spot in
// the middle of its lens (11, 11)). Tool 0 uses the arrow.
#pragma once

#include <wx/cursor.h>
#include <wx/image.h>

enum class ELvxPictureCursor { Arrow, Rotate, MoveOpen, MoveClosed, Zoom };

// The picture of a cursor (black ink on a transparent ground, the hot spot in the image's
// cursor options); the arrow has none (an empty image).
wxImage LvxPictureCursorImage(ELvxPictureCursor cursor);
wxCursor LvxPictureCursor(ELvxPictureCursor cursor);
