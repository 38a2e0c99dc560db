/*
 * Holds a function's points, converts their units in place and reads and writes them as text
 * records. The public read and write methods all end in ReadRecord and WriteRecord, where the grid
 * flag adds the Z scan kind, the dimensions, z, the second flags and the Z unit; the two must keep
 * the same field order. Conversions and AllocatePoints change the list that copies share, while
 * reading builds a new list and attaches it only once the end marker has been found.
 */
#include "gui/core/function.h"

#include "common/archive.h"
#include "common/number_text.h"
#include "gui/core/function_units.h"
#include "gui/core/record_lines.h"

#include <algorithm>

// Each entry is 0x00BBGGRR, so the first, 0x7805CD, has blue 0x78, green 0x05 and red 0xCD. The
// position is the colour index, so reordering entries changes which index a stored colour gets.
const uint32_t kFunctionPalette[kFunctionPaletteSize] = {
    0x7805CD, 0x96666E, 0x64CDCD, 0xFF6EFF, 0xFF32CD, 0xD2D200, 0x007600, 0x00D400,
    0x789600, 0x788787, 0x910091, 0xFF494B, 0x32D2AA, 0x00AAC8, 0x000FFF, 0x000000,
};

// Compares the whole value, so a colour with anything in its top byte matches no entry.
int FindPaletteIndex(uint32_t color) {
    for (int i = 0; i < kFunctionPaletteSize; ++i)
        if (kFunctionPalette[i] == color)
            return i;
    return -1;
}

namespace {

constexpr const char* kFunctionBegin = "FunctionBegin";
constexpr const char* kFunctionEnd = "FunctionEnd";

// Converts one coordinate of every point (the first `limit` points when limit >= 0) from
// *recorded to unit, and records unit; nothing for a pair the conversion does not relate.
void ConvertCoordinate(std::vector<SFunctionPoint>& points, double SFunctionPoint::*coordinate,
                       int* recorded, int unit, double period, double wavelength, bool allowEnergy,
                       size_t limit) {
    if (*recorded == unit)
        return;
    // Tries the pair on a throwaway value first, so that an unrelated unit leaves without a single
    // point changed and the recorded unit still describes the list.
    double probe = 1.0;
    if (!ConvertAxisValue(&probe, *recorded, unit, period, wavelength, allowEnergy))
        return;
    // Cuts the limit to the list's size, since a grid's columns × rows may name more points than
    // the list holds.
    const size_t count = std::min(limit, points.size());
    for (size_t i = 0; i < count; ++i)
        ConvertAxisValue(&(points[i].*coordinate), *recorded, unit, period, wavelength,
                         allowEnergy);
    *recorded = unit;
}

// The fields of a point line in order: doubles, then integers. False when one is missing;
// the missing ones are 0.
bool ParsePointLine(const std::string& line, double* reals[], int realCount, int* ints[],
                    int intCount) {
    const char* at = line.c_str();
    // Once a field is missing, the later ones are zeroed without parsing, so that a number cannot
    // slip into the wrong field. The line "1.5" read as two reals and one integer gives 1.5, 0, 0
    // and false.
    bool complete = true;
    for (int i = 0; i < realCount; ++i) {
        // Starting end at the current position makes "nothing was read" show as end == at, which
        // tells a missing field from a real 0.
        const char* end = at;
        *reals[i] = complete ? ParseNumberC(at, &end) : 0.0;
        if (!complete || end == at) {
            *reals[i] = 0.0;
            complete = false;
        }
        at = end;
    }
    for (int i = 0; i < intCount; ++i) {
        const char* end = at;
        const int64_t value = complete ? ParseIntegerC(at, &end, 10) : 0;
        *ints[i] = static_cast<int>(value);
        if (!complete || end == at) {
            *ints[i] = 0;
            complete = false;
        }
        at = end;
    }
    return complete;
}

} // namespace

// The units come in the order y, x, z, unlike the X, Z, Y of the records. A negative count gives
// an empty list.
SFunctionPoints::SFunctionPoints(int count, int y, int x, int z)
    : points(static_cast<size_t>(std::max(count, 0))), yUnit(y), xUnit(x), zUnit(z) {}

void SFunctionPoints::Resize(int count) {
    // assign replaces the old points instead of keeping the first ones, so no value or flag of an
    // earlier list survives.
    points.assign(static_cast<size_t>(std::max(count, 0)), SFunctionPoint());
}

void SFunctionPoints::ConvertArgUnit(int unit, double period, double wavelength) {
    ConvertCoordinate(points, &SFunctionPoint::x, &xUnit, unit, period, wavelength, true,
                      points.size());
}

void SFunctionPoints::ConvertValueUnit(int unit, double period, double wavelength) {
    ConvertCoordinate(points, &SFunctionPoint::y, &yUnit, unit, period, wavelength, false,
                      points.size());
}

void SFunctionPoints::ConvertZUnit(int unit, double period, double wavelength) {
    ConvertCoordinate(points, &SFunctionPoint::z, &zUnit, unit, period, wavelength, true,
                      points.size());
}

void SFunctionPoints::ConvertArgUnitGrid(int unit, double period, double wavelength, int columns,
                                         int rows) {
    // Widened before multiplying: 50000 × 50000 is 2500000000, more than a 32-bit int holds. A
    // negative side counts as 0.
    const int64_t cells = static_cast<int64_t>(std::max(columns, 0)) * std::max(rows, 0);
    ConvertCoordinate(points, &SFunctionPoint::x, &xUnit, unit, period, wavelength, false,
                      static_cast<size_t>(cells));
}

void CFunction::ReleasePoints() {
    m_points.reset();
    m_grid.reset();
}

void CFunction::AllocatePoints(int count, int columns, int rows) {
    // The two records are tested separately because SetPoints and SetGrid can have set one without
    // the other.
    if (m_points)
        m_points->Resize(count);
    else
        m_points = std::make_shared<SFunctionPoints>(count, 0, 0, 0);
    if (m_grid)
        m_grid->Resize(columns, rows);
    else
        m_grid = std::make_shared<SFunctionGrid>(columns, rows);
}

bool CFunction::HasValidPoints() const {
    // No list and an empty list both answer false.
    if (!m_points)
        return false;
    return std::any_of(m_points->points.begin(), m_points->points.end(),
                       [](const SFunctionPoint& p) { return !p.IsInvalid(); });
}

void CFunction::SetColorIndex(int index) {
    // An index outside the palette is still stored and marks the function as coloured, but m_color
    // keeps its former value.
    m_colorIndex = index;
    m_hasColor = true;
    if (index >= 0 && index < kFunctionPaletteSize)
        m_color = kFunctionPalette[index];
}

bool CFunction::ReadCurve(CArchive& in) {
    return ReadRecord(in, false);
}

bool CFunction::ReadGrid(CArchive& in) {
    return ReadRecord(in, true);
}

bool CFunction::WriteCurve(CArchive& out) const {
    return WriteRecord(out, false);
}

bool CFunction::WriteGrid(CArchive& out) const {
    return WriteRecord(out, true);
}

bool CFunction::ReadRecord(CArchive& in, bool grid) {
    // Dropping the old points first means that every early return below leaves the function
    // without points. Only this function's hold is released; copies keep the old list.
    ReleasePoints();
    try {
        std::string line;
        if (!ReadRecordMarker(in, kFunctionBegin))
            return false;
        auto nextInt = [&](int& field) { return ReadRecordInt(in, field); };
        auto nextKey = [&](FunctionKey& key) { return ReadRecordInt64(in, key); };
        // The order is that of the file. The || chain stops at the first field that fails, so
        // later ones keep their earlier values.
        if (!nextInt(xType) || !nextInt(zType) || !nextInt(yType) || !nextKey(firstKey) ||
            !nextKey(secondKey))
            return false;
        if (!ReadRecordLine(in, line))
            return false;
        // A palette colour is recognised by its value; any other stays without an index.
        m_color = static_cast<uint32_t>(RecordInt64(line));
        // Cleared first because the object may have been used before and SetColorIndex only ever
        // sets the flag. A stored 0 matches the last palette entry and gives index 15.
        m_hasColor = false;
        if (const int index = FindPaletteIndex(m_color); index >= 0)
            SetColorIndex(index);
        // For a curve, grid && skips the Z scan kind without consuming a line, as curve records
        // have none.
        if (!nextInt(xScanKind) || (grid && !nextInt(zScanKind)) || !nextInt(xScanIndex) ||
            !nextInt(quantityId))
            return false;

        if (!ReadRecordLine(in, line))
            return false;
        const char* at = line.c_str();
        const char* end = at;
        const int64_t count = ParseIntegerC(at, &end, 10);
        int64_t columns = 1;
        int64_t rows = 1;
        // Dimensions left out stay 1: "12 4 3" gives 4 columns and 3 rows, "12 4" gives 4 and 1,
        // and "12" gives 1 and 1. A curve ignores whatever follows its count.
        if (grid && end != at) {
            at = end;
            if (const int64_t c = ParseIntegerC(at, &end, 10); end != at) {
                columns = c;
                at = end;
                if (const int64_t r = ParseIntegerC(at, &end, 10); end != at)
                    rows = r;
            }
        }
        if (count < 0)
            return false;
        const int unitLines = grid ? 3 : 2;
        if (count == 0) {
            // Either FunctionEnd at once (no point list was written) or the unit lines of an
            // empty list first; the function keeps no list in both forms.
            if (!ReadRecordLine(in, line))
                return false;
            if (line == kFunctionEnd)
                return true;
            // Starts at 1 because the line that was not the end marker was already the first unit
            // line. A grid thus skips two more lines and a curve one.
            for (int i = 1; i < unitLines; ++i)
                if (!ReadRecordLine(in, line))
                    return false;
            return ReadRecordMarker(in, kFunctionEnd);
        }
        // Every point takes a line of at least its line feed: a larger count is not data.
        if (count > in.GetBytesLeft() || count > INT32_MAX)
            return false;
        // Each side at most the count first, so that their product cannot overflow.
        if (columns < 1 || rows < 1 || columns > count || rows > count || columns * rows > count)
            return false;

        // Filled as a local list, so a record that breaks off halfway leaves no partial points in
        // the function.
        auto points = std::make_shared<SFunctionPoints>(static_cast<int>(count), 0, 0, 0);
        for (SFunctionPoint& point : points->points) {
            if (!ReadRecordLine(in, line))
                return false;
            int flags = 0;
            int secondFlags = 0;
            bool complete;
            if (grid) {
                double* reals[] = {&point.x, &point.y, &point.z};
                int* ints[] = {&flags, &secondFlags};
                complete = ParsePointLine(line, reals, 3, ints, 2);
            } else {
                double* reals[] = {&point.x, &point.y};
                int* ints[] = {&flags};
                complete = ParsePointLine(line, reals, 2, ints, 1);
                // A curve line has one flags number, which fills both fields; WriteRecord stores
                // only the first again.
                secondFlags = flags;
            }
            // Only the low eight bits are kept, so 257 becomes 1, the invalid flag.
            point.flags = static_cast<uint8_t>(flags);
            point.secondFlags = static_cast<uint8_t>(secondFlags);
            // A short line does not fail the record; its point is kept but marked invalid. This
            // must follow the assignment of flags, which would otherwise wipe the bit.
            if (!complete)
                point.SetInvalid(true);
        }
        // The file's order is X, Z, Y. A curve has no Z unit line, so its zUnit stays 0.
        if (grid) {
            if (!nextInt(points->xUnit) || !nextInt(points->zUnit) || !nextInt(points->yUnit))
                return false;
        } else if (!nextInt(points->xUnit) || !nextInt(points->yUnit)) {
            return false;
        }
        if (!ReadRecordMarker(in, kFunctionEnd))
            return false;
        // Reached only after the end marker matched. For a curve columns and rows are still 1,
        // hence its 1 × 1 grid.
        m_points = std::move(points);
        m_grid = std::make_shared<SFunctionGrid>(static_cast<int>(columns), static_cast<int>(rows));
        return true;
    } catch (const CArchiveException&) {
        // Only archive exceptions become a false result; others, such as a failed allocation, pass
        // on to the caller.
        ReleasePoints();
        return false;
    }
}

bool CFunction::WriteRecord(CArchive& out, bool grid) const {
    try {
        WriteRecordLine(out, kFunctionBegin);
        WriteRecordInt(out, xType);
        WriteRecordInt(out, zType);
        WriteRecordInt(out, yType);
        WriteRecordInt(out, firstKey);
        WriteRecordInt(out, secondKey);
        WriteRecordInt(out, m_color);
        WriteRecordInt(out, xScanKind);
        if (grid)
            WriteRecordInt(out, zScanKind);
        WriteRecordInt(out, xScanIndex);
        WriteRecordInt(out, quantityId);
        // Without a list a grid too writes a bare 0, with no dimensions or units. A list of no
        // points goes on below and writes its unit lines, the other form ReadRecord accepts.
        if (!m_points) {
            WriteRecordLine(out, "0");
            WriteRecordLine(out, kFunctionEnd);
            return true;
        }
        const int count = m_points->GetCount();
        if (grid) {
            // Missing dimensions are written as 1 and 1, which fit any count above zero when read
            // back.
            const int columns = m_grid ? m_grid->columns : 1;
            const int rows = m_grid ? m_grid->rows : 1;
            WriteRecordLine(out, FormatC("%i %i %i", count, columns, rows));
        } else {
            WriteRecordInt(out, count);
        }
        // Twelve significant digits are written, so a value can come back rounded: 0.1234567890123
        // returns as 0.123456789012.
        for (const SFunctionPoint& p : m_points->points) {
            if (grid)
                WriteRecordLine(out, FormatC("%.12g %.12g %.12g %i %i", p.x, p.y, p.z,
                                             static_cast<int>(p.flags),
                                             static_cast<int>(p.secondFlags)));
            else
                WriteRecordLine(out,
                                FormatC("%.12g %.12g %i", p.x, p.y, static_cast<int>(p.flags)));
        }
        WriteRecordInt(out, m_points->xUnit);
        if (grid)
            WriteRecordInt(out, m_points->zUnit);
        WriteRecordInt(out, m_points->yUnit);
        WriteRecordLine(out, kFunctionEnd);
        return true;
    } catch (const CArchiveException&) {
        return false;
    }
}
