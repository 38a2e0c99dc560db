/*
 * Shows a text report of the step selected in the tree and lets the user save, delete, export and
 * print it. A change of step, report type or report files leads to BuildReport, which picks the
 * saved file or writes a temporary one and loads it into the text control. Saving and deleting
 * change the file on disk, then tell the other program instances and rebuild, so the shown text
 * comes from a file in either case. Export writes a workbook from the step's results, while
 * printing lays out the text currently in the control. The report type m_type and the tree's shown
 * step together decide what these operations act on.
 */
#include "gui/results/lvx_rich_text_view.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/ui/fonts.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/wx_text.h"
#include "gui/core/instance_registry.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/spreadsheet_export.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/results/order_report_rules.h"
#include "gui/results/text_report_printout.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_app.h"
#include "gui/shell/re_file.h"
#include "model/near_field_params.h"
#include "model/step_out_params.h"
#include "platform/whole_file.h"
#include "reports/excel_file.h"
#include "reports/far_field_text_report.h"
#include "reports/in_params_text_report.h"
#include "reports/xls_input_report.h"
#include "reports/xls_result_reports.h"

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <unistd.h>
#include <wx/dcprint.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

// The class names link the template to MakeRichTextControl: a custom control is created by
// comparing its name with these constants, so both places must use the same ones.
constexpr const char* kReportClass = "RichEdit20A";
constexpr const char* kStepTreeClass = "SysTreeView32";
constexpr const char* kCaption = "Lumavex";

// Describes a control that the dialog template has no kind of its own for; the class name tells
// the factory what to create.
SDialogControl Custom(const char* className, int id, int x, int y, int width, int height,
                      uint32_t flags = 0) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.className = className;
    c.id = id;
    c.flags = flags;
    return At(c, x, y, width, height);
}

// Creates the two custom controls of the template and returns null for another class name. The
// report control is read-only and does not wrap, so long report lines keep their columns and
// scroll sideways.
wxWindow* MakeRichTextControl(wxWindow* parent, const SDialogControl& c, const wxPoint& position,
                              const wxSize& size) {
    if (c.className == kReportClass)
        return new wxTextCtrl(parent, c.id, wxString(), position, size,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL |
                                  wxTE_NOHIDESEL);
    if (c.className == kStepTreeClass)
        return new CLvxScanstepTree(parent, c.id, position, size);
    return nullptr;
}

// Returns the application's print settings, so that changes to them are shared. Without an
// application object a static one is used, which lasts until the program ends and keeps the
// returned reference valid.
wxPrintData& ProgramPrintData() {
    static wxPrintData own;
    CProjectApp* app = CProjectApp::GetApp();
    return app != nullptr ? app->GetPrintData() : own;
}

// Returns the results folder as a value; callers append a file name to it directly.
std::string ResultsFolderPath() {
    std::string folder;
    GetResultsFolder(folder);
    return folder;
}

} // namespace

SDialogTemplate RichTextViewTemplate() {
    using V = CLvxRichTextView;
    SDialogTemplate t;
    t.width = 360;
    t.height = 200;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    // The right column starts at x and is w wide, with half the width of a short button. Delete
    // begins at 242 + 114 - 56 = 300, so it ends flush with the column and leaves 2 units after
    // Save, which ends at 298.
    constexpr int x = 242, w = 114, h = 14, half = 56;
    t.controls = {
        Custom(kReportClass, V::kReport, 4, 4, 232, 192),
        At(DlgText("Report type", V::kTypeLabel), x, 4, w, 8),
        At(DlgDropDown(V::kType, {}), x, 14, w, 60),
        At(DlgText("Report file", V::kFileLabel), x, 36, w, 8),
        At(DlgEdit(V::kFileName, kDlgReadOnly), x, 46, w, 12),
        At(DlgButton(V::kSave, "Save"), x, 62, half, h),
        At(DlgButton(V::kDelete, "Delete"), x + w - half, 62, half, h),
        At(DlgButton(V::kExport, "Export to XLS..."), x, 80, w, h),
        Custom(kStepTreeClass, V::kStepTree, x, 98, w, 98),
        At(DlgEdit(V::kNotes, kDlgMultiline | kDlgHidden), x, 186, w, 10),
        At(DlgButton(V::kTemp, "Temp", kDlgHidden), x, 186, 30, 10),
    };
    return t;
}

CLvxRichTextView::CLvxRichTextView(wxWindow* parent, FResultsSource results)
    : CFormViewEx(parent, kTemplateId, RichTextViewTemplate(), MakeRichTextControl),
      m_results(std::move(results)) {
    // The default source looks up the active project on each call, so the view follows a change of
    // project and gets null when none is open.
    if (!m_results)
        m_results = []() -> CLvxTaskParams* {
            CProjectDoc* document = GetActiveProjectDoc();
            return document != nullptr ? &document->GetTaskParams() : nullptr;
        };
    m_report = dynamic_cast<wxTextCtrl*>(FindWindow(kReport));
    m_fileName = dynamic_cast<wxTextCtrl*>(FindWindow(kFileName));
    m_notes = dynamic_cast<wxTextCtrl*>(FindWindow(kNotes));
    m_typeList = dynamic_cast<wxChoice*>(FindWindow(kType));
    m_tree = dynamic_cast<CLvxScanstepTree*>(FindWindow(kStepTree));
    // The tree's model gets the same source as the view, so the steps it offers and the store that
    // reports are written from belong together.
    if (m_tree != nullptr)
        m_tree->GetModel().SetResultsSource(m_results);

    Bind(wxEVT_SHOW, &CLvxRichTextView::OnShow, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, kSave);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDelete);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExportToSpreadsheet(); }, kExport);
    if (m_typeList != nullptr)
        m_typeList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            SetReportTypeItem(m_typeList->GetSelection());
        });
    // A new step in the tree and a change of the report files, sent by NotifyReportFilesChanged,
    // both end in a full rebuild, as either can change which file is shown.
    for (int command : {kStepChangedCommand, kReportFilesChanged})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { BuildReport(); }, WxIdOfResource(command));
    for (int command : {57607, 32911})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { OnPrint(); }, WxIdOfResource(command));
    for (int command : {57609, 32912})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { OnPrintPreview(); }, WxIdOfResource(command));
}

// Destroys the child windows while the members of this class still exist. Left to the base class
// destructor, they would go after the members, and an event or callback from a child could then
// reach destroyed data.
CLvxRichTextView::~CLvxRichTextView() {
    DestroyChildren();
}

CLvxTaskParams* CLvxRichTextView::GetResults() const {
    return m_results ? m_results() : nullptr;
}

// Completes the set-up once the base class has done its part: anchors, report types, font and
// minimum size come first, and the last step lays the controls out for the current client size.
void CLvxRichTextView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(kReport, kAnchorReference);
    for (int id : {kTypeLabel, kType, kFileLabel, kFileName, kSave, kDelete, kExport})
        resizer.AddControl(id, kAnchorMoveRight);
    // The tree takes up the extra height, while the other controls of the right column only move
    // sideways with the edge.
    resizer.AddControl(kStepTree, kAnchorMoveRight | kAnchorStretchDown);
    resizer.AddControl(kNotes, kAnchorMoveRight | kAnchorMoveDown);
    if (m_typeList != nullptr) {
        for (const char* name : kTextReportTypeNames)
            m_typeList->Append(name);
        m_typeList->SetSelection(0);
    }
    // The code for entry 0, matching the selection just made. It is set even when the type list is
    // missing, so m_type is valid before the first report is built.
    m_type = kTextReportTypeCodes[0];
    if (m_report != nullptr) {
        m_font = MakeFont(kTextReportFontFace, kTextReportFontPoints);
        m_report->SetFont(m_font);
    }
    resizer.EnsureMinSize(GetFormSize());
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, true);
}

// Refreshes the view when it becomes visible. Events before initialisation and events for hiding
// are ignored; UpdateData(false) then leads to DoDataExchange, which does the loading.
void CLvxRichTextView::OnShow(wxShowEvent& event) {
    event.Skip();
    if (!IsInitialised() || !event.IsShown())
        return;
    if (CMainFrame* frame = MainFrameOf(this))
        frame->DisablePictureCommands();
    UpdateData(false);
}

// Brings the tree and report up to date when data goes to the window. Nothing is read back from
// the controls, so a call for saving ends early.
void CLvxRichTextView::DoDataExchange(CDataExchange* pDX) {
    // Done before the early returns, so the tree knows its result window even when this call loads
    // nothing.
    if (m_tree != nullptr)
        m_tree->SetResultWindow(m_notes);
    if (!IsInitialised() || pDX->IsSaving() || m_tree == nullptr)
        return;
    CLvxTaskParams* store = GetResults();
    if (store == nullptr)
        return;
    // A pending refresh means the tree has to be built again from the store. Otherwise the tree is
    // kept and just the remembered step, if there is one, is selected.
    if (store->reportViewRefreshPending != 0) {
        // Cleared first: the build tells the view of the step it selects.
        store->reportViewRefreshPending = 0;
        m_tree->Build();
        m_tree->ExpandFirstStep();
        BuildReport();
    } else if (const CStepOutParams* remembered = m_tree->GetRememberedStep()) {
        m_tree->SelectStepByResult(wxTreeItemId(), remembered);
    }
}

CStepOutParams* CLvxRichTextView::GetStepResult() const {
    return m_tree != nullptr ? m_tree->GetShownStepResult() : nullptr;
}

// Returns the name under which the current step's report of the current type is saved, or an empty
// string without a step. Type 0 is the near field, 2 the input data and the remaining code the far
// field; the same split is used for writing and exporting.
std::string CLvxRichTextView::GetSavedName() const {
    if (m_tree == nullptr || GetStepResult() == nullptr)
        return {};
    switch (m_type) {
    case 0:
        return m_tree->GetNearFieldReportFileName();
    case 2:
        return m_tree->GetInputReportFileName();
    default:
        return m_tree->GetFarFieldReportFileName();
    }
}

// Takes a position in the type list, not a type code; the table translates between them. Positions
// outside 0 to 2, including the -1 for no selection, leave the type and report as they are.
void CLvxRichTextView::SetReportTypeItem(int item) {
    if (item < 0 || item > 2)
        return;
    m_type = kTextReportTypeCodes[item];
    BuildReport();
}

void CLvxRichTextView::ClearReport() {
    if (m_report != nullptr)
        m_report->Clear();
}

// Writes the report of the current step and type to path and returns whether that worked. Without
// a store or a step it returns false and touches no file. The writers get the calculating time by
// pointer, so seconds has to live until the writing is done.
bool CLvxRichTextView::WriteReportFile(const std::string& path, bool replace) {
    CLvxTaskParams* store = GetResults();
    CStepOutParams* step = GetStepResult();
    if (store == nullptr || step == nullptr)
        return false;
    const int64_t seconds = store->GetCalculatingTime();
    const auto solvedAt = static_cast<std::time_t>(store->GetSaveTime());
    const std::string taskName = store->GetTaskName();
    // The writers take a stdio stream; the whole file is written in a temporary beside the
    // target and renamed onto it only once complete, so a failed write leaves what was there.
    const auto content = [&](int fd, const std::string&) -> int {
        // The stream gets a duplicate of the descriptor because fclose closes whatever it was
        // opened on. The original stays open for WriteWholeFile, which still has to finish the
        // file.
        std::FILE* f = ::fdopen(::dup(fd), "w");
        if (f == nullptr)
            return errno;
        bool ok = false;
        switch (m_type) {
        case 0:
            ok = WriteNearFieldReport(*step, store->GetScanParams(), &store->GetInParams(), f,
                                      taskName.c_str(), solvedAt, &seconds, -1, false);
            break;
        case 2:
            ok = WriteInputReport(*step, store->GetScanParams(), &store->GetInParams(), f,
                                  taskName.c_str(), solvedAt, &seconds, -1, false);
            break;
        default:
            ok = WriteFarFieldReport(*step, store->GetScanParams(), &store->GetInParams(), f,
                                     taskName.c_str(), solvedAt, &seconds, -1, false);
            break;
        }
        // The stream is closed even if the writer failed. Buffered text may reach the disk only
        // here, so a full disk can show up first in fclose; its result counts as much as the
        // writer's.
        const bool closed = std::fclose(f) == 0;
        return ok && closed ? 0 : EIO;
    };
    return platform::WriteWholeFile(path, content, replace);
}

// Rebuilds the shown report and the button states from the current step, type and files. It can be
// called at any moment: before initialisation it does nothing, and without a step it leaves an
// empty view.
void CLvxRichTextView::BuildReport() {
    if (!IsInitialised())
        return;
    CStepOutParams* step = GetStepResult();
    // Without a step the three buttons have nothing to work on: they are shown disabled
    // rather than left to do nothing when clicked.
    for (int id : {kSave, kDelete, kExport})
        if (wxWindow* button = FindWindow(id))
            button->Enable(step != nullptr);
    if (step == nullptr) {
        ClearReport();
        if (m_fileName != nullptr)
            m_fileName->ChangeValue(wxString());
        return;
    }
    const std::string name = GetSavedName();
    const std::string folder = ResultsFolderPath();
    // Decides which file is shown and under what name, and whether Save and Delete apply,
    // depending on whether a saved report exists.
    const STextReportSource source =
        TextReportSource(folder, name, FileExists(name) != 0, GetOwnInstanceSlot());
    // A saved report is shown as it stands on disk and not written again. Only without one is the
    // temporary file produced, replacing the previous one.
    if (!source.saved && !WriteReportFile(source.path, true))
        // A temporary report that cannot be written shows nothing rather than an old one.
        std::remove(source.path.c_str());
    CREFile file;
    if (m_report != nullptr) {
        // Cleared before the file is opened, so if opening fails the control is empty and does not
        // show the previous step's text.
        m_report->Clear();
        if (file.Open(source.path, CREFile::kPlainText)) {
            file.Transfer(m_report);
            file.Close();
            // Puts the view back at the top, since loading the text can leave the insertion point
            // at its end.
            m_report->SetInsertionPoint(0);
        }
    }
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    if (m_fileName != nullptr)
        m_fileName->ChangeValue(ToWx(source.shownName));
    // Narrows the general enabling above: with a step present, Save and Delete still depend on the
    // file shown, while Export stays enabled.
    if (wxWindow* save = FindWindow(kSave))
        save->Enable(source.canSave);
    if (wxWindow* remove = FindWindow(kDelete))
        remove->Enable(source.canDelete);
}

// Tells the running instances that report files have changed, so views showing the same results
// can rebuild. Save and delete also call BuildReport themselves and so do not rely on this message
// for their own view.
void CLvxRichTextView::NotifyReportFilesChanged() {
    SendToAllInstances(kReportFilesChanged, 0, 0, false);
}

// Writes the current report under its saved name, replacing an older one. The rebuild afterwards
// runs in both cases and finds either the new file or, after a failure, what was there before.
void CLvxRichTextView::OnSave() {
    if (GetStepResult() == nullptr)
        return;
    const std::string name = GetSavedName();
    // A report that cannot be written leaves no file: the view stays on the temporary one.
    if (WriteReportFile(ResultsFolderPath() + name, true))
        NotifyReportFilesChanged();
    BuildReport();
}

// Deletes the saved report of the current step and type. After the rebuild the view shows a
// temporary report in its place, or still the saved one if the file could not be removed.
void CLvxRichTextView::OnDelete() {
    if (GetStepResult() == nullptr)
        return;
    const std::string name = GetSavedName();
    // A file that is already gone is not an error: the test comes first, so remove is not tried
    // and no warning appears. snprintf cuts a very long name to fit the buffer.
    if (FileExists(name) != 0 && std::remove((ResultsFolderPath() + name).c_str()) != 0) {
        char text[1024];
        std::snprintf(text, sizeof text, "Can't delete file %s", name.c_str());
        ReportMessage(text, kCaption, EMessageIcon::Warning);
    }
    NotifyReportFilesChanged();
    BuildReport();
}

void CLvxRichTextView::OnExportToSpreadsheet() {
    CLvxTaskParams* store = GetResults();
    CStepOutParams* step = GetStepResult();
    if (store == nullptr || step == nullptr || m_tree == nullptr)
        return;
    // A step can come without near field data, either with no object at all or with one not
    // filled. This is checked before the file dialog, so the user is not asked for a name when
    // there is nothing to write.
    const bool nearFieldEmpty = step->nearField == nullptr || step->nearField->filled == 0;
    if (m_type == 0 && nearFieldEmpty) {
        ReportMessage("Nothing to export!", kCaption, EMessageIcon::Warning);
        return;
    }
    const std::string proposal = m_type == 0   ? m_tree->GetNearFieldReportExportName()
                                 : m_type == 2 ? m_tree->GetInputReportExportName()
                                               : m_tree->GetFarFieldReportExportName();
    CLvxFileDialog dialog(false, kFileKindSpreadsheet, true, proposal.c_str());
    if (dialog.DoModal() != wxID_OK)
        return;
    // Shows the wait cursor until the function returns. It is created after the file dialog has
    // closed, so the dialog keeps the normal cursor.
    wxBusyCursor wait;
    CScanParams* plan = store->GetScanParams();
    // The header writer and the report body are handed over as functions. The body captures step
    // and plan by reference, so it must run before this method returns.
    RunSpreadsheetExport(
        dialog.GetPathWithDefaultExtension(), WriteOpenResultTaskHeader, [&](CExcelFile& xls) {
            switch (m_type) {
            case 0:
                return ExportNearFieldXls(*step, plan, &xls, -1, false);
            case 2:
                return ExportInputXls(*step, plan, &store->GetInParams(), &xls, -1, false);
            default:
                return ExportFarFieldXls(*step, plan, &xls, -1, false);
            }
        });
}

// ---- printing

CPrintMargins& CLvxRichTextView::Margins() {
    // The application's margins are shared, so a change made elsewhere applies here too. The
    // view's own object is created on first use and kept, so later calls return the same one.
    if (CProjectApp* app = CProjectApp::GetApp())
        return app->GetPrintMargins();
    if (m_ownMargins == nullptr)
        m_ownMargins = std::make_unique<CPrintMargins>();
    return *m_ownMargins;
}

namespace {

// Fills in the header and footer texts just before printing or previewing. Titles are set only if
// a header is wanted and a store is there, and the date only if a footer is wanted; otherwise the
// margins keep their earlier texts.
void SetPageTexts(CPrintMargins& margins, const CLvxTaskParams* store) {
    if (store != nullptr && margins.GetHeader()) {
        const STaskPrintTitles titles = store->GetPrintTitles();
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
    }
    if (margins.GetFooter())
        margins.SetDate(std::time(nullptr));
}

} // namespace

// Sets the page range by laying the report out for the chosen printer, as the number of lines on a
// page depends on its metrics and the margins. Without a report control or a usable printer
// context the base class sets the range.
void CLvxRichTextView::InitPrintPages(wxPrintDialogData& info) {
    wxPrinterDC dc(info.GetPrintData());
    if (m_report == nullptr || !dc.IsOk()) {
        CFormViewEx::InitPrintPages(info);
        return;
    }
    const int lines = static_cast<int>(SplitReportLines(FromWx(m_report->GetValue())).size());
    const int pages =
        static_cast<int>(LayoutTextReport(dc, MetricsOfPrinterDC(dc), Margins(), lines).size());
    info.SetMinPage(1);
    // The range must hold at least one page, so a layout of 0 pages still gives 1 to 1. With 4
    // pages it becomes 1 to 4, all of them preselected.
    info.SetMaxPage(std::max(1, pages));
    info.SetFromPage(1);
    info.SetToPage(std::max(1, pages));
}

// Prints the text in the report control. It does nothing while a preview is open or when no
// printer is available, and stops if the print dialog is not confirmed.
void CLvxRichTextView::OnPrint() {
    if (m_report == nullptr || GetOpenPrintPreview() != nullptr || !CheckPrinterAvailable())
        return;
    CPrintMargins& margins = Margins();
    // The header and footer texts are set before the printout is created with these margins, so
    // they are in place for the pages.
    SetPageTexts(margins, GetResults());
    // wxPrintDialogData copies the print settings it is given, so the choices made in the dialog
    // are held in info.
    wxPrintDialogData info(ProgramPrintData());
    CTextReportPrintout printout(SplitReportLines(FromWx(m_report->GetValue())), margins);
    if (!PreparePrintingWithDialog(info))
        return;
    PrintChosenPages(this, printout, info);
}

// Opens a preview of the report text. If one is open already it is brought to the front and no
// second one is created, even if the report has changed since.
void CLvxRichTextView::OnPrintPreview() {
    if (m_report == nullptr)
        return;
    if (wxWindow* open = GetOpenPrintPreview()) {
        open->Raise();
        return;
    }
    if (!CheckPrinterAvailable())
        return;
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, GetResults());
    const std::vector<std::string> lines = SplitReportLines(FromWx(m_report->GetValue()));
    // Two printouts are made from the same lines, as wxWidgets uses one to draw the preview and
    // another to print from it.
    ShowPrintPreview(this, new CTextReportPrintout(lines, margins),
                     new CTextReportPrintout(lines, margins), ProgramPrintData());
}
