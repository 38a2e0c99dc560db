/*
 * Turns a solver error code into text by indexing a table, whose entries must stay in the order of
 * SolvErrorCode's values.
 */
#include "solv_exception.h"

#include <array>

namespace {

constexpr std::array<const char*, 2> kMessages = {
    "Unknown error",         // SOLV_UNKNOWN_ERROR
    "There is a zero flag!", // SOLV_ZERO_FLAG
};

} // namespace

std::string CSolvException::GetMessageText(int code) {
    if (code >= 0 && code < static_cast<int>(kMessages.size()))
        return kMessages[static_cast<size_t>(code)];
    return "Unknown solver error code " + std::to_string(code);
}
