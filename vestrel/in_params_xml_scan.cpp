// The scanning options of the input file: one Scanning_parameter per scanned quantity, read
// into the scanning plan through the scan functions.
#include "vestrel/in_params_xml_loader.h"

#include "model/lvx_exception.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_lb_item.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "vestrel/xml_input_text.h"
#include "vestrel/xml_load_exception.h"

namespace {

// Thrown for a Scanning_parameter without a Parameter_name. There is no name to report then, so -1
// goes in its place.
constexpr int XML_SCANNING = 47;
// Thrown with the parameter's name, both for a name missing from kScanNames and for a known
// parameter whose content could not be read or was refused by the plan.
constexpr int XML_SCAN_PARAMETER = 48;

// The family decides which reader takes the element and so which layout is expected below it:
// ranges under layer or border children, or ranges directly under the parameter.
enum ScanFamily { FAMILY_LAYER, FAMILY_BORDER, FAMILY_REAL, FAMILY_INT };

// A kind has meaning only together with its family. Real kinds serve as column numbers as they
// are, while integer kinds and layer or border kinds are first shifted by their own column base.
struct SScanName {
    const char* name;
    ScanFamily family;
    int kind;
};

// The names are part of the input format and are compared without regard to case. A changed
// spelling here, "Saggital_radius" included, would turn away input files that use the present one.
// The first match wins, so a name must not occur twice.
const SScanName kScanNames[] = {
    {"Vertical_shift", FAMILY_LAYER, SCAN_LB_SHIFT},
    {"Real_part_RI", FAMILY_LAYER, SCAN_LB_INDEX_RE},
    {"Imaginary_part_RI", FAMILY_LAYER, SCAN_LB_INDEX_IM},
    {"Real_part_EP", FAMILY_LAYER, SCAN_LB_PERMITTIVITY_RE},
    {"Imaginary_part_EP", FAMILY_LAYER, SCAN_LB_PERMITTIVITY_IM},
    {"Prof_offset", FAMILY_LAYER, SCAN_LB_PROFILE_OFFSET},
    {"Real_part_MP", FAMILY_LAYER, SCAN_LB_PERMEABILITY_RE},
    {"Imaginary_part_MP", FAMILY_LAYER, SCAN_LB_PERMEABILITY_IM},
    {"Depth", FAMILY_BORDER, SCAN_LB_DEPTH},
    {"Ridge", FAMILY_BORDER, SCAN_LB_RIDGE},
    {"Land", FAMILY_BORDER, SCAN_LB_LAND},
    {"Left_angle", FAMILY_BORDER, SCAN_LB_LEFT_ANGLE},
    {"Right_angle", FAMILY_BORDER, SCAN_LB_RIGHT_ANGLE},
    {"left_frequency", FAMILY_BORDER, SCAN_LB_LEFT_FREQUENCY},
    {"right_frequency", FAMILY_BORDER, SCAN_LB_RIGHT_FREQUENCY},
    {"Scaling_coefficient", FAMILY_BORDER, SCAN_LB_SCALING_COEFFICIENT},
    {"Wave_front_radius", FAMILY_REAL, SCAN_REAL_WAVE_FRONT_RADIUS},
    {"Wavelength", FAMILY_REAL, SCAN_REAL_WAVELENGTH},
    {"Polar_angle", FAMILY_REAL, SCAN_REAL_POLAR_ANGLE},
    {"Azimuth_angle", FAMILY_REAL, SCAN_REAL_AZIMUTH_ANGLE},
    {"Polarization_angle", FAMILY_REAL, SCAN_REAL_POLARIZATION_ANGLE},
    {"Phase_difference", FAMILY_REAL, SCAN_REAL_PHASE_DIFFERENCE},
    {"Meridional_radius", FAMILY_REAL, SCAN_REAL_MERIDIONAL_RADIUS},
    {"Saggital_radius", FAMILY_REAL, SCAN_REAL_SAGITTAL_RADIUS},
    {"Period", FAMILY_REAL, SCAN_REAL_PERIOD},
    {"Frequency", FAMILY_REAL, SCAN_REAL_FREQUENCY},
    {"Deviation_angle", FAMILY_REAL, SCAN_REAL_DEVIATION_ANGLE},
    {"Beam_width", FAMILY_REAL, SCAN_REAL_BEAM_WIDTH},
    {"Beam_height", FAMILY_REAL, SCAN_REAL_BEAM_HEIGHT},
    {"Beam_turn", FAMILY_REAL, SCAN_REAL_BEAM_TURN},
    {"Angular_divergence", FAMILY_REAL, SCAN_REAL_ANGULAR_DIVERGENCE},
    {"Number_of_plane_sections_meridional", FAMILY_INT, SCAN_INT_MERIDIONAL_SECTIONS},
    {"Number_of_plane_sections_sagittal", FAMILY_INT, SCAN_INT_SAGITTAL_SECTIONS},
    {"Constant_AD_or_Bragg_order_number", FAMILY_INT, SCAN_INT_ORDER_NUMBER},
    {"Amount_of_collocation_points", FAMILY_INT, SCAN_INT_COLLOCATION_POINTS},
    {"Maximal_number_of_accountable_orders_or_terms", FAMILY_INT, SCAN_INT_TERM_COUNT},
    {"Number_of_plane_waves_meridional", FAMILY_INT, SCAN_INT_MERIDIONAL_WAVES},
    {"Number_of_plane_waves_sagittal", FAMILY_INT, SCAN_INT_SAGITTAL_WAVES},
};

// A range's column: the kind's own one-dimensional column, or a two-dimensional scanning.
bool ColumnFits(int column, int ownColumn) {
    // Both limits are exclusive: kScan2DBase itself and kScanColumns are refused unless one of
    // them is the kind's own column. A column that belongs to another one-dimensional kind
    // therefore fails the whole parameter.
    return column == ownColumn || (column > kScan2DBase && column < kScanColumns);
}

} // namespace

// One range element as read, before the plan takes it. Integer ranges share the double fields: a
// 32-bit int fits a double exactly, so ReadIntScan can cast the values back without loss.
struct CInParamsXMLLoader::SRangeValues {
    double start = 0, end = 0, step = 0;
    int N = 0, L = 0, scannings = 0;
    bool nOwn = false, lOwn = false;
};

// Gives three kinds of answer that callers must keep apart: 1 to 11 for a known word, -1 for no
// unit attribute, which leaves the plan's unit untouched, and -2 for an unknown word, which fails
// the parameter. For example, "mm" stands at index 3 and gives 4.
int CInParamsXMLLoader::GetScanUnitCode(CXmlNode node) {
    std::string word;
    if (!node.GetAttribute("unit", word))
        return -1;
    // The plan's unit codes; "1/mm" is the frequency's one unit.
    static const char* const kWords[] = {
        "a", "nm", "mkm", "mm", "m", "1/period", "1/wavelength", "deg", "grad", "radian", "1/mm"};
    // The bound has to equal the number of words above, and the order of the words is the code
    // itself. Inserting a word in the middle would shift the codes of those behind it.
    for (int i = 0; i < 11; ++i)
        if (EqualsNoCase(word, kWords[i]))
            return i + 1;
    return -2;
}

// Requires eight attributes and stops at the first one that is missing or unreadable. *v may then
// be partly filled, so callers use it only after a true result. The member m_text serves as
// scratch space and loses its former content.
bool CInParamsXMLLoader::ReadRangeValues(CXmlNode range, bool integer, SRangeValues* v) {
    if (integer) {
        // Read through int variables so that integer scans use the integer attribute reader, not
        // the real one.
        int start = 0, end = 0, step = 0;
        if (!GetIntAttribute(range, "Start_value", &start) ||
            !GetIntAttribute(range, "End_value", &end) ||
            !GetIntAttribute(range, "Step_value", &step))
            return false;
        v->start = start;
        v->end = end;
        v->step = step;
    } else if (!GetRealAttribute(range, "Start_value", &v->start) ||
               !GetRealAttribute(range, "End_value", &v->end) ||
               !GetRealAttribute(range, "Step_value", &v->step)) {
        return false;
    }
    if (!GetIntAttribute(range, "N_value", &v->N) || !GetIntAttribute(range, "L_value", &v->L) ||
        !GetIntAttribute(range, "Scannings", &v->scannings))
        return false;
    // The two flags are true only for the exact word.
    if (!range.GetAttribute("NChangeable", m_text))
        return false;
    // Must be evaluated before the next GetAttribute, which reuses m_text for LChangeable.
    v->nOwn = m_text == "true";
    if (!range.GetAttribute("LChangeable", m_text))
        return false;
    v->lOwn = m_text == "true";
    return true;
}

// Sends each Scanning_parameter to the reader of its family, which fills m_scan directly. An input
// without Scanning_options leaves the plan as it is. A failure ends in an exception, and nothing
// here takes back what earlier parameters have already put into the plan.
void CInParamsXMLLoader::ReadScanningOptions() {
    CXmlNode options = m_document->SelectSingleNode("Grating/Scanning_options");
    if (options.IsNull())
        return;
    for (CXmlNode c = options.GetFirstChild(); c; c = c.GetNextSibling()) {
        if (!c.HasBaseName("Scanning_parameter", true))
            continue;
        std::string name;
        if (!c.GetAttribute("Parameter_name", name))
            throw CXMLLoadException(XML_SCANNING, -1);
        const SScanName* entry = nullptr;
        // A name such as "DEPTH" finds the "Depth" entry and so leads to ReadBorderScan with
        // SCAN_LB_DEPTH.
        for (const SScanName& n : kScanNames)
            if (EqualsNoCase(name, n.name)) {
                entry = &n;
                break;
            }
        // A parameter the plan does not know is never read as another one.
        bool ok = entry != nullptr;
        if (ok) {
            // A CLvxException raised while the parameter is read counts the same as a false
            // result, so the caller gets one kind of error that names the parameter. Exceptions of
            // other types pass through.
            try {
                switch (entry->family) {
                case FAMILY_LAYER:
                    ok = ReadLayerScan(c, entry->kind);
                    break;
                case FAMILY_BORDER:
                    ok = ReadBorderScan(c, entry->kind);
                    break;
                case FAMILY_REAL:
                    ok = ReadRealScan(c, entry->kind);
                    break;
                // FAMILY_INT arrives here; a new family needs its own case, or it would be read as
                // integer ranges.
                default:
                    ok = ReadIntScan(c, entry->kind);
                    break;
                }
            } catch (const CLvxException&) {
                ok = false;
            }
        }
        if (!ok)
            throw CXMLLoadException(XML_SCAN_PARAMETER, name.c_str());
    }
}

// The unit sits on the parameter element itself and is set before the ranges are inserted. A
// parameter without range children is accepted.
bool CInParamsXMLLoader::ReadRealScan(CXmlNode node, int kind) {
    const int unit = GetScanUnitCode(node);
    if (unit == -2 || (unit >= 0 && !ScanReal_SetUnit(m_scan, kind, unit)))
        return false;
    for (CXmlNode c = node.GetFirstChild(); c; c = c.GetNextSibling()) {
        if (!c.HasBaseName("range", true))
            continue;
        SRangeValues v;
        // The order of the tests matters: v is valid only after ReadRangeValues succeeds, and the
        // plan is asked only once the column fits. A real kind is its own column number, so no
        // base is added.
        if (!ReadRangeValues(c, false, &v) || !ColumnFits(v.scannings, kind) ||
            !ScanReal_InsertRange(m_scan, kind, v.start, v.end, v.step, v.N, v.L, v.nOwn, v.lOwn,
                                  v.scannings, 0))
            return false;
    }
    return true;
}

// Integer quantities carry no unit here, so a unit attribute on the element is not looked at.
bool CInParamsXMLLoader::ReadIntScan(CXmlNode node, int kind) {
    for (CXmlNode c = node.GetFirstChild(); c; c = c.GetNextSibling()) {
        if (!c.HasBaseName("range", true))
            continue;
        SRangeValues v;
        if (!ReadRangeValues(c, true, &v) || !ColumnFits(v.scannings, kScanIntColumnBase + kind) ||
            !ScanInt_InsertRange(m_scan, kind, static_cast<int>(v.start), static_cast<int>(v.end),
                                 static_cast<int>(v.step), v.N, v.L, v.nOwn, v.lOwn, v.scannings))
            return false;
    }
    return true;
}

// Each border child becomes an item of the plan, keyed by its Border_number. The item has to be
// added first, because the unit and the ranges are then addressed to it by that number.
bool CInParamsXMLLoader::ReadBorderScan(CXmlNode node, int kind) {
    for (CXmlNode b = node.GetFirstChild(); b; b = b.GetNextSibling()) {
        if (!b.HasBaseName("border", true))
            continue;
        int number = 0;
        if (!GetIntAttribute(b, "Border_number", &number) ||
            ScanLB_AddItemWithNumber(m_scan, kind, 0, number) == 0)
            return false;
        // The unit is taken from the border, not from the parameter above it, so two borders of
        // one parameter may use different units.
        const int unit = GetScanUnitCode(b);
        if (unit == -2 || (unit >= 0 && !ScanLB_SetUnit(m_scan, kind, number, 0, unit)))
            return false;
        for (CXmlNode c = b.GetFirstChild(); c; c = c.GetNextSibling()) {
            if (!c.HasBaseName("range", true))
                continue;
            SRangeValues v;
            // The same call as for layers except for the last argument, which is 1 for borders and
            // 0 for layers.
            if (!ReadRangeValues(c, false, &v) ||
                !ColumnFits(v.scannings, kScanLBColumnBase + kind) ||
                !ScanLB_InsertRange(m_scan, kind, number, v.start, v.end, v.step, v.N, v.L, v.nOwn,
                                    v.lOwn, v.scannings, 1))
                return false;
        }
    }
    return true;
}

// Each layer child becomes an item identified by its number and its Scannings value together; the
// unit, limits and step are set through that pair. One refused value fails the whole parameter.
bool CInParamsXMLLoader::ReadLayerScan(CXmlNode node, int kind) {
    // A layer group is numbered by its position among the children.
    int position = 0;
    for (CXmlNode l = node.GetFirstChild(); l; l = l.GetNextSibling(), ++position) {
        if (!l.HasBaseName("layer", true))
            continue;
        // Position advances on skipped children too, because continue still runs the loop's
        // increment. With the children layer, other, layer, the two groups get the numbers 1 and
        // 3.
        const int number = position + 1;
        int scanning = 0, start = 0, end = 0, step = 0;
        if (!GetIntAttribute(l, "Scannings", &scanning) ||
            ScanLB_AddItemWithNumber(m_scan, kind, scanning, number) == 0)
            return false;
        const int unit = GetScanUnitCode(l);
        if (unit == -2 || (unit >= 0 && !ScanLB_SetUnit(m_scan, kind, number, scanning, unit)))
            return false;
        // Each value is handed to the item as soon as it is read, the end before the start. The
        // chain stops at the first missing attribute or refused value, leaving the earlier ones
        // set.
        if (!GetIntAttribute(l, "End_layer", &end) ||
            !ScanLB_SetItemEnd(m_scan, kind, number, scanning, end) ||
            !GetIntAttribute(l, "Start_layer", &start) ||
            !ScanLB_SetItemStart(m_scan, kind, number, scanning, start) ||
            !GetIntAttribute(l, "Step", &step) ||
            !ScanLB_SetItemStep(m_scan, kind, number, scanning, step))
            return false;
        // The item's maximal number of terms until its first range sets it.
        if (!ScanLB_SetItemL(m_scan, kind, number, scanning, 6))
            return false;
        for (CXmlNode c = l.GetFirstChild(); c; c = c.GetNextSibling()) {
            if (!c.HasBaseName("range", true))
                continue;
            SRangeValues v;
            if (!ReadRangeValues(c, false, &v) ||
                !ColumnFits(v.scannings, kScanLBColumnBase + kind) ||
                !ScanLB_InsertRange(m_scan, kind, number, v.start, v.end, v.step, v.N, v.L, v.nOwn,
                                    v.lOwn, v.scannings, 0))
                return false;
        }
    }
    return true;
}
