#include "sulcarel/profile_file_writer.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "kernel/border_profile_format.h"
#include "sulcarel/gt_polygon_clength_rand.h"

namespace {

constexpr char kCannotRewrite[] = "The file cannot be rewritten!";

std::string G(double v) {
    return FormatProfileNumber(v, EProfileNumberForm::General);
}

std::string G12(double v) {
    return FormatProfileNumber(v, EProfileNumberForm::General12);
}

std::string I(int64_t v) {
    return FormatProfileInteger(v);
}

// The number a cell holds, as the formatted input reads it: "45°" is 45, text without a number
// is 0.
double CellValue(const std::string& text) {
    return ParseNumberC(text.c_str(), nullptr);
}

// "T S - <text>", the numbers as the document has them.
std::string HeaderStart(int type, int subtype, const char* text) {
    return I(type) + " " + I(subtype) + " - " + text;
}

// "Randomize options: %lg %i %i %lg %lg": the settings of a shape or series record, the second
// value always 0 (the largest deviation is not written).
std::string ShapeSettingsLine(const SRandomizeSettings& s) {
    return kRandomizeOptionsKeyword + G(s.rmsRoughness) + " " + I(0) + " " + I(s.randomizedPoints) +
           " " + G(s.shiftFromBegin) + " " + G(s.shiftFromEnd) + "\n";
}

// The text of a document of types 0 … 3; false when the record or the subtype does not fit.
bool DocumentText(const CTextTable& table, int type, int subtype, const CProfileRecord& record,
                  double period, double psc, std::string& t) {
    const auto cell = [&table](int row, int column) { return table.GetCell(row, column); };
    const double scale = period * psc;
    const int rows = table.GetRowCount();
    switch (type) {
    case kSulcarelTrapezoidal:
    case kSulcarelSineTrapezoidal: {
        const bool trapezoid = type == kSulcarelTrapezoidal;
        const char* text = ProfileFileTypeText(type, trapezoid ? subtype : (subtype == 0 ? 0 : 1));
        const SRandomizeSettings* settings = nullptr;
        if (trapezoid && record.GetTrapezoid())
            settings = &record.GetTrapezoid()->randomize;
        if (!trapezoid && record.GetSineTrapezoid())
            settings = &record.GetSineTrapezoid()->randomize;
        if (!text || !settings || table.GetColumnCount() < 2)
            return false;
        t += HeaderStart(type, subtype, text) + "\n";
        t += ShapeSettingsLine(*settings);
        t += ProfilePeriodLine(period, EProfileNumberForm::General);
        // Left and right (angles or frequencies) as they stand; the lengths in period units.
        for (int row = 0; row < rows; ++row) {
            const double v = CellValue(cell(row, 1));
            t += G12(row < 2 ? v : v / period) + " \n";
        }
        return true;
    }
    case kSulcarelTrigonometric: {
        const STrigProfile* series = record.GetTrig();
        if (!series || table.GetColumnCount() < 4)
            return false;
        t += HeaderStart(type, subtype, ProfileFileTypeText(type, 0));
        t += series->converted ? std::string(kProfileConvertedSuffix) + "\n" : " \n";
        t += ShapeSettingsLine(series->randomize);
        t += ProfilePeriodPscLine(period, psc, EProfileNumberForm::General);
        for (int row = 0; row < rows; ++row)
            t += cell(row, 1) + " " + cell(row, 2) + " " + G12(CellValue(cell(row, 3)) / scale) +
                 " \n";
        return true;
    }
    case kSulcarelPolygonal: {
        const CGTPolygon* polygon = record.GetPolygon();
        if (!polygon || table.GetColumnCount() < 3)
            return false;
        t += HeaderStart(type, subtype, ProfileFileTypeText(type, 0));
        t += polygon->randomized ? std::string(kProfileRandomizedSuffix) + "\n" : "\n";
        if (polygon->IsCorrelationLengthRandomized()) {
            // The seventh value is the correlation length (a plain polygon keeps its step
            // there), and the line keeps the blank before its end that this form always had.
            // Read back, the line gives a plain randomised polygon.
            const auto& correlated = dynamic_cast<const CGTPolygonCLengthRand&>(*polygon);
            SProfileRandomizeOptions o = polygon->GetRandomizeOptions();
            o.step = correlated.GetCorrelationLength();
            t += kRandomizeOptionsKeyword + FormatProfileRandomizeValues(o) + " \n";
        } else if (polygon->randomized) {
            t += kRandomizeOptionsKeyword +
                 FormatProfileRandomizeValues(polygon->GetRandomizeOptions()) + "\n";
        }
        t += ProfilePeriodPscLine(period, psc, EProfileNumberForm::General);
        // Every row, the end rows included, in period units. An X that shows the period itself
        // is one period: a period of more than twelve digits shows in twelve, and that text
        // divided by the period would fall short of 1, so that the last row would no longer
        // end the period of the file.
        const std::string onePeriod = G12(period);
        for (int row = 0; row < rows; ++row) {
            const std::string& x = cell(row, 1);
            t += (x == onePeriod ? std::string("1") : G12(CellValue(x) / period)) + " " +
                 G12(CellValue(cell(row, 2)) / scale) + " \n";
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool WriteProfileDocument(const CTextTable& table, int type, int subtype,
                          const CProfileRecord& record, double period, double psc,
                          const std::string& path) {
    bool written = false;
    if (type == kSulcarelCubicSpline) {
        const SCubicSplineCurve* curve = record.GetSpline();
        written = curve && curve->SaveToFile(path, period);
    } else {
        std::string text;
        written = DocumentText(table, type, subtype, record, period, psc, text) &&
                  WriteProfileFileText(path, text);
    }
    if (!written)
        ReportMessage(kCannotRewrite, "Sulcarel", EMessageIcon::Warning);
    return written;
}

bool WriteConvertedSeriesFile(const std::string& path, const std::vector<STrigTerm>& terms,
                              const SConvertedSeriesSettings* settings) {
    std::string t = ProfileHeaderLine(PROFILE_FILE_TRIGONOMETRIC, 0, kProfileConvertedSuffix);
    if (settings)
        t += kRandomizeOptionsKeyword + G(settings->rmsRoughness) + " " + I(settings->unusedCount) +
             " " + I(settings->randomizedPoints) + " " + G(settings->shiftFromBegin) + " " +
             G(settings->shiftFromEnd) + " " + I(settings->maxDeviationToRms) + "\n";
    t += "Period: 1 PSC: 1\n";
    for (const STrigTerm& term : terms)
        t += std::string(term.cosine ? "C " : "S ") + I(term.harmonic) + " " +
             G12(term.coefficient) + " \n";
    return WriteProfileFileText(path, t);
}

bool WriteImportedPolygonFile(const std::string& path, const CTextTable& rows) {
    if (rows.GetColumnCount() < 2)
        return false;
    std::string t = ProfileHeaderLine(PROFILE_FILE_POLYGONAL, 0) + "Period: 1 PSC: 1\n";
    for (int row = 0; row < rows.GetRowCount(); ++row)
        t += rows.GetCell(row, 0) + " " + rows.GetCell(row, 1) + "\n";
    return WriteProfileFileText(path, t);
}
