// The dependent size of a trapezoid-family border (functions 0 to 4), shared by the text and
// the spreadsheet border reports: which size the border's choice makes dependent, and that
// size solved from the others for the groove the kernel builds (a lamellar groove has
// vertical walls, a triangular or sawtooth groove has no flats, a sine trapezoid's dependent
// size is the one named by "depended parameter in sintra").
#pragma once

class CBorderParams;

// The sizes of a trapezoid-family groove a report shows, as bits.
enum EBorderQuantity : unsigned {
    BORDER_Q_DEPTH = 1u << 0,
    BORDER_Q_LEFT = 1u << 1,
    BORDER_Q_RIGHT = 1u << 2,
    BORDER_Q_RIDGE = 1u << 3,
    BORDER_Q_LAND = 1u << 4,
    BORDER_Q_LEFT_FREQUENCY = 1u << 5,
    BORDER_Q_RIGHT_FREQUENCY = 1u << 6,
};

// The dependent size of a choice: its report name (without a line end), the shape solver's
// code, the sizes it derives. A choice the function has no dependent size for has no name,
// code -1 and derives nothing.
struct SBorderDependent {
    const char* name = nullptr;
    int code = -1;
    unsigned derives = 0;
};

// The dependent size the border's own choice names (its function's choice parameter).
SBorderDependent GetBorderDependent(const CBorderParams& border);

// Solves the dependent size(s) from the others and stores them into the border: lengths in
// nm and angles in degrees, sine frequencies in their display unit. Returns the sizes that
// could not be solved (an impossible groove, or a solved size outside its parameter's range);
// those keep their stored values. The period in nm.
unsigned SolveBorderDependent(CBorderParams& border, const SBorderDependent& dependent,
                              double periodNm);
