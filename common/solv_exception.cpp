#include "solv_exception.h"

#include <array>

namespace {

constexpr std::array<const char*, 2> kMessages = {
    "Unknown error",
    // Raised when a value that the solver computed and must not be zero is exactly zero.
    "There is a zero flag!",
};

} // namespace

std::string CSolvException::GetMessageText(int code) {
    if (code >= 0 && code < static_cast<int>(kMessages.size()))
        return kMessages[static_cast<size_t>(code)];
    return "Unknown solver error code " + std::to_string(code);
}
