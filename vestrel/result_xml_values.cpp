#include "vestrel/result_xml_values.h"

#include "common/elapsed_time.h"
#include "common/number_text.h"
#include "model/lvx_exception.h"
#include "model/real_data.h"
#include "model/units.h"

#include <algorithm>
#include <cstdio>

std::string ResultFixed(double value, int decimals) {
    return FormatFixedC(value, decimals);
}

std::string ResultFixedWidth(double value, int width, int decimals) {
    std::string text = FormatFixedC(value, decimals);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string ResultInt(int64_t value) {
    return std::to_string(value);
}

std::string ResultModelText(CRealData value) {
    try {
        return value.Format(false);
    } catch (const CLvxException&) {
        // The model's text buffer holds 49 characters; the file has no such limit. Same rule:
        // one decimal more than the precision, then that digit cut off (truncation, not
        // rounding).
    }
    const SRealFormat* format = value.GetFormat();
    const int precision = format != nullptr ? std::max(format->precision, 0) : 0;
    std::string text = FormatFixedC(value.GetValue(), precision + 1);
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') {
        text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string ResultModelDegrees(CRealData value) {
    value.SetUnit(ANGLE_UNIT_DEG);
    return ResultModelText(value);
}

std::string ResultCalculatingTime(int64_t seconds) {
    return FormatElapsedTime(seconds);
}
