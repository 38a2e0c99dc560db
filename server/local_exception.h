// CLocalException: a task-level failure raised inside one of the Solver's own handlers and
// caught by the same handler, which turns it into the task's outcome (category and value of
// its CTaskResult: 5 a mapping that cannot be opened, created or mapped, with the system's
// error code; 6, 7, 11, 12 as the task outcome table gives them).
#pragma once

#include <cstdint>

class CLocalException {
public:
    CLocalException(int32_t category, int32_t value);
    virtual ~CLocalException();
    CLocalException(const CLocalException&) = default;
    CLocalException& operator=(const CLocalException&) = default;

    int32_t GetCategory() const { return m_category; }
    int32_t GetValue() const { return m_value; }

private:
    int32_t m_category;
    int32_t m_value;
};
