/*
 * Formats cell numbers with the kernel's profile formatters and appends the degree sign as plain
 * text, so CellNumber reads an angle back without stripping it.
 */
#include "sulcarel/profile_cell_text.h"

#include "common/number_text.h"
#include "kernel/border_profile_format.h"

#include <cstring>

std::string EditedCellText(double value) {
    return FormatProfileNumber(value, EProfileNumberForm::General12);
}

std::string DependentCellText(double value) {
    return FormatProfileNumber(value, EProfileNumberForm::Fixed);
}

std::string DependentAngleText(double degrees) {
    return DependentCellText(degrees) + kProfileDegreeSign;
}

std::string IntegerCellText(int value) {
    return FormatProfileInteger(value);
}

std::string LamellarWallText() {
    // The fixed form would give 89.999900° here.
    return EditedCellText(kLamellarWallAngle) + kProfileDegreeSign;
}

std::string WithDegreeSign(std::string text) {
    // Empty text passes the search from 1 and becomes a bare sign.
    if (text.find(kProfileDegreeSign, 1) == std::string::npos)
        text += kProfileDegreeSign;
    return text;
}

std::string WithoutTrailingDegreeSign(std::string text) {
    const size_t sign = std::strlen(kProfileDegreeSign);
    // The two-byte sign is tested first: it also ends in 0xB0, and dropping that byte alone would
    // leave a stray 0xC2.
    if (text.size() >= sign && text.compare(text.size() - sign, sign, kProfileDegreeSign) == 0)
        text.resize(text.size() - sign);
    else if (!text.empty() && static_cast<unsigned char>(text.back()) == 0xB0)
        text.pop_back();
    return text;
}

double CellNumber(const std::string& text) {
    return ParseNumberC(text.c_str(), nullptr);
}
