// The cursors of the editors' pictures, drawn in code: the hand and the closed hand of the pan
// tool, the horizontal and vertical resize arrows of a handle, the node and the insert cursors
// of a polygon's nodes, the scissors and the zoom; and the aim cross, the magnifier of the zoom
// rectangle and the centring ring of Indexelle's graph. Each has its hot spot where it works: the
// centre of the hands, the arrows and the node ring, the tip of the insert cross and of the
// scissors' blades, the middle of the zoom's lens.
#pragma once

#include <wx/cursor.h>
#include <wx/image.h>

inline constexpr int kEditorHandCursor = 144;
inline constexpr int kEditorClosedHandCursor = 145;
inline constexpr int kEditorVerticalCursor = 147;
inline constexpr int kEditorHorizontalCursor = 148;
inline constexpr int kEditorNodeCursor = 149;
inline constexpr int kEditorInsertCursor = 104;
inline constexpr int kEditorScissorsCursor = 152;
inline constexpr int kEditorZoomCursor = 162;
inline constexpr int kIndexelleAimCursor = 133;
inline constexpr int kIndexelleZoomCursor = 135;
inline constexpr int kIndexelleCentreCursor = 137;

// The cursor of resource `id`; the arrow for any other id.
wxCursor LoadEditorCursor(int id);
// The picture of cursor `id`: 32 × 32, transparent (its mask colour) around the shape, the hot
// spot in its options; an invalid image for any other id.
wxImage DrawEditorCursorImage(int id);
// Where the hot spot of cursor `id` lies in its 32 × 32 picture ((0, 0) for the arrow).
wxPoint GetEditorCursorHotSpot(int id);
