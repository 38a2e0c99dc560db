// A private copy of an input block for the reports that must work on an input they are not
// allowed to change.
#pragma once

#include <memory>

class CInParams;

// A new, initialised CInParams holding what `in` holds: its parameters, layers and borders
// through the byte form (a derived block's extra part is left out), and the display unit of
// every real parameter, which the byte form does not carry and the reports show values in.
// CLvxException or CMemException when the copy cannot be made.
std::unique_ptr<CInParams> CopyInParams(const CInParams& in);
