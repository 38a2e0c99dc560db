// The rules of the order report list (CTabReportList) and of the text report view
// (CLvxRichTextView), without the toolkit: which columns a step's list shows, their titles with
// units, each cell's text, the rows of a line, the highlighted (Rayleigh) orders, the header's
// unit cycle and the format menu's record; and where a text report is read from.
//
// Column ids: 0 the order number, record index + 1 for the twelve column records of the order
// selection (1 "Eff." … 11 "Phase diff.", 12 "Comment"). The list's columns are given as the
// ids by list position.
//
// The polarization that decides which cells hold values is the task input's; the far-field
// output's decides only whether "Eff." is left out for TE light. A step without far-field
// output (only transmitted orders) falls back on the input's for that too.
#pragma once

#include <string>
#include <vector>

class CExcelFile;
class CInParams;
class CLvxOrderSelection;
class CScanParams;
class CStepOutParams;

inline constexpr int kOrderNumberColumnId = 0;
inline constexpr int kOrderCommentColumnId = 12;
// The narrowest a column of the order report may be dragged, in pixels.
inline constexpr int kOrderReportMinColumnWidth = 24;
// The report list's font ("Times New Roman") in tenths of a point, and its zoom bounds, are
// those of the user table view (table_view_rules.h).

// What one order report shows: none of it owned.
struct SOrderReport {
    const CLvxOrderSelection* selection = nullptr;
    CStepOutParams* step = nullptr;
    const CInParams* in = nullptr;
    bool reflected = true;

    // The selection, the step and the input are all present.
    bool IsComplete() const { return selection != nullptr && step != nullptr && in != nullptr; }
};

// The polarization the cells follow: the input's type (0 TE, 1 TM, 2 non-polarized, 3
// general); -1 without an input.
int OrderReportCellPolarization(const SOrderReport& report);
// The polarization that leaves "Eff." out: the far-field output's type, the input's without one.
int OrderReportColumnPolarization(const SOrderReport& report);

struct SOrderReportColumns {
    std::vector<int> ids; // by list position; ids[0] is always 0
    int width = 0;        // every column's width
};
// The header the list builds in a client area `clientWidth` wide: "Order #" and every visible
// record, "Eff." left out for TE; the width shares the client width among 1 + the visible
// records counted whatever the polarization. Without a complete report only "Order #".
SOrderReportColumns OrderReportColumns(const SOrderReport& report, int clientWidth);

// The title of record `record`: the name, the angle records (3, 4, 7 to 10) with ", deg",
// ", grad" or ", radian"; "--" above 11. The order number's title is "Order #".
std::string OrderReportColumnTitle(const CLvxOrderSelection& selection, int record);
inline constexpr const char* kOrderNumberTitle = "Order #";

// The orders of the report's line from its highest to its lowest, hidden ones left out; none
// when the step has no output for the line (far field for reflected, transmitted-order output
// for transmitted) or the line is empty.
std::vector<int> OrderReportRows(const SOrderReport& report);

// The text of the cell of `order` at list position `position` of the header `ids`: "--" where
// the column's condition does not hold, numbers in the digits and notation of record
// `position`. Empty for an incomplete report, a position outside the header and, in the
// reflected line, an order below the far-field arrays. The parameter model's CLvxException (an
// order outside its arrays) passes through.
std::string OrderReportCellText(const SOrderReport& report, const std::vector<int>& ids, int order,
                                int position);

// A Rayleigh order: in the reflected line an order within the flag array whose flag is 0; in
// the transmitted line one whose existence flag is 2.
bool IsOrderReportHighlighted(const SOrderReport& report, int order);
// The comment of an order ("Rayleigh order", "Additional order" or empty).
std::string OrderReportComment(const SOrderReport& report, int order);

// The header click on a column of id `id`: an angle column's unit steps deg -> radian -> grad ->
// deg. False, nothing changed, for the order number and the non-angle columns.
bool CycleOrderReportUnit(CLvxOrderSelection& selection, int id);
// The record whose format the format menu at list position `position` (of a column of id `id`)
// reads and sets; -1 where no menu opens (the order number, the comment, beyond record 11).
int OrderReportFormatRecord(int position, int id);

// The body of the order report's workbook, below the task header: the step's title rows (the
// scanning of the step's own context), a row of the column titles `titles` (98 characters at
// most), then per row its order as an integer and the cell texts. False at the first cell write
// that fails; nothing more is written then.
bool WriteOrderReportXls(CExcelFile& xls, const SOrderReport& report, CScanParams* plan,
                         const std::vector<int>& ids, const std::vector<std::string>& titles,
                         const std::vector<int>& rows);

// ---- the text report view

// The three report types, by item of the "Report type" list: code 1 far field, 0 near field,
// 2 input.
inline constexpr const char* kTextReportTypeNames[3] = {
    "Far field parameters", "Near field parameters", "Input parameters"};
inline constexpr int kTextReportTypeCodes[3] = {1, 0, 2};
inline constexpr const char* kTemporaryReportName = "Temporary";

// The temporary report of instance slot `slot`: "report<slot + 1>.tmp".
std::string TemporaryReportName(int slot);

// Where the text report view reads a report from: the saved file when it exists (its name
// shown, "Save" off, "Delete" on), else the temporary one rewritten ("Temporary", "Save" on,
// "Delete" off).
struct STextReportSource {
    bool saved = false;
    std::string path;      // the file streamed into the view
    std::string shownName; // "Report file"
    bool canSave = false;
    bool canDelete = false;
};
STextReportSource TextReportSource(const std::string& resultsFolder, const std::string& savedName,
                                   bool savedExists, int slot);
