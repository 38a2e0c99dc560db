// The conversion and randomisation commands of Sulcarel's main window (the Tools menu): the
// active document's profile turned into a new ".ggp" file, which opens as a new document; the
// source document is not changed. A bulk randomisation writes its files from a worker thread
// while the progress dialog shows how far it got.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/editor_file_dialogs.h"
#include "sulcarel/app/convert_to_poly_dialog.h"
#include "sulcarel/app/harmonics_number_dialog.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/rand_progress_dialog.h"
#include "sulcarel/app/randomize_dialogs.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/plain_randomization.h"
#include "sulcarel/profile_conversion.h"
#include "sulcarel/randgen_norm.h"
#include "sulcarel/randomization_job.h"
#include "sulcarel/randomize_entries.h"

#include <filesystem>
#include <functional>

namespace {

void Tell(const std::string& text) {
    ReportMessage(text, CSulcarelDoc::kCaption, EMessageIcon::Warning);
}

// The save dialog of every result: the border profiles folder, the profile filter, ".ggp" for a
// name typed without an ending.
bool AskResultFile(wxWindow* parent, std::string& path) {
    SFileDialogForm form;
    form.caption = "Save As";
    GetBorderProfilesFolder(form.folder);
    form.filter = CSulcarelDocument::kProfileFilter;
    form.defaultEnding = ".ggp";
    return PromptSaveFile(parent, form, path);
}

// A name up to its first dot: "p.ggp" and "p.1.ggp" give "p".
std::string Stem(const std::string& name) {
    return name.substr(0, name.find('.'));
}

} // namespace

bool CMainFrame::IsToolsCommand(int command) {
    switch (command) {
    case kCmdConvertToPolygon:
    case kCmdConvertToTrig:
    case kCmdConvertToSpline:
    case kCmdRandomize:
    case kCmdRandomizeCorrelation:
        return true;
    default:
        return false;
    }
}

void CMainFrame::CreateToolsDialogs() {
    m_convertDialog = new CConvertToPolyDialog(this);
    m_harmonicsDialog = new CHarmonicsNumberDialog(this);
    m_randomizeDialog = new CRandomizeProfileDialog(this);
    m_correlationDialog = new CProfCorrLengthRandDialog(this);
    // Made hidden: it is shown while a bulk job runs.
    m_progressDialog = new CRandProgressDialog(this);
}

void CMainFrame::SetToolsHelpOpener(const FHelpOpener& forward) {
    for (CEditorToolDialog* dialog : std::initializer_list<CEditorToolDialog*>{
             m_convertDialog, m_harmonicsDialog, m_randomizeDialog, m_correlationDialog})
        if (dialog != nullptr)
            dialog->SetHelpOpener(forward);
}

void CMainFrame::SetRandomSeeds(int seed, unsigned signSeed) {
    m_randomSeed = seed;
    m_signSeed = signSeed;
}

bool CMainFrame::RunToolsCommand(int command) {
    switch (command) {
    case kCmdConvertToPolygon:
        OnConvertToPolygon();
        return true;
    case kCmdConvertToTrig:
        OnConvertToTrig();
        return true;
    case kCmdConvertToSpline:
        OnConvertToSpline();
        return true;
    case kCmdRandomize:
        OnRandomize();
        return true;
    case kCmdRandomizeCorrelation:
        OnRandomizeCorrelation();
        return true;
    default:
        return false;
    }
}

CSulcarelDocument* CMainFrame::ReadyDocument() const {
    if (m_openDocuments <= 0)
        return nullptr;
    CSulcarelDocument* document = GetActiveDocument();
    return document != nullptr && document->Core().GetGraph().IsProfileReady() ? document : nullptr;
}

bool CMainFrame::WriteResultFile(const std::function<bool(const std::string& path)>& write,
                                 std::string* path) {
    if (!AskResultFile(this, *path))
        return false;
    if (!write(*path)) {
        Tell(kCannotRewriteMessage);
        return false;
    }
    return true;
}

bool CMainFrame::WriteResultPolygon(const CGTPolygon& polygon, const CProfileGraph& graph,
                                    std::string* path) {
    return WriteResultFile(
        [&](const std::string& to) {
            return polygon.SaveToFile(to, graph.GetScalingCoefficient(), graph.GetPeriod());
        },
        path);
}

void CMainFrame::OpenResultFile(const std::string& path) {
    // The new document's window, once active, shows its type's one subtype in the subtype box.
    if (CSulcarelApp* app = CSulcarelApp::GetApp())
        app->OpenDocumentFile(path);
}

// ---- conversions

void CMainFrame::OnConvertToPolygon() {
    CSulcarelDocument* document = ReadyDocument();
    if (document == nullptr)
        return;
    const CProfileGraph& graph = document->Core().GetGraph();
    const CProfileRecord& record = graph.GetRecord();
    // 1. Prepared from the profile every time; 2. anything but OK ends the command.
    m_convertDialog->SetChoices(InitialConvertToPolyChoices(record));
    m_convertDialog->ShowModal();
    if (m_convertDialog->IsCancelled()) {
        m_convertDialog->SetCancelled(false);
        return;
    }
    // 3. to 7. The polygon of the chosen points.
    std::string message;
    const std::unique_ptr<CGTPolygon> polygon =
        ConvertToPolygon(record, graph.GetShapeVariant(), m_convertDialog->GetChoices(), &message);
    if (polygon == nullptr) {
        if (!message.empty())
            Tell(message);
        return;
    }
    // 8. Written in the document's units and opened.
    std::string path;
    if (WriteResultPolygon(*polygon, graph, &path))
        OpenResultFile(path);
}

void CMainFrame::OnConvertToTrig() {
    CSulcarelDocument* document = ReadyDocument();
    if (document == nullptr)
        return;
    CProfileGraph& graph = document->Core().GetGraph();
    CProfileRecord& record = graph.GetRecord();
    // 1. Trapezoids and polygons only; 2. a polygon that doubles back has no series.
    std::string message;
    if (!CanConvertToTrigSeries(record, &message)) {
        if (!message.empty())
            Tell(message);
        return;
    }
    // 3. The count kept with the profile; 4. within 0 … 10001.
    m_harmonicsDialog->SetCountText(FormatC("%i", ProposedHarmonicCount(record)));
    m_harmonicsDialog->ShowModal();
    if (m_harmonicsDialog->IsCancelled()) {
        m_harmonicsDialog->SetCancelled(false);
        return;
    }
    const std::optional<int> harmonics = ReadHarmonicCount(m_harmonicsDialog->GetCountText());
    if (!harmonics) {
        Tell(kBadHarmonicCountMessage);
        return;
    }
    // 5. Kept with the profile, also when no file is written; the document is not modified.
    StoreHarmonicCount(record, *harmonics);
    // 6. to 8. The series of the outline.
    const int subtype = graph.GetShapeVariant();
    const std::vector<STrigTerm> terms = ConvertToTrigSeries(record, subtype, *harmonics);
    const SConvertedSeriesSettings settings = ConvertedSeriesSettingsOf(record);
    // 9. The file.
    std::string path;
    if (!WriteResultFile(
            [&](const std::string& to) { return WriteConvertedSeriesFile(to, terms, &settings); },
            &path))
        return;
    // 10. A file named as the active document takes its place: that window closes first (a
    // modified document asks), so the new file is not taken for the open one.
    const std::string title = FromWx(document->GetTitle());
    if (Stem(std::filesystem::path(path).filename().string()) == Stem(title))
        GetDocumentManager()->CloseDocument(document, false);
    OpenResultFile(path);
}

void CMainFrame::OnConvertToSpline() {
    CSulcarelDocument* document = ReadyDocument();
    if (document == nullptr)
        return;
    const CGTPolygon* polygon = document->Core().GetGraph().GetRecord().GetPolygon();
    if (polygon == nullptr)
        return;
    // The curve through (0, 0), the nodes and (1, 0), in period units. A file that could not
    // be written is said so, and no other file of that name is opened as the result.
    const SCubicSplineCurve curve = ConvertToCubicSpline(*polygon);
    std::string path;
    if (WriteResultFile([&](const std::string& to) { return curve.SaveToFile(to, 1.0); }, &path))
        OpenResultFile(path);
}

// ---- randomisations

void CMainFrame::OnRandomize() {
    CSulcarelDocument* document = ReadyDocument();
    if (document == nullptr)
        return;
    const CProfileGraph& graph = document->Core().GetGraph();
    const CProfileRecord& record = graph.GetRecord();
    if (record.IsEmpty())
        return;
    // 1. Resampling walks x: a polygon or curve that doubles back is refused.
    if (!CanRandomizeRecord(record)) {
        Tell(kNotFunctionRandomizeMessage);
        return;
    }
    // 2. and 3. The dialog, filled from the profile's settings.
    CRandomizeProfileDialog& dialog = *m_randomizeDialog;
    dialog.SetTexts(PlainRandomizeTextsOf(record));
    dialog.SetPolygonal(graph.GetShapeKind() == kSulcarelPolygonal);
    dialog.SetPeriod(graph.GetPeriod());
    dialog.ShowModal();
    if (dialog.IsCancelled()) {
        dialog.SetCancelled(false);
        return;
    }
    // 4. and 5. The values, checked in order.
    SPlainRandomizeValues v;
    if (const char* refused = ReadPlainRandomizeTexts(dialog.GetTexts(), &v)) {
        Tell(refused);
        return;
    }
    const int subtype = graph.GetShapeVariant();
    const bool nodesOnly = dialog.IsEffectNodesOnly();
    RandgenNorm generator(m_randomSeed, m_signSeed);
    if (dialog.IsGeneratingMany()) {
        // 7. The job's own copy; its window is tried on that copy before anything is written.
        auto job = std::make_unique<SRandomizationJob>();
        job->source = record;
        if (BuildRandomizedPolygon(job->source, subtype, v.points, v.rms, v.shiftFromBegin,
                                   v.shiftFromEnd, v.maxDeviation, nodesOnly,
                                   generator) == nullptr) {
            Tell(kBadShiftMessage);
            return;
        }
        job->psc = graph.GetScalingCoefficient();
        job->type = graph.GetShapeKind();
        job->subtype = subtype;
        job->effectNodesOnly = nodesOnly;
        job->count = dialog.GetProfileCount();
        job->directory = dialog.GetDirectory();
        job->nameTemplate = dialog.GetNameTemplate();
        job->rms = v.rms;
        job->shiftFromBegin = v.shiftFromBegin;
        job->shiftFromEnd = v.shiftFromEnd;
        job->points = v.points;
        job->maxDeviation = v.maxDeviation;
        StartBulkJob(std::move(job), CRandProgressDialog::EWorker::Plain);
        return;
    }
    // 8. One profile. Shifts that together pass the polygon's nodes leave no window.
    const std::unique_ptr<CGTPolygon> polygon =
        BuildRandomizedPolygon(record, subtype, v.points, v.rms, v.shiftFromBegin, v.shiftFromEnd,
                               v.maxDeviation, nodesOnly, generator);
    if (polygon == nullptr) {
        Tell(kBadShiftMessage);
        return;
    }
    if (polygon->randomizedPoints < 1)
        polygon->randomizedPoints = 1;
    std::string path;
    if (WriteResultPolygon(*polygon, graph, &path))
        OpenResultFile(path);
}

void CMainFrame::OnRandomizeCorrelation() {
    CSulcarelDocument* document = ReadyDocument();
    if (document == nullptr)
        return;
    const CProfileGraph& graph = document->Core().GetGraph();
    const CGTPolygon* source = graph.GetRecord().GetPolygon();
    if (source == nullptr)
        return;
    // 1. and 2. The new polygon's defaults, or the document's own correlation settings; the
    // shifts stay as last entered.
    CProfCorrLengthRandDialog& dialog = *m_correlationDialog;
    SCorrelationRandomizeValues values = CorrelationRandomizeValuesOf(*source);
    values.shiftFromBegin = dialog.GetValues().shiftFromBegin;
    values.shiftFromEnd = dialog.GetValues().shiftFromEnd;
    dialog.SetValues(values);
    dialog.SetProfileLength(CGTPolygonCLengthRand::GetProfileLength(*source));
    // 3. Only an OK goes on.
    if (dialog.ShowModal() != wxID_OK)
        return;
    // 4. The values, checked in order by the new polygon.
    values = dialog.GetValues();
    CGTPolygonCLengthRand polygon;
    if (const char* refused = ApplyCorrelationRandomizeValues(*source, values, polygon)) {
        Tell(refused);
        return;
    }
    if (dialog.IsGeneratingMany()) {
        // 5. The worker randomises its own copy of the polygon.
        auto job = std::make_unique<SRandomizationJob>();
        job->source = graph.GetRecord();
        job->psc = graph.GetScalingCoefficient();
        job->type = kSulcarelPolygonal;
        job->count = dialog.GetProfileCount();
        job->directory = dialog.GetDirectory();
        job->nameTemplate = dialog.GetNameTemplate();
        job->correlationLength = values.correlationLength;
        job->rms = values.rms;
        job->points = values.points;
        job->maxDeviation = values.maxDeviation;
        job->correlationShiftFromBegin = values.shiftFromBegin;
        job->correlationShiftFromEnd = values.shiftFromEnd;
        StartBulkJob(std::move(job), CRandProgressDialog::EWorker::CorrelationLength);
        return;
    }
    // 6. One profile, written in the document's units.
    RandgenNorm generator(m_randomSeed, m_signSeed);
    if (!polygon.Randomize(*source, generator, values.shiftFromBegin, values.shiftFromEnd)) {
        Tell(kCannotRandomizeMessage);
        return;
    }
    std::string path;
    if (WriteResultPolygon(polygon, graph, &path))
        OpenResultFile(path);
}

void CMainFrame::StartBulkJob(std::unique_ptr<SRandomizationJob> job,
                              CRandProgressDialog::EWorker worker) {
    job->seed = m_randomSeed;
    job->signSeed = m_signSeed;
    const int count = job->count;
    m_progressDialog->Show();
    m_progressDialog->Reset();
    m_progressDialog->SetRange(count);
    m_progressDialog->StartJob(std::move(job), worker);
    // Until OK or Cancel nothing else can be started, nor the document changed.
    Enable(false);
    m_progressDialog->Enable(true);
}
