/*
 * Gathers functions into one graph, gives them common axis types and units, derives the axis
 * captions from them and reads and writes the graph as a text record. An added function is checked
 * against the axis types, converted to the graph's units (or sets them when it is the first), and
 * stored under its key, after which the captions are worked out anew. Captions, iteration and
 * writer run over the same list of entries in stored order. Axis types have to be set before
 * functions are added, and reading goes through the same add methods. Caption texts also depend on
 * the result open at the time.
 */
#include "gui/core/function_set.h"

#include "common/archive.h"
#include "common/message_reporter.h"
#include "common/number_text.h"
#include "gui/core/function_units.h"
#include "gui/core/open_result.h"
#include "gui/core/plottable_function.h"
#include "gui/core/record_lines.h"
#include "model/plot_quantity_caption.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr const char* kSetBegin = "FunctionSetBegin";
constexpr const char* kSetEnd = "FunctionSetEnd";

// Kinds of the parameter behind an axis (CFunction::xScanKind).
constexpr int kScanKindInt = 1;
constexpr int kScanKindReal = 2;
constexpr int kScanKindItem = 3;
constexpr int kScanKindCategory = 4;

// Indexed by category number. Entry 0 has no parameters in CategoryHolds, and category 7 lies past
// the end because GetAxisCategoryName names it by the axis type instead.
const char* const kCategoryCaptions[kAxisCategoryOther] = {
    "Order number",
    "Radius",
    "Number of plane sections",
    "Trapezoid or sine trapezoide depth/ridge/land",
    "Real part",
    "Imaginary part",
    "Sine trapezoid frequency",
};

// Whether category `category` holds parameter `index` of scan kind `kind`.
bool CategoryHolds(int category, int kind, int index) {
    auto among = [index](std::initializer_list<int> members) {
        return std::find(members.begin(), members.end(), index) != members.end();
    };
    // An index has a meaning only within its scan kind, so every category tests the kind before
    // the list of members.
    switch (category) {
    case 1:
        return kind == kScanKindReal &&
               among({SCAN_REAL_WAVE_FRONT_RADIUS, SCAN_REAL_MERIDIONAL_RADIUS,
                      SCAN_REAL_SAGITTAL_RADIUS});
    case 2:
        return kind == kScanKindInt &&
               among({SCAN_INT_MERIDIONAL_SECTIONS, SCAN_INT_SAGITTAL_SECTIONS});
    case 3:
        return kind == kScanKindItem && among({SCAN_LB_DEPTH, SCAN_LB_RIDGE, SCAN_LB_LAND});
    case 4:
        return kind == kScanKindItem &&
               among({SCAN_LB_INDEX_RE, SCAN_LB_PERMITTIVITY_RE, SCAN_LB_PERMEABILITY_RE});
    case 5:
        return kind == kScanKindItem &&
               among({SCAN_LB_INDEX_IM, SCAN_LB_PERMITTIVITY_IM, SCAN_LB_PERMEABILITY_IM});
    case 6:
        return kind == kScanKindItem && among({SCAN_LB_LEFT_FREQUENCY, SCAN_LB_RIGHT_FREQUENCY});
    default:
        return false;
    }
}

// The category that holds two parameters of one family, tested in the table's order, or 7.
int CommonCategory(int kind, int a, int b) {
    // Starts at 1 because category 0 holds no scanned parameter. Depth and ridge give 3, for
    // example, while depth and the real part of an index share no category and give 7.
    for (int category = 1; category < kAxisCategoryOther; ++category)
        if (CategoryHolds(category, kind, a) && CategoryHolds(category, kind, b))
            return category;
    return kAxisCategoryOther;
}

// The scan-step caption of a key's own fields.
std::string KeyCaption(const SFunctionKeyFields& f, bool nameOnly, int squareScanIndex,
                       const std::string& prefix) {
    return GetScanStepCaption(f.kind, f.parameterClass, f.variant, f.range, f.orderOrStep,
                              f.fixedStep, f.item, nameOnly, squareScanIndex, prefix);
}

// The caption of the second key that stands before a fixed-step function's own caption.
std::string SecondKeyPrefix(const CFunction& fn) {
    // The fixed step of this copy is set to -1, the value for no fixed step, so the prefix is
    // built from the second key's parameter alone. The 2D scanning number comes from the first
    // key.
    SFunctionKeyFields second = UnpackFunctionKey(fn.secondKey);
    second.fixedStep = -1;
    return KeyCaption(second, false, UnpackFunctionKey(fn.firstKey).scanning + kScan2DBase, "");
}

// The text is read from the open result's scan plan, not from the function, so the same key can
// give another text when another result is open. The key's class picks the integer, real or
// layer/border lookup; a class outside these gives an empty text.
std::string RangeText(FunctionKey key) {
    if (!IsOpenResultScanned())
        return "";
    CScanParams* plan = GetOpenScanParams();
    const SFunctionKeyFields f = UnpackFunctionKey(key);
    int n = 0, l = 0, column = 0, number = 0;
    bool nOwn = false, lOwn = false;
    if (f.parameterClass == FUNCTION_KEY_CLASS_INT) {
        int start = 0, end = 0, step = 0;
        ScanInt_GetRange(plan, f.kind, f.range, &start, &end, &step, &n, &l, &nOwn, &lOwn, &column,
                         &number);
        // For variants 1 and 2 the field is a step index, so a single value is shown: start 10,
        // step 5 and index 2 give " - 20".
        if (f.variant != 0)
            return FormatC(" - %i", start + f.orderOrStep * step);
        return FormatC(" - from %i to %i by %i", start, end, step);
    }
    double start = 0, end = 0, step = 0;
    char unit[100] = "";
    if (f.parameterClass == FUNCTION_KEY_CLASS_REAL) {
        ScanReal_GetRange(plan, f.kind, f.range, &start, &end, &step, &n, &l, &nOwn, &lOwn, &column,
                          &number);
        ScanReal_GetUnitName(plan, f.kind, unit, sizeof unit);
    } else if (f.parameterClass == FUNCTION_KEY_CLASS_ITEM) {
        bool used = false;
        // This lookup is given 0 for a 1D scanning and kScan2DBase plus the number for a 2D one,
        // whereas ScanLB_GetUnitName below gets the bare number.
        ScanLB_GetRange(plan, f.kind, f.item, f.range, &start, &end, &step, &n, &l, &nOwn, &lOwn,
                        f.scanning == 0 ? 0 : kScan2DBase + f.scanning, &number, &used);
        ScanLB_GetUnitName(plan, f.kind, f.item, f.scanning, unit, sizeof unit);
    } else {
        return "";
    }
    if (f.variant != 0)
        return FormatC(" - %g %s", start + f.orderOrStep * step, unit);
    return FormatC(" - from %g %s to %g %s by %g %s", start, unit, end, unit, step, unit);
}

bool StartsWith(const std::string& text, const char* prefix) {
    // A backward search from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

std::string Lower(std::string text) {
    // std::tolower needs a value in the unsigned char range; a negative char passed directly would
    // be undefined behaviour.
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::string Upper(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text made of blanks alone must end here, since npos as a start position would make substr
    // throw.
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The words two quantity captions share, in the first one's order ("Efficiency (TE)" and
// "Efficiency (TM)" share "Efficiency"); an absorption merged with an energy balance counts as
// an energy ("Energy").
std::string MergeCaptions(std::string caption, std::string name, int yType) {
    // When both are absorptions neither is changed, and the word itself is then shared.
    if (StartsWith(name, "Absorption") && !StartsWith(caption, "Absorption"))
        name = "Energy " + name;
    if (StartsWith(caption, "Absorption") && !StartsWith(name, "Absorption"))
        caption = "Energy " + caption;
    const std::vector<std::string> nameWords = Words(Lower(name));
    std::string result;
    for (const std::string& word : Words(Lower(caption))) {
        if (std::find(nameWords.begin(), nameWords.end(), word) == nameWords.end())
            continue;
        // The (TE) or (TM) mark is kept only behind another shared word, since alone it would not
        // name a quantity. It gets back the capitals that Lower took away.
        if (word == "(te)" || word == "(tm)") {
            if (!result.empty())
                result += " " + Upper(word);
        } else {
            result += " " + word;
        }
    }
    result = Trim(result);
    // Captions without a shared word fall back to the name of the Y axis type.
    if (result.empty())
        return GetAxisTypeName(yType);
    result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

} // namespace

// Ids 15 to 30 take the singular or plural by the axis types, ids 31 to 44 are plural whatever the
// axes are, and ids outside these ranges have no order word. Id 15 with a Real Y axis gives
// "trans. orders" over a Discrete X axis and "trans. order" over a Length one.
std::string GetOrderWord(CFunction fn) {
    const int id = fn.quantityId;
    const bool plural = (fn.yType == AXIS_TYPE_REAL && (fn.xType == AXIS_TYPE_DISCRETE ||
                                                        fn.xType == AXIS_TYPE_DIFFRACTION_ANGLE)) ||
                        (fn.yType == AXIS_TYPE_ANGLE && fn.xType == AXIS_TYPE_DISCRETE);
    if (id >= 15 && id <= 22)
        return plural ? "trans. orders" : "trans. order";
    if (id >= 23 && id <= 30)
        return plural ? "refl. orders" : "refl. order";
    if (id >= 31 && id <= 37)
        return "trans. orders";
    if (id >= 38 && id <= 44)
        return "refl. orders";
    return "";
}

// The member defaults are set first, so a new copy starts with the default view state, period,
// wavelength and swap warning, whereas an assignment leaves the target's own values of these in
// place.
CFunctionSet::CFunctionSet(const CFunctionSet& other) {
    *this = other;
}

CFunctionSet& CFunctionSet::operator=(const CFunctionSet& other) {
    // Needed because the list is cleared before it is filled from other: a self-assignment would
    // lose every function.
    if (this == &other)
        return *this;
    m_xUnit = other.m_xUnit;
    m_yUnit = other.m_yUnit;
    m_zUnit = other.m_zUnit;
    m_xType = other.m_xType;
    m_yType = other.m_yType;
    m_zType = other.m_zType;
    m_name = other.m_name;
    logY = other.logY;
    logX = other.logX;
    logZ = other.logZ;
    std::copy(std::begin(other.m_colorUse), std::end(other.m_colorUse), std::begin(m_colorUse));
    m_xCaption = other.m_xCaption;
    m_yCaption = other.m_yCaption;
    m_zCaption = other.m_zCaption;
    m_functions.clear();
    for (const auto& entry : other.m_functions)
        m_functions.push_back(entry);
    m_modified = other.m_modified;
    m_savedName = other.m_savedName;
    m_kind = other.m_kind;
    // A walk begun in the old list must not go on in the new one, so the target has to start again
    // with GetFirstFunction.
    m_iterationPosition = 0;
    m_iterationCount = 0;
    return *this;
}

// Has to run before a unit conversion, which is given these two values. They come from the open
// result, so an add overwrites what SetPeriodAndWavelength set.
void CFunctionSet::TakePeriodAndWavelength() {
    m_period = GetOpenPeriodMicrometres();
    m_wavelength = GetOpenWavelengthMicrometres();
}

// Keeps keys unique: an existing entry is overwritten in place and keeps its position, while a new
// key goes to the end. An append may move the vector's storage, so pointers from FindFunction must
// not be held across it.
void CFunctionSet::Store(FunctionKey key, const CFunction& fn) {
    if (CFunction* there = FindFunction(key))
        *there = fn;
    else
        m_functions.emplace_back(key, fn);
}

const CFunction* CFunctionSet::FindFunction(FunctionKey key) const {
    for (const auto& entry : m_functions)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

CFunction* CFunctionSet::FindFunction(FunctionKey key) {
    for (auto& entry : m_functions)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

bool CFunctionSet::AddCurveFunction(const CFunction& fn) {
    const bool fits =
        (fn.HasPoints() && fn.xType == m_xType && fn.yType == m_yType) || fn.zType == m_xType;
    if (!fits)
        return false;
    // A key already present counts as success and leaves the stored function and the units
    // untouched; new data for it goes through ReplaceCurveFunction.
    if (HasFunction(fn.firstKey))
        return true;
    TakePeriodAndWavelength();
    CFunction copy(fn);
    if (SFunctionPoints* points = copy.GetPoints()) {
        // The first function gives the graph its units, provided they are allowed for the axis
        // types. Later functions are converted to the units the graph then has.
        if (IsEmpty()) {
            SetAxisUnits(points->xUnit, points->yUnit);
        } else {
            points->ConvertArgUnit(m_xUnit, m_period, m_wavelength);
            points->ConvertValueUnit(m_yUnit, m_period, m_wavelength);
        }
    } else if (IsEmpty()) {
        // A function accepted by its Z type may have no point list, so there are no units to take
        // over from it.
        SetAxisUnits(0, 0);
    }
    Store(copy.firstKey, copy);
    // The captions depend on the whole list, so they are worked out only after the new entry is in
    // it.
    UpdateXCaption();
    UpdateYCaption();
    return true;
}

bool CFunctionSet::AddGridFunction(CFunction& fn) {
    // A grid is drawn and stored by its columns and rows: one without them cannot be shown.
    if (!fn.HasPoints() || !fn.HasGrid() || fn.yType != m_yType)
        return false;
    // Crossed means that both types match the other axis: a graph with X length and Z angle takes
    // a grid with X angle and Z length, and its own types are then exchanged to match. A match on
    // one axis alone is refused.
    if (fn.xType != m_xType || fn.zType != m_zType) {
        if (fn.xType != m_zType || fn.zType != m_xType)
            return false;
        if (m_warnOnSwap)
            ReportMessage(kAxisSwapNotice, "Lumavex", EMessageIcon::Information);
        m_warnOnSwap = false;
        m_xType = fn.xType;
        m_zType = fn.zType;
    }
    // With only one of the two keys present the grid is still added, and the entry under that key
    // is overwritten.
    if (HasFunction(fn.firstKey) && HasFunction(fn.secondKey))
        return true;
    TakePeriodAndWavelength();
    SFunctionPoints* points = fn.GetPoints();
    if (IsEmpty()) {
        SetAxisUnits3(points->xUnit, points->yUnit, points->zUnit);
    } else {
        points->ConvertArgUnit(m_xUnit, m_period, m_wavelength);
        points->ConvertZUnit(m_zUnit, m_period, m_wavelength);
        points->ConvertValueUnit(m_yUnit, m_period, m_wavelength);
    }
    // Later code counts entries, not grids: one grid with two different keys makes
    // GetFunctionCount return 2.
    Store(fn.firstKey, fn);
    Store(fn.secondKey, fn);
    UpdateXCaption();
    UpdateZCaption();
    UpdateYCaption();
    return true;
}

void CFunctionSet::ReplaceCurveFunction(const CFunction& fn) {
    Store(fn.firstKey, fn);
}

// Both entries of a grid have to be replaced together, or its two keys would lead to different
// data.
void CFunctionSet::ReplaceFunction(const CFunction& fn) {
    Store(fn.firstKey, fn);
    Store(fn.secondKey, fn);
}

// A grid needs one call for each of its keys; after a single call the other entry remains and is
// still drawn into captions and written. The Z caption needs its own UpdateZCaption call.
bool CFunctionSet::RemoveFunction(FunctionKey key) {
    const auto at = std::find_if(m_functions.begin(), m_functions.end(),
                                 [key](const auto& entry) { return entry.first == key; });
    if (at == m_functions.end())
        return false;
    m_functions.erase(at);
    UpdateXCaption();
    UpdateYCaption();
    return true;
}

bool CFunctionSet::RemoveFunctionAndColor(FunctionKey key) {
    const CFunction* fn = FindFunction(key);
    if (!fn)
        return false;
    // The colour is read before the removal, because fn points into the list and is invalid once
    // the entry is erased.
    if (fn->HasColor())
        ReleaseColorIndex(fn->GetColorIndex());
    return RemoveFunction(key);
}

// Fixes the count for the walk at its start. On an empty list out is left as it was and the count
// becomes 0, so the caller has to compare index with the count before using out.
void CFunctionSet::GetFirstFunction(CFunction& out, int& index) {
    index = 0;
    m_iterationPosition = 0;
    if (m_functions.empty()) {
        m_iterationCount = 0;
        return;
    }
    m_iterationCount = GetFunctionCount();
    out = m_functions.front().second;
    m_iterationPosition = 1;
}

// The index rises even when no function is left, which ends the caller's loop. With two functions
// the first call gives the second one and index 1; the next call leaves out unchanged and gives
// index 2, equal to the count.
void CFunctionSet::GetNextFunction(CFunction& out, int& index) {
    if (m_iterationPosition < m_functions.size()) {
        out = m_functions[m_iterationPosition].second;
        ++m_iterationPosition;
    }
    ++index;
}

// Setting the iteration count to 0 also ends a walk in progress. The captions keep their old texts
// until an update method runs.
void CFunctionSet::RemoveAllFunctions() {
    m_functions.clear();
    m_iterationPosition = 0;
    m_iterationCount = 0;
}

// A count of 0 is taken at once; otherwise the strict comparison keeps the lowest index among
// equals. In a palette of three, counts of 2, 1, 1 pick index 1 and become 2, 2, 1, so the next
// call picks index 2.
int CFunctionSet::TakeColorIndex() {
    int result = 0;
    int smallest = m_colorUse[0];
    for (int i = 0; i < kFunctionPaletteSize; ++i) {
        if (m_colorUse[i] == 0) {
            result = i;
            smallest = 0;
            break;
        }
        if (m_colorUse[i] < smallest) {
            smallest = m_colorUse[i];
            result = i;
        }
    }
    ++m_colorUse[result];
    return result;
}

// Undoes one counted use. An index outside the palette is ignored.
void CFunctionSet::ReleaseColorIndex(int index) {
    if (index >= 0 && index < kFunctionPaletteSize)
        --m_colorUse[index];
}

void CFunctionSet::ResetColorUse() {
    std::fill(std::begin(m_colorUse), std::end(m_colorUse), 0);
}

int CFunctionSet::GetColorUse(int index) const {
    return index >= 0 && index < kFunctionPaletteSize ? m_colorUse[index] : 0;
}

void CFunctionSet::SetColorUse(int index, int count) {
    if (index >= 0 && index < kFunctionPaletteSize)
        m_colorUse[index] = count;
}

// The units go to the defaults of the new types because the old ones may not be allowed for them.
// Stored functions are neither checked nor converted, so this belongs before the first add.
void CFunctionSet::SetAxisTypes(int xType, int yType) {
    m_xType = xType;
    m_yType = yType;
    m_xUnit = DefaultUnitForAxisType(xType);
    m_yUnit = DefaultUnitForAxisType(yType);
}

void CFunctionSet::SetAxisTypes3(int xType, int yType, int zType) {
    SetAxisTypes(xType, yType);
    m_zType = zType;
    m_zUnit = DefaultUnitForAxisType(zType);
}

// Both units are tested before either is set, so a refusal leaves the old pair whole. Only the
// graph's unit numbers change: points already stored keep their coordinates, and converting them
// is up to the caller.
bool CFunctionSet::SetAxisUnits(int xUnit, int yUnit) {
    if (!IsUnitValidForAxisType(xUnit, m_xType) || !IsUnitValidForAxisType(yUnit, m_yType))
        return false;
    m_xUnit = xUnit;
    m_yUnit = yUnit;
    return true;
}

bool CFunctionSet::SetAxisUnits3(int xUnit, int yUnit, int zUnit) {
    if (!IsUnitValidForAxisType(xUnit, m_xType) || !IsUnitValidForAxisType(yUnit, m_yType) ||
        !IsUnitValidForAxisType(zUnit, m_zType))
        return false;
    m_xUnit = xUnit;
    m_yUnit = yUnit;
    m_zUnit = zUnit;
    return true;
}

std::string CFunctionSet::GetAxisCategoryName(int index, int axisType) {
    if (index >= 0 && index < kAxisCategoryOther)
        return kCategoryCaptions[index];
    // The catch-all category takes the name of the axis type for the four types listed; on other
    // axes it has no name.
    if (index == kAxisCategoryOther) {
        switch (axisType) {
        case AXIS_TYPE_LENGTH:
        case AXIS_TYPE_ANGLE:
        case AXIS_TYPE_DISCRETE:
        case AXIS_TYPE_DIFFRACTION_ANGLE:
            return GetAxisTypeName(axisType);
        default:
            return "";
        }
    }
    return "";
}

// For kind 4 the index is a category rather than a parameter, and axisType matters only then. That
// case too gives an empty name without an open plan, since the plan is tested first.
std::string CFunctionSet::GetScanParameterName(int kind, int index, int axisType) {
    CScanParams* plan = GetOpenScanParams();
    if (!plan)
        return "";
    char name[128] = "";
    switch (kind) {
    case kScanKindInt:
        ScanInt_GetKindName(plan, index, name, sizeof name);
        return name;
    case kScanKindReal:
        ScanReal_GetKindName(plan, index, name, sizeof name);
        return name;
    case kScanKindItem:
        ScanLB_GetKindName(plan, index, name, sizeof name);
        return name;
    case kScanKindCategory:
        return GetAxisCategoryName(index, axisType);
    default:
        return "";
    }
}

std::string CFunctionSet::GetXRangeText(CFunction fn) {
    return RangeText(fn.firstKey);
}

std::string CFunctionSet::GetZRangeText(CFunction fn) {
    return RangeText(fn.secondKey);
}

// One routine serves both axes: the lambdas pick the X or Z side of a function. Several functions
// are folded from first to last into one scan kind and index, which turn into a category as soon
// as the parameters differ.
std::string CFunctionSet::AxisCaption(bool zAxis) const {
    if (m_functions.empty())
        return "";
    const int axisType = zAxis ? m_zType : m_xType;
    auto kindOf = [zAxis](const CFunction& fn) { return zAxis ? fn.zScanKind : fn.xScanKind; };
    // The Z index is taken from the second key, the X index from the function itself, since an X
    // axis can be a category whose number is not the key's parameter kind.
    auto indexOf = [zAxis](const CFunction& fn) {
        return zAxis ? UnpackFunctionKey(fn.secondKey).kind : fn.xScanIndex;
    };
    auto keyOf = [zAxis](const CFunction& fn) { return zAxis ? fn.secondKey : fn.firstKey; };
    auto rangeText = [zAxis](const CFunction& fn) {
        return zAxis ? GetZRangeText(fn) : GetXRangeText(fn);
    };
    auto fullCaption = [&](const CFunction& fn, bool nameOnly, const std::string& prefix) {
        const SFunctionKeyFields f = UnpackFunctionKey(keyOf(fn));
        return KeyCaption(f, nameOnly, f.scanning + kScan2DBase, prefix);
    };

    const CFunction& first = m_functions.front().second;
    if (m_functions.size() == 1) {
        const int kind = kindOf(first);
        std::string caption = GetScanParameterName(kind, indexOf(first), axisType);
        if (kind == kScanKindCategory) {
            // For the X axis of a function at a fixed step, the parameter that varies along
            // it is the second key's.
            FunctionKey key = keyOf(first);
            if (!zAxis && UnpackFunctionKey(first.firstKey).fixedStep != -1)
                key = first.secondKey;
            // A category name does not say which parameter belongs to the function, so the
            // parameter's name and its range text are put behind it.
            const std::string nameOnly = KeyCaption(UnpackFunctionKey(key), true, 0, "");
            if (!nameOnly.empty())
                caption += ", " + nameOnly + rangeText(first);
        }
        return caption;
    }

    int kind = kindOf(first);
    int index = indexOf(first);
    std::string prefix;
    if (!zAxis && UnpackFunctionKey(first.firstKey).fixedStep != -1)
        prefix = SecondKeyPrefix(first);
    // Holds the first function's full caption for as long as the functions compared in the loop
    // equal it; one difference empties it for good.
    std::string common = fullCaption(first, false, prefix);
    for (const auto& entry : m_functions) {
        const CFunction& fn = entry.second;
        if (fullCaption(fn, false, "") != common)
            common.clear();
        const int fnKind = kindOf(fn);
        const int fnIndex = indexOf(fn);
        // Layer depth followed by ridge gives category 3. A land after them has another kind than
        // the category, passes the CategoryHolds test below and keeps 3, while the real part of an
        // index would turn it into 7.
        if (fnKind == kind) {
            if (fnIndex != index) {
                if (kind == kScanKindInt || kind == kScanKindReal || kind == kScanKindItem)
                    index = CommonCategory(kind, index, fnIndex);
                kind = kScanKindCategory;
            }
        } else if (kind != kScanKindCategory) {
            // No category holds parameters of two scan kinds, so a mix of kinds can only be the
            // catch-all.
            kind = kScanKindCategory;
            index = kAxisCategoryOther;
        } else if (!CategoryHolds(index, fnKind, fnIndex)) {
            // Already a category: it names the axis only while it holds every parameter.
            index = kAxisCategoryOther;
        }
    }
    std::string caption = GetScanParameterName(kind, index, axisType);
    // The parameter and its range are added only when the functions agree on them; otherwise the
    // first function's range would seem to hold for the whole axis.
    if (!common.empty() && kind == kScanKindCategory)
        caption += ", " + fullCaption(first, true, prefix) + rangeText(first);
    return caption;
}

void CFunctionSet::UpdateXCaption() {
    m_xCaption = AxisCaption(false);
}

void CFunctionSet::UpdateZCaption() {
    m_zCaption = AxisCaption(true);
}

void CFunctionSet::UpdateYCaption() {
    if (m_functions.empty()) {
        m_yCaption.clear();
        return;
    }
    const CFunction& first = m_functions.front().second;
    if (m_functions.size() == 1) {
        m_yCaption = PlotQuantity_GetCaption(first.quantityId);
        const std::string order = GetOrderWord(first);
        if (!order.empty())
            m_yCaption += " of " + order;
        return;
    }
    std::string caption = PlotQuantity_GetCaption(first.quantityId);
    std::string order = GetOrderWord(first);
    // The first entry is merged with itself, which changes no more than blanks and letter case.
    for (const auto& entry : m_functions) {
        const CFunction& fn = entry.second;
        // One differing order word empties it for the rest of the loop, so the final caption names
        // an order only when the functions share it.
        if (GetOrderWord(fn) != order)
            order.clear();
        // The merge drops the order words added in the previous pass when the quantity's caption
        // lacks them, and they are then added again. "Efficiency (TE)" and "Efficiency (TM)", both
        // with "trans. order", go from "Efficiency (TE) of trans. order" to "Efficiency of trans.
        // order".
        caption = MergeCaptions(caption, PlotQuantity_GetCaption(fn.quantityId), m_yType);
        if (!order.empty())
            caption += " of " + order;
    }
    m_yCaption = caption;
}

bool CFunctionSet::ReadGraph(CArchive& in) {
    return ReadRecord(in, false);
}

bool CFunctionSet::ReadGraph3D(CArchive& in) {
    return ReadRecord(in, true);
}

bool CFunctionSet::WriteGraph(CArchive& out) {
    return WriteRecord(out, false);
}

bool CFunctionSet::WriteGraph3D(CArchive& out) {
    return WriteRecord(out, true);
}

// Fills this object while it reads, so after false the name, types and units may already be those
// of the incomplete record.
bool CFunctionSet::ReadRecord(CArchive& in, bool grid) {
    RemoveAllFunctions();
    try {
        std::string line;
        if (!ReadRecordMarker(in, kSetBegin))
            return false;
        auto nextInt = [&](int& field) { return ReadRecordInt(in, field); };
        if (!ReadRecordLine(in, m_name))
            return false;
        int log = 0;
        if (grid) {
            // The chain is evaluated from left to right and stops at the first failure, so its
            // order is the file order: the types as X, Z, Y, then the units likewise.
            if (!nextInt(m_xType) || !nextInt(m_zType) || !nextInt(m_yType) || !nextInt(m_xUnit) ||
                !nextInt(m_zUnit) || !nextInt(m_yUnit) || !nextInt(log))
                return false;
        } else if (!nextInt(m_xType) || !nextInt(m_yType) || !nextInt(m_xUnit) ||
                   !nextInt(m_yUnit) || !nextInt(log)) {
            return false;
        }
        logY = log != 0;
        int count = 0;
        if (!ReadRecordLine(in, m_kind) || !nextInt(count) || count < 0)
            return false;
        for (int i = 0; i < count; ++i) {
            CFunction fn;
            if (!(grid ? fn.ReadGrid(in) : fn.ReadCurve(in))) {
                RemoveAllFunctions();
                return false;
            }
            // The add rules hold here too: the first function's own units replace those read above
            // if they suit the axis types. Of a grid written once for each key, the second record
            // finds both keys present and changes nothing.
            if (grid)
                AddGridFunction(fn);
            else
                AddCurveFunction(fn);
            // The counts are added to those already there, so a caller that reads into a used
            // object has to reset them first. An index outside the palette counts at the nearest
            // end, -3 as 0, which keeps the array access in bounds.
            if (fn.HasColor())
                ++m_colorUse[std::clamp(fn.GetColorIndex(), 0, kFunctionPaletteSize - 1)];
        }
        if (!ReadRecordMarker(in, kSetEnd))
            return false;
        m_savedName = m_name;
        // Also needed for a record with no functions, where no add method has run and the old
        // captions would remain.
        UpdateXCaption();
        UpdateYCaption();
        return true;
    } catch (const CArchiveException&) {
        return false;
    }
}

// The values go out in the order in which ReadRecord takes them, so a change of the format has to
// be made in both. The count stands before the functions because the reader loops by it.
bool CFunctionSet::WriteRecord(CArchive& out, bool grid) {
    try {
        WriteRecordLine(out, kSetBegin);
        WriteRecordLine(out, m_name);
        WriteRecordInt(out, m_xType);
        if (grid) {
            WriteRecordInt(out, m_zType);
            WriteRecordInt(out, m_yType);
            WriteRecordInt(out, m_xUnit);
            WriteRecordInt(out, m_zUnit);
            WriteRecordInt(out, m_yUnit);
        } else {
            WriteRecordInt(out, m_yType);
            WriteRecordInt(out, m_xUnit);
            WriteRecordInt(out, m_yUnit);
        }
        WriteRecordInt(out, logY ? 1 : 0);
        WriteRecordLine(out, m_kind);
        WriteRecordInt(out, GetFunctionCount());
        // A function that cannot be written ends the record early: the archive then holds an
        // incomplete record, and the saved name stays as it was.
        for (const auto& entry : m_functions)
            if (!(grid ? entry.second.WriteGrid(out) : entry.second.WriteCurve(out)))
                return false;
        WriteRecordLine(out, kSetEnd);
    } catch (const CArchiveException&) {
        return false;
    }
    m_savedName = m_name;
    return true;
}
