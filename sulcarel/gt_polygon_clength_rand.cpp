#include "sulcarel/gt_polygon_clength_rand.h"

#include "kernel/border_profile_format.h"

CGTPolygonCLengthRand::CGTPolygonCLengthRand() {
    rmsRoughness = kDefaultRmsRoughness;
    maxDeviationToRms = kDefaultMaxDeviationToRms;
}

bool CGTPolygonCLengthRand::IsCorrelationLengthRandomized() const {
    return true;
}

bool CGTPolygonCLengthRand::SetRmsRoughness(double value) {
    // "Lies within": NaN fails.
    if (!(0.0 < value && value < 10.0))
        return false;
    rmsRoughness = value;
    return true;
}

bool CGTPolygonCLengthRand::SetCorrelationLength(double value) {
    m_correlationLength = value;
    return true;
}

bool CGTPolygonCLengthRand::SetMaxDeviationToRms(int value) {
    if (value < 1 || value > 7)
        return false;
    maxDeviationToRms = value;
    return true;
}

bool CGTPolygonCLengthRand::SetPointsPerPeriod(int value) {
    if (value < 3)
        return false;
    m_pointsPerPeriod = value;
    return true;
}

bool CGTPolygonCLengthRand::SaveToFile(std::string fileName, double scaleCoefficient,
                                       double period) const {
    // In text mode: every '\n' is stored as CR LF.
    std::string text = ProfileHeaderLine(PROFILE_FILE_POLYGONAL, 0, kProfileRandomizedSuffix);
    // The seventh value of the line is the correlation length, where a plain randomised polygon
    // keeps its step; this writer leaves a blank before the line end.
    SProfileRandomizeOptions options = GetRandomizeOptions();
    options.step = m_correlationLength;
    text += kRandomizeOptionsKeyword + FormatProfileRandomizeValues(options) + " \n";
    // "%f" keeps six decimals; each number keeps that text only when it reads back exactly.
    text += ProfilePeriodPscLine(period, scaleCoefficient, EProfileNumberForm::Fixed);
    const bool startsAtOrigin = !nodes.empty() && nodes.front().x == 0.0 && nodes.front().y == 0.0;
    const bool endsAtPeriod = !nodes.empty() && nodes.back().x == 1.0 && nodes.back().y == 0.0;
    if (!startsAtOrigin)
        text += "0 0\n";
    // The heights keep six significant digits ("%lg"), as this form always had them.
    for (const SGTNode& node : nodes)
        text += FormatProfileNumber(node.x, EProfileNumberForm::General12) + " " +
                FormatProfileNumber(node.y, EProfileNumberForm::General) + "\n";
    if (!endsAtPeriod)
        text += "1 0\n";
    return WriteProfileFileText(fileName, text);
}
