// The tabulated groove profiles of the input file: polygonal, trigonometric and cubic-spline
// profiles (a border's own or one of its section profiles, listed in the file or read from a
// profile file), and the section-dependent shape that assigns them to the plane sections.
#include "vestrel/in_params_xml_loader.h"

#include "common/data_folders.h"
#include "common/number_text.h"
#include "kernel/border_profile_format.h"
#include "kernel/cubic_spline_curve.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "platform/whole_file.h"
#include "vestrel/xml_input_text.h"
#include "vestrel/xml_load_exception.h"

#include <cmath>

namespace {

// Both codes go out with the index of the border being read. XML_SECTIONS is kept for the Sections
// list of a section-dependent border: plane numbers outside the grid, or a profile that was not
// read. The other refusals here use XML_BORDER.
constexpr int XML_BORDER = 45;
constexpr int XML_SECTIONS = 46;

// Profile numbers of a section-dependent border: 0 ... 1089; 1089 stands for the border's own
// profile of the kind.
constexpr int kProfileSlots = CBorderParams::kSectionProfileCount;
// This is the number as the input file writes it. CBorderParams::SetSection is given -1 for the
// same profile, so ReadSectionDependent translates it.
constexpr int kOwnProfileNumber = kProfileSlots - 1;

// Our attributes (written by this suite's writer, ignored by older readers).
constexpr const char* kFileNameAttribute = "Lvx_file_name";
// Optional override for the trigonometric scale of a section-dependent border, whose
// Scaling_coefficient otherwise serves polygonal and trigonometric profiles alike.
constexpr const char* kTrigScaleAttribute = "Lvx_trig_scaling_coefficient";

// Term numbers of a trigonometric profile file and pairs of a cubic-spline file stay below
// these (the limits of the profile blocks).
constexpr int kMaxTermNumber = 10000;
// Reaching this many pairs without one at x = 1 makes ReadCubicSpline refuse the file.
constexpr int kMaxSplinePairs = 10000;

// Being noreturn lets callers use a value right after a failed check without an else branch, and
// lets ReadFromFileFlag end without a return.
[[noreturn]] void Fail(int code, int number) {
    throw CXMLLoadException(code, number);
}

// "true" or "false" without regard to case; anything else refused.
bool ReadFromFileFlag(CXmlNode e, std::string& text, int index) {
    // A missing attribute is refused, not taken as "false". The text argument is the caller's
    // scratch string and is overwritten, so its earlier content is lost.
    if (!e.GetAttribute("Is_from_file", text))
        Fail(XML_BORDER, index);
    if (EqualsNoCase(text, "true"))
        return true;
    if (EqualsNoCase(text, "false"))
        return false;
    Fail(XML_BORDER, index);
}

// The element count belonging to the array has to be set before this call, because UpdateSize is
// given no size here. Values go in from the array's own first index, so with a first index of 1,
// values[0] lands in element 1.
void StoreArray(CRealBufParam& array, const std::vector<double>& values) {
    array.UpdateSize();
    const int first = array.GetFirstIndex();
    for (size_t i = 0; i < values.size(); ++i)
        array.GetAt(first + static_cast<int>(i)).SetValue(values[i]);
}

void StorePolygon(CPolyProfile& polygon, const std::vector<double>& x,
                  const std::vector<double>& y) {
    // The count comes before the two arrays that depend on it. It receives the number of points,
    // both ends included: (0, 0), (0.5, 0.3), (1, 0) stores 3.
    polygon.SegmentCount().SetValue(static_cast<int>(x.size()));
    StoreArray(polygon.X(), x);
    StoreArray(polygon.Y(), y);
}

// The groove curve through the nodes, splined as every cubic-spline profile of the suite is.
void StoreSpline(CCubicSplineProfile& spline, const std::vector<double>& x,
                 const std::vector<double>& y) {
    // ReadPointList and the profile-file loop both let through a list of just (0, 0) and (1, 0).
    // The lower limit on nodes is therefore enforced only by the store call below.
    std::vector<SGTNode> nodes(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        nodes[i] = SGTNode{x[i], y[i]};
    StoreCubicSplineProfile(spline, nodes); // 3 ... 10000 nodes, refused otherwise
}

// Sine and cosine terms by number: the highest number sets the count, numbers not given are 0,
// a later duplicate wins.
void StoreSeries(CTrigProfile& series, const std::vector<int>& sineNumbers,
                 const std::vector<double>& sines, const std::vector<int>& cosineNumbers,
                 const std::vector<double>& cosines) {
    // Starting at -1 makes an empty list give a count of 0. Cosine numbers 0 and 3 give hc = 3, a
    // count of 4 and the stored values a0, 0, 0, a3.
    int hs = -1, hc = -1;
    for (int k : sineNumbers)
        hs = k > hs ? k : hs;
    for (int k : cosineNumbers)
        hc = k > hc ? k : hc;
    series.SineCount().SetValue(hs + 1); // at least one sine term
    series.CosineCount().SetValue(hc + 1);
    // Sized by the highest number, so each index written below is inside the vector. This relies
    // on the readers having refused negative numbers and numbers from kMaxTermNumber up, which
    // also bounds the allocation.
    std::vector<double> s(static_cast<size_t>(hs + 1), 0.0), c(static_cast<size_t>(hc + 1), 0.0);
    for (size_t i = 0; i < sineNumbers.size(); ++i)
        s[sineNumbers[i]] = sines[i];
    for (size_t i = 0; i < cosineNumbers.size(); ++i)
        c[cosineNumbers[i]] = cosines[i];
    StoreArray(series.SineCoefficients(), s);
    StoreArray(series.CosineCoefficients(), c);
}

// Text scanning of the profile files, on the conversions of the profile-file format; here a
// number must also be finite and an integer decimal.
struct STextCursor {
    explicit STextCursor(const std::string& text) : scan(text) {}

    bool AtEnd() const { return scan.AtEnd(); }
    int Peek() const { return scan.Peek(); }
    char Next() {
        char c = 0;
        scan.ScanChar(c);
        return c;
    }
    void SkipSpace() {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')
            Next();
    }
    // The target is written only on success, so a failed read leaves the caller's value as it was.
    bool ReadReal(double* v) {
        double x = 0;
        if (scan.ScanReal(x) != EProfileScan::Read || !std::isfinite(x))
            return false;
        *v = x;
        return true;
    }
    bool ReadInt(int* v) {
        int32_t k = 0;
        if (scan.ScanLong(k) != EProfileScan::Read)
            return false;
        *v = k;
        return true;
    }
    // Past the first ':'; false when there is none.
    bool SkipPastColon() {
        // The look-ahead starts at the current position and comes before the skip, so a text with
        // no further colon leaves the cursor where it stood.
        if (scan.GetText().find(':', scan.GetPosition()) == std::string::npos)
            return false;
        return scan.SkipPast(':');
    }

    CProfileTextScanner scan;
};

} // namespace

std::string CInParamsXMLLoader::ResolveProfileFileName(const std::string& text,
                                                       const std::string& library) {
    // This test comes first, so a name mixing both separators, such as "C:\a/b.ggt", is also
    // returned unchanged.
    if (text.find('/') != std::string::npos)
        return text;
    // A name written on Windows ("C:\profiles\groove.ggt", "sub\groove.ggt") names a place
    // that does not exist here: its file name is looked up in the library.
    std::string name = text;
    // Cutting through the last backslash removes a drive prefix too, so the drive test is needed
    // only for names without a backslash. With the library "/lib", "sub\groove.ggt" and
    // "C:groove.ggt" both become "/lib/groove.ggt".
    const size_t backslash = name.rfind('\\');
    if (backslash != std::string::npos)
        name.erase(0, backslash + 1);
    else if (name.size() >= 2 && name[1] == ':' &&
             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        name.erase(0, 2);
    std::string folder = library;
    // An empty library adds no slash. Otherwise "/" would be put in front and the name would point
    // to the root folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + name;
}

std::string CInParamsXMLLoader::ReadProfileFile(CXmlNode element, int index,
                                                CStrData* ownFileName) {
    std::string name;
    if (!GetChildText(element, "File_name", name) || name.empty())
        Fail(XML_BORDER, index);
    // The name is kept as the document writes it, not as the resolved path. It is stored before
    // the file is read, so it stays in the block even when reading then fails.
    if (ownFileName != nullptr)
        ownFileName->SetString(name.c_str());
    // The library folder is looked up only for names that need it. ResolveProfileFileName does not
    // use it when the name has a "/", so leaving it empty is fine in that case.
    std::string library;
    if (name.find('/') == std::string::npos)
        GetBorderProfilesFolder(library);
    const std::string path = ResolveProfileFileName(name, library);
    std::string text;
    // The size limit keeps a huge file from being loaded whole. Every result other than Read
    // becomes the same border exception.
    if (platform::ReadWholeFile(path, kMaxProfileFileBytes, &text) != platform::WholeFileRead::Read)
        Fail(XML_BORDER, index);
    return text;
}

void CInParamsXMLLoader::ReadPointList(CXmlNode parent, int index, std::vector<double>& x,
                                       std::vector<double>& y) {
    CXmlNode points;
    if (!FindChild(parent, "Points", &points))
        Fail(XML_BORDER, index);
    // The lists are emptied first, so the end checks below see only this element's points. Those
    // checks are exact comparisons and test for emptiness before using front and back. One point
    // cannot be both (0, 0) and (1, 0), so an accepted list has at least two. The order of the x
    // values in between is not checked here.
    x.clear();
    y.clear();
    // Every child counts: a comment among the points is refused like any other stray node.
    for (CXmlNode c = points.GetFirstChild(); c; c = c.GetNextSibling()) {
        double px = 0, py = 0;
        if (!c.HasBaseName("point", true) || !GetRealAttribute(c, "x_coordinate", &px) ||
            !GetRealAttribute(c, "y_coordinate", &py))
            Fail(XML_BORDER, index);
        x.push_back(px);
        y.push_back(py);
    }
    // A groove profile spans one period from height 0 to height 0.
    if (x.empty() || x.front() != 0 || y.front() != 0 || x.back() != 1 || y.back() != 0)
        Fail(XML_BORDER, index);
}

void CInParamsXMLLoader::ReadHarmonicList(CXmlNode parent, int index, std::vector<int>& numbers,
                                          std::vector<double>& coefficients) {
    // Entry i of both vectors describes one term. Terms may come in any order and may repeat, and
    // an empty list is accepted; StoreSeries sorts this out. The range check on the number matters
    // because StoreSeries uses it as a vector index.
    numbers.clear();
    coefficients.clear();
    for (CXmlNode c = parent.GetFirstChild(); c; c = c.GetNextSibling()) {
        int k = 0;
        double v = 0;
        if (!c.HasBaseName("harmonic", true) || !GetIntAttribute(c, "Harmonic_number", &k) ||
            !GetRealAttribute(c, "Coefficient", &v) || k < 0 || k >= kMaxTermNumber)
            Fail(XML_BORDER, index);
        numbers.push_back(k);
        coefficients.push_back(v);
    }
}

void CInParamsXMLLoader::ReadPolygonal(CXmlNode node, int slot, int index, int section,
                                       bool sectionMode) {
    CBorderParams* border = m_params->GetBorderPool().GetBorder(slot);
    CXmlNode e;
    if (!FindChild(node, "polygonal", &e))
        Fail(XML_BORDER, index);
    // Unlike in the other two kinds, the flag does not change where the data comes from: the
    // points are read from this element either way. It only matters for the file name at the end.
    const bool fromFile = ReadFromFileFlag(e, m_text, index);
    // Outside section mode the section argument is ignored and the border's own profile is filled.
    // In section mode number 1089 leads to that same profile, and lower numbers select a section
    // profile.
    const bool own = !sectionMode || section == kOwnProfileNumber;
    CPolyProfile* target = own ? &border->PolyProfile() : border->GetSectionPolyProfile(section);
    // In section mode the scale belongs to the whole border, and ReadSectionDependent has already
    // stored it.
    if (!sectionMode) {
        double scale = 0;
        if (!GetRealAttribute(e, "Scaling_coefficient", &scale))
            Fail(XML_BORDER, index);
        border->ScaleCoeffPoly().SetValue(scale);
    }
    // A missing attribute counts as 0, as does any word other than "true"; neither is refused.
    target->AbsolutePlane().SetValue(
        e.GetAttribute("Absolute_plane_border", m_text) && EqualsNoCase(m_text, "true") ? 1 : 0);
    std::vector<double> x, y;
    ReadPointList(e, index, x, y);
    StorePolygon(*target, x, y);
    std::string name;
    if (e.GetAttribute(kFileNameAttribute, name))
        target->FileName().SetString(name.c_str());
    else if (fromFile)
        // Older files only say that the polygon came from a file; the points are those above.
        border->PolyProfile().FileName().SetString(GetSampleProfilePath().c_str());
}

void CInParamsXMLLoader::ReadTrigonometric(CXmlNode node, int slot, int index, int section,
                                           bool sectionMode) {
    CBorderParams* border = m_params->GetBorderPool().GetBorder(slot);
    CXmlNode e;
    if (!FindChild(node, "trigonometric", &e))
        Fail(XML_BORDER, index);
    const bool fromFile = ReadFromFileFlag(e, m_text, index);
    const bool own = !sectionMode || section == kOwnProfileNumber;
    CTrigProfile* target = own ? &border->TrigProfile() : border->GetSectionTrigProfile(section);
    std::vector<int> sineNumbers, cosineNumbers;
    std::vector<double> sines, cosines;
    // Either branch only fills the four lists, so listed terms and terms from a file are stored by
    // the same StoreSeries call.
    if (!fromFile) {
        if (!sectionMode) {
            double scale = 0;
            if (!GetRealAttribute(e, "Scaling_coefficient", &scale))
                Fail(XML_BORDER, index);
            border->ScaleCoeffTrig().SetValue(scale);
        }
        // Both lists must be present as elements, even when one of them has no terms.
        CXmlNode harmonics, sin, cos;
        if (!FindChild(e, "Harmonics", &harmonics) ||
            !FindChild(harmonics, "Sin_harmonics", &sin) ||
            !FindChild(harmonics, "Cos_harmonics", &cos))
            Fail(XML_BORDER, index);
        ReadHarmonicList(sin, index, sineNumbers, sines);
        ReadHarmonicList(cos, index, cosineNumbers, cosines);
    } else {
        // In section mode the File_name text is used only to find the file. The profile then gets
        // a name only from the Lvx_file_name attribute below.
        const std::string text =
            ReadProfileFile(e, index, sectionMode ? nullptr : &border->TrigProfile().FileName());
        // The trigonometric profile file: a first line "...:...:scale" (no second ':' means a
        // scale of 1), then terms "S k a" (sine element k) and "C k a" (cosine element k).
        STextCursor cur{text};
        if (!cur.SkipPastColon())
            Fail(XML_BORDER, index);
        // Stopping at the line end keeps a colon on a later line from being taken for the start of
        // the scale. For a first line "x:y:0.5" the loop stops at the second colon and 0.5 is
        // read. For "x:y" it stops at the line end and the scale stays 1.
        while (!cur.AtEnd() && cur.Peek() != ':' && cur.Peek() != '\n' && cur.Peek() != '\r')
            cur.Next();
        double scale = 1;
        if (cur.Peek() == ':') {
            cur.Next();
            if (!cur.ReadReal(&scale))
                Fail(XML_BORDER, index);
            while (!cur.AtEnd() && cur.Peek() != '\n')
                cur.Next();
        }
        // In section mode a scale in the file must still be a valid number, but it is then dropped
        // in favour of the one ReadSectionDependent stored.
        if (!sectionMode)
            border->ScaleCoeffTrig().SetValue(scale);
        for (;;) {
            // Skipping blanks before the end test lets a file end in blank lines; without it a
            // trailing newline would be taken as a term letter and refused.
            cur.SkipSpace();
            if (cur.AtEnd())
                break;
            const char kind = cur.Next();
            int k = 0;
            double v = 0;
            // The letters are matched with regard to case, so "s" is refused. The total is tested
            // before the term is added: with 20000 terms stored, the next is refused. This bounds
            // the lists even when a file repeats the same numbers.
            if ((kind != 'S' && kind != 'C') || !cur.ReadInt(&k) || !cur.ReadReal(&v) || k < 0 ||
                k >= kMaxTermNumber ||
                sineNumbers.size() + cosineNumbers.size() >=
                    2 * static_cast<size_t>(kMaxTermNumber))
                Fail(XML_BORDER, index);
            (kind == 'S' ? sineNumbers : cosineNumbers).push_back(k);
            (kind == 'S' ? sines : cosines).push_back(v);
        }
    }
    StoreSeries(*target, sineNumbers, sines, cosineNumbers, cosines);
    std::string name;
    // This comes after ReadProfileFile, so when the attribute is present it replaces a name taken
    // from File_name.
    if (e.GetAttribute(kFileNameAttribute, name))
        target->FileName().SetString(name.c_str());
}

void CInParamsXMLLoader::ReadCubicSpline(CXmlNode node, int slot, int index, int section,
                                         bool sectionMode) {
    CBorderParams* border = m_params->GetBorderPool().GetBorder(slot);
    CXmlNode e;
    if (!FindChild(node, "cubic_spline", &e))
        Fail(XML_BORDER, index);
    const bool fromFile = ReadFromFileFlag(e, m_text, index);
    // The same choice as in the other two kinds: number 1089 in section mode fills the border's
    // own spline. No scale is read for this kind in either mode.
    const bool own = !sectionMode || section == kOwnProfileNumber;
    CCubicSplineProfile* target =
        own ? &border->SplineProfile() : border->GetSectionSplineProfile(section);
    std::vector<double> x, y;
    if (!fromFile) {
        ReadPointList(e, index, x, y);
    } else {
        const std::string text =
            ReadProfileFile(e, index, sectionMode ? nullptr : &border->SplineProfile().FileName());
        // The cubic-spline profile file: after the first ':', pairs "x y" from (0, 0) up to
        // the first pair with x = 1, which ends the list and must lie at height 0.
        STextCursor cur{text};
        if (!cur.SkipPastColon())
            Fail(XML_BORDER, index);
        for (;;) {
            double px = 0, py = 0;
            // The count is tested before reading, so at most kMaxSplinePairs pairs are collected.
            // A text that ends before a pair with x = 1 is refused because the next number cannot
            // be read.
            if (x.size() >= static_cast<size_t>(kMaxSplinePairs) || !cur.ReadReal(&px) ||
                !cur.ReadReal(&py))
                Fail(XML_BORDER, index);
            // The first pair must be exactly (0, 0), and no later pair may return to x = 0.
            if ((x.empty() && (px != 0 || py != 0)) || (!x.empty() && px == 0))
                Fail(XML_BORDER, index);
            x.push_back(px);
            y.push_back(py);
            // The comparison is exact, and whatever follows the closing pair is not read. The
            // numbers 0 0, 0.5 0.2, 1 0 give three nodes.
            if (px == 1) {
                if (py != 0)
                    Fail(XML_BORDER, index);
                break;
            }
        }
    }
    StoreSpline(*target, x, y);
    std::string name;
    if (e.GetAttribute(kFileNameAttribute, name))
        target->FileName().SetString(name.c_str());
}

void CInParamsXMLLoader::ReadSectionDependent(CXmlNode node, int slot, int index) {
    CInParams& p = *m_params;
    CBorderParams* border = p.GetBorderPool().GetBorder(slot);
    CXmlNode e;
    if (!FindChild(node, "section_dependent", &e))
        Fail(XML_BORDER, index);
    double scale = 0;
    // The scale is optional at this point because cubic-spline profiles do not use it. The loop
    // over the profiles refuses a polygonal or trigonometric one when it is missing.
    const bool hasScale = e.HasAttribute("Scaling_coefficient");
    if (hasScale) {
        if (!GetRealAttribute(e, "Scaling_coefficient", &scale))
            Fail(XML_BORDER, index);
        border->ScaleCoeffPoly().SetValue(scale);
        border->ScaleCoeffTrig().SetValue(scale);
    }
    // This must follow the general scale to override it: with Scaling_coefficient 2 and this
    // attribute 3, polygons get 2 and trigonometric profiles 3. It does not stand in for
    // Scaling_coefficient, which trigonometric profiles still require.
    if (e.HasAttribute(kTrigScaleAttribute)) {
        if (!GetRealAttribute(e, kTrigScaleAttribute, &scale))
            Fail(XML_BORDER, index);
        border->ScaleCoeffTrig().SetValue(scale);
    }

    // Profiles read, by kind and number.
    std::vector<bool> read[3];
    // One table per kind, since the same number may be used once in each kind for different
    // profiles. The SECTION_ constants index these three tables.
    for (auto& r : read)
        r.assign(kProfileSlots, false);
    CXmlNode profiles;
    if (!FindChild(e, "Profiles", &profiles))
        Fail(XML_BORDER, index);
    for (CXmlNode c = profiles.GetFirstChild(); c; c = c.GetNextSibling()) {
        // Other children are passed over here and in Sections, whereas the point and harmonic
        // lists refuse them.
        if (!c.HasBaseName("Profile", true))
            continue;
        int number = 0;
        std::string kind;
        if (!GetIntAttribute(c, "Profile_number", &number) ||
            !c.GetAttribute("Type_of_profile", kind))
            Fail(XML_BORDER, index);
        // The number selects a profile of the border and an entry of the read table, so it has to
        // be in range before either is touched.
        if (number < 0 || number >= kProfileSlots)
            Fail(XML_BORDER, index);
        if (EqualsNoCase(kind, "polygonal")) {
            if (!hasScale)
                Fail(XML_BORDER, index);
            ReadPolygonal(c, slot, index, number, true);
            read[SECTION_POLYGONAL][number] = true;
        } else if (EqualsNoCase(kind, "trigonometric")) {
            if (!hasScale)
                Fail(XML_BORDER, index);
            ReadTrigonometric(c, slot, index, number, true);
            read[SECTION_TRIGONOMETRIC][number] = true;
        } else if (EqualsNoCase(kind, "cubic_spline")) {
            ReadCubicSpline(c, slot, index, number, true);
            read[SECTION_CUBIC_SPLINE][number] = true;
        } else {
            Fail(XML_BORDER, index);
        }
    }

    // The grid size comes from the input parameters, so the section counts must be stored there
    // before any section-dependent border is read. The profiles are read before the sections are
    // looked at, whatever their order in the document, so that each reference can be checked.
    const int M = p.MeridionalSections().GetValue();
    const int S = p.SagittalSections().GetValue();
    CXmlNode sections;
    if (!FindChild(e, "Sections", &sections))
        Fail(XML_BORDER, index);
    for (CXmlNode c = sections.GetFirstChild(); c; c = c.GetNextSibling()) {
        if (!c.HasBaseName("Section", true))
            continue;
        int s = 0, m = 0, number = 0;
        std::string word;
        if (!GetIntAttribute(c, "Saggital_number", &s) ||
            !GetIntAttribute(c, "Meridional_number", &m) ||
            !GetIntAttribute(c, "Profile_number", &number) ||
            !c.GetAttribute("Type_of_profile", word))
            Fail(XML_BORDER, index);
        // Numbers count from 0: with M = 3 the valid meridional numbers are 0, 1 and 2.
        if (m < 0 || m >= M || s < 0 || s >= S)
            Fail(XML_SECTIONS, index);
        // The -1 never reaches the table lookup, because an unknown word ends in Fail.
        int kind = -1;
        if (EqualsNoCase(word, "polygonal"))
            kind = SECTION_POLYGONAL;
        else if (EqualsNoCase(word, "trigonometric"))
            kind = SECTION_TRIGONOMETRIC;
        else if (EqualsNoCase(word, "cubic_spline"))
            kind = SECTION_CUBIC_SPLINE;
        else
            Fail(XML_BORDER, index);
        // The range is tested before the table is indexed. The lookup uses the section's own kind,
        // so polygon 5 does not satisfy a section asking for trigonometric profile 5.
        if (number < 0 || number >= kProfileSlots || !read[kind][number])
            Fail(XML_SECTIONS, index);
        // SetSection takes the meridional number first, although the sagittal one is read first
        // above. Number 1089 is passed as -1, and 0 to 1088 go through unchanged.
        border->SetSection(m, s, M, S, kind, number == kOwnProfileNumber ? -1 : number);
    }
}
