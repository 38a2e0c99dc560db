#pragma once

#include "kernel/profile.h"
#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"

#include <cstdint>
#include <memory>
#include <vector>

// A range of diffraction orders first..last (step 1); empty when last < first.
class OrderRange : public lvx6s_Object {
public:
    OrderRange() = default;
    OrderRange(int first_, int last_, int valid_ = 1) : first(first_), last(last_), valid(valid_) {}

    bool IsEmpty() const { return last < first; }
    bool Contains(int n) const { return first <= n && n <= last; }

    int first = 0;
    int last = -1;
    int valid = 1; // always 1
};

// The integer nearest to x / 2π (halves away from zero): the order whose tangential wave number
// α₀ + 2πn lies nearest to x.
int NearestOrder(double x);

// Rayleigh (Floquet) plane waves of one homogeneous medium of a grating, in period units
// (period 1, wave numbers in radians per period).
//
// Order n has the tangential wave number α_n = α₀ + 2πn and the propagation constant
//   β_n = sqrt(k² − α_n²)           (Im β_n ≥ 0: outgoing or decaying away from its border).
// Every value is the quasi-periodic one multiplied by e^{−iα₀x}: the plane wave of order n is
// returned as e^{i(2πn·x ± β_n·y)}; derivatives are those of the full wave times that factor,
// so they carry α_n.
//
// The terms of the Rayleigh series of the quasi-periodic Green function are, for the offset
// (dx, dy) of two points,
//   GreenTerm   = e^{i(2πn·dx + β_n|dy|)} / β_n
//   GreenTermDn = e^{i(2πn·dx + β_n|dy|)} · (nx·α_n/β_n + ny·sgn dy)
// (GreenFunction sums them and applies the factors −i/2 and 1/2).
//
// Offsets between the points of two different borders of the medium place the lower border
// horizontalShift to the right of and verticalShift below the upper border.
class ScalarPlaneWave : public lvx6s_Object {
public:
    ScalarPlaneWave();
    ScalarPlaneWave(const ScalarPlaneWave&) = delete;
    ScalarPlaneWave& operator=(const ScalarPlaneWave&) = delete;

    // Tabulation for one layer (SPW_Optimized); the plain plane wave has no tables.
    virtual bool Prepare(int orders, const Profile* upper, const Profile* lower);
    virtual void Release();
    virtual ~ScalarPlaneWave();

    virtual Cmpl Beta(int n) const;
    // e^{i(2πn·X(i) + β_n·Y(i))} when up, e^{i(2πn·X(i) − β_n·Y(i))} otherwise.
    virtual Cmpl Wave(int n, const Profile* p, int i, bool up) const;
    // Normal derivative of Wave: i·(n_x α_n ± n_y β_n)·Wave (+ when up).
    virtual Cmpl WaveNormalDerivative(int n, const Profile* p, int i, bool up) const;
    // Green term of the offset point (a, i) − point (b, j); a taken as the upper border.
    virtual Cmpl GreenTerm(int n, const Profile* a, int i, const Profile* b, int j) const;
    virtual Cmpl GreenTermDn(int n, const Profile* a, int i, const Profile* b, int j, double nx,
                             double ny) const;
    // e^{i(2πn·(±X) + β_n·(±Y))}, X negated when signX is false, Y when signY is false.
    virtual Cmpl OrderWave(int n, const Profile* p, int i, bool signX, bool signY) const;
    // i·(α_n·(±n_x) + β_n·(±n_y))·OrderWave, the normal flipped with the coordinates.
    virtual Cmpl OrderWaveNormalDerivative(int n, const Profile* p, int i, bool signX,
                                           bool signY) const;
    // The same terms with a taken as the lower border and b as the upper one.
    virtual Cmpl GreenTermReverse(int n, const Profile* a, int i, const Profile* b, int j) const;
    virtual Cmpl GreenTermDnReverse(int n, const Profile* a, int i, const Profile* b, int j,
                                    double nx, double ny) const;

    // α_n = 2πn + α₀.
    double Alpha(int n) const;
    // e^{i(2πn·x + β_n·y')}, y' = y when up, −y otherwise.
    Cmpl WaveAt(int n, double x, double y, bool up) const;
    // e^{i(2πn·dx + β_n|dy|)} / β_n.
    Cmpl GreenTermAt(int n, double dx, double dy) const;
    // e^{i(2πn·dx + β_n|dy|)} · (nx·α_n/β_n + ny·sgn dy), with |dy| < 1e-12 counted as 0 (the
    // ny term then vanishes: the normal derivative of an even function of dy).
    Cmpl GreenTermDnAt(int n, double dx, double dy, double nx, double ny) const;
    // GreenTermDn (GreenTermDnReverse) with the normal of a at i for kind 1 (derivative along
    // the normal at the first point) and the negated normal of b at j otherwise (kind 2).
    Cmpl GreenTermDnByKind(int n, const Profile* a, int i, const Profile* b, int j, int kind) const;
    Cmpl GreenTermDnByKindReverse(int n, const Profile* a, int i, const Profile* b, int j,
                                  int kind) const;

    // Set-up of the constants for wave number k and incidence α: see the source.
    void Setup(const Cmpl& k, double alpha);
    // The propagating orders, widened by a grazing order at an exact Rayleigh anomaly.
    ::OrderRange OrderRange() const;
    // Angle of order n in degrees, asin(±α_n / Re k); 9.987654321e24 for an absorbing medium
    // or an evanescent order.
    double Angle(int n, bool negate) const;
    Cmpl GetWaveNumber() const { return k; }

    Cmpl k;
    // |Re k|: the propagating range, β and the anomaly distance use the magnitude, so a medium
    // with a negative optical-constant sign keeps its propagating orders.
    double kReal = 0.0;
    Cmpl kSquared;
    double kSquaredReal = 0.0;
    // Depth of the lower border minus depth of the upper one (layer thickness), and the lower
    // border's horizontal shift minus the upper one's; 0 until the grating sets them.
    double verticalShift = 0.0;
    double horizontalShift = 0.0;
    double alpha0 = 0.0;
    bool absorbing = false;
    // Orders with |α_n| < |Re k| strictly (lossless media only).
    ::OrderRange propagating;
    // Smallest |β_n| of the orders next to the two light lines |α_n| = Re k; 0 exactly at a
    // Rayleigh anomaly.
    double anomalyDistance = 0.0;
    int tableOrders = 0;
    bool tablesOn = false;

protected:
    // β_n of the set-up constants, without any table or regularisation.
    Cmpl PlainBeta(int n) const;
};

// Plane waves of the medium the solver works on, tabulated for orders −N..N at every point of
// the medium's two borders. e^{iβ_n y} of an evanescent order overflows or underflows a double
// for deep grooves and thick layers, so each tabulated exponential is split into a mantissa M
// and an integer power of S = 1e20:
//   e^{iz} = M · S^e,  e = round(−Im z / ln S),  M = e^{iz − e·ln S},  |M| ∈ [S^{-1/2}, S^{1/2}].
// A Green term between two border points is then a ratio of two tabulated values (one complex
// division and one multiplication instead of a complex exponential), and terms whose exponents
// differ by more than one power of S (magnitude below ~1e-20) contribute 0.
//
// Tables at point i of border b (b = 0 upper, 1 lower), with x_i = X(i) (+ horizontalShift on
// the lower border) and y_i = Y(i) of the border without its depth:
//   upWave · S^{e_i}    = e^{i(2πn·x_i + β_n·y_i)}
//   downWave · S^{−e_i} = e^{i(2πn·x_i − β_n·y_i)}
//   shiftMantissa · S^{shiftExponent} = e^{iβ_n·verticalShift}
// β_n at an exact Rayleigh anomaly of a lossless medium (β_n = 0) is regularised to
// i·sqrt(1e-15).
// A table every entry of which is written after it is sized, so its storage is not cleared
// first: clearing tens of megabytes on one thread, and taking their pages there, would cost
// more than the threads that fill it gain.
template <class T> class CWrittenTable {
public:
    void Allocate(size_t count) {
        m_data.reset(count > 0 ? new T[count] : nullptr);
        m_size = count;
    }
    void Release() {
        m_data.reset();
        m_size = 0;
    }
    size_t size() const { return m_size; }
    T& operator[](size_t k) { return m_data[k]; }
    const T& operator[](size_t k) const { return m_data[k]; }

private:
    std::unique_ptr<T[]> m_data;
    size_t m_size = 0;
};

class SPW_Optimized : public ScalarPlaneWave {
public:
    SPW_Optimized();
    ~SPW_Optimized() override;

    bool Prepare(int orders, const Profile* upper, const Profile* lower) override;
    void Release() override;
    Cmpl Beta(int n) const override;
    Cmpl Wave(int n, const Profile* p, int i, bool up) const override;
    Cmpl WaveNormalDerivative(int n, const Profile* p, int i, bool up) const override;
    Cmpl GreenTerm(int n, const Profile* a, int i, const Profile* b, int j) const override;
    Cmpl GreenTermDn(int n, const Profile* a, int i, const Profile* b, int j, double nx,
                     double ny) const override;
    Cmpl GreenTermReverse(int n, const Profile* a, int i, const Profile* b, int j) const override;
    Cmpl GreenTermDnReverse(int n, const Profile* a, int i, const Profile* b, int j, double nx,
                            double ny) const override;

    // Splits e^{iz} into *exponent and *mantissa (above).
    static void SplitExponent(int32_t* exponent, Cmpl* mantissa, const Cmpl& z);
    void BuildBetaTable();
    void BuildShiftTable();
    bool BuildWaveTables(int border);
    // e^{i(2πn·dx + β_n|dy|)} of the offset of point (a, i) from point (b, j), from the tables;
    // *sign = sgn dy (0 within 1e-12).
    Cmpl ProductTerm(int n, const Profile* a, int i, const Profile* b, int j, int* sign) const;

    ::OrderRange tableRange;
    const Profile* tableBorders[2] = {nullptr, nullptr};
    std::vector<Cmpl> inverseBeta; // index n + N
    double logScale;               // ln 1e20
    // Per border: row i holds orders −N..N at index i·(2N + 1) + n + N. The exponents are
    // 32-bit: |Im β_n·y| passes 32767 powers of 1e20 (1.5e6) for some tens of thousands of
    // orders on a deep groove, which a 16-bit exponent would wrap.
    CWrittenTable<int32_t> waveExponent[2];
    std::vector<int32_t> shiftExponent;
    CWrittenTable<Cmpl> upWave[2];
    CWrittenTable<Cmpl> downWave[2];
    std::vector<Cmpl> shiftMantissa;
    // Point rows tabulated per border, kept here so that releasing the tables never reads the
    // border profiles (which may already be gone).
    int tableRows[2] = {0, 0};

private:
    // 0 for the upper, 1 for the lower table border, −1 for any other profile.
    int TableRow(const Profile* p) const;
    bool Tabulated(int n) const { return tablesOn && tableRange.Contains(n); }
    size_t Slot(int i, int n) const {
        return static_cast<size_t>(i) * static_cast<size_t>(2 * tableOrders + 1) +
               static_cast<size_t>(n + tableOrders);
    }
    // β_n regularised at an exact Rayleigh anomaly.
    Cmpl RegularBeta(int n) const;
};
