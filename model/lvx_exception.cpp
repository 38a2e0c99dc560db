#include "model/lvx_exception.h"

#include "common/task_records.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"

#include <array>

namespace {

constexpr std::array<const char*, 10> kMessages = {
    "Initialization failed", "Illegal format",
    "Illegal unit",          "Value out of range",
    "Unit incompatible",     "Small buffer size",
    "System error",          "Registration failed",
    "Solver error",          "Wrong parameters, check failed",
};

constexpr const char* kUnknownCode = "Unknown parameter model error code";

bool IsTableCode(int code) {
    return code >= 0 && code < static_cast<int>(kMessages.size());
}

std::string LvxCategoryText(int value) {
    return CLvxException::DescribeCode(value);
}

// Static initialisation of this file runs in every program that links the exception's
// constructor, that is in every program that can raise or catch it.
[[maybe_unused]] const bool kLookupsInstalled = (InstallModelMessageLookups(), true);

} // namespace

CLvxException::CLvxException(int code, CSourceLocation origin) : m_code(code), m_origin(origin) {}

int CLvxException::SetCode(int code) {
    const int previous = m_code;
    m_code = code;
    return previous;
}

const char* CLvxException::GetMessage() const {
    return GetMessageText(m_code);
}

const char* CLvxException::GetMessageText(int code) {
    return IsTableCode(code) ? kMessages[static_cast<size_t>(code)] : kUnknownCode;
}

std::string CLvxException::DescribeCode(int code) {
    if (IsTableCode(code))
        return kMessages[static_cast<size_t>(code)];
    return std::string(kUnknownCode) + " " + std::to_string(code);
}

void InstallModelMessageLookups() {
    SetCategoryMessageLookup(CATEGORY_LVX, &LvxCategoryText);
    InstallMemMessageLookup();
    // A client may show outcome texts without ever raising a check failure itself.
    InstallCheckMessageLookup();
}
