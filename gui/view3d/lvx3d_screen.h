// The screen resolution that the window texts of the 3D pictures scale with: texts placed in
// pixels from the picture's corner keep their distances in inches on a screen of any density.
// Process-wide, user-interface thread only. It is 96 logical pixels per inch until a picture
// control sets it from the toolkit (the toolkit-free tests keep 96).
#pragma once

constexpr int kLvx3DDefaultPixelsPerInch = 96;

// The screen's logical pixels per inch.
int GetLvx3DScreenPixelsPerInch();
// A value of 0 or below (a toolkit without a screen) leaves the resolution as it is.
void SetLvx3DScreenPixelsPerInch(int pixelsPerInch);
// k = pixels per inch / 96, the horizontal and vertical resolutions taken as equal.
double GetLvx3DScreenScale();
// A length in pixels of a 96-pixels-per-inch screen on this one: trunc(length · k).
int Lvx3DScreenPixels(double length);
