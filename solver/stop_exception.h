// CStopException: a computation ended early because a stop was requested. It carries nothing:
// the task's outcome records only that the computation was stopped.
#pragma once

class CStopException {
public:
    CStopException() = default;
    virtual ~CStopException() = default;
};
