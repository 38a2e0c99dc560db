// CGTPolygonCLengthRand: a polygonal groove profile roughened with a given correlation length,
// a random process whose heights have the Gaussian correlation σ² · exp(−x² / ξ²) of rms σ
// and correlation length ξ inside a window of the period.
//
// Its rms roughness σ and its largest deviation as a multiple of σ are the polygon's
// randomisation settings 6 and 8 (CGTPolygon::rmsRoughness, maxDeviationToRms); it adds the
// number of points a period gets and ξ, both in period units. Each setter refuses a value out
// of its range with false and changes nothing. Its file form is that of a polygon "(was
// randomized)" whose settings line carries ξ as the seventh value.
#pragma once

#include "kernel/gt_polygon.h"

#include <complex>
#include <string>
#include <vector>

class RandgenNorm;

class CGTPolygonCLengthRand : public CGTPolygon {
public:
    static constexpr int kDefaultPointsPerPeriod = 51;
    static constexpr double kDefaultCorrelationLength = 0.015;
    static constexpr double kDefaultRmsRoughness = 0.008;
    static constexpr int kDefaultMaxDeviationToRms = 3;

    // No nodes, rms roughness 0.008, largest deviation 3 rms, type-text number 20, 51 points a
    // period, correlation length 0.015; the flags clear and every other setting 0.
    CGTPolygonCLengthRand();
    CGTPolygonCLengthRand(const CGTPolygonCLengthRand&) = default;
    CGTPolygonCLengthRand& operator=(const CGTPolygonCLengthRand&) = default;
    ~CGTPolygonCLengthRand() override = default;

    bool IsCorrelationLengthRandomized() const override;
    // "3 0 - Polygonal type (was randomized)", the settings line with the correlation length as
    // its seventh value and a blank before its line end, the period line (period and PSC each
    // "%f" when that reads back exactly, else "%.12lg"), then "0 0" unless the first node is
    // exactly (0, 0), every node as x "%.12lg" and y "%lg", and "1 0" unless the last node is
    // exactly (1, 0). The file is replaced only when complete; false when it cannot be written.
    bool SaveToFile(std::string fileName, double scaleCoefficient, double period) const override;

    double GetRmsRoughness() const { return rmsRoughness; }
    // Accepts 0 < value < 10.
    bool SetRmsRoughness(double value);
    double GetCorrelationLength() const { return m_correlationLength; }
    // Accepts any value.
    bool SetCorrelationLength(double value);
    int GetMaxDeviationToRms() const { return maxDeviationToRms; }
    // Accepts 1 … 7.
    bool SetMaxDeviationToRms(int value);
    int GetPointsPerPeriod() const { return m_pointsPerPeriod; }
    // Accepts 3 and more.
    bool SetPointsPerPeriod(int value);

    // Replaces the segments of `source` inside the window from x = shiftFromBegin to
    // x = 1 − shiftFromEnd (snapped to the nearest nodes) by a curve of GetPointsPerPeriod()
    // nodes with the correlated heights of MakeCorrelatedHeights, segment by segment, each
    // deviation below GetMaxDeviationToRms() rms; a polygon that is no function of x keeps its
    // new edges off the earlier ones. On success the object holds the source's nodes before the
    // window, the new nodes and the source's nodes after it, and the settings 1 to 5 (segments
    // before, both shifts, window segments, points). False, with no nodes, when the window has
    // no segments or runs backwards, when a window segment stands upright or is too short for
    // the correlation length (a falling one is tested with the length 1), when the segments'
    // points do not fit the P nodes, or when a segment needs more than 1001 attempts.
    bool Randomize(const CGTPolygon& source, RandgenNorm& generator, double shiftFromBegin,
                   double shiftFromEnd);
    // The n (even) correlated heights of the deviates with this polygon's rms and correlation
    // length (correlated_heights.h).
    std::vector<double> MakeCorrelatedHeights(const double* deviates, int n) const;
    static void ApplyGaussianSpectrum(std::complex<double>* weights, int n,
                                      const double* waveNumbers,
                                      const std::complex<double>* spectrum, double rms,
                                      double correlationLength, double length);
    static std::vector<double> DrawNormalDeviates(RandgenNorm& generator, int n);
    // The length of the path (0, 0), the polygon's nodes in order, (1, 0).
    static double GetProfileLength(const CGTPolygon& polygon);

private:
    int m_pointsPerPeriod = kDefaultPointsPerPeriod;
    double m_correlationLength = kDefaultCorrelationLength;
};
