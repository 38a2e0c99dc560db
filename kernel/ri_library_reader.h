// ReadRefractiveIndexFile: the optical constants of a layer from a refractive-index library file.
//
// A library file is a text table, one row per line: wavelength in nanometres, the real part n
// and the imaginary part k of the complex refractive index n + ik, separated by white space.
// Lines whose first item is not a number (headings, comments, blank lines) are skipped. A file
// whose name ends in ".ari" (any case) holds 1 − n in its second column instead of n.
//
// Rows (each checked; any failure refuses the whole file with code 2):
//   wavelength in [0.01, 1e11], never below the previous row's (equal wavelengths pass: a
//   step in n and k); n in [nMin, 10000] with nMin = 1e-4 for layer 0 (the medium of
//   incidence) and 0 for every other layer; k in [0, 10000]; for the substrate (layer =
//   lastLayer) no row after the first may have n = 0 and k = 0 together; at most
//   kRITableRows rows.
// A row's n or k that is not a number takes the previous row's value (1 and 0 before the
// first row); the file's last row, when its line ends before n or k, is not part of the table.
//
// Interpolation at the wavelength over the rows: 0 nearest row (a tie goes to the later row;
// outside the table the end row), 1 linear (a negative imaginary part inside the table becomes
// 0; outside, the straight line through the two end rows), 2 natural cubic spline evaluated
// as it stands. Where rows share a wavelength, the spline and the straight continuation beyond
// a shared end wavelength use the last row of such a run (the line through two rows of one
// wavelength is not defined).
//
// Results: n below nMin becomes nMin, n above 10000 becomes 10000, k is held in [0, 10000];
// when then n = k = 0 for the substrate, n becomes 1e-4.
//
// Parsed files are kept in a process-wide cache keyed by the full path and checked against the
// file's identity, size and modification time at every call, so a rewritten file is read anew;
// a file modified in the last two seconds is not cached at all (file times tick coarsely, so a
// quick second rewrite could keep both). Every thread may call the reader at once.
#pragma once

// Rows the working table holds; a file with more rows is refused (code 2). The refractive
// index editing program writes fewer than 2000.
constexpr int kRITableRows = 10000;

// Result codes.
enum RIReadResult : int {
    RI_READ_OK = 0,           // n and k delivered
    RI_READ_NO_FILE = 1,      // no file name, or the file cannot be opened for reading
    RI_READ_BAD_DATA = 2,     // no row, a row breaking a limit, or too many rows
    RI_READ_BAD_KIND = 3,     // interpolation kind not 0, 1 or 2 (tested after the rows)
    RI_READ_EXTRAPOLATED = 4, // n and k delivered, the wavelength lies outside the table
};

// fileName: the name of a file in the refractive-index library folder ("Lumavex RI Libraries
//   Path", its default folder when the value is missing or names no folder), or an absolute
//   path, used unchanged without consulting the folder. A name that is not absolute must be
//   one plain file name: one with a '/', or "." or "..", could lead out of the folder and is
//   refused (code 1). A name written on Windows (with a backslash or a drive letter) is looked
//   up by its file name in the library folder.
// wavelength: in nanometres, the unit of the file's first column.
// layer: index of the layer (0 = medium of incidence); lastLayer: index of the substrate.
// n, k: receive the values for results 0 and 4 and are left unchanged otherwise (either may
//   be null).
// interpolation: 0 nearest row, 1 linear, 2 cubic spline.
int ReadRefractiveIndexFile(const char* fileName, double wavelength, int layer, int lastLayer,
                            double* n, double* k, int interpolation);

// Writes the full path of a layer's library file (as ReadRefractiveIndexFile resolves a name
// with a folder in it or not) to the Solver log.
void LogLibraryPath(const char* fileName);

// Forgets every cached file (the next reads go to the files again).
void ClearRefractiveIndexCache();
