// The table exchange commands of Indexelle's main window: the export of the active document's
// table, its data columns (wavelength, Re and Im) with the texts its cells show, to delimited
// text or to a workbook; and the import of a table of wavelength, n and k from either, in a
// chosen wavelength unit, as a new library file opened as a document.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "editors/common/table_exchange.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/editor_file_dialogs.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/ri_file_dialogs.h"
#include "indexelle/app/wavelength_units_dialog.h"
#include "indexelle/ri_library_file.h"
#include "indexelle/ri_table.h"
#include "indexelle/ri_table_import.h"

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

void Tell(const std::string& text) {
    ReportMessage(text, CIndexelleDoc::kCaption, EMessageIcon::Warning);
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
    if (csv && !m_delimiterDialog->AskDelimiter(delimiter))
        return;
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

void CMainFrame::OnImport(bool csv) {
    const char* failed = csv ? "There were some errors during CSV importing!"
                             : "There were some errors during Excel importing!";
    // 1. The rows, three columns of each.
    CTextTable rows(csv ? kRICsvImportRows : kRIWorkbookImportRows, kRIImportColumns);
    // 2. The file; 3. the delimiter (CSV).
    std::string source;
    if (!PromptOpenFile(this,
                        csv ? LibraryFolderForm("Import from CSV", kCsvFilter, "")
                            : LibraryFolderForm("Import from Excel", kExcelFilter, ""),
                        source))
        return;
    char delimiter = ' ';
    if (csv && !m_delimiterDialog->AskDelimiter(delimiter))
        return;
    // 4. The unit, asked by a new dialog each time.
    CSelectWLUnitsDialog units(this);
    units.ShowModal();
    if (units.IsCancelled()) {
        units.SetCancelled(false);
        return;
    }
    m_wavelengthUnit = units.GetUnitIndex();
    // 5. Read. A table that is not all numbers, that no library file holds or that could not be
    // read whole writes nothing: a file written from it would lose rows or never open.
    const int count = csv ? ImportTableFromCsv(source, rows, delimiter, IndexelleExchangeForm())
                          : ImportTableFromExcel(source, rows, true, IndexelleExchangeForm());
    SRITableVersion version;
    switch (MakeImportedRIVersion(rows, count, m_wavelengthUnit, version)) {
    case ERIImport::Ready:
        break;
    case ERIImport::TooLarge:
        Tell(RILibraryReadMessage(ERILibraryRead::TooLarge, source));
        return;
    case ERIImport::NoRows:
    case ERIImport::BadCell:
    case ERIImport::ReadFailed:
        Tell(failed);
        return;
    }
    // 6. The new library file, written whole or not at all, the second column as read.
    std::string target;
    if (!PromptSaveFile(this, LibraryFileDialogForm("Save As", ""), target))
        return;
    CIndexelleApp* app = CIndexelleApp::GetApp();
    // A document open on that file keeps its unsaved changes unless the user gives them up.
    if (app != nullptr && !app->MayReplaceOpenFile(target))
        return;
    if (!WriteRILibraryFile(version, target, false)) {
        Tell("The file cannot be rewritten!");
        return;
    }
    // 7. Opened as a document (one open on the file is read again); its reader checks the rows.
    if (app != nullptr)
        app->OpenReplacedFile(target);
}
