// The table export commands of Indexelle's main window: the active document's table, its data
// columns (wavelength, Re and Im) with the texts its cells show, to delimited text or to a
// workbook.
#include "common/data_folders.h"
#include "editors/common/table_exchange.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/editor_file_dialogs.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/ri_table.h"

namespace {

constexpr const char* kCsvFilter =
    "Comma Separated Values Files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr const char* kExcelFilter =
    "MS Excel Files (*.xls)|*.xls|MS Excel 2007 Files (*.xlsx)|*.xlsx|All Files (*.*)|*.*||";

SFileDialogForm LibraryFolderForm(const char* caption, const char* filter, const char* ending) {
    SFileDialogForm form;
    form.caption = caption;
    GetRefractiveIndicesFolder(form.folder);
    form.filter = filter;
    form.defaultEnding = ending;
    return form;
}

} // namespace

CTextTable IndexelleExportTable(const CTextTable& table, int dataColumns) {
    const int columns = std::min(dataColumns, table.GetColumnCount() - 1);
    CTextTable out(table.GetRowCount(), std::max(0, columns));
    for (int row = 0; row < table.GetRowCount(); ++row)
        for (int c = 0; c < columns; ++c)
            out.SetCell(row, c, table.GetCell(row, c + 1));
    return out;
}

void CMainFrame::OnExport(bool csv) {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().HasTable())
        return;
    // 1. The delimiter first (CSV).
    char delimiter = ' ';
    if (csv) {
        m_delimiterDialog->ShowModal();
        if (m_delimiterDialog->IsCancelled()) {
            m_delimiterDialog->SetCancelled(false);
            return;
        }
        delimiter = m_delimiterDialog->GetDelimiter();
    }
    // 2. The file.
    std::string path;
    if (!PromptSaveFile(this,
                        csv ? LibraryFolderForm("Export to CSV", kCsvFilter, ".csv")
                            : LibraryFolderForm("Export to Excel", kExcelFilter, ".xls"),
                        path))
        return;
    // 3. The data columns of every row, as the table shows them; 4. written.
    const CListCtrlEx* list = document->GetTableList();
    const int columns = list != nullptr ? list->GetDataColumnCount() : kRIColumnCount - 1;
    const CTextTable table = IndexelleExportTable(document->Core().GetTable(), columns);
    if (csv)
        ExportTableToCsv(table, path, delimiter, IndexelleExchangeForm());
    else
        ExportTableToExcel(table, path, IndexelleExchangeForm());
}
