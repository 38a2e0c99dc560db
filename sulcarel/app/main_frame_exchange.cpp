// The table exchange commands of Sulcarel's main window: the export of the active document's
// table to CSV or to a workbook, and the import of a two-column table as a new polygonal
// profile document.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "editors/common/table_exchange.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/editor_file_dialogs.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/profile_file_writer.h"
#include "sulcarel/profile_table_exchange.h"

namespace {

constexpr const char* kCsvFilter =
    "Comma Separated Values Files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr const char* kCsvImportFilter = "Comma Separated Values Files (*.csv)|*.csv|Earlier "
                                         "Lumavex Files (*.xy)|*.xy|All Files (*.*)|*.*||";
constexpr const char* kExcelFilter =
    "MS Excel Files (*.xls)|*.xls|MS Excel 2007 Files (*.xlsx)|*.xlsx||";
constexpr const char* kExcelImportFilter =
    "MS Excel Files (*.xls)|*.xls|MS Excel 2007 Files (*.xlsx)|*.xlsx|All Files (*.*)|*.*||";
constexpr const char* kImportedProfileFilter =
    "Lumavex Groove Profile Files (*.ggp)|*.ggp|All Files (*.*)|*.*||";

SFileDialogForm ProfileFolderForm(const char* caption, const char* filter, const char* ending) {
    SFileDialogForm form;
    form.caption = caption;
    GetBorderProfilesFolder(form.folder);
    form.filter = filter;
    form.defaultEnding = ending;
    return form;
}

void Tell(const char* text) {
    ReportMessage(text, CSulcarelDoc::kCaption, EMessageIcon::Warning);
}

} // namespace

void CMainFrame::OnExport(bool csv) {
    CSulcarelDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().GetGraph().IsProfileReady())
        return;
    // 1. The delimiter first (CSV).
    char delimiter = ' ';
    if (csv && !m_delimiterDialog->AskDelimiter(delimiter))
        return;
    // 2. The file.
    std::string path;
    if (!PromptSaveFile(this,
                        csv ? ProfileFolderForm("Export to CSV", kCsvFilter, ".csv")
                            : ProfileFolderForm("Export to Excel", kExcelFilter, ".xls"),
                        path))
        return;
    // 3. The table as the document holds it; 4. written.
    const CSulcarelDoc& doc = document->Core();
    const CTextTable table =
        ProfileExportTable(doc.GetType(), doc.GetTable(), doc.GetGraph().GetRecord(),
                           doc.GetGraph().GetScalingCoefficient());
    if (csv)
        ExportTableToCsv(table, path, delimiter, SulcarelExchangeForm());
    else
        ExportTableToExcel(table, path, SulcarelExchangeForm());
}

void CMainFrame::OnImport(bool csv) {
    const char* failed = csv ? "There were some errors during CSV importing!"
                             : "There were some errors during Excel importing!";
    // 1. The rows a polygon may have, of two columns.
    CTextTable rows(kPolygonImportRows, 2);
    // 2. The file; 3. the delimiter (CSV).
    std::string source;
    if (!PromptOpenFile(this,
                        csv ? ProfileFolderForm("Import from CSV", kCsvImportFilter, "")
                            : ProfileFolderForm("Import from Excel", kExcelImportFilter, ""),
                        source))
        return;
    char delimiter = ' ';
    if (csv && !m_delimiterDialog->AskDelimiter(delimiter))
        return;
    // 4. Read; 5. no rows, a file that cannot be read or holds more rows than a polygon, or a
    // cell that is not one number: nothing is written.
    const int count = csv ? ImportTableFromCsv(source, rows, delimiter, SulcarelExchangeForm())
                          : ImportTableFromExcel(source, rows, false, SulcarelExchangeForm());
    if (count <= 0) {
        Tell(failed);
        return;
    }
    rows.SetRowCount(count);
    if (!NormalizeImportedPolygonRows(rows)) {
        Tell(failed);
        return;
    }
    // 6. The new profile file.
    std::string target;
    if (!PromptSaveFile(this, ProfileFolderForm("Save As", kImportedProfileFilter, ".ggp"), target))
        return;
    CSulcarelApp* app = CSulcarelApp::GetApp();
    // A document open on that file keeps its unsaved changes unless the user gives them up.
    if (app != nullptr && !app->MayReplaceOpenFile(target))
        return;
    if (!WriteImportedPolygonFile(target, rows)) {
        Tell("The file cannot be rewritten!");
        return;
    }
    // 7. Opened as a new document (one open on the file is read again); its reader words its
    // refusals for an import.
    if (app == nullptr)
        return;
    m_importOpening = true;
    app->OpenReplacedFile(target);
    m_importOpening = false;
}
