// The toolkit's headers the windows of the suite include, over the standard ones; precompiled
// for every target that builds on wxWidgets.
#pragma once

#include "lvx_std.h"

#include <wx/wx.h>

#include <wx/aui/aui.h>
#include <wx/dcmemory.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>
