#include "model/near_field_side_params.h"

#include "common/number_text.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"

#include <string>

namespace {

// printf "% .10lf": ten decimals, a blank where a positive number has no sign.
std::string SignedFixed(double value) {
    std::string text = FormatFixedC(value, 10);
    if (text.empty() || text[0] != '-')
        text.insert(text.begin(), ' ');
    return text;
}

// "  <label> = (re, im)\n" for one complex quantity at point p.
void AppendPair(std::string& out, const char* label, const CSmartArrayD& re, const CSmartArrayD& im,
                int p) {
    out += label;
    out += " = (";
    out += SignedFixed(re.GetAt(p));
    out += ", ";
    out += SignedFixed(im.GetAt(p));
    out += ")\n";
}

void AppendPolarization(std::string& out, const char* name, const SNearFieldPolarization& f,
                        int p) {
    // The labels are padded so that the three '=' of a block line up.
    const std::string pol(name);
    AppendPair(out, ("  " + pol + " amplitude            ").c_str(), f.amplitudeRe, f.amplitudeIm,
               p);
    AppendPair(out, ("  " + pol + " normal derivative    ").c_str(), f.normalDerivativeRe,
               f.normalDerivativeIm, p);
    AppendPair(out, ("  " + pol + " tangential derivative").c_str(), f.tangentialDerivativeRe,
               f.tangentialDerivativeIm, p);
}

} // namespace

// ---- SNearFieldPolarization

void SNearFieldPolarization::Free() {
    amplitudeRe.Free();
    amplitudeIm.Free();
    normalDerivativeRe.Free();
    normalDerivativeIm.Free();
    tangentialDerivativeRe.Free();
    tangentialDerivativeIm.Free();
}

void SNearFieldPolarization::Allocate(int count) {
    amplitudeRe.Allocate(1, count);
    amplitudeIm.Allocate(1, count);
    normalDerivativeRe.Allocate(1, count);
    normalDerivativeIm.Allocate(1, count);
    tangentialDerivativeRe.Allocate(1, count);
    tangentialDerivativeIm.Allocate(1, count);
}

void SNearFieldPolarization::Store(CStorage* stream) const {
    amplitudeIm.Write(stream);
    normalDerivativeIm.Write(stream);
    tangentialDerivativeIm.Write(stream);
    amplitudeRe.Write(stream);
    normalDerivativeRe.Write(stream);
    tangentialDerivativeRe.Write(stream);
}

void SNearFieldPolarization::Load(CStorage* stream) {
    amplitudeIm.Read(stream);
    normalDerivativeIm.Read(stream);
    tangentialDerivativeIm.Read(stream);
    amplitudeRe.Read(stream);
    normalDerivativeRe.Read(stream);
    tangentialDerivativeRe.Read(stream);
}

// ---- CNearFieldSideParams

CNearFieldSideParams::~CNearFieldSideParams() {
    Free();
}

void CNearFieldSideParams::Free() {
    collocationX.Free();
    collocationY.Free();
    // Both polarizations are given back, present or not: arrays of a polarization whose flag
    // is clear hold nothing anyone reads.
    te.Free();
    tm.Free();
    lastPoint = -1;
    hasTE = 0;
    hasTM = 0;
}

int CNearFieldSideParams::Allocate(int n, int hasTEFlag, int hasTMFlag) {
    Free();
    if (n < 1 || (!hasTEFlag && !hasTMFlag))
        return 1;
    lastPoint = n;
    hasTE = hasTEFlag;
    hasTM = hasTMFlag;
    // n + 1 points numbered from 1; n + 1 cannot overflow for the point counts of a border,
    // which the memory of the arrays bounds long before.
    const int count = n + 1;
    try {
        collocationX.Allocate(1, count);
        collocationY.Allocate(1, count);
        if (hasTE)
            te.Allocate(count);
        if (hasTM)
            tm.Allocate(count);
    } catch (...) {
        Free();
        throw;
    }
    return 0;
}

void CNearFieldSideParams::Store(CStorage* stream) const {
    ParamWriteInt(stream, lastPoint);
    ParamWriteInt(stream, hasTE);
    ParamWriteInt(stream, hasTM);
    collocationX.Write(stream);
    collocationY.Write(stream);
    if (hasTE)
        te.Store(stream);
    if (hasTM)
        tm.Store(stream);
}

void CNearFieldSideParams::Load(CStorage* stream) {
    Free();
    int32_t n = -1;
    int32_t withTE = 0;
    int32_t withTM = 0;
    ParamReadInt(stream, n);
    ParamReadInt(stream, withTE);
    ParamReadInt(stream, withTM);
    try {
        lastPoint = n;
        hasTE = withTE;
        hasTM = withTM;
        collocationX.Read(stream);
        collocationY.Read(stream);
        if (hasTE)
            te.Load(stream);
        if (hasTM)
            tm.Load(stream);
        // The report walks the points 1 … n + 1: a stored n must be matched by coordinates
        // for all of them, which the bytes present bound.
        const int64_t points = static_cast<int64_t>(n) + 1;
        const auto covers = [points](const CSmartArrayD& a) {
            return !a.IsEmpty() && a.GetLo() <= 1 && a.GetHi() >= points;
        };
        if (n < -1 || (n >= 0 && (!covers(collocationX) || !covers(collocationY))))
            throw CLvxException(LVX_ILLEGAL_FORMAT);
    } catch (...) {
        Free();
        throw;
    }
}

int CNearFieldSideParams::WriteText(FILE* f) const {
    const int points = lastPoint + 1;
    std::string out = "Collocations points from 1 to " + std::to_string(points) + ", polarization ";
    if (hasTE && hasTM)
        out += "TE and TM\n";
    else if (hasTE)
        out += "TE\n";
    else if (hasTM)
        out += "TM\n";
    std::fputs(out.c_str(), f);
    for (int p = 1; p <= points; ++p) {
        out = "\nPoint number " + std::to_string(p) +
              ", X-coordinate = " + SignedFixed(collocationX.GetAt(p)) +
              ", Y-coordinate = " + SignedFixed(collocationY.GetAt(p)) + "\n";
        if (hasTE)
            AppendPolarization(out, "TE", te, p);
        if (hasTM)
            AppendPolarization(out, "TM", tm, p);
        if (hasTE || hasTM)
            out += "\n";
        std::fputs(out.c_str(), f);
    }
    return points;
}
