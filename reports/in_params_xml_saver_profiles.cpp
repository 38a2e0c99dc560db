// CInParamsXMLSaver: the table profiles of a border and the section-dependent borders.
#include "reports/in_params_xml_saver.h"

#include "common/number_text.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/scan_binary.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"
#include "reports/in_params_xml_values.h"

#include <cstring>
#include <new>

using namespace in_params_xml;

namespace {

// Our own attributes; readers that do not know them ignore them.
constexpr const char* kFileNameAttribute = "Lvx_file_name";
// Section_dependent carries two scales on one element: Scaling_coefficient takes the polygonal
// one, so the trigonometric one needs a name of its own.
constexpr const char* kTrigScaleAttribute = "Lvx_trig_scaling_coefficient";
// Indexed by section kind, so the order has to follow the SECTION_ constants.
// WriteSectionDependent rejects kinds outside 0 to 2 before they reach this table.
const char* const kSectionKindWords[] = {"polygonal", "trigonometric", "cubic_spline"};

} // namespace

namespace {

// A null or empty name counts as success and leaves the attribute out; false means only that
// setting it failed.
bool SetFileNameAttribute(CXmlNode e, const CStrData& name) {
    const char* text = name.GetString();
    return text == nullptr || *text == '\0' || e.SetAttribute(kFileNameAttribute, text);
}

} // namespace

// Writes the border's own polygon. The && chain stops at the first failure, and the element
// appended by then stays in the tree, so a false result means the output is incomplete.
bool CInParamsXMLSaver::WritePolygonal(CXmlNode parent, CBorderParams* border) {
    CPolyProfile& polygon = border->PolyProfile();
    CXmlNode e = parent.AppendElement("Polygonal");
    // The flag is a constant false because the points themselves follow inline; a stored file name
    // still goes out in its separate attribute.
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetAttribute(e, "Scaling_coefficient", Real(Stored(border->ScaleCoeffPoly()))) &&
           SetAttribute(e, "Absolute_plane_border",
                        Flag(polygon.AbsolutePlane().GetValue() == 1)) &&
           SetFileNameAttribute(e, polygon.FileName()) && WritePoints(e, &polygon);
}

// Same pattern as WritePolygonal, but a spline gets neither a scaling coefficient nor the absolute
// plane flag.
bool CInParamsXMLSaver::WriteCubicSpline(CXmlNode parent, CBorderParams* border) {
    CCubicSplineProfile& spline = border->SplineProfile();
    CXmlNode e = parent.AppendElement("Cubic_spline");
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetFileNameAttribute(e, spline.FileName()) && WriteNodes(e, &spline);
}

// Uses the trigonometric scale of the border, which is stored apart from the polygonal one, and
// leaves the coefficients to WriteHarmonics.
bool CInParamsXMLSaver::WriteTrigonometric(CXmlNode parent, CBorderParams* border) {
    CTrigProfile& series = border->TrigProfile();
    CXmlNode e = parent.AppendElement("Trigonometric");
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetAttribute(e, "Scaling_coefficient", Real(Stored(border->ScaleCoeffTrig()))) &&
           SetFileNameAttribute(e, series.FileName()) && WriteHarmonics(e, &series);
}

// Serves both the border's own polygon and the section profiles, so it depends only on the profile
// passed in.
bool CInParamsXMLSaver::WritePoints(CXmlNode parent, CPolyProfile* polygon) {
    CXmlNode points = parent.AppendElement("Points");
    if (!points)
        return false;
    const int n = polygon->SegmentCount().GetValue();
    // Both arrays are brought up to date before their first index and elements are read, since the
    // loop relies on each of them holding n elements.
    polygon->X().UpdateSize();
    polygon->Y().UpdateSize();
    // X and Y may start at different indexes, so each keeps its own base. With bases 1 and 0, i =
    // 2 reads X at 3 and Y at 2.
    const int first = polygon->X().GetFirstIndex();
    const int firstY = polygon->Y().GetFirstIndex();
    // A count of zero leaves an empty Points element and still succeeds.
    for (int i = 0; i < n; ++i)
        if (!WritePoint(points, Stored(polygon->X().GetAt(first + i)),
                        Stored(polygon->Y().GetAt(firstY + i))))
            return false;
    return true;
}

// Node counterpart of WritePoints. It produces the same Points and point elements, so only the
// enclosing element tells a reader that these are spline nodes.
bool CInParamsXMLSaver::WriteNodes(CXmlNode parent, CCubicSplineProfile* spline) {
    CXmlNode points = parent.AppendElement("Points");
    if (!points)
        return false;
    const int n = spline->NodeCount().GetValue();
    spline->NodeX().UpdateSize();
    spline->NodeY().UpdateSize();
    const int first = spline->NodeX().GetFirstIndex();
    const int firstY = spline->NodeY().GetFirstIndex();
    for (int i = 0; i < n; ++i)
        if (!WritePoint(points, Stored(spline->NodeX().GetAt(first + i)),
                        Stored(spline->NodeY().GetAt(firstY + i))))
            return false;
    return true;
}

// Both harmonic lists are created before the counts are looked at, so a series with no sines or no
// cosines still has the matching empty element.
bool CInParamsXMLSaver::WriteHarmonics(CXmlNode parent, CTrigProfile* series) {
    CXmlNode harmonics = parent.AppendElement("Harmonics");
    CXmlNode sines = harmonics.AppendElement("Sin_harmonics");
    CXmlNode cosines = harmonics.AppendElement("Cos_harmonics");
    if (!harmonics || !sines || !cosines)
        return false;
    series->SineCoefficients().UpdateSize();
    series->CosineCoefficients().UpdateSize();
    const int s = series->SineCount().GetValue();
    const int c = series->CosineCount().GetValue();
    const int firstS = series->SineCoefficients().GetFirstIndex();
    const int firstC = series->CosineCoefficients().GetFirstIndex();
    // The number written is the position counted from 0, not the array index: with a first index
    // of 1, the element at 1 goes out as harmonic 0.
    for (int i = 0; i < s; ++i)
        if (!WriteHarmonic(sines, i, Stored(series->SineCoefficients().GetAt(firstS + i))))
            return false;
    for (int i = 0; i < c; ++i)
        if (!WriteHarmonic(cosines, i, Stored(series->CosineCoefficients().GetAt(firstC + i))))
            return false;
    return true;
}

// Shared by polygon points and spline nodes, which keeps the two formats identical.
bool CInParamsXMLSaver::WritePoint(CXmlNode parent, double x, double y) {
    CXmlNode e = parent.AppendElement("point");
    return e && SetAttribute(e, "x_coordinate", Real(x)) &&
           SetAttribute(e, "y_coordinate", Real(y));
}

bool CInParamsXMLSaver::WriteHarmonic(CXmlNode parent, int number, double coefficient) {
    CXmlNode e = parent.AppendElement("harmonic");
    return e && SetAttribute(e, "Harmonic_number", Int(number)) &&
           SetAttribute(e, "Coefficient", Real(coefficient));
}

// Works in passes over the same cells: check them and collect the numbers in use, find a
// substitute for slot 1089 where needed, write the cells, then write each referenced profile once.
// The substitutes must be settled before the first cell is written, because cells and profiles
// have to agree on them.
bool CInParamsXMLSaver::WriteSectionDependent(CXmlNode parent, CBorderParams* border) {
    const int M = m_params->MeridionalSections().GetValue();
    const int S = m_params->SagittalSections().GetValue();
    CXmlNode e = parent.AppendElement("Section_dependent");
    // The scales belong to the border as a whole; the section profiles written further down carry
    // none.
    if (!e || !SetAttribute(e, "Scaling_coefficient", Real(Stored(border->ScaleCoeffPoly()))) ||
        !SetAttribute(e, kTrigScaleAttribute, Real(Stored(border->ScaleCoeffTrig()))))
        return false;

    // Which profile numbers the cells use, per kind (1089: the own profile).
    bool used[3][kProfileSlots] = {};
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < S; ++j) {
            // A cell without a profile is skipped in both the checking and the writing pass, so it
            // gets no Section element.
            const int kind = border->GetSectionKind(i, j, M, S);
            if (kind == SECTION_NONE)
                continue;
            const int index = border->GetSectionIndex(i, j, M, S);
            if (kind < 0 || kind > 2 || index < -1 || index >= kProfileSlots)
                return false; // a cell no reader could take back
            // Index -1 and slot 1089 mark the same entry here, so this table cannot tell them
            // apart. That is why the next pass goes back to the raw cell indexes.
            used[kind][index < 0 ? kOwnProfileNumber : index] = true;
        }
    // Slot 1089 would read back as the own profile: it moves to a number no cell uses.
    int slot1089Number[3] = {-1, -1, -1};
    // Each kind is numbered separately: polygonal profile 3 and trigonometric profile 3 can exist
    // side by side, so a substitute only has to be unused within its own kind.
    for (int kind = 0; kind < 3; ++kind) {
        bool taken[kProfileSlots];
        std::memcpy(taken, used[kind], sizeof taken);
        bool holds1089 = false;
        // The break leaves the inner loop only; the extra condition here ends the outer one.
        for (int i = 0; i < M && !holds1089; ++i)
            for (int j = 0; j < S; ++j)
                if (border->GetSectionKind(i, j, M, S) == kind &&
                    border->GetSectionIndex(i, j, M, S) == kOwnProfileNumber) {
                    holds1089 = true;
                    break;
                }
        if (!holds1089)
            continue;
        // Suppose polygonal cells use -1, 0 and 1089. Entries 0 and 1089 are then taken; if the
        // call gives 1, slot 1089 is written as 1 and the own profile as 1089.
        slot1089Number[kind] = FreeProfileNumber(taken);
        // A negative result means no substitute was found, and the whole write fails rather than
        // letting two profiles share a number.
        if (slot1089Number[kind] < 0)
            return false;
    }

    // Profile numbers as written: -1 → 1089, 1089 → its free number.
    auto written = [&](int kind, int index) {
        // This test has to come first: -1 becomes 1089 and must not then be moved on to the
        // substitute.
        if (index < 0)
            return kOwnProfileNumber;
        return index == kOwnProfileNumber ? slot1089Number[kind] : index;
    };
    // Marked by written number, whereas the table of the first pass goes by slot. The two differ
    // as soon as a slot 1089 has been moved.
    bool referenced[3][kProfileSlots] = {};
    CXmlNode sections = e.AppendElement("Sections");
    if (!sections)
        return false;
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < S; ++j) {
            const int kind = border->GetSectionKind(i, j, M, S);
            if (kind == SECTION_NONE)
                continue;
            const int number = written(kind, border->GetSectionIndex(i, j, M, S));
            // Cells sharing a profile set the same entry, so the profile is written once however
            // many cells use it. The index is in range because the first pass has checked every
            // cell.
            referenced[kind][number] = true;
            if (!WriteSection(sections, i, j, kind, number))
                return false;
        }

    // The number written back to the slot it stands for.
    auto slotOf = [&](int kind, int number) {
        // Inverse of the mapping above for numbers other than 1089. Without a substitute the
        // stored value is -1, which matches no p, and numbers pass through unchanged.
        return number == slot1089Number[kind] ? kOwnProfileNumber : number;
    };
    CXmlNode profiles = e.AppendElement("Profiles");
    if (!profiles)
        return false;
    // Profiles come out by ascending number and, within a number, as polygonal, trigonometric,
    // spline.
    for (int p = 0; p < kProfileSlots; ++p) {
        if (referenced[SECTION_POLYGONAL][p]) {
            const int slot = slotOf(SECTION_POLYGONAL, p);
            // As a written number, 1089 stands for the border's own profile, so it is tested
            // before the slot is used. With substitute 1, p = 1 fetches slot 1089.
            CPolyProfile* polygon = p == kOwnProfileNumber ? &border->PolyProfile()
                                                           : border->GetSectionPolyProfile(slot);
            if (!WriteSectionPolygonal(profiles, p, polygon))
                return false;
        }
        if (referenced[SECTION_TRIGONOMETRIC][p]) {
            const int slot = slotOf(SECTION_TRIGONOMETRIC, p);
            CTrigProfile* series = p == kOwnProfileNumber ? &border->TrigProfile()
                                                          : border->GetSectionTrigProfile(slot);
            if (!WriteSectionTrigonometric(profiles, p, series))
                return false;
        }
        if (referenced[SECTION_CUBIC_SPLINE][p]) {
            const int slot = slotOf(SECTION_CUBIC_SPLINE, p);
            CCubicSplineProfile* spline = p == kOwnProfileNumber
                                              ? &border->SplineProfile()
                                              : border->GetSectionSplineProfile(slot);
            if (!WriteSectionCubicSpline(profiles, p, spline))
                return false;
        }
    }
    return true;
}

// Type_of_profile and Profile_number together form the key that ties a cell to its Profile
// element; the number alone is ambiguous across kinds. The kind indexes the word table and must be
// 0 to 2.
bool CInParamsXMLSaver::WriteSection(CXmlNode sections, int i, int j, int kind, int profileNumber) {
    CXmlNode e = sections.AppendElement("Section");
    return e && SetAttribute(e, "Meridional_number", Int(i)) &&
           SetAttribute(e, "Saggital_number", Int(j)) &&
           SetAttribute(e, "Profile_number", Int(profileNumber)) &&
           SetAttribute(e, "Type_of_profile", kSectionKindWords[kind]);
}

namespace {

// Writes the key that the Section elements refer to. Any failure gives an empty node, so callers
// need to test only the element they append inside it.
CXmlNode AppendProfile(CXmlNode profiles, int kind, int number) {
    CXmlNode e = profiles.AppendElement("Profile");
    if (!e || !e.SetAttribute("Type_of_profile", kSectionKindWords[kind]) ||
        !e.SetAttribute("Profile_number", std::to_string(number)))
        return CXmlNode();
    return e;
}

} // namespace

bool CInParamsXMLSaver::WriteSectionPolygonal(CXmlNode profiles, int number,
                                              CPolyProfile* polygon) {
    CXmlNode profile = AppendProfile(profiles, SECTION_POLYGONAL, number);
    CXmlNode e = profile ? profile.AppendElement("Polygonal") : CXmlNode();
    // The name is tested for null before strcmp, which must not be given a null pointer.
    const char* name = polygon->FileName().GetString();
    // An exact match with the default file name marks the polygon as not read from a file. The
    // trigonometric and spline writers below use a constant false instead.
    const bool fromFile = !(name != nullptr && std::strcmp(name, kDefaultProfileFileName) == 0);
    return e && SetAttribute(e, "Is_from_file", Flag(fromFile)) &&
           SetAttribute(e, "Absolute_plane_border",
                        Flag(polygon->AbsolutePlane().GetValue() == 1)) &&
           SetFileNameAttribute(e, polygon->FileName()) && WritePoints(e, polygon);
}

// Unlike WriteTrigonometric, it writes no scaling coefficient; that value stands on the
// Section_dependent element.
bool CInParamsXMLSaver::WriteSectionTrigonometric(CXmlNode profiles, int number,
                                                  CTrigProfile* series) {
    CXmlNode profile = AppendProfile(profiles, SECTION_TRIGONOMETRIC, number);
    CXmlNode e = profile ? profile.AppendElement("Trigonometric") : CXmlNode();
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetFileNameAttribute(e, series->FileName()) && WriteHarmonics(e, series);
}

bool CInParamsXMLSaver::WriteSectionCubicSpline(CXmlNode profiles, int number,
                                                CCubicSplineProfile* spline) {
    CXmlNode profile = AppendProfile(profiles, SECTION_CUBIC_SPLINE, number);
    // The element name is lower case here but capitalised in WriteCubicSpline. XML names are
    // case-sensitive, so the two spellings are distinct to a reader.
    CXmlNode e = profile ? profile.AppendElement("cubic_spline") : CXmlNode();
    return e && SetAttribute(e, "Is_from_file", "false") &&
           SetFileNameAttribute(e, spline->FileName()) && WriteNodes(e, spline);
}
