/*
 * Writes the computed results of one step into a worksheet: far-field energies with tables of
 * reflected and transmitted orders, or near-field values at the collocation points of a border.
 * The two step-level functions at the end write the title rows first, then either one failure row
 * or the result block. Blocks find their place from GetMaxRow(), so the order of the calls is the
 * order on the sheet, and a block must be complete before the next one asks for its row. Failed
 * title and failure-row writes are reported to the caller, while results of cell writes inside the
 * blocks are ignored.
 */
#include "reports/xls_result_reports.h"

#include <string>

#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/excel_file.h"
#include "reports/report_titles.h"
#include "reports/step_result_text.h"

namespace {

// A result holds both polarizations when it has no phases: non-polarised and general light
// keep efficiencies of TE and TM instead of one phase and amplitude per order.
bool HasBothPolarizations(COutParams& out) {
    return out.Phase().GetCount() == 0;
}

// Used where a column title or label promises degrees, whatever unit the value is held in.
double Deg(const CRealData& value) {
    return value.GetValueIn(ANGLE_UNIT_DEG);
}

// Column 1 is titled by the polarization type, but columns 3 and 4 by `both` first: with both
// polarizations they hold two efficiencies, otherwise phase and amplitude. The row loops in
// ExportXls choose their values by the same flag, so the two must change together.
void WriteOrderHeader(CExcelFile* xls, int row, int polarization, bool both) {
    const char* efficiency = polarization == OUT_POLARIZATION_TE   ? "Efficiency (TE)"
                             : polarization == OUT_POLARIZATION_TM ? "Efficiency (TM)"
                                                                   : "Efficiency";
    const bool te = polarization == OUT_POLARIZATION_TE;
    xls->SetCellString(row, 0, "Order number");
    xls->SetCellString(row, 1, efficiency);
    xls->SetCellString(row, 2, "Theta, deg");
    xls->SetCellString(row, 3, both ? "Efficiency TE" : te ? "Phase TE, deg" : "Phase TM, deg");
    xls->SetCellString(row, 4, both ? "Efficiency TM" : te ? "Amplitude TE" : "Amplitude TM");
    xls->SetCellString(row, 5, "Phi, deg");
    xls->SetCellString(row, 6, "Comment");
}

// An empty row, the heading, an empty row and the header; returns the first order row.
int WriteOrderTableHead(CExcelFile* xls, const char* heading, int polarization, bool both) {
    // The last row is read once, before anything is written, because the writes below move it.
    // With a last row of 15, row 16 stays empty, the heading goes to 17, 18 stays empty, the
    // header is row 19 and the first order goes to row 20.
    const int a = xls->GetMaxRow() + 1;
    xls->SetCellString(a + 1, 0, heading);
    WriteOrderHeader(xls, a + 3, polarization, both);
    return a + 4;
}

void WriteSide(const CNearFieldSideParams& side, const char* heading, CExcelFile* xls, int row) {
    // Points are numbered from 1 and the arrays are read at those same indexes, so a lastPoint of
    // 200 gives 201 rows, read at 1 to 201.
    const int points = side.lastPoint + 1;
    xls->SetCellString(row, 0, heading);
    ++row;
    xls->SetCellString(row, 0, "Collocation points from");
    xls->SetCellLong(row, 1, 1);
    xls->SetCellString(row, 2, "to");
    xls->SetCellLong(row, 3, points);
    ++row;
    // The polarization of the side's own arrays (both sides of a record are computed for the
    // same light, so this reads the same as the upper side's flags).
    const bool te = side.hasTE != 0;
    const bool tm = side.hasTM != 0;
    xls->SetCellString(row, 0, "Polarization");
    xls->SetCellString(row, 1, te && tm ? "TE and TM" : te ? "TE" : "TM");
    ++row;
    int column = 0;
    for (const char* title : {"Number of point", "X coordinate", "Y coordinate"}) {
        xls->SetCellString(row, column++, title);
    }
    // A null entry marks an absent polarization. The title loop and the value loop both skip it,
    // which keeps them aligned: TE alone or TM alone takes columns 3 to 8, and with both present
    // TE takes 3 to 8 and TM 9 to 14.
    const SNearFieldPolarization* present[2] = {te ? &side.te : nullptr, tm ? &side.tm : nullptr};
    const char* names[2] = {"TE", "TM"};
    for (int p = 0; p < 2; ++p) {
        if (present[p] == nullptr) {
            continue;
        }
        const std::string n = names[p];
        for (const std::string& title :
             {"Campl " + n + ", Re", "Campl " + n + ", Im", "Nder " + n + ", Re",
              "Nder " + n + ", Im", "Tder " + n + ", Re", "Tder " + n + ", Im"}) {
            xls->SetCellString(row, column++, title);
        }
    }
    ++row;
    for (int i = 1; i <= points; ++i, ++row) {
        column = 0;
        xls->SetCellLong(row, column++, i);
        xls->SetCellDouble(row, column++, side.collocationX.GetAt(i));
        xls->SetCellDouble(row, column++, side.collocationY.GetAt(i));
        for (const SNearFieldPolarization* field : present) {
            if (field == nullptr) {
                continue;
            }
            // The order of these six arrays must match the order of the six titles above.
            for (const CSmartArrayD* values :
                 {&field->amplitudeRe, &field->amplitudeIm, &field->normalDerivativeRe,
                  &field->normalDerivativeIm, &field->tangentialDerivativeRe,
                  &field->tangentialDerivativeIm}) {
                xls->SetCellDouble(row, column++, values->GetAt(i));
            }
        }
    }
}

// The failure row of a step: the result text with its first line break replaced by ": ".
bool WriteFailureRow(const CStepOutParams& step, CExcelFile* xls) {
    std::string text = GetResultText(step);
    const size_t lineEnd = text.find("\r\n");
    // Only the first break is replaced; a text without one goes out unchanged, and later breaks
    // stay in the cell. "A\r\nB" becomes "A: B".
    if (lineEnd != std::string::npos) {
        text.replace(lineEnd, 2, ": ");
    }
    return xls->SetCellString(xls->GetMaxRow() + 1, 0, text) != 0;
}

} // namespace

// The summary rows come first, counted by `r`; after that WriteOrderTableHead supplies the row
// again for each table. The result is always 1.
int ExportXls(COutParams& out, CExcelFile* xls, const COutParamsForTransmittedOrders* transmitted) {
    const int polarization = out.PolarizationType().GetValue();
    const bool both = HasBothPolarizations(out);
    int r = xls->GetMaxRow() + 1;

    const char* energies[3][4] = {
        {"Energy balance (TE)", "Absorption (TE)", "Reflected energy (TE)",
         "Transmitted energy (TE)"},
        {"Energy balance (TM)", "Absorption (TM)", "Reflected energy (TM)",
         "Transmitted energy (TM)"},
        {"Energy balance", "Absorption", "Reflected energy", "Transmitted energy"}};
    // Only the labels depend on the polarization; the same four totals are written in all three
    // cases, in the order of the labels.
    const int set = polarization == OUT_POLARIZATION_TE   ? 0
                    : polarization == OUT_POLARIZATION_TM ? 1
                                                          : 2;
    const CRealParam* values[4] = {&out.EnergyBalance(), &out.Absorption(), &out.ReflectedEnergy(),
                                   &out.TransmittedEnergy()};
    for (int i = 0; i < 4; ++i, ++r) {
        xls->SetCellString(r, 0, energies[set][i]);
        xls->SetCellDouble(r, 1, values[i]->GetValue());
    }
    xls->SetCellString(r, 0, "Phase of incident radiation, deg");
    xls->SetCellDouble(r++, 1, Deg(out.PhaseOfIncidence()));
    xls->SetCellString(r, 0, "Condition number");
    xls->SetCellDouble(r++, 1, out.ConditionNumber().GetValue());
    xls->SetCellString(r, 0, "Critical angles parameter");
    xls->SetCellDouble(r++, 1, out.CriticalAngles().GetValue());
    xls->SetCellString(r, 0, "RI was extrapolated");
    // Only the value 1 counts as extrapolated; the layer number then goes in column 2 of the same
    // row.
    if (out.ExtrapolationFlag().GetValue() == 1) {
        xls->SetCellString(r, 1, "Yes, layer number:");
        xls->SetCellLong(r, 2, out.FirstExtrapolatedLayer().GetValue());
    } else {
        xls->SetCellString(r, 1, "No");
    }
    ++r;
    if (both) {
        const char* labels[8] = {
            "Energy balance TE", "Absorption TE", "Reflected energy TE", "Transmitted energy TE",
            "Energy balance TM", "Absorption TM", "Reflected energy TM", "Transmitted energy TM"};
        const CRealParam* split[8] = {&out.EnergyBalanceTE(),   &out.AbsorptionTE(),
                                      &out.ReflectedEnergyTE(), &out.TransmittedEnergyTE(),
                                      &out.EnergyBalanceTM(),   &out.AbsorptionTM(),
                                      &out.ReflectedEnergyTM(), &out.TransmittedEnergyTM()};
        for (int i = 0; i < 8; ++i, ++r) {
            xls->SetCellString(r, 0, labels[i]);
            xls->SetCellDouble(r, 1, split[i]->GetValue());
        }
    }

    // Reflected orders, every order of the block's range.
    r = WriteOrderTableHead(xls, "Reflected orders:", polarization, both);
    const double azimuth = Deg(out.AzimuthReflected());
    // The order number itself is the index into the arrays. If the minimum exceeds the maximum,
    // the table is just its heading and header.
    for (int m = out.GetMinReflectedOrder(); m <= out.GetMaxReflectedOrder(); ++m, ++r) {
        xls->SetCellLong(r, 0, m);
        xls->SetCellDouble(r, 1, out.Efficiency().GetAt(m).GetValue());
        xls->SetCellDouble(r, 2, out.DiffractionAngle().GetAt(m).GetValueIn(ANGLE_UNIT_DEG));
        // The phase array is empty when both polarizations are present, so it may be read only in
        // the other branch.
        if (both) {
            xls->SetCellDouble(r, 3, out.EfficiencyTE().GetAt(m).GetValue());
            xls->SetCellDouble(r, 4, out.EfficiencyTM().GetAt(m).GetValue());
        } else {
            xls->SetCellDouble(r, 3, out.Phase().GetAt(m).GetValueIn(ANGLE_UNIT_DEG));
            xls->SetCellDouble(r, 4, out.Amplitude().GetAt(m).GetValue());
        }
        xls->SetCellDouble(r, 5, azimuth);
        const int flag = out.OrderFlag().GetAt(m).GetValue();
        if (flag == ORDER_FLAG_RAYLEIGH) {
            xls->SetCellString(r, 6, "This order is rayleigh");
        } else if (flag == ORDER_FLAG_NOT_IN_CENTRAL) {
            xls->SetCellString(r, 6,
                               "This order does not exist for central section and central plane "
                               "wave");
        }
    }

    // Transmitted orders; their existence value 2 marks a Rayleigh order.
    int first = 0;
    // The transmitted table, heading included, is left out when no transmitted data is passed or
    // GetExistingRange returns false.
    int last = -1;
    if (transmitted != nullptr && transmitted->GetExistingRange(&first, &last)) {
        r = WriteOrderTableHead(xls, "Transmitted orders:", polarization, both);
        const double transmittedAzimuth = Deg(out.AzimuthTransmitted());
        for (int m = first; m <= last; ++m, ++r) {
            xls->SetCellLong(r, 0, m);
            xls->SetCellDouble(r, 1, transmitted->GetEfficiency(m));
            // Polar angle and phase are written as returned, without the unit conversion used for
            // reflected orders, so these getters have to deliver degrees to agree with the header.
            xls->SetCellDouble(r, 2, transmitted->GetPolarAngle(m));
            if (both) {
                xls->SetCellDouble(r, 3, transmitted->GetEfficiencyTE(m));
                xls->SetCellDouble(r, 4, transmitted->GetEfficiencyTM(m));
            } else {
                xls->SetCellDouble(r, 3, transmitted->GetPhase(m));
                xls->SetCellDouble(r, 4, transmitted->GetAmplitude(m));
            }
            xls->SetCellDouble(r, 5, transmittedAzimuth);
            // Orders between first and last get a row whatever Exists returns; the value 2 only
            // adds the remark.
            if (transmitted->Exists(m) == 2) {
                xls->SetCellString(r, 6, "This order is rayleigh");
            }
        }
    }
    return 1;
}

// The last row is asked for again after the upper side is written. The extra row in the offset
// separates the sides: if the upper one ends at row 205, the lower heading goes to 207.
int ExportXls(const CNearFieldParams& nearField, CExcelFile* xls) {
    WriteSide(nearField.upper, "Upper border, top side", xls, xls->GetMaxRow() + 1);
    if (nearField.twoSides != 0) {
        WriteSide(nearField.lower, "Lower border, bottom side", xls, xls->GetMaxRow() + 2);
    }
    return 1;
}

// The failure check comes before the result, so a failed step shows its reason even if it holds
// output. A successful step without output leaves just the titles and still returns true. `brief`
// affects the title call only.
bool ExportFarFieldXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls, int column,
                       bool brief) {
    if (!ExportFarFieldTitleXls(step, plan, xls, column, brief)) {
        return false;
    }
    if (step.status.ok == 0) {
        return WriteFailureRow(step, xls);
    }
    if (step.outParams) {
        return ExportXls(*step.outParams, xls, step.transmittedOrders.get()) != 0;
    }
    return true;
}

// Follows the same sequence as ExportFarFieldXls, with the near-field titles and record.
bool ExportNearFieldXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls, int column,
                        bool brief) {
    if (!ExportNearFieldTitleXls(step, plan, xls, column, brief)) {
        return false;
    }
    if (step.status.ok == 0) {
        return WriteFailureRow(step, xls);
    }
    if (step.nearField) {
        return ExportXls(*step.nearField, xls) != 0;
    }
    return true;
}
