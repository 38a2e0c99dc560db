// CInParamsXMLSaver: the scanning options.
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

// Scanning parameter words, units (scan unit codes) and unit words of the three families.
struct SScanKindWord {
    // Goes out as the Parameter_name attribute.
    const char* name;
    int unit; // the unit the values are written in; 0: no unit attribute
    // This pointer, not the unit code, decides whether the attribute is written. Frequency has a
    // unit code and a null word: its values are converted, but no unit is named.
    const char* unitWord;
};

// The row number is the kind and also the index into realTables, so reordering rows would label
// ranges with the wrong name and unit.
const SScanKindWord kRealKindWords[kScanRealKinds] = {
    {"Wave_front_radius", SCAN_UNIT_MM, "mm"},
    {"Wavelength", SCAN_UNIT_NM, "nm"},
    {"Polar_angle", SCAN_UNIT_DEG, "deg"},
    {"Azimuth_angle", SCAN_UNIT_DEG, "deg"},
    {"Polarization_angle", SCAN_UNIT_DEG, "deg"},
    {"Phase_difference", SCAN_UNIT_DEG, "deg"},
    {"Meridional_radius", SCAN_UNIT_MM, "mm"},
    {"Saggital_radius", SCAN_UNIT_MM, "mm"},
    {"Period", SCAN_UNIT_NM, "nm"},
    {"Frequency", SCAN_UNIT_PER_MM, nullptr}, // values in "1/mm", no unit attribute
    {"Deviation_angle", SCAN_UNIT_DEG, "deg"},
    {"Beam_width", SCAN_UNIT_MM, "mm"},
    {"Beam_height", SCAN_UNIT_MM, "mm"},
    {"Beam_turn", SCAN_UNIT_DEG, "deg"},
    {"Angular_divergence", SCAN_UNIT_DEG, "deg"},
};

// Indexed by kind in step with intTables. These are plain counts and orders, so there is no unit
// to convert to or to name.
const char* const kIntKindWords[kScanIntKinds] = {
    "Number_of_plane_sections_meridional",
    "Number_of_plane_sections_sagittal",
    "Constant_AD_or_Bragg_order_number",
    "Amount_of_collocation_points",
    "Maximal_number_of_accountable_orders_or_terms",
    "Number_of_plane_waves_meridional",
    "Number_of_plane_waves_sagittal",
};

// Border and layer kinds. Kinds without a unit attribute are written in the kind's default
// unit (which a reader assumes without the attribute), whatever unit the item shows.
const SScanKindWord kLBKindWords[kScanLBKinds] = {
    {"Vertical_shift", SCAN_UNIT_NM, "nm"},
    {"Real_part_RI", SCAN_UNIT_NONE, nullptr},
    {"Imaginary_part_RI", SCAN_UNIT_NONE, nullptr},
    {"Real_part_EP", SCAN_UNIT_NONE, nullptr},
    {"Imaginary_part_EP", SCAN_UNIT_NONE, nullptr},
    {"Prof_offset", SCAN_UNIT_NM, nullptr},
    {"Real_part_MP", SCAN_UNIT_NONE, nullptr},
    {"Imaginary_part_MP", SCAN_UNIT_NONE, nullptr},
    {"Depth", SCAN_UNIT_NM, "nm"},
    {"Ridge", SCAN_UNIT_NM, "nm"},
    {"Land", SCAN_UNIT_NM, "nm"},
    {"Left_angle", SCAN_UNIT_DEG, "deg"},
    {"Right_angle", SCAN_UNIT_DEG, "deg"},
    {"left_frequency", SCAN_UNIT_NONE, nullptr},
    {"right_frequency", SCAN_UNIT_NONE, nullptr},
    {"Scaling_coefficient", SCAN_UNIT_NONE, nullptr},
};

// Row of Depth in the table above: rows 0 to 7 are written under Layer elements, rows 8 to 15
// under Border elements. Inserting a layer kind means moving this value too.
constexpr int kFirstBorderKind = 8;

} // namespace

// Common to the real kinds and the layer and border kinds; values must already be in the unit
// announced by the caller. From 10 to 2 a step of 0.5 is written as -0.5, while equal ends leave
// the step as it is.
bool CInParamsXMLSaver::WriteRealRange(CXmlNode parent, double start, double end, double step,
                                       int N, int L, bool nOwn, bool lOwn, int column) {
    // The step's sign follows the direction from start to end.
    if ((end < start && step > 0) || (end > start && step < 0))
        step = -step;
    CXmlNode e = parent.AppendElement("Range");
    // The ends go through Real12 and the step through Real, so the two are formatted by different
    // helpers. N and L are written whatever their flags say.
    return e && SetAttribute(e, "Start_value", Real12(start)) &&
           SetAttribute(e, "End_value", Real12(end)) && SetAttribute(e, "Step_value", Real(step)) &&
           SetAttribute(e, "NChangeable", Flag(nOwn)) &&
           SetAttribute(e, "LChangeable", Flag(lOwn)) && SetAttribute(e, "N_value", Int(N)) &&
           SetAttribute(e, "L_value", Int(L)) && SetAttribute(e, "Scannings", Int(column));
}

// Same attributes as WriteRealRange, but the step is written exactly as it was handed in, with no
// sign adjustment.
bool CInParamsXMLSaver::WriteIntRange(CXmlNode parent, int start, int end, int step, int N, int L,
                                      bool nOwn, bool lOwn, int column) {
    CXmlNode e = parent.AppendElement("Range");
    return e && SetAttribute(e, "Start_value", Int(start)) &&
           SetAttribute(e, "End_value", Int(end)) && SetAttribute(e, "Step_value", Int(step)) &&
           SetAttribute(e, "NChangeable", Flag(nOwn)) &&
           SetAttribute(e, "LChangeable", Flag(lOwn)) && SetAttribute(e, "N_value", Int(N)) &&
           SetAttribute(e, "L_value", Int(L)) && SetAttribute(e, "Scannings", Int(column));
}

// Adds one Scanning_parameter for the kind and one Range for each used slot. A kind without ranges
// adds nothing and counts as success.
bool CInParamsXMLSaver::WriteRealKind(CXmlNode options, int kind) {
    const ScanRealTable& table = m_scan->realTables[kind];
    if (table.count <= 0)
        return true;
    const SScanKindWord& w = kRealKindWords[kind];
    CXmlNode e = options.AppendElement("Scanning_parameter");
    if (!e || !SetAttribute(e, "Parameter_name", w.name) ||
        (w.unitWord && !SetAttribute(e, "unit", w.unitWord)))
        return false;
    // Used slots need not be contiguous, so all of them are visited and gaps are skipped; the
    // count serves only as the test for an empty table.
    for (int slot = 0; slot < kScanRanges; ++slot) {
        if (!table.ranges[slot].used)
            continue;
        double start = 0, end = 0, step = 0;
        int N = 0, L = 0, column = 0, number = 0;
        bool nOwn = false, lOwn = false;
        // The getter converts to the unit of the word table, which keeps the values in line with
        // the unit attribute above. It also returns a range number, which is not written.
        if (!ScanReal_GetRangeInUnit(m_scan, kind, slot, w.unit, &start, &end, &step, &N, &L, &nOwn,
                                     &lOwn, &column, &number) ||
            !WriteRealRange(e, start, end, step, N, L, nOwn, lOwn, column))
            return false;
    }
    return true;
}

// Integer counterpart of WriteRealKind, without the unit attribute and the conversion.
bool CInParamsXMLSaver::WriteIntKind(CXmlNode options, int kind) {
    const ScanIntTable& table = m_scan->intTables[kind];
    if (table.count <= 0)
        return true;
    CXmlNode e = options.AppendElement("Scanning_parameter");
    if (!e || !SetAttribute(e, "Parameter_name", kIntKindWords[kind]))
        return false;
    for (int slot = 0; slot < kScanRanges; ++slot) {
        if (!table.ranges[slot].used)
            continue;
        int start = 0, end = 0, step = 0, N = 0, L = 0, column = 0, number = 0;
        bool nOwn = false, lOwn = false;
        // A failed read ends the whole write, so a used range is never dropped silently.
        if (!ScanInt_GetRange(m_scan, kind, slot, &start, &end, &step, &N, &L, &nOwn, &lOwn,
                              &column, &number) ||
            !WriteIntRange(e, start, end, step, N, L, nOwn, lOwn, column))
            return false;
    }
    return true;
}

// Adds one level to the layout of the other kinds: ranges hang under a Layer or Border element for
// each item, because one kind can be scanned for several layers or borders.
bool CInParamsXMLSaver::WriteLBKind(CXmlNode options, int kind) {
    // Looks for at least one item with ranges first, since a kind whose items are all empty must
    // not leave a bare Scanning_parameter behind.
    bool any = false;
    for (const auto& item : m_scan->lbItems[kind])
        any = any || item->table.count > 0;
    if (!any)
        return true;
    const SScanKindWord& w = kLBKindWords[kind];
    const bool border = kind >= kFirstBorderKind;
    CXmlNode e = options.AppendElement("Scanning_parameter");
    if (!e || !SetAttribute(e, "Parameter_name", w.name))
        return false;
    for (const auto& item : m_scan->lbItems[kind]) {
        // Items without ranges can stand beside filled ones and get no holder element.
        if (item->table.count <= 0)
            continue;
        const int number = item->number;
        // With scanning 2 the ranges get column kScan2DBase + 2. With 0, a Depth item gets
        // kScanLBColumnBase + 8, its kind being 8.
        const int scanning = item->scanning;
        CXmlNode holder = e.AppendElement(border ? "Border" : "Layer");
        if (!holder)
            return false;
        if (border) {
            if (!SetAttribute(holder, "Border_number", Int(number)))
                return false;
        } else {
            // A layer item covers a run of layers, so its start, end and step come from the item
            // header. N, L and their flags are fetched by the same call but not written on the
            // holder.
            int start = 0, end = 0, step = 0, N = 0, L = 0;
            bool nOwn = false, lOwn = false;
            if (!ScanLB_GetItemHeader(m_scan, kind, number, scanning, &start, &end, &step, &N, &L,
                                      &nOwn, &lOwn) ||
                !SetAttribute(holder, "Start_layer", Int(start)) ||
                !SetAttribute(holder, "End_layer", Int(end)) ||
                !SetAttribute(holder, "Step", Int(step)) ||
                !SetAttribute(holder, "Scannings", Int(scanning)))
                return false;
        }
        // The unit stands on each holder here, not on Scanning_parameter as in WriteRealKind.
        if (w.unitWord && !SetAttribute(holder, "unit", w.unitWord))
            return false;
        // The item's column: its two-dimensional scanning, or the kind's own.
        const int column = scanning > 0 ? kScan2DBase + scanning : kScanLBColumnBase + kind;
        for (int slot = 0; slot < kScanRanges; ++slot) {
            if (!item->table.ranges[slot].used)
                continue;
            double start = 0, end = 0, step = 0;
            int N = 0, L = 0, rangeNumber = 0;
            bool nOwn = false, lOwn = false;
            // Number and scanning are passed together to pick out the item, as in the header call
            // above. Values arrive in the unit of the word table even where no unit attribute is
            // written.
            if (!ScanLB_GetRangeInUnit(m_scan, kind, number, slot, w.unit, &start, &end, &step, &N,
                                       &L, &nOwn, &lOwn, scanning, &rangeNumber) ||
                !WriteRealRange(holder, start, end, step, N, L, nOwn, lOwn, column))
                return false;
        }
    }
    return true;
}

// Entry point for the scanning part, drawing on the tables in m_scan.
bool CInParamsXMLSaver::WriteScanningOptions(CXmlNode root) {
    // With no ranges at all the element is left out entirely, and that is a success.
    if (Scan_CountAllRanges(m_scan) == 0)
        return true;
    CXmlNode options = root.AppendElement("Scanning_options");
    if (!options)
        return false;
    // Real kinds come first, then integer, then layer and border kinds, each group in table order.
    // The first failure stops the writing and leaves the elements added so far in the tree, so the
    // caller has to act on the result.
    for (int kind = 0; kind < kScanRealKinds; ++kind)
        if (!WriteRealKind(options, kind))
            return false;
    for (int kind = 0; kind < kScanIntKinds; ++kind)
        if (!WriteIntKind(options, kind))
            return false;
    for (int kind = 0; kind < kScanLBKinds; ++kind)
        if (!WriteLBKind(options, kind))
            return false;
    return true;
}
