// The stored forms of the layer and border tree: the project-file form and the Solver blob,
// byte for byte against forms written out by hand, read back into a new project, and refused
// cleanly when damaged.
#include "common/archive.h"
#include "common/data_folders.h"
#include "common/storage.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/tests/lb_tree_test_support.h"
#include "gui/input/tests/stored_form.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using lvxtest::ExpectItemsMirrorElements;
using lvxtest::ExpectTreeMatchesParams;
using lvxtest::Form;
using lvxtest::TreeProject;
using Bytes = std::vector<uint8_t>;

// ---- forms written by hand

// The 13 items of a layer; by default those of a new layer.
struct LayerValues {
    // A length or angle that keeps its shown unit takes two items, the unit code and then the
    // value in that unit: a shift of 250 nm shown in micrometres is written as LENGTH_UNIT_MKM and
    // 0.25.
    int32_t shiftUnit = LENGTH_UNIT_NM;
    double shift = 200; // a fifth of the 1 mkm period
    double indexRe = 1, indexIm = 10;
    int32_t customIndex = 1;
    double epsRe = -99, epsIm = 20; // (1 + 10i)²
    int32_t customEps = 0;
    std::string file = "none";
    int32_t interpolation = 1;
    // This length has no unit item beside it, unlike the shift, so it has to be in nanometres
    // whatever unit the parameter is shown in.
    double offsetNm = 0;
    double muRe = 1, muIm = 0;
    int32_t sign = 0;
};

// Writes the 13 items in the order both stored forms share. The forms differ only in how the file
// name is written, so one set of values gives the expected bytes for the project file and for the
// blob. The number of children is not part of the record; callers add it where the element has
// one.
Form LayerRecord(const LayerValues& v, bool blob) {
    Form f;
    f.I32(v.shiftUnit).F64(v.shift).F64(v.indexRe).F64(v.indexIm).I32(v.customIndex);
    f.F64(v.epsRe).F64(v.epsIm).I32(v.customEps);
    if (blob)
        f.Text(v.file);
    else
        f.Line(v.file);
    f.I32(v.interpolation).F64(v.offsetNm).F64(v.muRe).F64(v.muIm).I32(v.sign);
    return f;
}

// Layer 0 of a new project: vacuum.
LayerValues TopLayer() {
    // Only the three values that differ from a new layer are changed. The permittivity has to
    // follow the index, as the square of 1 + 0i is 1 + 0i, because both pairs are written into the
    // record.
    LayerValues v;
    v.indexIm = 0;
    v.epsRe = 1;
    v.epsIm = 0;
    return v;
}

// The 38 rows of a border record; by default those of a new border of the 1 mkm period. The
// counts are written as the arrays' sizes unless one is given.
struct BorderValues {
    int32_t resizing = 1, type = BORDER_SAWTOOTH;
    // The pairs are unit code and value, in the order ridge width, left angle, right angle, bottom
    // width, depth. The order counts, since the record has no field names and a swapped pair would
    // still have the right length.
    std::array<std::pair<int32_t, double>, 5> trapezoid = {{{LENGTH_UNIT_NM, 0},
                                                            {ANGLE_UNIT_DEG, 15},
                                                            {ANGLE_UNIT_DEG, 75},
                                                            {LENGTH_UNIT_NM, 0},
                                                            {LENGTH_UNIT_NM, 250}}};
    int32_t changing = 0, traDependent = TRA_DERIVED_LEFT_ANGLE;
    // Same order as the trapezoid above, with the left and right sine frequencies in place of the
    // angles. The frequencies are plain numbers, yet they keep a unit item, which is 0.
    std::array<std::pair<int32_t, double>, 5> sineTrapezoid = {
        {{LENGTH_UNIT_NM, 250}, {0, 2}, {0, 2}, {LENGTH_UNIT_NM, 250}, {LENGTH_UNIT_NM, 250}}};
    int32_t sintraDependent = SINTRA_DERIVED_BOTTOM;
    std::string trigFile = kDefaultProfileFileName, polyFile = kDefaultProfileFileName,
                splineFile = kDefaultProfileFileName;
    std::vector<std::pair<double, double>> points = {
        {0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}};
    int32_t pointCount = -1;
    int32_t segmentsBefore = 0;
    double shiftBegin = 0, shiftEnd = 0;
    int32_t randomizedSections = 0, randomizedPoints = 0;
    double rms = 0;
    int32_t corrRandomized = 0;
    double corrLength = 0, step = 0;
    int32_t maxDeviation = 0, randomized = 0, absolutePlane = 0, converted = 0, fromPoly = 0;
    double scalePoly = 1, scaleTrig = 1;
    // The cosines come before the sines in the record, each series behind its own count, so the
    // two can have different lengths.
    std::vector<double> cosines = {0.0001, -0.0001};
    int32_t cosineCount = -1;
    std::vector<double> sines = {0.07};
    int32_t sineCount = -1;
    // One row per spline node: x, y, the four x coefficients A to D, then the four y coefficients.
    // It starts empty, so a test that wants the record of a real border fills it through
    // SplineNodes first.
    std::vector<std::array<double, 10>> nodes; // by default those the model computes
    int32_t nodeCount = -1;
};

// Writes a border's own rows only. The number of children, their type ids and their records follow
// in the stored form and are added by the caller, which lets one border record serve both whole
// and damaged files.
Form BorderRecord(const BorderValues& v) {
    auto count = [](int32_t given, size_t size) {
        // Only -1 means "use the size". Other negative numbers pass through as given, so -2 or -7
        // can be written as a damaged count, while a count of -1 cannot be asked for here.
        return given >= 0 || given < -1 ? given : static_cast<int32_t>(size);
    };
    Form f;
    f.I32(v.resizing).I32(v.type);
    for (const auto& [unit, value] : v.trapezoid)
        f.I32(unit).F64(value);
    f.I32(v.changing).I32(v.traDependent);
    for (const auto& [unit, value] : v.sineTrapezoid)
        f.I32(unit).F64(value);
    f.I32(v.sintraDependent);
    f.Line(v.trigFile).Line(v.polyFile).Line(v.splineFile);
    // The count may be a given one, but the rows after it are those in the vector. A count of
    // 10002 in front of four points therefore makes a record that contradicts itself, which the
    // damaged forms rely on.
    f.I32(count(v.pointCount, v.points.size()));
    for (const auto& [x, y] : v.points)
        f.F64(x).F64(y);
    f.I32(v.segmentsBefore).F64(v.shiftBegin).F64(v.shiftEnd).I32(v.randomizedSections);
    f.I32(v.randomizedPoints).F64(v.rms).I32(v.corrRandomized).F64(v.corrLength).F64(v.step);
    f.I32(v.maxDeviation).I32(v.randomized).I32(v.absolutePlane).I32(v.converted);
    f.I32(v.fromPoly).F64(v.scalePoly).F64(v.scaleTrig);
    f.I32(count(v.cosineCount, v.cosines.size()));
    for (double c : v.cosines)
        f.F64(c);
    f.I32(count(v.sineCount, v.sines.size()));
    for (double s : v.sines)
        f.F64(s);
    // The nodes are written row by row, all ten values of one node before the next, although the
    // model keeps ten separate arrays.
    f.I32(count(v.nodeCount, v.nodes.size()));
    for (const auto& node : v.nodes)
        for (double value : node)
            f.F64(value);
    return f;
}

// The spline of a new border as the model holds it (its coefficients come from the kernel).
std::vector<std::array<double, 10>> SplineNodes(CCubicSplineProfile& s) {
    std::vector<std::array<double, 10>> nodes;
    // The order of these arrays fixes the order of the ten values in a stored node, so it must
    // agree with the record and not just with the model.
    CRealBufParam* arrays[10] = {&s.NodeX(), &s.NodeY(), &s.XA(), &s.XB(), &s.XC(),
                                 &s.XD(),    &s.YA(),    &s.YB(), &s.YC(), &s.YD()};
    // The arrays of the spline are read from index 0, and NodeCount has to match their size.
    for (int k = 0; k < s.NodeCount().GetValue(); ++k) {
        std::array<double, 10> node{};
        for (int a = 0; a < 10; ++a)
            node[static_cast<size_t>(a)] = arrays[a]->GetAt(k).GetValue();
        nodes.push_back(node);
    }
    return nodes;
}

// ---- the forms of the model

// With LVX_WRITE_FUZZ_CORPUS set to a folder, the forms of these tests are kept there as seeds
// of the tree readers' fuzz target: the first byte says the form (0 archive, 1 blob).
void KeepAsSeed(const std::string& name, bool blob, const Bytes& bytes) {
    // An unset variable and an empty one both mean that no seeds are wanted, so an ordinary test
    // run writes no files.
    const char* folder = std::getenv("LVX_WRITE_FUZZ_CORPUS");
    if (folder == nullptr || *folder == 0)
        return;
    // Opening truncates an earlier seed of the same name, so names must differ between tests.
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out.put(blob ? 1 : 0);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Stores one element with all below it and returns the bytes. Version 0 is expected to succeed and
// any other to be refused with 0; the check does not stop the caller, which can still look at what
// was written.
Bytes Store(CLBTreeElem& element, int version = 0) {
    CArchive ar = CArchive::StoreToMemory();
    EXPECT_EQ(element.Store(ar, version), version == 0 ? 1 : 0);
    return ar.GetStoredBytes();
}

// The result is handed back unchecked, because the same helper serves tests that expect success,
// 1, and tests that expect refusal, 0.
int Load(CLBTreeElem& element, const Bytes& bytes, int version = 0) {
    CArchive ar = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    return element.Load(ar, version);
}

// The blob counterpart of Store. The buffer is sized from the storage before the copy, so the
// vector holds exactly the written bytes and can be compared with a form written by hand.
Bytes Blob(CLBTreeElem& element) {
    CStorage s;
    EXPECT_EQ(element.WriteToStorage(&s), 1);
    Bytes bytes(static_cast<size_t>(s.GetSize()));
    s.CopyTo(bytes.data());
    return bytes;
}

// An empty form leaves the storage as constructed instead of loading zero bytes. The cut at length
// 0 comes through here, and the reader has to refuse it like the other cuts.
int ReadBlob(CLBTreeElem& element, const Bytes& bytes) {
    CStorage s;
    if (!bytes.empty())
        s.Load(bytes.data(), static_cast<int>(bytes.size()));
    return element.ReadFromStorage(&s);
}

// Callers put a file name straight behind the result, so they count on the folder ending in a
// separator.
std::string RIFolder() {
    std::string folder;
    GetRefractiveIndicesFolder(folder);
    return folder;
}

// Relies on the shape of a new project, where the root's children begin with layer 0 and then a
// border. The cast is not checked at run time, so use it only while the root's second child is a
// border.
CLBTreeBorder& FirstBorder(TreeProject& p) {
    return *static_cast<CLBTreeBorder*>(p.root->GetFirstChild()->GetNextSibling());
}

// Two folders (one inside the other), a border whose first child is a group holding a layer
// and a nested group, layers sharing their borders, three borders, and values of every kind:
//   Grating
//     Layer 0
//     Border 1: Layer 1, Layer 2
//     Folder
//       Border 2: Layer group (Layer 3, Layer group (Layer 4)), Layer 5
//       Folder
//         Border 3: Layer 6
void BuildRichTree(TreeProject& p) {
    p.NewProject();
    CLBTreeBorder& b1 = FirstBorder(p);
    // A new border already has a first layer, so this one is its second and becomes layer 2 once
    // the tree is renumbered.
    b1.AddLayer();
    CLBTreeFolder* f1 = p.root->AppendFolder();
    CLBTreeBorder* b2 = f1->AppendBorder();
    CLBTreeGroup* g = b2->AddGroup();
    g->AddLayer();
    g->AddGroup()->AddLayer();
    b2->AddLayer();
    // The border's own first layer is taken out only after the group and another layer are there,
    // which leaves the group as first child. UnlinkChild hands over ownership, and reset destroys
    // the layer at once.
    b2->UnlinkChild(b2->GetFirstChild()).reset();
    CLBTreeBorder* b3 = f1->AppendFolder()->AppendBorder();
    // The layers are addressed by number from here on, so the numbers must first follow the tree
    // order. Without this step the values below could land in other layers than the drawing above
    // shows.
    p.root->RenumberLayers();

    // Each layer gets a shift of its own, 110 nm for layer 1 up to 160 nm for layer 6, so that a
    // mix-up of two layers would change the stored bytes.
    for (int k = 1; k <= 6; ++k)
        p.Layers().GetLayer(k)->Shift().SetValueIn(100.0 + 10 * k, LENGTH_UNIT_NM);
    CLayerParams* l2 = p.Layers().GetLayer(2);
    l2->Shift().SetUnit(LENGTH_UNIT_MKM);
    l2->ProfileOffset().SetValueIn(30, LENGTH_UNIT_NM);
    CLayerParams* l3 = p.Layers().GetLayer(3);
    // One name inside the index folder and, further down, one outside it: the first is stored
    // relative to the folder and the second as it stands, so the tree covers both ways.
    l3->FileName().SetString((RIFolder() + "glass.ri").c_str());
    l3->UseCustomRI() = 0;
    l3->InterpolationType() = 2;
    CLayerParams* l5 = p.Layers().GetLayer(5);
    l5->UseCustomPermittivity() = 1;
    l5->PermittivityRe().SetValueIn(-12.5, REAL_UNIT_PLAIN);
    l5->OpticalConstantSign() = 1;
    p.Layers().GetLayer(6)->FileName().SetString("/opt/optics/silver.ri");

    CBorderParams* a = b1.GetBorderParams();
    a->ShapeType() = BORDER_LAMELLAR;
    a->RidgeWidth().SetUnit(LENGTH_UNIT_MKM);
    a->RidgeWidth().SetValue(0.375);
    CBorderParams* b = b2->GetBorderParams();
    b->ShapeType() = BORDER_POLYGONAL;
    CPolyProfile& poly = b->PolyProfile();
    // The count is set before the arrays are resized, because Resize is given no size, and the
    // points are written last. The count equals the number of points, 3 here, in spite of its
    // name.
    poly.SegmentCount() = 3;
    poly.X().Resize();
    poly.Y().Resize();
    // Gives the points (0, 0), (0.5, 0.125) and (1, 0), a symmetric groove over one period.
    for (int k = 0; k < 3; ++k) {
        poly.X().GetAt(k).SetValue(0.5 * k);
        poly.Y().GetAt(k).SetValue(k == 1 ? 0.125 : 0.0);
    }
    poly.FileName().SetString("v-groove.ggp");
    poly.RmsRoughness() = 0.03125;
    poly.WasRandomized() = 1;
    CBorderParams* c = b3->GetBorderParams();
    c->ShapeType() = BORDER_TRIGONOMETRIC;
    CTrigProfile& trig = c->TrigProfile();
    trig.CosineCount() = 3;
    trig.CosineCoefficients().Resize();
    // The coefficients are 0.01, 0.02 and 0.03. The sines are left as a new border has them, so
    // the stored series have different lengths.
    for (int k = 0; k < 3; ++k)
        trig.CosineCoefficients().GetAt(k).SetValue(0.01 * (k + 1));
    c->ScaleCoeffTrig() = 2.5;
}

// A receiving project for a blob: the task's input, as restoring a task's input copies it.
void TakeInput(TreeProject& to, TreeProject& from) {
    // A blob names its borders by slot and carries no profile, so the receiver needs the same
    // borders in the same slots before it reads. Copying the whole input provides them.
    to.doc.in.CopyFrom(from.doc.in);
}

// The source's tree through one form into the new project `p`, renumbered, as the document
// opens a project file or restores a task's input (whose input the blob's project takes
// first); the load's result.
int Reopen(TreeProject& source, bool blob, TreeProject& p) {
    // The bytes are made before the receiving project is touched, and the input is copied before
    // the blob is read, since the slots in it are looked up in the receiver. A project file needs
    // no such copy, as its border records are complete.
    const Bytes bytes = blob ? Blob(*source.root) : Store(*source.root);
    if (blob)
        TakeInput(p, source);
    p.NewRoot();
    const int result = blob ? ReadBlob(*p.root, bytes) : Load(*p.root, bytes);
    // Runs after a failed load too, so that the layer numbers fit whatever was made. The load's
    // result is kept aside and returned unchanged.
    p.root->RenumberLayers();
    return result;
}

// Takes the same tree through each form and checks it three ways: the dump gives its shape, the
// comparison with the parameters gives the link to the model, and storing it again must give the
// same bytes. The last check catches a value that the reader drops or converts, even where the
// shape is right.
TEST(LBTreeForms, TheRichTreeGoesThroughBothFormsByteForByte) {
    TreeProject source;
    BuildRichTree(source);
    ExpectTreeMatchesParams(source);
    const std::string shape = source.tree.Dump();

    const Bytes archive = Store(*source.root);
    KeepAsSeed("archive_rich_tree", false, archive);
    TreeProject opened;
    opened.NewRoot();
    ASSERT_EQ(Load(*opened.root, archive), 1);
    opened.root->RenumberLayers();
    EXPECT_EQ(opened.tree.Dump(), shape);
    ExpectTreeMatchesParams(opened);
    // Storing again after the renumbering has to reproduce the input, so neither loading nor
    // numbering may alter a stored value.
    EXPECT_EQ(Store(*opened.root), archive);
    EXPECT_TRUE(opened.reporter.shown.empty());

    const Bytes blob = Blob(*source.root);
    KeepAsSeed("blob_rich_tree", true, blob);
    TreeProject restored;
    // The input is copied here and not for the archive above, because only the blob depends on
    // borders that already exist.
    TakeInput(restored, source);
    restored.NewRoot();
    ASSERT_EQ(ReadBlob(*restored.root, blob), 1);
    restored.root->RenumberLayers();
    EXPECT_EQ(restored.tree.Dump(), shape);
    ExpectTreeMatchesParams(restored);
    EXPECT_EQ(Blob(*restored.root), blob);
    // The borders the blob names are the task's, values and all.
    auto* border = static_cast<CLBTreeBorder*>(restored.root->GetLastChild()->GetFirstChild());
    // The root's last child is the outer folder and its first child is border 2, which was made
    // polygonal. A border freshly made by the reader would still be a sawtooth.
    EXPECT_EQ(border->GetBorderParams()->ShapeType().GetValue(), BORDER_POLYGONAL);
    EXPECT_TRUE(restored.reporter.shown.empty());
}

// Compares a border's stored bytes with a record built from known values, first for a new border
// and then for an edited one, and finally reads the edited record into another project. Comparing
// bytes fixes the order and width of the rows, which a round trip alone would not, since writer
// and reader could share the same mistake.
TEST(LBTreeForms, TheArchiveRecordsLieFieldByFieldWithTheirUnits) {
    TreeProject p;
    p.NewProject();
    CLBTreeBorder& border = FirstBorder(p);
    CBorderParams* b = border.GetBorderParams();
    BorderValues v;
    // The spline coefficients are computed by the model, so the expected nodes are taken from it.
    // The check on four nodes keeps an empty spline from making the comparison meaningless.
    v.nodes = SplineNodes(b->SplineProfile());
    ASSERT_EQ(v.nodes.size(), 4u);
    // A new border first, then one with a value of its own in every row.
    Form expected = BorderRecord(v);
    // After the border's rows come the number of children, 1, then the child's type id and its
    // record. The default LayerValues describe the first layer a new border brings with it.
    expected.I32(1).I32(CLBTreeElem::kLayerType).Add(LayerRecord(LayerValues(), false));
    EXPECT_EQ(Store(border), expected.bytes);

    b->ResizingForScanning() = 0;
    b->ShapeType() = BORDER_POLYGONAL;
    // The unit is chosen first, so the value that follows is meant in it: 0.125 mkm. SetValueIn
    // names its unit beside the value instead.
    b->RidgeWidth().SetUnit(LENGTH_UNIT_MKM);
    b->RidgeWidth().SetValue(0.125);
    b->LeftAngle() = 30;
    b->RightAngle().SetUnit(ANGLE_UNIT_RADIAN);
    b->RightAngle().SetValue(0.5);
    b->BottomWidth().SetValueIn(200, LENGTH_UNIT_NM);
    b->Depth().SetValueIn(300, LENGTH_UNIT_NM);
    b->ProfileChanging() = 1;
    b->TraDependent() = TRA_DERIVED_RIDGE;
    b->SintraRidgeWidth().SetValueIn(150, LENGTH_UNIT_NM);
    b->LeftSineFrequency() = 2.5;
    b->RightSineFrequency() = 3.5;
    b->SintraBottomWidth().SetValueIn(175, LENGTH_UNIT_NM);
    b->SintraDepth().SetUnit(LENGTH_UNIT_A);
    b->SintraDepth().SetValue(800);
    b->SintraDependent() = SINTRA_DERIVED_RIDGE;
    CTrigProfile& trig = b->TrigProfile();
    CPolyProfile& poly = b->PolyProfile();
    CCubicSplineProfile& spline = b->SplineProfile();
    trig.FileName().SetString("series.ggp");
    poly.FileName().SetString("polygon.ggp");
    spline.FileName().SetString("spline.ggp");
    // As for any polygon, the count comes first, then Resize, then the points. The count of 2
    // gives two points, which the reader later reports as the total point count.
    poly.SegmentCount() = 2;
    poly.X().Resize();
    poly.Y().Resize();
    poly.X().GetAt(0).SetValue(0.0);
    poly.Y().GetAt(0).SetValue(0.5);
    poly.X().GetAt(1).SetValue(1.0);
    poly.Y().GetAt(1).SetValue(-0.5);
    poly.SegmentsBeforeRandomization() = 7;
    poly.RandomShiftFromBegin() = 0.125;
    poly.RandomShiftFromEnd() = 0.25;
    poly.RandomizedSectionCount() = 3;
    poly.RandomizedPointCount() = 9;
    poly.RmsRoughness() = 0.5;
    poly.WasCorrLengthRandomized() = 1;
    poly.CorrelationLength() = 0.75;
    poly.RandomizationStep() = -0.5;
    poly.MaxDeviationToRms() = 4;
    poly.WasRandomized() = 1;
    poly.AbsolutePlane() = 0;
    poly.WasConverted() = 1;
    trig.ConvertedFromPoly() = 1;
    b->ScaleCoeffPoly() = 2.0;
    b->ScaleCoeffTrig() = 0.5;
    trig.CosineCount() = 1;
    trig.CosineCoefficients().Resize();
    trig.CosineCoefficients().GetAt(0).SetValue(0.01);
    trig.SineCount() = 2;
    trig.SineCoefficients().Resize();
    trig.SineCoefficients().GetAt(0).SetValue(0.02);
    trig.SineCoefficients().GetAt(1).SetValue(-0.03);
    spline.NodeCount() = 3;
    std::vector<std::array<double, 10>> nodes(3);
    // Must list the arrays in the order of the stored node, as SplineNodes does, because the index
    // a below picks both the array and the place in the expected row.
    CRealBufParam* arrays[10] = {&spline.NodeX(), &spline.NodeY(), &spline.XA(), &spline.XB(),
                                 &spline.XC(),    &spline.XD(),    &spline.YA(), &spline.YB(),
                                 &spline.YC(),    &spline.YD()};
    // NodeCount is already 3 at this point, so the arrays get room for the three nodes before the
    // loop writes to them.
    for (CRealBufParam* a : arrays)
        a->Resize();
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 10; ++a) {
            // Every cell gets a number of its own, so exchanged arrays or nodes would show. Node 2
            // in the last array holds 0.0625 × 29 = 1.8125, and multiples of 1/16 are exact in
            // binary.
            nodes[static_cast<size_t>(k)][static_cast<size_t>(a)] = 0.0625 * (10 * k + a);
            arrays[a]->GetAt(k).SetValue(0.0625 * (10 * k + a));
        }
    CLayerParams* layer = p.Layers().GetLayer(1);
    layer->Shift().SetUnit(LENGTH_UNIT_MKM);
    layer->Shift().SetValue(0.25);
    layer->RefractiveIndexRe().SetValueIn(1.5, REAL_UNIT_PLAIN);
    layer->RefractiveIndexIm().SetValueIn(0.01, REAL_UNIT_PLAIN);
    layer->UseCustomRI() = 0;
    layer->PermittivityRe().SetValueIn(2.25, REAL_UNIT_PLAIN);
    layer->PermittivityIm().SetValueIn(0.03, REAL_UNIT_PLAIN);
    layer->UseCustomPermittivity() = 1;
    layer->FileName().SetString("glass.ri");
    layer->InterpolationType() = 2;
    layer->ProfileOffset().SetUnit(LENGTH_UNIT_MKM);
    layer->ProfileOffset().SetValue(0.5);
    layer->PermeabilityRe().SetValueIn(1.25, REAL_UNIT_PLAIN);
    layer->PermeabilityIm().SetValueIn(0.125, REAL_UNIT_PLAIN);
    layer->OpticalConstantSign() = 1;

    BorderValues w;
    w.resizing = 0;
    w.type = BORDER_POLYGONAL;
    // Half a radian comes back from degrees within a rounding of its own.
    EXPECT_NEAR(b->RightAngle().GetValue(), 0.5, 1e-15);
    // The angle in radians is read from the model instead of written as 0.5, because the
    // comparison is byte for byte and a difference in the last bit would fail it. The check above
    // keeps the value close to 0.5.
    w.trapezoid = {{{LENGTH_UNIT_MKM, 0.125},
                    {ANGLE_UNIT_DEG, 30},
                    {ANGLE_UNIT_RADIAN, b->RightAngle().GetValue()},
                    {LENGTH_UNIT_NM, 200},
                    {LENGTH_UNIT_NM, 300}}};
    w.changing = 1;
    w.traDependent = TRA_DERIVED_RIDGE;
    w.sineTrapezoid = {
        {{LENGTH_UNIT_NM, 150}, {0, 2.5}, {0, 3.5}, {LENGTH_UNIT_NM, 175}, {LENGTH_UNIT_A, 800}}};
    w.sintraDependent = SINTRA_DERIVED_RIDGE;
    w.trigFile = "series.ggp";
    w.polyFile = "polygon.ggp";
    w.splineFile = "spline.ggp";
    w.points = {{0.0, 0.5}, {1.0, -0.5}};
    w.segmentsBefore = 7;
    w.shiftBegin = 0.125;
    w.shiftEnd = 0.25;
    w.randomizedSections = 3;
    w.randomizedPoints = 9;
    w.rms = 0.5;
    w.corrRandomized = 1;
    w.corrLength = 0.75;
    w.step = -0.5;
    w.maxDeviation = 4;
    w.randomized = 1;
    w.absolutePlane = 0;
    w.converted = 1;
    w.fromPoly = 1;
    w.scalePoly = 2.0;
    w.scaleTrig = 0.5;
    w.cosines = {0.01};
    w.sines = {0.02, -0.03};
    w.nodes = nodes;
    LayerValues l;
    l.shiftUnit = LENGTH_UNIT_MKM;
    l.shift = 0.25;
    l.indexRe = 1.5;
    l.indexIm = 0.01;
    l.customIndex = 0;
    l.epsRe = 2.25;
    l.epsIm = 0.03;
    l.customEps = 1;
    l.file = "glass.ri";
    l.interpolation = 2;
    l.offsetNm = 500; // shown as 0.5 mkm, stored in nm
    l.muRe = 1.25;
    l.muIm = 0.125;
    l.sign = 1;
    // The child count, type id and layer record complete the bytes of the border element, so this
    // form can be compared with Store and also placed inside a whole file below.
    Form edited = BorderRecord(w);
    edited.I32(1).I32(CLBTreeElem::kLayerType).Add(LayerRecord(l, false));
    EXPECT_EQ(Store(border), edited.bytes);
    // The seed is the whole tree and not the border alone, since the readers start at the root.
    KeepAsSeed("archive_border_record", false, Store(*p.root));

    // Read back into a new project, every row lands in its parameter.
    TreeProject q;
    q.NewRoot();
    // A file begins with the record of layer 0, with no count or type id in front. The root's
    // count follows and covers only the children after that layer, here the single border.
    Form file = LayerRecord(TopLayer(), false);
    file.I32(1).I32(CLBTreeElem::kBorderType).Add(edited);
    ASSERT_EQ(Load(*q.root, file.bytes), 1);
    q.root->RenumberLayers();
    CBorderParams* r = FirstBorder(q).GetBorderParams();
    EXPECT_EQ(r->RightAngle().GetUnit(), ANGLE_UNIT_RADIAN);
    EXPECT_NEAR(r->RightAngle().GetValue(), 0.5, 1e-15);
    // 800 Å are 80 nm, so the unit stored beside the value was applied and not just kept.
    EXPECT_DOUBLE_EQ(r->SintraDepth().GetValueIn(LENGTH_UNIT_NM), 80.0);
    EXPECT_EQ(r->PolyProfile().TotalPointCount().GetValue(), 2);
    EXPECT_DOUBLE_EQ(r->PolyProfile().Y().GetAt(1).GetValue(), -0.5);
    EXPECT_DOUBLE_EQ(r->TrigProfile().SineCoefficients().GetAt(1).GetValue(), -0.03);
    // The last value of the last node, 10 × 2 + 9 = 29 steps of 0.0625. It comes out right only if
    // all the rows and counts before it were read at their proper length.
    EXPECT_DOUBLE_EQ(r->SplineProfile().YD().GetAt(2).GetValue(), 0.0625 * 29);
    CLayerParams* back = q.Layers().GetLayer(1);
    EXPECT_EQ(back->Shift().GetUnit(), LENGTH_UNIT_MKM);
    EXPECT_DOUBLE_EQ(back->Shift().GetValueIn(LENGTH_UNIT_NM), 250.0);
    EXPECT_STREQ(back->FileName().GetString(), "glass.ri");
    // Storing the loaded border gives the same bytes, the angle in radians included, so rounding
    // does not build up from one save to the next.
    EXPECT_EQ(Store(FirstBorder(q)), edited.bytes);
}

TEST(LBTreeForms, TheBlobCarriesSlotsAndLayersButNoProfiles) {
    TreeProject p;
    p.NewProject();
    CLBTreeBorder& border = FirstBorder(p);
    Form expected = LayerRecord(TopLayer(), true);
    // In the blob a border is reduced to its slot: type id, slot, number of children. No shape,
    // file name or profile point stands between the slot and the count.
    expected.I32(1).I32(CLBTreeElem::kBorderType).I32(border.GetBorderSlot());
    expected.I32(1).I32(CLBTreeElem::kLayerType).Add(LayerRecord(LayerValues(), true));
    const Bytes blob = Blob(*p.root);
    EXPECT_EQ(blob, expected.bytes);
    KeepAsSeed("blob_new_project", true, blob);
    KeepAsSeed("archive_new_project", false, Store(*p.root));
}

TEST(LBTreeForms, ABorderStoredWithoutChildrenKeepsItsFirstLayer) {
    TreeProject source;
    source.NewProject();
    // Leaves the border with no children, so its stored count is 0. On loading, the border made by
    // the reader has its own first layer, and a count of 0 must not remove it.
    FirstBorder(source).DeleteDescendants();

    TreeProject p;
    ASSERT_EQ(Reopen(source, false, p), 1);
    EXPECT_EQ(p.tree.Dump(), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n");
    // The imaginary index of 10 is that of a new layer, which shows that the layer comes from the
    // border itself, as the file held no record for it.
    EXPECT_DOUBLE_EQ(p.Layers().GetLayer(1)->RefractiveIndexIm().GetValue(), 10.0);
    ExpectTreeMatchesParams(p);
}

TEST(LBTreeForms, ABorderWhoseFirstChildIsAGroupLoadsWithoutAFirstLayer) {
    for (bool blob : {false, true}) {
        SCOPED_TRACE(blob ? "blob" : "archive");
        TreeProject source;
        source.NewProject();
        CLBTreeBorder& b = FirstBorder(source);
        // The group with its layer is added before the border's own layer is removed, which leaves
        // the group as first and only child. The reader then has to drop the layer that its new
        // border brings, or the dump would show an extra one before the group.
        b.AddGroup()->AddLayer();
        b.UnlinkChild(b.GetFirstChild()).reset();
        source.root->RenumberLayers();

        TreeProject p;
        ASSERT_EQ(Reopen(source, blob, p), 1);
        EXPECT_EQ(p.tree.Dump(),
                  "Grating\n  Layer 0\n  Border 1\n    Layer group\n      Layer 1\n");
        // The dump shows the items of the tree pane; this looks at the element itself, whose type
        // decides how the tree is stored next time.
        EXPECT_EQ(FirstBorder(p).GetFirstChild()->GetType(), CLBTreeElem::kGroupType);
        ExpectTreeMatchesParams(p);
    }
}

TEST(LBTreeForms, ATypeIdNotAllowedStopsTheLoadThereAndKeepsWhatWasMade) {
    TreeProject source;
    source.NewProject();
    source.root->AppendFolder();
    Bytes file = Store(*source.root);
    // The folder is the last child: its type id and its count of 0 end the file.
    ASSERT_EQ(file[file.size() - 8], CLBTreeElem::kFolderType);
    file[file.size() - 8] = CLBTreeElem::kGratingType;

    TreeProject p;
    p.NewRoot();
    EXPECT_EQ(Load(*p.root, file), 0);
    // The part made before the refusal stays in the project, so it is numbered and compared with
    // the parameters like a whole tree. The folder with the bad id is missing, while the border
    // and its layer remain.
    p.root->RenumberLayers();
    EXPECT_EQ(p.tree.Dump(), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n");
    ExpectTreeMatchesParams(p);
    EXPECT_TRUE(p.reporter.shown.empty()) << "the tree does not report a damaged form";
}

TEST(LBTreeForms, OnlyVersionZeroIsWrittenOrRead) {
    TreeProject p;
    p.NewProject();
    // Store checks that the refused call returns 0; the empty result adds that nothing was written
    // before the version was looked at.
    EXPECT_TRUE(Store(*p.root, 1).empty());
    EXPECT_TRUE(Store(FirstBorder(p), -1).empty());
    const Bytes file = Store(*p.root);
    CArchive ar = CArchive::LoadFromMemory(file.data(), file.size());
    EXPECT_EQ(p.root->GetFirstChild()->Load(ar, 1), 0);
    // A refused version must leave the read position at the start, as no byte of the form may be
    // taken before the version is accepted.
    EXPECT_EQ(ar.GetBytesLeft(), static_cast<int64_t>(file.size()));
    // A form goes only the way of its archive.
    EXPECT_EQ(p.root->Store(ar, 0), 0);
}

TEST(LBTreeForms, LibraryNamesInTheIndexFolderAreStoredRelativeInBothForms) {
    TreeProject p;
    p.NewProject();
    CLayerParams* layer = p.Layers().GetLayer(1);
    layer->FileName().SetString((RIFolder() + "glass.ri").c_str());
    p.Layers().GetLayer(0)->FileName().SetString("/opt/optics/silver.ri");

    LayerValues relative;
    relative.file = "glass.ri";
    LayerValues outside = TopLayer();
    outside.file = "/opt/optics/silver.ri";
    // The first child of the border is layer 1, whose full path is shortened to the bare file
    // name. The text is written differently in the two forms, so each is compared with a record of
    // its own kind.
    EXPECT_EQ(Store(*FirstBorder(p).GetFirstChild()), LayerRecord(relative, false).bytes);
    EXPECT_EQ(Blob(*FirstBorder(p).GetFirstChild()), LayerRecord(relative, true).bytes);
    EXPECT_EQ(Blob(*p.root->GetFirstChild()), LayerRecord(outside, true).bytes);
    const Bytes stored = Store(*p.root);
    const Bytes head = LayerRecord(outside, false).bytes;
    // The size is checked first, because std::equal with one end iterator would read beyond a
    // shorter file.
    ASSERT_GE(stored.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), stored.begin()));

    // Read back as stored: the name stays relative to the folder.
    TreeProject q;
    q.NewRoot();
    ASSERT_EQ(Load(*q.root, stored), 1);
    q.root->RenumberLayers();
    EXPECT_STREQ(q.Layers().GetLayer(1)->FileName().GetString(), "glass.ri");
    EXPECT_STREQ(q.Layers().GetLayer(0)->FileName().GetString(), "/opt/optics/silver.ri");
}

TEST(LBTreeForms, AnOffsetShownInMicrometresReloadsAtItsLength) {
    for (bool blob : {false, true}) {
        SCOPED_TRACE(blob ? "blob" : "archive");
        TreeProject source;
        source.NewProject();
        CRealParam& offset = source.Layers().GetLayer(1)->ProfileOffset();
        // The value is 0.25 in the shown unit but has to be written as 250, since the record has
        // no unit for the offset. Written as shown, it would come back as 0.25 nm.
        offset.SetUnit(LENGTH_UNIT_MKM);
        offset.SetValue(0.25);

        TreeProject p;
        ASSERT_EQ(Reopen(source, blob, p), 1);
        EXPECT_DOUBLE_EQ(p.Layers().GetLayer(1)->ProfileOffset().GetValueIn(LENGTH_UNIT_NM), 250.0);
    }
}

// ---- damaged forms

struct Damaged {
    const char* what;
    // Picks the reader, and with it whether the receiving project needs a copy of the source's
    // input.
    bool blob;
    Bytes bytes;
    bool reported; // a value the parameter model refuses, shown in its error box
};

// The new project's forms with one field changed; the first two are the forms as they are.
std::vector<Damaged> DamagedForms(int slot, int ownSlot, const BorderValues& border) {
    // Builds a complete file around one border and one layer. Counts and type ids are parameters,
    // but the number of records written stays the same, so each case differs from a sound file in
    // just the place it names.
    auto archive = [](const BorderValues& v, int32_t rootCount, int32_t borderCount,
                      int32_t childType, const LayerValues& layer) {
        Form f = LayerRecord(TopLayer(), false);
        f.I32(rootCount).I32(CLBTreeElem::kBorderType).Add(BorderRecord(v));
        f.I32(borderCount).I32(childType).Add(LayerRecord(layer, false));
        return f.bytes;
    };
    // The slot and counts can be chosen freely here, and the layer at the end is a new border's
    // first layer. The slot parameter hides the function's own, which the cases pass in by hand.
    auto blob = [](const LayerValues& top, int32_t rootCount, int32_t slot, int32_t borderCount) {
        Form f = LayerRecord(top, true);
        f.I32(rootCount).I32(CLBTreeElem::kBorderType).I32(slot).I32(borderCount);
        f.I32(CLBTreeElem::kLayerType).Add(LayerRecord(LayerValues(), true));
        return f.bytes;
    };
    const LayerValues layer;
    // Works on a copy of the sound border, so the changes of one case do not reach the next.
    auto with = [&](const std::function<void(BorderValues&)>& change) {
        BorderValues v = border;
        change(v);
        return archive(v, 1, 1, CLBTreeElem::kLayerType, layer);
    };
    const int32_t huge = std::numeric_limits<int32_t>::max();
    LayerValues badUnit;
    // Damage of this kind leaves the length of the form intact. The reader gets a well-placed
    // value that the parameter refuses, and so the case expects an error message besides the
    // failure.
    badUnit.shiftUnit = 99;
    LayerValues nan;
    nan.indexRe = std::nan("");
    LayerValues badText = TopLayer();
    std::vector<Damaged> cases = {
        {"the project file as it is", false, archive(border, 1, 1, 2, layer), false},
        {"the blob as it is", true, blob(TopLayer(), 1, slot, 1), false},
        {"root count beyond the bytes", false, archive(border, huge, 1, 2, layer), false},
        {"negative root count", false, archive(border, -1, 1, 2, layer), false},
        {"border count beyond the bytes", false, archive(border, 1, 1 << 30, 2, layer), false},
        {"negative border count", false, archive(border, 1, -7, 2, layer), false},
        {"a root child under a border", false, archive(border, 1, 1, 4, layer), false},
        {"a folder under a border", false, archive(border, 1, 1, 3, layer), false},
        {"a huge polygon", false, with([](BorderValues& v) { v.pointCount = 1 << 28; }), false},
        {"a polygon without points", false, with([](BorderValues& v) {
             // The points go together with the count, so the following rows stay in place and the
             // zero count is the only thing wrong. With the points left in, the reader would take
             // them for the next rows.
             v.pointCount = 0;
             v.points.clear();
         }),
         false},
        {"a polygon past its limit", false, with([](BorderValues& v) { v.pointCount = 10002; }),
         false},
        {"a negative point count", false, with([](BorderValues& v) { v.pointCount = -2; }), false},
        {"a negative cosine count", false, with([](BorderValues& v) { v.cosineCount = -3; }),
         false},
        {"a series without sines", false, with([](BorderValues& v) {
             // The sines are removed too, for the same reason: the spline's count must still
             // follow directly, which leaves the empty series as the sole cause of the refusal.
             v.sineCount = 0;
             v.sines.clear();
         }),
         false},
        {"a huge sine count", false, with([](BorderValues& v) { v.sineCount = huge; }), false},
        {"a spline of two nodes", false, with([](BorderValues& v) { v.nodeCount = 2; }), false},
        {"a huge spline", false, with([](BorderValues& v) { v.nodeCount = 1 << 26; }), false},
        {"a unit outside its family", false, archive(border, 1, 1, 2, badUnit), true},
        {"an index that is not a number", false, archive(border, 1, 1, 2, nan), true},
        {"an angle out of range", false, with([](BorderValues& v) { v.trapezoid[1].second = 95; }),
         true},
        {"a negative text length", true, {}, false},
        {"a text longer than the blob", true, {}, false},
        {"a slot not in use", true, blob(TopLayer(), 1, 57, 1), false},
        {"no slot", true, blob(TopLayer(), 1, -1, 1), false},
        {"the slot made for the border's own first layer", true, blob(TopLayer(), 1, ownSlot, 1),
         false},
        {"blob root count beyond the bytes", true, blob(TopLayer(), huge, slot, 1), false},
        {"negative blob border count", true, blob(TopLayer(), 1, slot, -2), false},
        {"blob border count beyond the bytes", true, blob(TopLayer(), 1, slot, 1 << 29), false},
    };
    // The file name of layer 0 is its eighth field: 4 + 8 × 3 + 4 + 8 × 2 + 4 bytes in.
    for (Damaged& c : cases) {
        // Empty bytes mark the two cases on text lengths, which cannot be built from field values,
        // because Text writes the true length. They are made as a sound blob and then altered in
        // place.
        if (!c.bytes.empty())
            continue;
        c.bytes = blob(badText, 1, slot, 1);
        // The case's description decides the number, so its wording matters: with "negative" in it
        // the length becomes -5, otherwise 1 << 30, far more than the blob holds.
        const int32_t length =
            std::string(c.what).find("negative") != std::string::npos ? -5 : 1 << 30;
        // Byte 52 is where the length of the name begins, after 4 + 24 + 4 + 16 + 4 bytes. Only
        // these four bytes change; the text and the rest of the blob stay. A new field before the
        // name would move this place.
        std::memcpy(&c.bytes[52], &length, 4);
    }
    return cases;
}

// Loads each case into a project of its own and checks the result, the number of error messages
// and the state left behind. A failed load may leave part of a tree, but items, elements and
// border count must still agree.
TEST(LBTreeForms, DamagedFormsFailCleanly) {
    TreeProject source;
    source.NewProject();
    const int slot = FirstBorder(source).GetBorderSlot();
    // The slot a new border of the receiving project takes: taken and given back, it is the
    // one taken next.
    TreeProject probe;
    // The probe has to start from the same input as the receivers, or its pool could hand out
    // another slot than theirs.
    TakeInput(probe, source);
    const int ownSlot = probe.Pool().NewBorder();
    probe.Pool().Release(ownSlot);

    BorderValues border;
    border.nodes = SplineNodes(FirstBorder(source).GetBorderParams()->SplineProfile());
    const std::vector<Damaged> cases = DamagedForms(slot, ownSlot, border);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Damaged& c = cases[i];
        SCOPED_TRACE(c.what);
        TreeProject p;
        if (c.blob)
            TakeInput(p, source);
        p.NewRoot();
        // The first two cases are the sound forms and must load. They show that the builders are
        // right, so the refusals after them come from the damage and not from a badly written
        // form.
        EXPECT_EQ(c.blob ? ReadBlob(*p.root, c.bytes) : Load(*p.root, c.bytes), i < 2 ? 1 : 0);
        EXPECT_EQ(p.reporter.shown.size(), c.reported ? 1u : 0u);
        p.root->RenumberLayers();
        ExpectItemsMirrorElements(p.tree, *p.root);
        // The count has to fit the last layer number even after a failure: with layers 0 and 1
        // left it is 2. A border kept by the pool but missing from the tree would break this.
        EXPECT_EQ(p.BorderCount(), p.root->GetLastLayerIndex() + 1);
        if (i >= 2) {
            // Turns the description into a file name: spaces become underscores and apostrophes
            // go. Two cases with the same description would overwrite each other's seed.
            std::string name = std::string("refused ") + c.what;
            std::replace(name.begin(), name.end(), ' ', '_');
            name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
            KeepAsSeed(name, c.blob, c.bytes);
        }
    }
}

TEST(LBTreeForms, EveryCutOfAFormFailsCleanly) {
    TreeProject source;
    source.NewProject();
    // A nested layer, a group, a folder and a second border are put in, so that the cuts fall
    // inside the records and counts of these kinds of element.
    FirstBorder(source).AddGroup()->AddLayer();
    source.root->AppendFolder()->AppendBorder();
    source.root->RenumberLayers();
    const Bytes archive = Store(*source.root);
    const Bytes blob = Blob(*source.root);

    TreeProject p;
    // One copy of the input serves all the cuts, because each round replaces only the tree. The
    // repeated failed loads must therefore leave the borders in such a state that the next round
    // can start.
    TakeInput(p, source);
    for (bool isBlob : {false, true}) {
        const Bytes& whole = isBlob ? blob : archive;
        // The full length is left out, as it would load. Cut 0 is the empty form, and the others
        // end within a value, a text or between two records.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            p.NewRoot();
            const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            ASSERT_EQ(isBlob ? ReadBlob(*p.root, part) : Load(*p.root, part), 0)
                << (isBlob ? "blob" : "archive") << " cut at " << cut;
        }
    }
    p.root->RenumberLayers();
    // A form that ends too soon is told by the result alone; no value was refused by a parameter,
    // so no error box is expected after any of the cuts.
    EXPECT_TRUE(p.reporter.shown.empty());
}

TEST(LBTreeForms, NestingIsBoundedSoThatNoFormCanExhaustTheStack) {
    // Each folder but the innermost is written with a count of 1 and holds the next; the innermost
    // has 0. For three folders, the count, type and count items run 1, folder, 1, folder, 1,
    // folder, 0.
    auto nested = [](int folders, bool blob) {
        Form f = LayerRecord(TopLayer(), blob);
        f.I32(1);
        for (int i = 1; i < folders; ++i)
            f.I32(CLBTreeElem::kFolderType).I32(1);
        f.I32(CLBTreeElem::kFolderType).I32(0);
        return f.bytes;
    };
    for (bool blob : {false, true}) {
        SCOPED_TRACE(blob ? "blob" : "archive");
        TreeProject p;
        p.NewRoot();
        // Layer 0 and the first folder are one level below the root.
        EXPECT_EQ(blob ? ReadBlob(*p.root, nested(kMaxLBTreeDepth, true))
                       : Load(*p.root, nested(kMaxLBTreeDepth, false)),
                  1);
        // A fresh root is needed, since the first load has filled the old one with its folders.
        p.NewRoot();
        EXPECT_EQ(blob ? ReadBlob(*p.root, nested(kMaxLBTreeDepth + 1, true))
                       : Load(*p.root, nested(kMaxLBTreeDepth + 1, false)),
                  0);
    }
}

} // namespace
