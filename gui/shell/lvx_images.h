// The pictures of the shell drawn for this program: the 25 icons of the project trees, the
// two of the scanning trees' roots (261 a 2D scanning, 262 "1d scannings") and the five of the
// step tree's steps (176 the current computed step, 178 a step with a balance warning and 231
// the same current, 228 a step not computed or failed and 250 the same current), the two of the
// table views' Up and Down buttons (206 and 207, LoadLvxIcon), the
// program's icon, the two bitmaps of the indicator light, the five of the section navigator's
// buttons, the layer view's two library states, the border view's Load and Save profile buttons,
// the drag cursor of the trees and the cursors of the border graph; and CLvxImages,
// the trees' icon list.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/imaglist.h>

#include <map>
#include <span>

// The icon ids of the trees, in the order of their image indices 0 to 24.
inline constexpr int kTreeIconIds[25] = {131, 132, 133, 134, 135, 136, 137, 138, 139,
                                         140, 145, 147, 148, 164, 167, 173, 174, 162,
                                         163, 175, 182, 183, 184, 186, 236};
// The indicator light's bitmaps: on and off, 32 by 10 pixels.
inline constexpr int kLightOnBitmap = 152;
inline constexpr int kLightOffBitmap = 154;
// The section navigator's buttons, 16 by 16 and transparent around the ink: next and previous
// meridional section, upper and lower sagittal section, central section.
inline constexpr int kNavigationNextBitmap = 180;
inline constexpr int kNavigationPreviousBitmap = 179;
inline constexpr int kNavigationUpperBitmap = 238;
inline constexpr int kNavigationLowerBitmap = 239;
inline constexpr int kNavigationCentralBitmap = 181;

// The layer view's state of a value taken from a refractive-index library, 16 by 16 and
// transparent around the ink: within the file's wavelengths, and taken from outside them.
inline constexpr int kLibraryInTableStateBitmap = 232;
inline constexpr int kLibraryExtrapolatedStateBitmap = 233;

// The border view's Load profile and Save profile buttons, 24 by 24 and transparent around the
// ink: a groove profile going into an open folder, and out of a disk.
inline constexpr int kLoadProfileBitmap = 159;
inline constexpr int kSaveProfileBitmap = 160;

// The 32-by-32 icon of the dialogs (the result name prompt): the program's icon.
inline constexpr int kLvxProgramIcon = 150;

// A 16-by-16 icon of the trees (an invalid bitmap for an unknown id).
wxBitmap LoadLvxIcon(int iconId);
// A 32-by-32 icon of the dialogs (an invalid bitmap for an unknown id).
wxBitmap LoadLvxLargeIcon(int iconId);
// A bitmap of the shell (an invalid bitmap for an unknown id).
wxBitmap LoadLvxBitmap(int bitmapId);

// The cursor of a tree's drag: an arrow carrying an item; the border graph shows it while the
// move tool's button is held.
inline constexpr int kLvxDragCursor = 130;
// The border graph's cursors: the zoom tool (a magnifier), the move tool (a four-way arrow),
// the depth handle (an up-down arrow), the apex of a tooth (a cross in a ring) and a
// horizontal handle (a left-right arrow); each with its hot spot at its centre.
inline constexpr int kLvxZoomCursor = 123;
inline constexpr int kLvxMoveCursor = 124;
inline constexpr int kLvxDepthCursor = 125;
inline constexpr int kLvxApexCursor = 128;
inline constexpr int kLvxHorizontalCursor = 129;
// A cursor of the shell (the arrow for an unknown id).
wxCursor LoadLvxCursor(int cursorId);

class CLvxImages : public wxImageList {
public:
    // 16 by 16 images with a mask, holding the tree icons in their order.
    CLvxImages();
    // The same holding these icons, in this order (a tree with a list of its own).
    explicit CLvxImages(std::span<const int> iconIds);
    // The image index of an icon; -1 when it was never added.
    virtual int IndexOf(int iconId) const;
    // Adds an icon and records its index; -1 for an unknown icon.
    virtual int AddIcon(int iconId);

private:
    std::map<int, int> m_indices;
};
