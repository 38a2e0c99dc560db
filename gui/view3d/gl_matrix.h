// The matrix code of the 3D views: 4 x 4 matrices of doubles in OpenGL's column-major order
// (element (row r, column c) at index 4c + r), so they pass to and from the facade unchanged.
// These are the perspective, project and unproject of GLU, written here because GLU's own
// functions would issue their GL calls through libGL (ILvxGL, gl_facade.h).
#pragma once

#include <GL/gl.h>

// out = a · b (out may be a or b).
void LvxMatrixMultiply(const double* a, const double* b, double* out);
// The inverse of m by cofactors; false (out untouched) when m is singular.
bool LvxMatrixInvert(const double* m, double* out);
void LvxIdentityMatrix(double* out);
void LvxTranslationMatrix(double x, double y, double z, double* out);
void LvxScaleMatrix(double x, double y, double z, double* out);
// Rotation by `angle` degrees counter-clockwise about the axis (x, y, z) (normalised here; a
// null axis gives the identity).
void LvxRotationMatrix(double angle, double x, double y, double z, double* out);
// glOrtho's matrix.
void LvxOrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar,
                    double* out);
// gluPerspective's matrix, with f = cot(fovy / 2):
//   | f/aspect  0  0                      0                     |
//   | 0         f  0                      0                     |
//   | 0         0  (far+near)/(near-far)  2·far·near/(near-far) |
//   | 0         0  -1                     0                     |
// It maps the frustum's near plane to z = -1 and its far plane to z = +1 after the division by
// w, and its side planes to x, y = ±1.
void LvxPerspectiveMatrix(double fovy, double aspect, double zNear, double zFar, double* out);

// gluProject: the window coordinates of an object point,
//   v = projection · modelView · (x, y, z, 1); n = v / v.w;
//   window = (vp.x + vp.w·(n.x + 1)/2, vp.y + vp.h·(n.y + 1)/2, (n.z + 1)/2).
// False (outputs untouched) when v.w is 0.
bool LvxProject(double x, double y, double z, const double* modelView, const double* projection,
                const GLint* viewport, double* windowX, double* windowY, double* windowZ);
// gluUnProject: the inverse road, through the inverse of projection · modelView. False
// (outputs untouched) when that product is singular or the point lies at infinity.
bool LvxUnProject(double windowX, double windowY, double windowZ, const double* modelView,
                  const double* projection, const GLint* viewport, double* x, double* y, double* z);
