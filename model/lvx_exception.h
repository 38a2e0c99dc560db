// CLvxException: the error of the parameter model and of the grating kernel.
//
// It carries one integer code; the user interface shows the code's text from the table below
// ("LVX Kernel ERROR:\n%s"), the console client prints it, and the Solver reports it to its
// clients as outcome category 7 with the code as value. Thrown and caught by value.
//
// Linking this class into a program also installs its table as the text lookup of outcome
// category 7 (and, through the kernel, the memory manager's table as category 6) in
// GetTaskCategoryText, before main starts. Programs that only receive outcomes may call
// InstallModelMessageLookups() explicitly; it is idempotent.
//
// The exception also carries where it was raised (a defaulted source location, the throw's own
// line); that origin only ever reaches the diagnostic log.
#pragma once

#include "common/source_location.h"

#include <string>

enum LvxErrorCode : int {
    LVX_INIT_FAILED = 0,       // "Initialization failed": a description of the wrong kind
    LVX_ILLEGAL_FORMAT = 1,    // "Illegal format": text that does not parse, a damaged stream
    LVX_ILLEGAL_UNIT = 2,      // "Illegal unit": a unit index outside its family
    LVX_OUT_OF_RANGE = 3,      // "Value out of range": also a bad element index
    LVX_UNIT_INCOMPATIBLE = 4, // "Unit incompatible"
    LVX_SMALL_BUFFER = 5,      // "Small buffer size": a display text longer than 49 characters
    LVX_SYSTEM_ERROR = 6,      // "System error": no memory, a missing object
    LVX_REGISTRATION = 7,      // "Registration failed": a block initialised twice or not at all
    LVX_SOLVER_ERROR = 8,      // "Solver error"
    LVX_CHECK_FAILED = 9,      // "Wrong parameters, check failed"
    // Outside the table (its text is the "unknown code" one): a scan step whose range is kept
    // in a unit its quantity cannot be set in.
    LVX_SCAN_UNIT = 11,
};

class CLvxException {
public:
    explicit CLvxException(int code = LVX_INIT_FAILED,
                           CSourceLocation origin = CSourceLocation::current());

    int GetCode() const { return m_code; }
    // The source line that raised the exception.
    const CSourceLocation& GetOrigin() const { return m_origin; }
    // Stores a new code and returns the previous one.
    int SetCode(int code);
    // The text of the exception's code.
    const char* GetMessage() const;
    // The table text of a code; a code outside the table (the scan functions raise 11) gets
    // an "unknown code" text.
    static const char* GetMessageText(int code);
    // The same with the number of an unknown code spelled out, as outcome texts show it.
    static std::string DescribeCode(int code);

private:
    int m_code;
    CSourceLocation m_origin;
};

// Installs the text lookups of outcome categories 6 (memory manager), 7 (parameter model) and
// 8 (input checks) into the task-record texts. Runs by itself at start-up in every program that
// uses CLvxException; calling it again does no harm.
void InstallModelMessageLookups();
