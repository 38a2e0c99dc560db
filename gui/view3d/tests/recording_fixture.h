// The recording facade made current for one test, and small helpers over what it recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui/view3d/gl_recorder.h"
#include "gui/view3d/lvx3d_drawing.h"

namespace lvxtest {

class Recording : public ::testing::Test {
protected:
    CLvxGLRecorder gl;
    CLvxGLScope scope{gl};

    void TearDown() override { EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR)); }
};

inline SLvx3DPoint At(const SLvxGLVertex& v) {
    return {v.x, v.y, v.z};
}
inline double Distance(const SLvx3DPoint& a, const SLvx3DPoint& b) {
    return Length(a - b);
}

// Points within `tolerance` of each other, component by component.
#define EXPECT_POINT_NEAR(actual, ex, ey, ez, tolerance)                                           \
    do {                                                                                           \
        const SLvx3DPoint p_ = (actual);                                                           \
        EXPECT_NEAR(p_.x, (ex), (tolerance));                                                      \
        EXPECT_NEAR(p_.y, (ey), (tolerance));                                                      \
        EXPECT_NEAR(p_.z, (ez), (tolerance));                                                      \
    } while (0)

} // namespace lvxtest
