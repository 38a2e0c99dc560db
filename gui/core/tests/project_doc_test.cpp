// The project document in a results folder of the test's own, with a recording tree control
// and a frame that records what it is asked: a rich project saved and opened in another
// document, damaged project files refused without touching the open project, the new
// project, the questions before the result is closed, restoring a result's input, the layer
// map after a border is deleted, the loading countdown of the form views, saving and the
// active document.
#include "common/archive.h"
#include "common/message_reporter.h"
#include "common/recent_file_list.h"
#include "common/storage.h"
#include "gui/core/active_project_input.h"
#include "gui/core/function_set.h"
#include "gui/core/instance_registry.h"
#include "gui/core/open_result.h"
#include "gui/core/project_doc.h"
#include "gui/core/project_frame.h"
#include "gui/core/result_file_names.h"
#include "gui/core/solver_link_document.h"
#include "gui/core/table.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/core/tests/scripted_file_prompt.h"
#include "gui/core/view_load_countdown.h"
#include "gui/input/editor_app.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/tests/input_test_support.h"
#include "gui/input/tests/lb_tree_test_support.h"
#include "gui/input/tests/stored_form.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/out_params.h"
#include "model/param_stream.h"
#include "model/scan_binary.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "platform/address_sanitizer.h"
#include "platform/tests/private_runtime_folder.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Not "Bytes": the results-folder fixture reads files by that name.
using ByteString = std::vector<uint8_t>;
using lvxtest::ExpectItemsMirrorElements;
using lvxtest::RecordingTree;

[[maybe_unused]] ::testing::Environment* const g_runtime =
    ::testing::AddGlobalTestEnvironment(new lvxtest::PrivateRuntimeFolder("lvx-project"));

// ---- the project's parts as bytes

ByteString StorageBytes(CStorage& s) {
    ByteString out(static_cast<size_t>(s.GetSize()));
    s.CopyTo(out.data());
    return out;
}

// CInParams::Write but for the border pool's slot table: the parameters, the layers each with
// the border it lies on, and the editor's block. Which slot holds a border follows the pool's
// history (a project read from a file numbers its borders afresh) and changes nothing else.
ByteString InputBytes(CLvxInParams& in) {
    CStorage s;
    in.CParamsBlock::Write(&s);
    CLayerList& layers = in.GetLayerList();
    ParamWriteInt(&s, layers.GetCount());
    ParamWriteInt(&s, in.GetBorderPool().GetCount());
    for (int k = 0; k <= layers.GetCount(); ++k) {
        CLayerParams* layer = layers.GetLayer(k);
        layer->Write(&s);
        if (k > 0)
            layer->GetBorder()->Write(&s);
    }
    in.WriteExtra(&s);
    return StorageBytes(s);
}

ByteString TreeBytes(CLBTreeElem& element) {
    CArchive out = CArchive::StoreToMemory();
    EXPECT_EQ(element.Store(out, 0), 1);
    return out.GetStoredBytes();
}

ByteString PlanBytes(CScanParams& plan, bool withResults) {
    CStorage s(CStorage::kDefaultBlockSize);
    Scan_Write(&plan, &s, withResults, 1);
    return StorageBytes(s);
}

// Equal byte forms; else where they first differ (a dump of thousands of bytes says nothing).
::testing::AssertionResult SameBytes(const ByteString& a, const ByteString& b) {
    if (a == b)
        return ::testing::AssertionSuccess();
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size()
                                         << ", first difference at byte " << (x - a.begin());
}

ByteString FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteString(std::istreambuf_iterator<char>(in), {});
}

void PutFile(const std::string& path, const ByteString& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The 18 reals the input's archive form stores with their display units.
std::vector<CRealParam*> StoredReals(CLvxInParams& in) {
    return {&in.WaveFrontRadius(),  &in.AngularDivergence(), &in.Wavelength(),
            &in.PolarAngle(),       &in.AzimuthAngle(),      &in.PolarizationAngle(),
            &in.PhaseDifference(),  &in.GroovedWidth(),      &in.GrooveHeight(),
            &in.BeamWidth(),        &in.BeamHeight(),        &in.BeamTurn(),
            &in.MeridionalRadius(), &in.SagittalRadius(),    &in.Period(),
            &in.Frequency(),        &in.DeviationAngle(),    &in.LeftFacetAngle()};
}

std::vector<int> DisplayUnits(CLvxInParams& in) {
    std::vector<int> units;
    for (CRealParam* p : StoredReals(in))
        units.push_back(p->GetUnit());
    for (int k = 0; k < in.BorderCount().GetValue(); ++k)
        units.push_back(in.GetLayerList().GetLayer(k)->Shift().GetUnit());
    return units;
}

// Everything of a project a failed open must leave as it was.
struct SProjectSnapshot {
    ByteString input;
    std::vector<int> units;
    ByteString tree;
    std::string items;
    ByteString plan;
    OrderPalette reflected{};
    OrderPalette transmitted{};
    ByteString selection;
    std::string title;
    std::string path;
    bool modified = false;
    // Through the period's factor: what the person sees of a shift in 1/d.
    double shownShift = 0;
    bool operator==(const SProjectSnapshot&) const = default;

    static SProjectSnapshot Of(CProjectDoc& doc, const RecordingTree& tree) {
        SProjectSnapshot s;
        s.input = InputBytes(doc.GetInParams());
        s.units = DisplayUnits(doc.GetInParams());
        s.tree = TreeBytes(*doc.GetTreeRoot());
        s.items = tree.Dump();
        s.plan = PlanBytes(doc.GetScanParams(), true);
        s.reflected = doc.GetReflectedPalette();
        s.transmitted = doc.GetTransmittedPalette();
        CArchive out = CArchive::StoreToMemory();
        doc.GetInParams().GetOrderSelection().Store(out);
        s.selection = out.GetStoredBytes();
        s.title = doc.GetTitle();
        s.path = doc.GetPathName();
        s.modified = doc.IsModified();
        s.shownShift = doc.GetInParams().GetLayerList().GetLayer(1)->Shift().GetValue();
        return s;
    }
};

// ---- the frame

class CRecordingFrame : public IProjectFrame {
public:
    void FocusScanningView() override {
        ++focuses;
        if (onFocus)
            onFocus();
    }
    void RefreshScanningView() override { ++refreshes; }
    void ClearStatusView() override { ++clears; }
    bool IsRestoringInput() const override { return restoring; }
    void UpdateAllViews() override { ++updates; }
    int CountFormViews() const override { return formViews; }

    std::function<void()> onFocus;
    bool restoring = false;
    int formViews = 0;
    int focuses = 0;
    int refreshes = 0;
    int clears = 0;
    int updates = 0;
};

// ---- the projects

// A project no new project resembles: three media on two borders, the second border
// section-dependent with polygonal section profiles on 3 by 3 sections, a shift shown in 1/d
// (read through the period's factor), the wavelength shown in eV, a two-dimensional plan with
// a result, colours of its own in both tables (one beyond order 0, which the file does not
// hold), and an order selection of its own. Each of the 18 stored reals is set through its
// stored unit's rounding, as the file gives it back.
void MakeRichProject(CProjectDoc& doc) {
    CLBTreeGrating& root = *doc.GetTreeRoot();
    ASSERT_NE(root.AppendBorder(), nullptr);
    root.RenumberLayers();
    CLvxInParams& in = doc.GetInParams();
    ASSERT_EQ(in.BorderCount().GetValue(), 3);
    lvxtest::SetIndex(in.GetLayerList().GetLayer(1), 1.5, 0.0);
    lvxtest::SetIndex(in.GetLayerList().GetLayer(2), 0.25, 3.5);
    in.GetLayerBorder(1)->ShapeType() = BORDER_LAMELLAR;
    lvxtest::MakeSectionDependent(in, 2);
    in.Period().SetValueIn(1.25, LENGTH_UNIT_MKM);
    // A unit relative to the period takes the factor of the period when it is chosen.
    in.ApplyRunTimeUnitFactors();
    CRealParam& shift = in.GetLayerList().GetLayer(1)->Shift();
    shift.SetValueIn(250, LENGTH_UNIT_NM);
    shift.SetUnit(LENGTH_UNIT_INVERSE_PERIOD);
    in.Wavelength().SetValueIn(1240, LENGTH_UNIT_NM);
    in.Wavelength().SetUnit(LENGTH_UNIT_EV);
    in.Wavelength().UpdateEnergyScale();
    in.PolarAngle().SetValueIn(12.5, ANGLE_UNIT_DEG);
    in.PolarAngle().SetUnit(ANGLE_UNIT_RADIAN);
    in.GreenTerms() = 40;
    lvxtest::FillEditorState(in);
    in.GetOrderSelection().mode = ORDER_MODE_TRANSMITTED;
    for (CRealParam* p : StoredReals(in))
        p->SetValueIn(p->GetStoredValue(), p->GetBaseUnit());

    CScanParams& plan = doc.GetScanParams();
    Scan_Reset(&plan);
    ASSERT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 1200, 1300, 50, 80, 40, false,
                                     false, 52, 1));
    ASSERT_TRUE(
        ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 0, 10, 5, 80, 40, false, false, 52, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    CStepOutParams& step = plan.stepOuts[52][4];
    step.status.ok = 1;
    step.outParams->SetReflectedOrders(-1, 1, false);
    step.outParams->Efficiency().GetAt(0).SetValue(0.375);

    doc.GetReflectedPalette()[kOrderPaletteHalfEntries - 1 - 7] = 0x123456; // order -7
    doc.GetReflectedPalette()[kOrderPaletteHalfEntries - 1 + 7] = 0xabcdef; // order 7
    doc.GetTransmittedPalette()[kOrderPaletteHalfEntries - 1] = 0x00ff00;   // order 0
    doc.SetModifiedFlag(true);
}

// A result in the results folder: an input and a one-range plan with a step result.
void WriteResult(const std::string& path, CInParams& input, const ByteString& blob = {}) {
    CScanParams plan;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 500, 600, 50, 100, 20, false,
                                     false, 1, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    std::error_code error;
    ASSERT_TRUE(CLvxTaskParams::WriteTaskFile(path, input, plan, blob, 5, &error))
        << error.message();
}

class ProjectDocTest : public ResultsFolderTest {
protected:
    void SetUp() override {
        ResultsFolderTest::SetUp();
        CLvxEditorApp::Get().Reset();
        doc.GetTreeContext().tree = &tree;
        doc.SetMainFrame(&frame);
        ASSERT_TRUE(doc.OnNewDocument());
        reporter.shown.clear();
    }

    SProjectSnapshot Snapshot() { return SProjectSnapshot::Of(doc, tree); }
    std::string Texts() const {
        std::string texts;
        for (const SMessageBox& box : reporter.shown)
            texts += box.text + "|";
        return texts;
    }
    // The result "Task 7" loaded with a graph that was never saved.
    void LoadResultWithUnsavedGraph() {
        CLvxInParams input;
        input.Init();
        input.ResetToDefaults();
        input.Wavelength().SetValueIn(700, LENGTH_UNIT_NM);
        WriteResult(Path(MakeTaskFileName("Task 7")), input);
        ASSERT_EQ(doc.GetTaskParams().LoadTaskResults(), RESULT_OK);
        ASSERT_EQ(doc.GetTaskParams().GetTaskName(), "Task 7");
        CFunctionSet graph;
        graph.SetName("G");
        ASSERT_EQ(doc.GetTaskParams().AddGraph(graph), 1);
        doc.GetTaskParams().SetGraphsModified(1, 0, 1);
        ASSERT_NE(doc.GetTaskParams().AreGraphsModified(), 0);
    }

    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope{&reporter};
    lvxtest::RecordingStatusPane pane;
    RecordingTree tree;
    CRecordingFrame frame;
    // Last: its tree deletes its items in the control above.
    CProjectDoc doc;
};

// ---- saving and opening

TEST_F(ProjectDocTest, ARichProjectComesBackWholeInAnotherDocument) {
    MakeRichProject(doc);
    // A field being edited gives up its value when the frame moves the focus: it is stored.
    frame.onFocus = [this] { doc.GetInParams().AzimuthAngle().SetValueIn(7.5, ANGLE_UNIT_DEG); };
    const std::string path = Path("rich.grt");
    ASSERT_TRUE(doc.OnSaveDocument(path)) << Texts();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "rich.grt");
    EXPECT_DOUBLE_EQ(doc.GetInParams().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 7.5);
    const ByteString file = FileBytes(path);
    ASSERT_GE(file.size(), 128u);
    const std::string banner = "Lumavex Release Build (Jul 22 2020, 17:04:44)";
    EXPECT_EQ(std::string(file.begin(), file.begin() + static_cast<ptrdiff_t>(banner.size())),
              banner);
    EXPECT_TRUE(std::all_of(file.begin() + static_cast<ptrdiff_t>(banner.size()),
                            file.begin() + 128, [](uint8_t b) { return b == 0; }));

    // Another document, with the defaults of a new project and so another period and
    // wavelength to read the relative units through.
    RecordingTree otherTree;
    CProjectDoc reader;
    reader.GetTreeContext().tree = &otherTree;
    ASSERT_TRUE(reader.OnNewDocument());
    ASSERT_TRUE(reader.OnOpenDocument(path)) << Texts();
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(reader.GetTitle(), "rich.grt");
    EXPECT_EQ(reader.GetPathName(), path);
    EXPECT_FALSE(reader.IsModified());

    const SProjectSnapshot source = Snapshot();
    const SProjectSnapshot read = SProjectSnapshot::Of(reader, otherTree);
    EXPECT_TRUE(SameBytes(read.input, source.input)) << "the input, byte for byte";
    EXPECT_EQ(read.units, source.units);
    EXPECT_TRUE(SameBytes(read.tree, source.tree));
    EXPECT_EQ(read.items, source.items);
    ExpectItemsMirrorElements(otherTree, *reader.GetTreeRoot());
    EXPECT_TRUE(SameBytes(read.plan, source.plan)) << "the plan with its step results";
    EXPECT_TRUE(SameBytes(read.selection, source.selection));
    for (const auto& [r, s] : {std::pair{&read.reflected, &source.reflected},
                               std::pair{&read.transmitted, &source.transmitted}})
        EXPECT_TRUE(std::equal(r->begin(), r->begin() + kOrderPaletteHalfEntries, s->begin()));
    EXPECT_NE(read.reflected[kOrderPaletteHalfEntries - 1 + 7], 0xabcdefu)
        << "the colours of positive orders are not in the file";
    CLvxInParams& in = reader.GetInParams();
    EXPECT_EQ(in.Wavelength().GetUnit(), LENGTH_UNIT_EV);
    EXPECT_DOUBLE_EQ(in.Wavelength().GetValueIn(LENGTH_UNIT_NM), 1240);
    EXPECT_NEAR(in.GetLayerList().GetLayer(1)->Shift().GetValue(), 0.2, 1e-12)
        << "250 nm of a 1.25 mkm period";
    EXPECT_EQ(in.GetOrderSelection().reflected.palette, &reader.GetReflectedPalette());
    EXPECT_EQ(in.GetOrderSelection().transmitted.palette, &reader.GetTransmittedPalette());

    // Saved again, the same file.
    const std::string again = Path("again.grt");
    ASSERT_TRUE(reader.OnSaveDocument(again));
    EXPECT_TRUE(SameBytes(FileBytes(again), file));
}

// The heap in use by this process (not what the address sanitizer's allocator holds).
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

TEST_F(ProjectDocTest, AProjectOfManyBordersFillsItsTreeInOnePassAndCostsWhatItHolds) {
    constexpr int kBorders = 300;
    CLBTreeGrating& root = *doc.GetTreeRoot();
    while (doc.GetInParams().BorderCount().GetValue() < kBorders + 1)
        ASSERT_NE(root.AppendBorder(), nullptr);
    root.RenumberLayers();
    const std::string path = Path("many.grt");
    ASSERT_TRUE(doc.OnSaveDocument(path)) << Texts();
    [[maybe_unused]] const size_t fileBytes = FileBytes(path).size();

    RecordingTree otherTree;
    CProjectDoc reader;
    reader.GetTreeContext().tree = &otherTree;
    ASSERT_TRUE(reader.OnNewDocument());
    const int insertsBefore = otherTree.inserts;
    [[maybe_unused]] const size_t heapBefore = HeapInUse();
    ASSERT_TRUE(reader.OnOpenDocument(path)) << Texts();
    [[maybe_unused]] const size_t heapAfter = HeapInUse();
    // Grating, layer 0, and a border with its layer each: inserted inside one update, and the
    // old tree's items deleted inside one.
    EXPECT_EQ(otherTree.inserts - insertsBefore, 2 + 2 * kBorders);
    EXPECT_EQ(otherTree.insertsOutsideUpdates, insertsBefore) << "only the new project's";
    EXPECT_EQ(otherTree.deletesOutsideUpdates, 0);
    EXPECT_EQ(otherTree.updateDepth, 0);
    EXPECT_EQ(otherTree.Dump(), tree.Dump());
    ExpectItemsMirrorElements(otherTree, *reader.GetTreeRoot());
#ifndef LVX_UNDER_ADDRESS_SANITIZER
    // What a border costs in memory is some kilobytes of parameters (it holds some 850 bytes
    // in the file), not the 78 KB of a table of its 9801 plane sections.
    const double perBorder =
        (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / kBorders;
    RecordProperty("heap_bytes_per_border", std::to_string(perBorder));
    EXPECT_LT(perBorder, 16384.0) << fileBytes / kBorders << " bytes a border in the file";
#endif

    // Opened over itself: the large tree goes and comes back inside updates.
    const int insertsOutside = otherTree.insertsOutsideUpdates;
    const int updates = otherTree.updates;
    ASSERT_TRUE(reader.OnOpenDocument(path)) << Texts();
    EXPECT_EQ(otherTree.insertsOutsideUpdates, insertsOutside);
    EXPECT_EQ(otherTree.deletesOutsideUpdates, 0);
    EXPECT_GT(otherTree.updates, updates);
    EXPECT_EQ(otherTree.Dump(), tree.Dump());
}

TEST_F(ProjectDocTest, OpeningAProjectKeepsTheLoadedResultAndEndsItsLoadingWithTheFormViews) {
    const std::string path = Path("plain.grt");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    LoadResultWithUnsavedGraph();

    struct Case {
        int formViews;
        int updatesToEnd;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.formViews);
        frame.formViews = c.formViews;
        const int refreshes = frame.refreshes;
        const int clears = frame.clears;
        ASSERT_TRUE(doc.OnOpenDocument(path)) << Texts();
        EXPECT_EQ(frame.refreshes, refreshes + 1);
        EXPECT_EQ(frame.clears, clears + 1);
        for (int view = 0; view < c.updatesToEnd; ++view) {
            EXPECT_TRUE(doc.IsLoading()) << view;
            BeginFormViewUpdate(&doc);
            EndFormViewUpdate(&doc);
        }
        EXPECT_FALSE(doc.IsLoading());
        EXPECT_EQ(doc.GetViewsToInitialise(), -1);
        EXPECT_EQ(doc.GetTaskParams().GetTaskName(), "Task 7");
        EXPECT_EQ(doc.GetTaskParams().GetGraphs().size(), 1u);
        EXPECT_NE(doc.GetTaskParams().AreGraphsModified(), 0);
    }
}

// The countdown alone, over a document that only counts.
class CCountingDocument : public IFormViewDocument {
public:
    bool loading = true;
    int left = -1;
    int formViews = 0;
    bool IsLoadingViews() const override { return loading; }
    void SetLoadingViews(bool on) override { loading = on; }
    int GetViewsToInitialise() const override { return left; }
    void SetViewsToInitialise(int count) override { left = count; }
    int CountFormViews() const override { return formViews; }
};

TEST(ViewLoadCountdown, TheLastUpdateEndsTheLoadingHoweverTheCountStood) {
    struct SCase {
        const char* what;
        int formViews;
        int startCount; // the count before the updates
        bool begin;     // each update begins before it ends
        int updates;
    };
    const SCase cases[] = {
        {"two views, two updates", 2, -1, true, 2},
        {"one view", 1, -1, true, 1},
        // A view that updates when the document counts no form view: the count stands at 0.
        {"no form view counted", 0, -1, true, 1},
        // An update that ends without having begun: the count was never started.
        {"an end without a beginning", 3, -1, false, 1},
        {"a count already spent", 2, 0, false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CCountingDocument doc;
        doc.formViews = c.formViews;
        doc.left = c.startCount;
        for (int i = 0; i < c.updates; ++i) {
            EXPECT_TRUE(doc.loading) << i;
            if (c.begin)
                BeginFormViewUpdate(&doc);
            EndFormViewUpdate(&doc);
        }
        EXPECT_FALSE(doc.loading);
        EXPECT_EQ(doc.left, -1);
    }
    // Not loading: nothing is counted.
    CCountingDocument idle;
    idle.loading = false;
    idle.formViews = 2;
    BeginFormViewUpdate(&idle);
    EndFormViewUpdate(&idle);
    EXPECT_EQ(idle.left, -1);
    EXPECT_FALSE(idle.loading);
}

// Where the parts of a project file lie.
struct SFileLayout {
    size_t treeAt = 128;
    size_t firstChildTypeAt = 0;
    size_t palettesAt = 0;
    size_t planLengthAt = 0;
    size_t planLength = 0;
    size_t inputAt = 0;
    size_t secondBorderFlagsAt = 0;
    size_t sectionPolygonCountAt = 0;
    size_t size = 0;
};

SFileLayout LayoutOf(CProjectDoc& doc, const ByteString& file) {
    SFileLayout l;
    CLBTreeGrating& root = *doc.GetTreeRoot();
    // The root's record: layer 0's record, the count of the further children, then the first
    // one's type id.
    l.firstChildTypeAt = l.treeAt + TreeBytes(*root.GetFirstChild()).size() + 4;
    l.palettesAt = l.treeAt + TreeBytes(root).size();
    l.planLengthAt = l.palettesAt + 2 * kOrderPaletteHalfSize;
    l.planLength = static_cast<size_t>(lvxtest::Int32At(file, l.planLengthAt));
    l.inputAt = l.planLengthAt + 4 + l.planLength;
    // Layer 1's border has no section profiles: three flags and nine cells.
    l.secondBorderFlagsAt = l.inputAt + 424 + 3 + 9 * 8;
    // Its first section profile is polygonal: a file name line, then the point count.
    const auto nameEnd = std::find(file.begin() + static_cast<ptrdiff_t>(l.secondBorderFlagsAt + 3),
                                   file.end(), '\n');
    l.sectionPolygonCountAt = static_cast<size_t>(nameEnd - file.begin()) + 1;
    l.size = file.size();
    return l;
}

TEST_F(ProjectDocTest, ADamagedFileIsReportedAndLeavesTheProjectAsItWas) {
    MakeRichProject(doc);
    const std::string good = Path("good.grt");
    ASSERT_TRUE(doc.OnSaveDocument(good));
    const ByteString file = FileBytes(good);
    const SFileLayout at = LayoutOf(doc, file);
    ASSERT_EQ(file[at.secondBorderFlagsAt], 1) << "polygonal section profiles made";
    ASSERT_GE(lvxtest::Int32At(file, at.sectionPolygonCountAt), 1) << "a polygon";

    struct Case {
        std::string name;
        std::function<void(ByteString&)> damage;
    };
    std::vector<Case> cases;
    const size_t cuts[] = {0,
                           1,
                           127,
                           128,
                           at.firstChildTypeAt,
                           at.palettesAt - 1,
                           at.palettesAt,
                           at.palettesAt + kOrderPaletteHalfSize + 2,
                           at.planLengthAt + 2,
                           at.planLengthAt + 4 + at.planLength / 2,
                           at.inputAt,
                           at.inputAt + 40,
                           at.inputAt + 424 + 1,
                           at.sectionPolygonCountAt + 2,
                           at.size - 4220 - 100,
                           at.size - 4220,
                           at.size - 10, // inside the transmitted line's last hidden-order word
                           at.size - 1};
    for (size_t cut : cuts)
        cases.push_back({"cut at " + std::to_string(cut), [cut](ByteString& b) { b.resize(cut); }});
    const auto put = [](size_t offset, int32_t value) {
        return [offset, value](ByteString& b) { lvxtest::PutInt32At(b, offset, value); };
    };
    cases.push_back({"a plan longer than the file", put(at.planLengthAt, 0x7fffffff)});
    cases.push_back({"a plan of 4 GiB", put(at.planLengthAt, -1)});
    cases.push_back({"a tree with a second root", put(at.firstChildTypeAt, 4)});
    cases.push_back(
        {"a section polygon of 2^31 - 1 points", put(at.sectionPolygonCountAt, 0x7fffffff)});
    cases.push_back({"a section polygon of no point", put(at.sectionPolygonCountAt, 0)});
    cases.push_back({"a wavelength shown in unit 99", put(at.inputAt + 32, 99)});
    cases.push_back({"a wavelength stored in unit -1", put(at.inputAt + 36, -1)});
    cases.push_back({"a million meridional sections", put(at.inputAt + 312 + 5 * 4, 1000000)});
    cases.push_back(
        {"a Constant A.D. deviation in angle unit 99", put(at.size - 4220 - 192 + 4, 99)});

    const SProjectSnapshot before = Snapshot();
    const int clears = frame.clears;
    const std::string path = Path("damaged.grt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteString damaged = file;
        c.damage(damaged);
        PutFile(path, damaged);
        reporter.shown.clear();
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_FALSE(reporter.shown.empty());
        const SMessageBox& box = reporter.shown.back();
        EXPECT_EQ(box.text.rfind("Cannot open \"" + path + "\".\n", 0), 0u) << box.text;
        EXPECT_EQ(box.caption, "Lumavex error");
        EXPECT_TRUE(Snapshot() == before);
        ExpectItemsMirrorElements(tree, *doc.GetTreeRoot());
        EXPECT_FALSE(doc.IsLoading());
        EXPECT_EQ(frame.clears, clears);
    }
    // The project is still whole: it opens its own file.
    EXPECT_TRUE(doc.OnOpenDocument(good)) << Texts();
}

TEST_F(ProjectDocTest, AFileWithoutTheProjectBannerIsRefusedWithOneMessage) {
    MakeRichProject(doc);
    const std::string good = Path("good.grt");
    ASSERT_TRUE(doc.OnSaveDocument(good));
    const ByteString file = FileBytes(good);
    const auto withBanner = [&](const std::string& banner) {
        ByteString b = file;
        std::fill(b.begin(), b.begin() + CProjectDoc::kBannerBytes, 0);
        std::copy(banner.begin(), banner.end(), b.begin());
        return b;
    };
    std::mt19937 random(69);
    ByteString noise(file.size());
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    const struct {
        const char* name;
        ByteString bytes;
    } cases[] = {
        {"zeros", ByteString(file.size(), 0)},
        {"random bytes", noise},
        {"random bytes after the name",
         [&] {
             ByteString b = noise;
             const std::string name = "Lumavex ";
             std::copy(name.begin(), name.end(), b.begin());
             return b;
         }()},
        {"another program's name", withBanner("Lumavexx Release Build")},
        {"a name without its line's end", withBanner("Lumavex " + std::string(120, 'x'))},
        {"a control character in the line", withBanner("Lumavex Release\tBuild")},
    };
    const SProjectSnapshot before = Snapshot();
    const std::string path = Path("foreign.grt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(path, c.bytes);
        reporter.shown.clear();
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_EQ(reporter.shown.size(), 1u) << Texts();
        EXPECT_EQ(reporter.shown[0].text,
                  "Cannot open \"" + path + "\".\nIts layers and borders cannot be read.");
        EXPECT_TRUE(Snapshot() == before);
    }

    // Other builds wrote their own date into the same line.
    PutFile(path, withBanner("Lumavex Debug Build (Mar  3 2019, 09:15:00)"));
    reporter.shown.clear();
    EXPECT_TRUE(doc.OnOpenDocument(path)) << Texts();
    EXPECT_TRUE(reporter.shown.empty()) << Texts();
}

TEST_F(ProjectDocTest, SavingStoresTheWholeFileOrNothing) {
    CRecentFileList recent;
    doc.SetRecentFileList(&recent);
    lvxtest::CScriptedFilePrompt prompt;
    const std::string path = Path("kept.grt");

    // Save As proposes the title with the extension and takes the prompt's file; a cancelled
    // prompt saves nothing.
    const std::string proposed = doc.GetTitle() + ".grt";
    EXPECT_FALSE(doc.DoSaveAs());
    EXPECT_FALSE(std::filesystem::exists(path));
    prompt.answer = path;
    ASSERT_TRUE(doc.DoSaveAs());
    EXPECT_EQ(prompt.proposed, (std::vector<std::string>{proposed, proposed}));
    EXPECT_EQ(doc.GetTitle(), "kept.grt");
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(recent.GetFiles(), std::vector<std::string>{path});
    const lvxtest::FileState saved = lvxtest::FileState::Of(path);

    // A save that cannot write the whole file leaves the old one and the project's state.
    MakeRichProject(doc);
    {
        lvxtest::ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(doc.DoFileSave());
    }
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text.rfind("Cannot save \"" + path + "\".\n", 0), 0u)
        << reporter.shown[0].text;
    EXPECT_TRUE(lvxtest::FileState::Of(path) == saved);
    EXPECT_TRUE(doc.IsModified());

    // The question before the project is closed.
    struct Case {
        EMessageAnswer answer;
        bool result;
        bool written;
    };
    for (const Case c :
         {Case{EMessageAnswer::Cancel, false, false}, Case{EMessageAnswer::No, true, false},
          Case{EMessageAnswer::Yes, true, true}}) {
        SCOPED_TRACE(AnswerName(c.answer));
        reporter.shown.clear();
        reporter.answers = {c.answer};
        EXPECT_EQ(doc.SaveModified(), c.result);
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, "Save changes to " + path + "?");
        EXPECT_EQ(reporter.shown[0].buttons, EMessageButtons::YesNoCancel);
        EXPECT_EQ(lvxtest::FileState::Of(path) == saved, !c.written);
        EXPECT_EQ(doc.IsModified(), !c.written);
    }
    reporter.shown.clear();
    EXPECT_TRUE(doc.SaveModified()) << "nothing to ask once saved";
    EXPECT_TRUE(reporter.shown.empty());
    doc.SetRecentFileList(nullptr);
}

// ---- a new project

TEST_F(ProjectDocTest, ANewProjectHasTheDefaultsWhateverCameBefore) {
    // What a new project is: the defaults, the default tree and palettes.
    lvxtest::TreeProject reference;
    reference.NewProject();
    reference.doc.in.ResetTreeSelection();
    CLvxOrderSelection palettes;
    OrderPalette reflected{}, transmitted{};
    palettes.AttachPalettes(&reflected, &transmitted);

    MakeRichProject(doc);
    LoadResultWithUnsavedGraph();
    const int refreshes = frame.refreshes;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(frame.refreshes, refreshes + 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_TRUE(SameBytes(InputBytes(doc.GetInParams()), InputBytes(reference.doc.in)));
    EXPECT_EQ(DisplayUnits(doc.GetInParams()), DisplayUnits(reference.doc.in));
    EXPECT_TRUE(SameBytes(TreeBytes(*doc.GetTreeRoot()), TreeBytes(*reference.root)));
    EXPECT_EQ(tree.Dump(), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n");
    EXPECT_TRUE(doc.GetReflectedPalette() == reflected);
    EXPECT_TRUE(doc.GetTransmittedPalette() == transmitted);
    EXPECT_EQ(doc.GetTaskParams().GetTaskName(), "Task 7");
    EXPECT_TRUE(doc.GetTaskParams().GetGraphs().empty()) << "the result loaded again";

    struct Range {
        int kind;
        int slot;
        int squareScanIndex;
        double start, end, step;
    };
    CScanParams& plan = doc.GetScanParams();
    int count = 0;
    ASSERT_TRUE(ScanReal_GetRangeCount(&plan, SCAN_REAL_WAVELENGTH, &count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(ScanReal_GetRangeCount(&plan, SCAN_REAL_POLAR_ANGLE, &count));
    EXPECT_EQ(count, 2);
    for (const Range r : {Range{SCAN_REAL_WAVELENGTH, 0, 51, 500, 800, 10},
                          Range{SCAN_REAL_POLAR_ANGLE, 0, 2, 30, 50, 5},
                          Range{SCAN_REAL_POLAR_ANGLE, 1, 51, 30, 50, 5}}) {
        SCOPED_TRACE(r.kind * 10 + r.slot);
        const ScanRange& range = plan.realTables[r.kind].ranges[r.slot];
        EXPECT_EQ(range.SquareScanIndex, r.squareScanIndex);
        EXPECT_DOUBLE_EQ(range.start, r.start);
        EXPECT_DOUBLE_EQ(range.end, r.end);
        EXPECT_DOUBLE_EQ(range.step, r.step);
        EXPECT_EQ(range.N, 100);
        EXPECT_EQ(range.L, 50);
        EXPECT_FALSE(range.nOwn);
        EXPECT_FALSE(range.lOwn);
        EXPECT_EQ(range.number, 1);
    }
}

TEST_F(ProjectDocTest, TheResultsPassedOverAreNamedInOneMessageOnlyWhenNoneLoaded) {
    Put("A.lvx", std::string(1 << 20, 'x'));
    Put("B.lvx", "LVBTPF\xff\xff\xff\x7f");
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(reporter.shown.size(), 1u) << Texts();
    EXPECT_EQ(reporter.shown[0].text,
              "Error: can't refresh the results list\n\n"
              "No result could be loaded from the results folder:\n"
              "A.lvx: it is not a task result file\n"
              "B.lvx: it is cut short: it holds 10 bytes, fewer than its header declares");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
    EXPECT_EQ(doc.GetTaskParams().GetTaskName(), kNoResultName);

    // A result that loads after them: no message at all.
    reporter.shown.clear();
    CLvxInParams input;
    input.Init();
    input.ResetToDefaults();
    WriteResult(Path(MakeTaskFileName("C")), input);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(reporter.shown.empty()) << Texts();
    EXPECT_EQ(doc.GetTaskParams().GetTaskName(), "C");

    // A folder full of them names the first twenty.
    std::filesystem::remove(Path("C.lvx"));
    for (int i = 0; i < 30; ++i)
        Put("Z" + std::to_string(100 + i) + ".lvx", "");
    reporter.shown.clear();
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(reporter.shown.size(), 1u) << Texts();
    const std::string& text = reporter.shown[0].text;
    EXPECT_NE(text.find("\nZ117.lvx: it is not a task result file\n... and 12 more"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Z118.lvx"), std::string::npos) << text;
}

// A new project, the first one or one made over another, posts no notices about the mountings
// and holds the same control flags as the first: its tree is weighed against its own defaults.
TEST_F(ProjectDocTest, ANewProjectPostsNoMountingNoticesAndTheFirstProjectsFlags) {
    const auto first = doc.GetInParams().GetControlFlags();
    EXPECT_EQ(pane.lines, std::vector<std::string>{}) << "the first new project";
    for (bool rich : {false, true}) {
        SCOPED_TRACE(rich);
        if (rich)
            MakeRichProject(doc);
        pane.lines.clear();
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(pane.lines, std::vector<std::string>{});
        EXPECT_EQ(doc.GetInParams().GetControlFlags(), first);
    }
}

// The title of a new project numbers the program's instance: a child process of the test
// takes the slot a second program would have when others have taken the slots before it.
class ProjectDocTitle : public ResultsFolderTest {};

TEST_F(ProjectDocTitle, NumbersTheInstanceSlot) {
    for (int others : {0, 1}) {
        const std::string expected = "Grating" + std::to_string(others + 1);
        EXPECT_EXIT(
            {
                std::vector<std::unique_ptr<CInstanceRegistry>> before;
                for (int i = 0; i < others; ++i) {
                    before.push_back(std::make_unique<CInstanceRegistry>());
                    if (!before.back()->RegisterInstance())
                        std::_Exit(2);
                }
                if (!RegisterInstance())
                    std::_Exit(3);
                CRecordingMessageReporter quiet;
                CScopedMessageReporter scope(&quiet);
                CProjectDoc doc;
                doc.OnNewDocument();
                std::fprintf(stderr, "title %s\n", doc.GetTitle().c_str());
                const bool ok = doc.GetTitle() == expected && GetOwnInstanceSlot() == others;
                ReleaseInstance();
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "title " + expected);
    }
}

// ---- closing with a loaded result

TEST_F(ProjectDocTest, TheResultsUnsavedDataIsAskedAboutBeforeTheProject) {
    const std::string graphs = MakeGraphsFileName("Task 7");
    const std::string tables = MakeTablesFileName("Task 7");
    const std::string orders = MakeOrdersFileName("Task 7");
    const std::string ask = "Trying to close results named \"Task 7\".\n\n";
    const std::string graphsAsked = ask + "Graphs have been modified. Save?|";
    const std::string tablesAsked = ask + "Tables have been modified. Save?|";
    const std::string ordersAsked = ask + "Order report settings have been modified. Save?|";
    using A = EMessageAnswer;
    struct Case {
        const char* name;
        std::vector<A> answers;
        std::string blocked; // a side file that cannot be written (a folder in its place)
        bool closes;
        std::string texts;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"cancel keeps the program open", {A::Cancel}, "", false, graphsAsked, {}},
        {"no to every question writes nothing",
         {A::No, A::No, A::No, A::No},
         "",
         true,
         graphsAsked + tablesAsked + ordersAsked + "Save changes to @title?|",
         {}},
        {"the project's question comes last",
         {A::No, A::No, A::No, A::Cancel},
         "",
         false,
         graphsAsked + tablesAsked + ordersAsked + "Save changes to @title?|",
         {}},
        {"yes saves each",
         {A::Yes, A::Yes, A::Yes, A::No},
         "",
         true,
         graphsAsked + tablesAsked + ordersAsked + "Save changes to @title?|",
         {graphs, tables, orders}},
        {"a failing save of the graphs refuses the close",
         {A::Yes},
         graphs,
         false,
         graphsAsked + "Can't save graphs!|",
         {}},
        {"a failing save of the tables refuses the close",
         {A::No, A::Yes},
         tables,
         false,
         graphsAsked + tablesAsked + "Can't save tables!|",
         {}},
        {"a failing save of the order settings refuses the close",
         {A::No, A::No, A::Yes},
         orders,
         false,
         graphsAsked + tablesAsked + ordersAsked + "Can't save order report settings!|",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : {graphs, tables, orders})
            std::filesystem::remove_all(Path(name));
        ASSERT_TRUE(doc.OnNewDocument());
        LoadResultWithUnsavedGraph();
        CTable table = CTable::MakeNew("Table 1");
        ASSERT_EQ(doc.GetTaskParams().AddTable(table), 1);
        doc.GetTaskParams().SetTablesModified(1, 0, 1);
        ASSERT_NE(doc.GetTaskParams().AreTablesModified(), 0);
        doc.GetTaskParams().SetOrderSettingsModified();
        doc.SetModifiedFlag(true);
        if (!c.blocked.empty())
            std::filesystem::create_directories(Path(c.blocked) + "/in the way");
        reporter.shown.clear();
        reporter.answers.assign(c.answers.begin(), c.answers.end());

        EXPECT_EQ(doc.CanCloseFrame(), c.closes);
        std::string texts = c.texts;
        for (size_t at; (at = texts.find("@title")) != std::string::npos;)
            texts.replace(at, 6, doc.GetTitle());
        EXPECT_EQ(Texts(), texts);
        EXPECT_TRUE(reporter.answers.empty()) << "every scripted question asked";
        for (const std::string& name : {graphs, tables, orders}) {
            const bool expected =
                std::find(c.written.begin(), c.written.end(), name) != c.written.end();
            EXPECT_EQ(std::filesystem::is_regular_file(Path(name)), expected) << name;
        }
        std::filesystem::remove_all(Path(MakeTaskFileName("Task 7")));
    }
}

// ---- restoring a result's input

TEST_F(ProjectDocTest, RestoringAResultsInputRebuildsTheTreeFromItsBlobOrItsLayers) {
    // The result's project: a folder holding a border with a layer group, four media.
    RecordingTree sourceTree;
    CProjectDoc source;
    source.GetTreeContext().tree = &sourceTree;
    ASSERT_TRUE(source.OnNewDocument());
    CLBTreeGrating& root = *source.GetTreeRoot();
    CLBTreeFolder* folder = root.AppendFolder();
    ASSERT_NE(folder, nullptr);
    CLBTreeBorder* border = folder->AppendBorder();
    ASSERT_NE(border, nullptr);
    CLBTreeGroup* group = border->AddGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->AddLayer(), nullptr);
    root.RenumberLayers();
    CLvxInParams& sourceIn = source.GetInParams();
    ASSERT_EQ(sourceIn.BorderCount().GetValue(), 4);
    for (int k = 1; k < 4; ++k)
        lvxtest::SetIndex(sourceIn.GetLayerList().GetLayer(k), 1.0 + 0.25 * k, 0.0);
    // As after an edit: the mountings the new media allow.
    root.RenumberLayers();
    sourceIn.GreenTerms() = 30;
    sourceIn.CollocationPoints() = 70;
    CStorage blobStream;
    source.WriteLayerTree(blobStream);
    const ByteString blob = StorageBytes(blobStream);
    ASSERT_GT(blob.size(), 8u);
    const ByteString sourceTreeBytes = TreeBytes(root);
    const ByteString sourceInput = InputBytes(sourceIn);

    struct Case {
        const char* name;
        ByteString blob;
        bool fromBlob;
    };
    const Case cases[] = {
        {"without a blob", {}, false},
        {"with its blob", blob, true},
        {"with a blob cut in half",
         ByteString(blob.begin(), blob.begin() + static_cast<ptrdiff_t>(blob.size() / 2)), false},
        {"with a blob of four bytes", ByteString(blob.begin(), blob.begin() + 4), false},
    };
    ByteString fromLayers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".lvx");
        WriteResult(path, sourceIn, c.blob);
        ASSERT_TRUE(doc.GetTaskParams().LoadTaskFile(path)) << Texts();
        EXPECT_EQ(doc.GetTaskParams().HasBlob(), !c.blob.empty());
        const int updates = frame.updates;
        doc.RestoreTaskInput();

        EXPECT_TRUE(SameBytes(InputBytes(doc.GetInParams()), sourceInput)) << "every layer kept";
        const ByteString restored = TreeBytes(*doc.GetTreeRoot());
        if (c.fromBlob) {
            EXPECT_TRUE(SameBytes(restored, sourceTreeBytes));
            EXPECT_EQ(tree.Dump(), sourceTree.Dump());
        } else if (fromLayers.empty()) {
            fromLayers = restored;
            EXPECT_NE(fromLayers, sourceTreeBytes) << "without the blob the folder is lost";
        } else {
            EXPECT_TRUE(SameBytes(restored, fromLayers)) << "the tree built from the layers";
        }
        ExpectItemsMirrorElements(tree, *doc.GetTreeRoot());
        EXPECT_EQ(doc.GetInParams().BorderCount().GetValue(), 4);
        CScanParams& plan = doc.GetScanParams();
        EXPECT_EQ(plan.defaultL, 30);
        EXPECT_EQ(plan.defaultN, 70);
        int count = 0;
        ASSERT_TRUE(ScanReal_GetRangeCount(&plan, SCAN_REAL_WAVELENGTH, &count));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(plan.stepOuts[1], nullptr) << "the plan without its step results";
        EXPECT_EQ(frame.updates, updates + 1);
    }
}

TEST_F(ProjectDocTest, TheRestoreInputCommandKeepsTheResultOrChangesNothingWhenCancelled) {
    LoadResultWithUnsavedGraph();
    const ByteString resultInput = InputBytes(doc.GetTaskParams().GetInParams());
    MakeRichProject(doc);
    doc.SetModifiedFlag(false);
    // The frame's New: the save question, then the new project, while the frame restores; it
    // ran, whether or not the question was cancelled.
    const auto frameNew = [this] {
        frame.restoring = true;
        if (doc.SaveModified())
            doc.OnNewDocument();
        frame.restoring = false;
        return true;
    };

    const SProjectSnapshot before = Snapshot();
    reporter.answers = {EMessageAnswer::Cancel};
    EXPECT_FALSE(doc.RestoreResultInput(frameNew));
    ASSERT_EQ(reporter.shown.size(), 1u) << "asked though not modified";
    EXPECT_EQ(reporter.shown[0].text, "Save changes to " + before.title + "?");
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsRestoring());
    EXPECT_FALSE(doc.IsRestorePending());

    reporter.answers = {EMessageAnswer::No};
    const int clears = frame.clears;
    EXPECT_TRUE(doc.RestoreResultInput(frameNew));
    EXPECT_TRUE(SameBytes(InputBytes(doc.GetInParams()), resultInput));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsRestoring());
    EXPECT_FALSE(doc.IsRestorePending());
    EXPECT_EQ(frame.clears, clears + 1);
    EXPECT_EQ(doc.GetTaskParams().GetGraphs().size(), 1u) << "the result was not loaded again";
    EXPECT_NE(doc.GetTaskParams().AreGraphsModified(), 0);
}

// ---- the layer map

TEST_F(ProjectDocTest, DeletingAMiddleBorderMovesTheLayersBelowItUp) {
    CLBTreeGrating& root = *doc.GetTreeRoot();
    ASSERT_NE(root.AppendBorder(), nullptr);
    ASSERT_NE(root.AppendBorder(), nullptr);
    root.RenumberLayers();
    CLvxInParams& in = doc.GetInParams();
    ASSERT_EQ(in.BorderCount().GetValue(), 4);
    for (int k = 1; k < 4; ++k)
        lvxtest::SetIndex(in.GetLayerList().GetLayer(k), 1.0 + k, 0.0);

    CLBTreeElem* middle = root.GetFirstChild()->GetNextSibling()->GetNextSibling();
    ASSERT_EQ(middle->GetType(), CLBTreeElem::kBorderType);
    root.UnlinkChild(middle).reset();
    root.RenumberLayers();

    ASSERT_EQ(in.BorderCount().GetValue(), 3);
    const std::span<const int> map = doc.GetLayerMap();
    ASSERT_GE(map.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(map[static_cast<size_t>(k)], k);
    EXPECT_DOUBLE_EQ(in.GetLayerList().GetLayer(1)->RefractiveIndexRe().GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(in.GetLayerList().GetLayer(2)->RefractiveIndexRe().GetValue(), 4.0)
        << "the third layer took the second's place";
    ExpectItemsMirrorElements(tree, root);
}

// ---- the active document

TEST(ProjectDocActive, IsNullBeforeTheDocumentAndAfterIt) {
    EXPECT_EQ(GetActiveProjectDoc(), nullptr);
    EXPECT_EQ(GetOpenResult(), nullptr);
    EXPECT_EQ(GetActiveProjectInput(), nullptr);
    {
        CProjectDoc doc;
        SetActiveProjectDoc(&doc);
        EXPECT_EQ(GetActiveProjectDoc(), &doc);
        EXPECT_EQ(GetOpenResult(), &doc.GetTaskParams());
        EXPECT_EQ(GetActiveProjectInput(), &doc.GetInParams());
    }
    EXPECT_EQ(GetActiveProjectDoc(), nullptr);
    EXPECT_EQ(GetOpenResult(), nullptr);
    EXPECT_EQ(GetActiveProjectInput(), nullptr);
}

// The windows without a document of their own (printing, the pictures' section navigator)
// and the Solver link reach the project through the active document: the input it has now,
// also after an open has replaced the input object.
TEST_F(ProjectDocTest, TheActiveDocumentIsTheActiveInputAndTheSolverLinksDocument) {
    CLvxInParams other;
    CScopedActiveProjectInput before([&] { return &other; });
    // Not active beyond the test, whatever stops it: `before` goes first.
    struct SActive {
        explicit SActive(CProjectDoc& doc) { SetActiveProjectDoc(&doc); }
        ~SActive() { End(); }
        void End() { SetActiveProjectDoc(nullptr); }
    } active(doc);
    EXPECT_EQ(GetActiveProjectInput(), &doc.GetInParams());
    const std::string path = Path("active.grt");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const CLvxInParams* const replaced = &doc.GetInParams();
    ASSERT_TRUE(doc.OnOpenDocument(path)) << Texts();
    ASSERT_NE(&doc.GetInParams(), replaced) << "an open replaces the input object";
    EXPECT_EQ(GetActiveProjectInput(), &doc.GetInParams());

    ISolverLinkDocument* link = GetActiveProjectDoc();
    EXPECT_EQ(&link->GetInParams(), &doc.GetInParams());
    EXPECT_EQ(&link->GetScanParams(), &doc.GetScanParams());
    EXPECT_EQ(&link->GetTaskParams(), &doc.GetTaskParams());
    CStorage blob;
    link->WriteLayerTree(blob);
    CStorage expected;
    ASSERT_EQ(doc.GetTreeRoot()->WriteToStorage(&expected), 1);
    EXPECT_EQ(StorageBytes(blob), StorageBytes(expected));

    active.End();
    EXPECT_EQ(GetActiveProjectInput(), &other) << "the source of before comes back";
}

} // namespace
