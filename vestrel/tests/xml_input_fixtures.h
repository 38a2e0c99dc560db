// Inputs and plans for the XML input tests, and the comparison of what an input file carries.
#pragma once

#include <string>
#include <vector>

class CInParams;
class CScanParams;

// One border of a test stack, by profile type (0 ... 9) and the trapezoid's dependent choice.
struct STestBorder {
    int type = 0;
    int dependent = 4;
    bool shareWithPrevious = false; // the layer holds the border of the layer above it
};

struct SInputCase {
    const char* name = "";
    int mounting = 0;    // 0 general ... 5 fix focus
    int waveFront = 0;   // 0 plane, 1 cylindrical, 2 spherical, 3 Gaussian
    int diffraction = 0; // 0 classical, 1 conical
    double azimuthDegrees = 0;
    int polarization = 3; // 0 TE, 1 TM, 2 NP, 3 general
    int shape = 0;        // 0 plane, 1 concave
    int concave = 0;      // 0 cylindrical, 1 spherical, 2 aspherical
    int calculationMode = 0;
    int conductivity = 1; // sub-mode of the solver: 0 perfect, 1 finite
    int meridionalSections = 1;
    int sagittalSections = 1;
    // Borders of layers 1 ... n-1 (the stack has borders.size() + 1 media).
    std::vector<STestBorder> borders = {{0, 4, false}};
    std::string libraryName; // non-empty: layer 1 takes its index from this library file
};

// Initialises `in` and fills it as the case says, every value inside its range.
void BuildInput(CInParams& in, const SInputCase& c);

// A plan with ranges of every scan kind: one-dimensional ranges (twoDimensional false), or
// every kind inside some two-dimensional scanning. Wavelength is kept in micrometres, and the
// first border item of each border kind is border 2.
void BuildPlan(CScanParams& plan, bool twoDimensional);

// Expects every value the XML input file carries to agree between the written input (a) and
// the input read back (b), the values the reader sets by itself compared as it sets them.
void ExpectCarriedEqual(CInParams& a, CInParams& b);
void ExpectPlansEqual(CScanParams& a, CScanParams& b);

// A folder of its own for a test; removed with its content by the destructor.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + "/" + name; }
    void Write(const char* name, const std::string& bytes) const;
    std::string Read(const char* name) const;

private:
    std::string m_path;
};
