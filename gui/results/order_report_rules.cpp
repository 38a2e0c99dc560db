/*
 * Turns one diffraction step's results into the order list's header, rows and cell texts, into the
 * matching workbook body, and picks the source of a text report. The ids from OrderReportColumns
 * and the orders from OrderReportRows are the coordinates that OrderReportCellText takes, so a
 * position must be looked up in the same id vector the header was built from. WriteOrderReportXls
 * goes through the same cell function, which keeps exported texts equal to the shown ones. The
 * functions hold no state of their own: units, digits and visibility live in the order selection,
 * which CycleOrderReportUnit changes in place.
 */
#include "gui/results/order_report_rules.h"

#include "common/number_text.h"
#include "gui/input/order_selection.h"
#include "model/in_params.h"
#include "model/out_params.h"
#include "model/param_codes.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/excel_file.h"
#include "reports/report_titles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Stands for a value that does not apply, as opposed to an empty text, which means there is no
// cell to show.
constexpr const char* kDash = "--";

// Takes a record index, not a column id: a caller holding an id passes id - 1, so column id 4 is
// record 3.
bool IsAngleRecord(int record) {
    return record == 3 || record == 4 || (record >= 7 && record <= 10);
}

// Transmitted phases and polar angles are kept in degrees; the reflected ones are read from the
// parameter model in the record's unit.
double DegreesIn(double degrees, int unit) {
    // A right angle of 90 gives 100 in grad and about 1.5708 in radian; an unknown unit leaves the
    // degrees as they are.
    switch (unit) {
    case ORDER_ANGLE_GRAD:
        return degrees * 200.0 / 180.0;
    case ORDER_ANGLE_RADIAN:
        return degrees * std::numbers::pi / 180.0;
    default:
        return degrees;
    }
}

// Reads the step without a null test, so the report must have passed IsComplete first.
bool HasLineOutput(const SOrderReport& report) {
    return report.reflected ? report.step->outParams != nullptr
                            : report.step->transmittedOrders != nullptr;
}

// The first order of the reflected flag array, above every order when there is none.
bool IsInReflectedArrays(const SOrderReport& report, int order) {
    // Tests the lower end alone: with a first order of -3, order -4 is refused and -3 accepted. A
    // true result also guarantees that outParams is not null, which the callers rely on when they
    // read the arrays.
    const COutParams* out = report.step->outParams.get();
    return out != nullptr && order >= out->MinReflectedOrder().GetValue();
}

} // namespace

int OrderReportCellPolarization(const SOrderReport& report) {
    return report.in != nullptr ? report.in->PolarizationType().GetValue() : -1;
}

// Needs no complete report: a missing step falls through to the input, and a missing input gives
// -1, which leaves "Eff." in the header.
int OrderReportColumnPolarization(const SOrderReport& report) {
    if (report.step != nullptr && report.step->outParams != nullptr)
        return report.step->outParams->PolarizationType().GetValue();
    return OrderReportCellPolarization(report);
}

SOrderReportColumns OrderReportColumns(const SOrderReport& report, int clientWidth) {
    SOrderReportColumns columns;
    columns.ids.push_back(kOrderNumberColumnId);
    if (!report.IsComplete()) {
        columns.width = clientWidth;
        return columns;
    }
    // The comment record counts too if visible. In a client area of 600 with five visible records
    // the width is 600 / 6 = 100. For TE with "Eff." among them only five columns are listed, and
    // the remaining 100 pixels stay uncovered. The added 1 for the order number also keeps the
    // divisor above zero.
    int visible = 0;
    for (const OrderColumnSetting& record : report.selection->columns)
        visible += record.visible ? 1 : 0;
    columns.width = clientWidth / (1 + visible);
    const int polarization = OrderReportColumnPolarization(report);
    // The loop runs over record indices while the header stores ids, hence i + 1; record 0 is
    // "Eff.".
    for (int i = 0; i < kOrderColumnCount; ++i)
        if (report.selection->columns[static_cast<size_t>(i)].visible &&
            (polarization != OUT_POLARIZATION_TE || i != 0))
            columns.ids.push_back(i + 1);
    return columns;
}

std::string OrderReportColumnTitle(const CLvxOrderSelection& selection, int record) {
    if (record < 0 || record >= kOrderColumnCount)
        return kDash;
    const std::string name = CLvxOrderSelection::GetColumnName(record);
    if (!IsAngleRecord(record))
        return name;
    // The unit suffix comes from the record's own setting, so the titles have to be built again
    // after CycleOrderReportUnit has changed it.
    switch (selection.columns[static_cast<size_t>(record)].angleUnit) {
    case ORDER_ANGLE_GRAD:
        return name + ", grad";
    case ORDER_ANGLE_RADIAN:
        return name + ", radian";
    default:
        return name + ", deg";
    }
}

std::vector<int> OrderReportRows(const SOrderReport& report) {
    std::vector<int> rows;
    if (!report.IsComplete() || !HasLineOutput(report))
        return rows;
    const CLvxOrderSelectionLine& line =
        report.reflected ? report.selection->reflected : report.selection->transmitted;
    // Counts down, so a line from -1 to 1 gives 1, 0, -1; a line whose minimum exceeds its maximum
    // gives no rows.
    for (int order = line.maxOrder; order >= line.minOrder; --order)
        if (!line.IsOrderHidden(order))
            rows.push_back(order);
    return rows;
}

std::string OrderReportComment(const SOrderReport& report, int order) {
    if (!report.IsComplete())
        return {};
    if (report.reflected) {
        if (!IsInReflectedArrays(report, order))
            return {};
        // The array test above must come first: it ensures there is far-field output and that the
        // order is not below its first entry.
        const int flag = report.step->outParams->OrderFlag().GetAt(order).GetValue();
        if (flag == ORDER_FLAG_RAYLEIGH)
            return "Rayleigh order";
        if (flag == ORDER_FLAG_NOT_IN_CENTRAL)
            return "Additional order";
        return {};
    }
    const COutParamsForTransmittedOrders* t = report.step->transmittedOrders.get();
    return t != nullptr && t->Exists(order) == 2 ? "Rayleigh order" : "";
}

// Uses the same conditions as the "Rayleigh order" text in OrderReportComment; change both
// together or the colour and the comment will disagree.
bool IsOrderReportHighlighted(const SOrderReport& report, int order) {
    if (!report.IsComplete())
        return false;
    if (report.reflected)
        return IsInReflectedArrays(report, order) &&
               report.step->outParams->OrderFlag().GetAt(order).GetValue() == ORDER_FLAG_RAYLEIGH;
    const COutParamsForTransmittedOrders* t = report.step->transmittedOrders.get();
    return t != nullptr && t->Exists(order) == 2;
}

std::string OrderReportCellText(const SOrderReport& report, const std::vector<int>& ids, int order,
                                int position) {
    if (!report.IsComplete() || position < 0 || position >= static_cast<int>(ids.size()))
        return {};
    // The reflected values are indexed from the first order of the far-field arrays; the
    // transmitted line has its own record and is read whatever the far field holds.
    if (report.reflected && !IsInReflectedArrays(report, order))
        return {};
    const int id = ids[static_cast<size_t>(position)];
    // Comes after the reflected array test, so an order below those arrays has even its number
    // left empty.
    if (id == kOrderNumberColumnId)
        return std::to_string(order);
    if (id == kOrderCommentColumnId)
        return OrderReportComment(report, order);
    const int pol = OrderReportCellPolarization(report);
    bool shown = true;
    // TE efficiency is dashed for pure TM light and TM efficiency for pure TE. Ids 4 and 6 need
    // pure TE, 5 and 7 pure TM, so non-polarized and general light shows both efficiencies but
    // dashes all four of the others.
    switch (id) {
    case 2:
        shown = pol != OUT_POLARIZATION_TM;
        break;
    case 3:
        shown = pol != OUT_POLARIZATION_TE;
        break;
    case 4:
    case 6:
        shown = pol == OUT_POLARIZATION_TE;
        break;
    case 5:
    case 7:
        shown = pol == OUT_POLARIZATION_TM;
        break;
    default:
        break;
    }
    if (!shown)
        return kDash;
    // The number format is that of the record numbered like the position (the format menu
    // reads and sets the same record), the angle unit that of the column's own record.
    const int formatRecord = std::min(position, kOrderColumnCount - 1);
    const OrderColumnSetting& format = report.selection->columns[static_cast<size_t>(formatRecord)];
    const int unit = report.selection->columns[static_cast<size_t>(id - 1)].angleUnit;
    CStepOutParams& step = *report.step;
    COutParams* out = step.outParams.get();
    const COutParamsForTransmittedOrders* t = step.transmittedOrders.get();
    double value = 0.0;
    // Ids 4 and 5 read one phase and ids 6 and 7 one amplitude; the polarization switch above
    // decides which of the pair may show it. The out pointer is not null here, as the reflected
    // array test has already passed.
    if (report.reflected) {
        switch (id) {
        case 1:
            value = out->Efficiency().GetAt(order).GetValue();
            break;
        case 2:
            value = out->EfficiencyTE().GetAt(order).GetValue();
            break;
        case 3:
            value = out->EfficiencyTM().GetAt(order).GetValue();
            break;
        case 4:
        case 5:
            value = out->Phase().GetAt(order).GetValueIn(unit);
            break;
        case 6:
        case 7:
            value = out->Amplitude().GetAt(order).GetValue();
            break;
        case 8:
            value = out->DiffractionAngle().GetAt(order).GetValueIn(unit);
            break;
        case 9:
            value = out->AzimuthReflected().GetValueIn(unit);
            break;
        default:
            break;
        }
    } else {
        switch (id) {
        case 1:
            value = t->GetEfficiency(order);
            break;
        case 2:
            value = t->GetEfficiencyTE(order);
            break;
        case 3:
            value = t->GetEfficiencyTM(order);
            break;
        case 4:
        case 5:
            value = DegreesIn(t->GetPhase(order), unit);
            break;
        case 6:
        case 7:
            value = t->GetAmplitude(order);
            break;
        case 8:
            value = DegreesIn(t->GetPolarAngle(order), unit);
            break;
        case 9:
            // The azimuth of the transmitted orders is a far-field quantity: without that
            // output the step has none.
            if (out == nullptr)
                return kDash;
            value = out->AzimuthTransmitted().GetValueIn(unit);
            break;
        default:
            break;
        }
    }
    // Ids 10 and 11 describe the incident light, so both lines take them from the input, replacing
    // the 0.0 that the switches left.
    if (id == 10)
        value = report.in->PolarizationAngle().GetValueIn(unit);
    else if (id == 11)
        value = report.in->PhaseDifference().GetValueIn(unit);
    return FormatReal(value, format.exponential, format.digits);
}

bool CycleOrderReportUnit(CLvxOrderSelection& selection, int id) {
    if (id < 1 || id > kOrderColumnCount || !IsAngleRecord(id - 1))
        return false;
    // A reference into the selection, so the new unit takes effect in the next title and cell
    // texts. Grad and any unknown value both go to degrees, which brings a bad setting back into
    // the cycle.
    int32_t& unit = selection.columns[static_cast<size_t>(id - 1)].angleUnit;
    switch (unit) {
    case ORDER_ANGLE_DEG:
        unit = ORDER_ANGLE_RADIAN;
        break;
    case ORDER_ANGLE_RADIAN:
        unit = ORDER_ANGLE_GRAD;
        break;
    default:
        unit = ORDER_ANGLE_DEG;
        break;
    }
    return true;
}

// The result is the list position itself, not id - 1, to agree with the record OrderReportCellText
// formats by.
int OrderReportFormatRecord(int position, int id) {
    if (position <= 0 || position >= kOrderColumnCount || id == kOrderCommentColumnId)
        return -1;
    return position;
}

bool WriteOrderReportXls(CExcelFile& xls, const SOrderReport& report, CScanParams* plan,
                         const std::vector<int>& ids, const std::vector<std::string>& titles,
                         const std::vector<int>& rows) {
    if (report.step == nullptr)
        return false;
    // -1: the title rows describe the scanning the step itself belongs to, whichever it is.
    if (!ExportOrdersTitleXls(*report.step, plan, &xls, report.reflected, -1, false))
        return false;
    // Read after the title export, because the rows it adds move the end of the sheet. If the last
    // used row is then 9, the column titles go to row 10 and the first order to row 11.
    const int r = xls.GetMaxRow() + 1;
    for (size_t j = 0; j < titles.size(); ++j)
        if (xls.SetCellString(r, static_cast<int>(j), titles[j].substr(0, 98)) == 0)
            return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = r + 1 + static_cast<int>(i);
        if (xls.SetCellLong(row, 0, rows[i]) == 0)
            return false;
        // Starts at 1 because column 0 already holds the order as a number; the other cells are
        // written as formatted text, dashes included.
        for (size_t j = 1; j < ids.size(); ++j)
            if (xls.SetCellString(row, static_cast<int>(j),
                                  OrderReportCellText(report, ids, rows[i], static_cast<int>(j))) ==
                0)
                return false;
    }
    return true;
}

// Slots count from 0 and file names from 1: slot 0 gives "report1.tmp".
std::string TemporaryReportName(int slot) {
    return "report" + std::to_string(slot + 1) + ".tmp";
}

// The folder and the name are joined as they are, so the folder must already end with its
// separator.
STextReportSource TextReportSource(const std::string& resultsFolder, const std::string& savedName,
                                   bool savedExists, int slot) {
    STextReportSource source;
    source.saved = savedExists;
    if (savedExists) {
        source.path = resultsFolder + savedName;
        source.shownName = savedName;
        source.canDelete = true;
    } else {
        source.path = resultsFolder + TemporaryReportName(slot);
        source.shownName = kTemporaryReportName;
        source.canSave = true;
    }
    return source;
}
