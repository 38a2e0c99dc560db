/*
 * Turns profile tables and records into plain value rows for export, and checks imported rows
 * before they are used as polygon nodes. Export reads a polygon or spline from the record's nodes
 * and otherwise copies the table's value columns. Import rewrites its table in place, and numbers
 * converted here go through G12, so they have one text form.
 */
#include "sulcarel/profile_table_exchange.h"

#include "common/number_text.h"
#include "sulcarel/profile_records.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {

std::string G12(double value) {
    return FormatGeneralC(value, 12);
}

CTextTable ValueColumns(const CTextTable& table) {
    // Without this test a table with no columns would ask for −1 columns.
    const int columns = table.GetColumnCount() > 0 ? table.GetColumnCount() - 1 : 0;
    CTextTable values(table.GetRowCount(), columns);
    for (int row = 0; row < table.GetRowCount(); ++row)
        for (int column = 0; column < columns; ++column)
            values.SetCell(row, column, table.GetCell(row, column + 1));
    return values;
}

void AddNode(CTextTable& rows, double x, double y) {
    rows.InsertRow(rows.GetRowCount(), {G12(x), G12(y)});
}

bool IsBlank(char c) {
    // The cast matters because isspace is undefined for negative char values other than EOF.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

CTextTable ProfileExportTable(int type, const CTextTable& table, const CProfileRecord& record,
                              double psc) {
    if (type == kSulcarelPolygonal && record.GetPolygon() != nullptr) {
        CTextTable rows(0, 2);
        AddNode(rows, 0.0, 0.0);
        // With psc 0.5 a node (0.25, 0.4) becomes the row 0.25, 0.2.
        for (const SGTNode& node : record.GetPolygon()->nodes)
            AddNode(rows, node.x, node.y * psc);
        AddNode(rows, 1.0, 0.0);
        return rows;
    }
    if (type == kSulcarelCubicSpline && record.GetSpline() != nullptr) {
        CTextTable rows(0, 2);
        for (const SGTNode& node : record.GetSpline()->nodes)
            AddNode(rows, node.x, node.y * psc);
        return rows;
    }
    if (type < kSulcarelTrapezoidal || type >= kSulcarelNoProfile)
        return CTextTable();
    return ValueColumns(table);
}

bool NormalizeImportedPolygonRows(CTextTable& rows) {
    if (rows.GetColumnCount() < 2)
        return false;
    for (int row = 0; row < rows.GetRowCount(); ++row)
        for (int column = 0; column < 2; ++column) {
            const std::string& text = rows.GetCell(row, column);
            const char* end = nullptr;
            const double value = ParseNumberC(text.c_str(), &end);
            if (end == text.c_str() || !std::isfinite(value))
                return false;
            // For "0.5 0.7" the parse ends after 0.5, the blank passes and the next 0 refuses the
            // table.
            for (const char* rest = end; *rest != '\0'; ++rest)
                if (!IsBlank(*rest))
                    return false;
            // The text may hold a zero byte of its own: the whole cell must have been read.
            if (static_cast<size_t>(end - text.c_str()) + std::string(end).size() != text.size())
                return false;
            // Written last, once `text` and `end` are no longer needed.
            rows.SetCell(row, column, G12(value));
        }
    return true;
}
