// The test framework's and the toolkit's headers, for the test programs of the windows.
#pragma once

#include "lvx_test.h"
#include "lvx_wx.h"
