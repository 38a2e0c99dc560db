// CSolvException: the error of the solver's numerical work, carried in task outcomes as
// category 9.
//
// It also carries where it was raised (a defaulted source location); that origin only ever
// reaches the diagnostic log.
#pragma once

#include "common/source_location.h"

#include <string>

// The codes of CSolvException, indexes of its message table.
enum SolvErrorCode : int {
    SOLV_UNKNOWN_ERROR = 0,
    // A value that the solver computed and must not be zero is exactly zero.
    SOLV_ZERO_FLAG = 1,
};

class CSolvException {
public:
    explicit CSolvException(int code = SOLV_UNKNOWN_ERROR,
                            CSourceLocation origin = CSourceLocation::current())
        : m_code(code), m_origin(origin) {}
    virtual ~CSolvException() = default;

    int GetCode() const { return m_code; }
    // The source line that raised the exception.
    const CSourceLocation& GetOrigin() const { return m_origin; }
    void SetCode(int code) { m_code = code; }
    std::string GetMessage() const { return GetMessageText(m_code); }

    // The table text of a code; codes from outside the table get an "unknown code" text.
    static std::string GetMessageText(int code);

private:
    int m_code;
    CSourceLocation m_origin;
};
