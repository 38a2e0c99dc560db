// The test framework's headers over the standard ones, precompiled for every test program.
#pragma once

#include "lvx_std.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
