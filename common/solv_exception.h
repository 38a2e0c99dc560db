// CSolvException: the error of the solver's numerical work, carried in task outcomes as
// category 9.
#pragma once

#include <string>

class CSolvException {
public:
    explicit CSolvException(int code = 0) : m_code(code) {}
    virtual ~CSolvException() = default;

    int GetCode() const { return m_code; }
    void SetCode(int code) { m_code = code; }
    std::string GetMessage() const { return GetMessageText(m_code); }

    // The table text of a code; codes from outside the table get an "unknown code" text.
    static std::string GetMessageText(int code);

private:
    int m_code;
};
