/*
 * Builds, multiplies and inverts 4 x 4 transforms and carries points between object and window
 * space. The builders start from the identity or from zeros and then set the elements that differ,
 * so out needs no preparation. LvxProject takes a point through modelView, projection, the
 * division by w and the viewport; LvxUnProject undoes this with one inverse of the combined
 * matrix. No state is kept between calls, and the functions that return bool write their outputs
 * only on success.
 */
#include "gui/view3d/gl_matrix.h"

#include "common/constants.h"

#include <cmath>
#include <cstring>

namespace {

// Lets callers write the row and column of the usual notation: At(m, 0, 3) is m[12], the x
// translation.
inline double& At(double* m, int row, int column) {
    return m[4 * column + row];
}

// w = m · v for a column vector of four.
void Transform(const double* m, const double* v, double* w) {
    // w is written while v is still being read, so the two must be different arrays.
    for (int r = 0; r < 4; ++r)
        w[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

} // namespace

void LvxMatrixMultiply(const double* a, const double* b, double* out) {
    // Collected here first, since an element of out written early may still be needed as input:
    // the recorder's MultiplyCurrent passes one matrix as both a and out.
    double product[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            product[4 * c + r] = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] +
                                 a[8 + r] * b[4 * c + 2] + a[12 + r] * b[4 * c + 3];
    std::memcpy(out, product, sizeof product);
}

bool LvxMatrixInvert(const double* m, double* out) {
    // Laplace expansion along the first two rows against the last two: the twelve 2 x 2
    // minors s (rows 0, 1) and c (rows 2, 3) give the determinant as
    // s0 c5 - s1 c4 + s2 c3 + s3 c2 - s4 c1 + s5 c0 and every cofactor of the adjugate. The
    // result does not depend on whether m is read by rows or by columns, since the inverse of
    // the transpose is the transpose of the inverse.
    const double a00 = m[0], a01 = m[1], a02 = m[2], a03 = m[3];
    const double a10 = m[4], a11 = m[5], a12 = m[6], a13 = m[7];
    const double a20 = m[8], a21 = m[9], a22 = m[10], a23 = m[11];
    const double a30 = m[12], a31 = m[13], a32 = m[14], a33 = m[15];

    const double s0 = a00 * a11 - a10 * a01;
    const double s1 = a00 * a12 - a10 * a02;
    const double s2 = a00 * a13 - a10 * a03;
    const double s3 = a01 * a12 - a11 * a02;
    const double s4 = a01 * a13 - a11 * a03;
    const double s5 = a02 * a13 - a12 * a03;
    const double c5 = a22 * a33 - a32 * a23;
    const double c4 = a21 * a33 - a31 * a23;
    const double c3 = a21 * a32 - a31 * a22;
    const double c2 = a20 * a33 - a30 * a23;
    const double c1 = a20 * a32 - a30 * a22;
    const double c0 = a20 * a31 - a30 * a21;

    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The test is exact, with no tolerance: a uniform scale of 0.001 has the determinant 1e-9 and
    // is still inverted. NaN and infinity are refused too.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const double k = 1.0 / det;
    double inv[16];
    // For a scale by (2, 4, 5), s0 = 8 and c5 = 5, so det = 40 and inv[0] = 4 · 5 / 40 = 0.5.
    inv[0] = (a11 * c5 - a12 * c4 + a13 * c3) * k;
    inv[1] = (-a01 * c5 + a02 * c4 - a03 * c3) * k;
    inv[2] = (a31 * s5 - a32 * s4 + a33 * s3) * k;
    inv[3] = (-a21 * s5 + a22 * s4 - a23 * s3) * k;
    inv[4] = (-a10 * c5 + a12 * c2 - a13 * c1) * k;
    inv[5] = (a00 * c5 - a02 * c2 + a03 * c1) * k;
    inv[6] = (-a30 * s5 + a32 * s2 - a33 * s1) * k;
    inv[7] = (a20 * s5 - a22 * s2 + a23 * s1) * k;
    inv[8] = (a10 * c4 - a11 * c2 + a13 * c0) * k;
    inv[9] = (-a00 * c4 + a01 * c2 - a03 * c0) * k;
    inv[10] = (a30 * s4 - a31 * s2 + a33 * s0) * k;
    inv[11] = (-a20 * s4 + a21 * s2 - a23 * s0) * k;
    inv[12] = (-a10 * c3 + a11 * c1 - a12 * c0) * k;
    inv[13] = (a00 * c3 - a01 * c1 + a02 * c0) * k;
    inv[14] = (-a30 * s3 + a31 * s1 - a32 * s0) * k;
    inv[15] = (a20 * s3 - a21 * s1 + a22 * s0) * k;
    std::memcpy(out, inv, sizeof inv);
    return true;
}

void LvxIdentityMatrix(double* out) {
    std::memset(out, 0, 16 * sizeof(double));
    out[0] = out[5] = out[10] = out[15] = 1.0;
}

void LvxTranslationMatrix(double x, double y, double z, double* out) {
    LvxIdentityMatrix(out);
    // Column 3 is multiplied by the w of the vector, so a point with w = 1 moves and a direction
    // with w = 0 does not.
    out[12] = x;
    out[13] = y;
    out[14] = z;
}

void LvxScaleMatrix(double x, double y, double z, double* out) {
    LvxIdentityMatrix(out);
    out[0] = x;
    out[5] = y;
    out[10] = z;
}

void LvxRotationMatrix(double angle, double x, double y, double z, double* out) {
    LvxIdentityMatrix(out);
    const double length = std::sqrt(x * x + y * y + z * z);
    // Tested before the divisions, which would otherwise fill the matrix with NaN.
    if (length == 0.0)
        return;
    x /= length;
    y /= length;
    z /= length;
    // Rodrigues' formula R = cos·I + sin·[u]× + (1 - cos)·u uᵀ, as glRotate defines it.
    const double a = angle * kRadiansPerDegree;
    // For 90 degrees about z, c = 0, s = 1 and t = 1 up to rounding, so element (1, 0) is 1 and
    // (0, 1) is -1: the x axis turns onto the y axis.
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    At(out, 0, 0) = x * x * t + c;
    At(out, 0, 1) = x * y * t - z * s;
    At(out, 0, 2) = x * z * t + y * s;
    At(out, 1, 0) = y * x * t + z * s;
    At(out, 1, 1) = y * y * t + c;
    At(out, 1, 2) = y * z * t - x * s;
    At(out, 2, 0) = z * x * t - y * s;
    At(out, 2, 1) = z * y * t + x * s;
    At(out, 2, 2) = z * z * t + c;
}

void LvxOrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar,
                    double* out) {
    LvxIdentityMatrix(out);
    // With left = 0 and right = 640 the factor is 2/640 and the offset -1, so x = 0 maps to -1 and
    // x = 640 to 1. Opposite planes must differ, as their distance is the divisor.
    At(out, 0, 0) = 2.0 / (right - left);
    At(out, 1, 1) = 2.0 / (top - bottom);
    At(out, 2, 2) = -2.0 / (zFar - zNear);
    At(out, 0, 3) = -(right + left) / (right - left);
    At(out, 1, 3) = -(top + bottom) / (top - bottom);
    At(out, 2, 3) = -(zFar + zNear) / (zFar - zNear);
}

void LvxPerspectiveMatrix(double fovy, double aspect, double zNear, double zFar, double* out) {
    // Zeros rather than the identity, because element (3, 3) must be 0: with -1 at (3, 2), w
    // becomes minus the eye z.
    std::memset(out, 0, 16 * sizeof(double));
    // Dividing by 360 instead of 180 also halves the angle: a fovy of 90 gives tan 45° and f = 1.
    const double f = 1.0 / std::tan(fovy * kPi / 360.0);
    At(out, 0, 0) = f / aspect;
    At(out, 1, 1) = f;
    At(out, 2, 2) = (zFar + zNear) / (zNear - zFar);
    At(out, 2, 3) = 2.0 * zFar * zNear / (zNear - zFar);
    At(out, 3, 2) = -1.0;
}

bool LvxProject(double x, double y, double z, const double* modelView, const double* projection,
                const GLint* viewport, double* windowX, double* windowY, double* windowZ) {
    const double object[4] = {x, y, z, 1.0};
    double eye[4], clip[4];
    Transform(modelView, object, eye);
    Transform(projection, eye, clip);
    // Under a perspective matrix w is 0 in the plane of the eye. A point behind the eye has a
    // negative w, passes this test and still gets window coordinates.
    if (clip[3] == 0.0)
        return false;
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    *windowX = viewport[0] + viewport[2] * (nx + 1.0) / 2.0;
    *windowY = viewport[1] + viewport[3] * (ny + 1.0) / 2.0;
    *windowZ = (nz + 1.0) / 2.0;
    return true;
}

bool LvxUnProject(double windowX, double windowY, double windowZ, const double* modelView,
                  const double* projection, const GLint* viewport, double* x, double* y,
                  double* z) {
    double combined[16], inverse[16];
    // The same order as in LvxProject, modelView first and then projection, so one inversion
    // undoes both.
    LvxMatrixMultiply(projection, modelView, combined);
    if (!LvxMatrixInvert(combined, inverse))
        return false;
    // Width and height are divisors here and must not be 0. In a viewport (0, 0, 640, 480),
    // windowX = 320 gives 0.
    const double ndc[4] = {(windowX - viewport[0]) / viewport[2] * 2.0 - 1.0,
                           (windowY - viewport[1]) / viewport[3] * 2.0 - 1.0, windowZ * 2.0 - 1.0,
                           1.0};
    double object[4];
    Transform(inverse, ndc, object);
    if (object[3] == 0.0)
        return false;
    *x = object[0] / object[3];
    *y = object[1] / object[3];
    *z = object[2] / object[3];
    return true;
}
