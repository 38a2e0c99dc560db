// The program's resource ids above the toolkit's range, mapped to toolkit ids: the toolkit
// takes menu and command ids below 0x7fff, and the few ids of the templates' standard commands
// that lie above it become the toolkit's own standard ids.
#pragma once

// The Copy command of the views' Edit menu.
inline constexpr int kResEditCopy = 57634;

// The toolkit id of a resource id (ids below 0x7fff are their own).
int WxIdOfResource(int resourceId);
