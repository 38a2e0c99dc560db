// The input edit operations: the error boxes, unit names, index and permittivity, the copies of
// layers and borders with their display units, the layer map after the tree was rearranged,
// and the typed period and wavelength with the rescaling of relative lengths and the reload of
// library indices.
#include "common/message_reporter.h"
#include "gui/input/input_edit.h"
#include "gui/input/report_exception.h"
#include "input_test_support.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace lvxtest;

namespace {

// While the scope lives, boxes land in the recording reporter in the order they were raised, so
// shown[0] is the kernel error and shown[1] the memory one. Each report function puts its own
// heading and a line break before the message of the exception.
TEST(ErrorBoxes, ReachTheReporterAsAnErrorWithOkAloneAndNoOwner) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    ReportKernelException(CLvxException(LVX_OUT_OF_RANGE));
    ReportMemException(CMemException(MEM_ALLOC_FAILED));
    ASSERT_EQ(reporter.shown.size(), 2u);
    EXPECT_EQ(reporter.shown[0].text, "LVX Kernel ERROR:\nValue out of range");
    EXPECT_EQ(reporter.shown[1].text, "Memory manager reports:\nMemory allocation failed");
    for (const SMessageBox& box : reporter.shown) {
        EXPECT_EQ(box.caption, "Lumavex");
        EXPECT_EQ(box.icon, EMessageIcon::Error);
        EXPECT_EQ(box.buttons, EMessageButtons::Ok);
        EXPECT_EQ(box.defaultButton, EMessageAnswer::Ok);
        EXPECT_EQ(box.owner, EMessageOwner::None);
    }

    // An operation that fails shows its box and says so.
    CLvxInParams in;
    NewProject(in, 2);
    // A project made with 2 has the layers 0 to 2, so 7 names no layer. The operation catches the
    // kernel exception itself, shows the third box and returns false; nothing is thrown at the
    // caller.
    EXPECT_FALSE(in.CopyLayerParams(1, 7, 1));
    ASSERT_EQ(reporter.shown.size(), 3u);
    // rfind with position 0 tests for a prefix. Only the heading is fixed here, so the message
    // after it may change without breaking the test.
    EXPECT_EQ(reporter.shown[2].text.rfind("LVX Kernel ERROR:\n", 0), 0u);
}

TEST(ErrorBoxes, WithoutAReporterGoToTheErrorStream) {
    // A null reporter sends the box to stderr, caption and text both. The capture has to start
    // before the report, or the output would be lost to the test.
    CScopedMessageReporter none(nullptr);
    testing::internal::CaptureStderr();
    ReportKernelException(CLvxException(LVX_ILLEGAL_UNIT));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Lumavex"), std::string::npos) << err;
    EXPECT_NE(err.find("LVX Kernel ERROR:\nIllegal unit"), std::string::npos) << err;
}

TEST(InputEdit, UnitNamesAreLookedUpExactly) {
    // Lengths and angles are numbered separately: "A" and "deg" both give 0, "nm" and "grad" both
    // give 1. The id alone does not tell the quantity, so the caller must know which kind it asked
    // for. Another case, a trailing blank, an empty name and null all give -1.
    const std::pair<const char*, int> names[] = {
        {"A", 0},    {"nm", 1},   {"mkm", 2},          {"mm", 3},
        {"m", 4},    {"1/d", 5},  {"1/wavelength", 6}, {"eV", 7},
        {"deg", 0},  {"grad", 1}, {"radian", 2},       {"cm", -1},
        {"Deg", -1}, {"", -1},    {"nm ", -1},         {"MM", -1},
    };
    for (auto [name, id] : names)
        EXPECT_EQ(UnitIdFromName(name), id) << '"' << name << '"';
    EXPECT_EQ(UnitIdFromName(nullptr), -1);
}

TEST(InputEdit, TheIndexOfAPermittivityIsTheRootWithNonNegativeParts) {
    struct Case {
        double re, im, n, k;
    };
    // Example: (2 + i) squared is 3 + 4i, so 3 + 4i gives n = 2 and k = 1. A negative imaginary
    // part gives the same pair, since k is kept non-negative. For -4 the root is purely imaginary,
    // n = 0 and k = 2.
    const Case cases[] = {
        {-4, 0, 0, 2}, {3, 4, 2, 1},      {3, -4, 2, 1}, {2.25, 0, 1.5, 0},
        {0, 0, 0, 0},  {-4, 1e-21, 0, 2}, // below 1e-20 the imaginary part counts as 0
    };
    for (const Case& c : cases) {
        // Both start at -1, a value no case expects, so an output that ComplexSqrt leaves
        // unwritten fails the test even where 0 is the right answer.
        double n = -1, k = -1;
        ComplexSqrt(c.re, c.im, &n, &k);
        EXPECT_NEAR(n, c.n, 1e-12) << c.re << " " << c.im;
        EXPECT_NEAR(k, c.k, 1e-12) << c.re << " " << c.im;
        EXPECT_GE(k, 0.0);
        // Squaring back works only where the sign of the imaginary part survived: for 3 - 4i the
        // root is (2, 1), whose square is 3 + 4i, so that case is left out.
        if (c.im >= 0) {
            double re = 0, im = 0;
            ComplexSquare(n, k, &re, &im);
            EXPECT_NEAR(re, c.re, 1e-12);
            EXPECT_NEAR(im, c.im, 1e-12);
        }
    }
}

TEST(InputEdit, ThePermittivityFollowsTheIndex) {
    CLvxInParams in;
    NewProject(in, 2);
    CLayerParams* layer = in.GetLayerList().GetLayer(1);
    SetIndex(layer, 1.5, 0.25);
    ASSERT_TRUE(UpdatePermittivityFromIndex(layer));
    // With n = 1.5 and k = 0.25 the permittivity is 2.25 - 0.0625 = 2.1875 for the real part and
    // 0.75 for the imaginary one.
    EXPECT_NEAR(layer->PermittivityRe().GetValue(), 1.5 * 1.5 - 0.25 * 0.25, 1e-12);
    EXPECT_NEAR(layer->PermittivityIm().GetValue(), 2 * 1.5 * 0.25, 1e-12);
}

// ---- copies

TEST(InputCopies, ALayerCopyKeepsValuesAndUnitsAndMayShareTheBorder) {
    CLvxInParams in;
    NewProject(in, 3);
    CLayerList& layers = in.GetLayerList();
    CLayerParams* from = layers.GetLayer(1);
    SetIndex(from, 1.7, 0.3);
    // The unit is chosen apart from the value, and GetValue reads in the chosen unit. The copy
    // must therefore take both: 0.25 with the wrong unit would be a different length.
    from->Shift().SetUnit(LENGTH_UNIT_INVERSE_PERIOD);
    from->Shift().SetValueIn(0.25, LENGTH_UNIT_INVERSE_PERIOD);
    from->ProfileOffset().SetUnit(LENGTH_UNIT_MKM);
    from->UseCustomRI() = 0;
    from->FileName().SetString("glass.ri");
    const int fromSlot = from->GetBorderIndex();
    // Both slots are noted before any copy, because once layer 2 shares the border of layer 1 its
    // former slot can no longer be read from the layer.
    const int toSlot = layers.GetLayer(2)->GetBorderIndex();

    ASSERT_TRUE(in.CopyLayerParams(1, 2, 0));
    CLayerParams* to = layers.GetLayer(2);
    EXPECT_EQ(to->RefractiveIndexRe().GetValue(), 1.7);
    EXPECT_EQ(to->RefractiveIndexIm().GetValue(), 0.3);
    EXPECT_EQ(to->Shift().GetUnit(), LENGTH_UNIT_INVERSE_PERIOD);
    EXPECT_DOUBLE_EQ(to->Shift().GetValue(), 0.25);
    EXPECT_EQ(to->ProfileOffset().GetUnit(), LENGTH_UNIT_MKM);
    EXPECT_STREQ(to->FileName().GetString(), "glass.ri");
    EXPECT_EQ(to->UseCustomRI().GetValue(), 0);
    EXPECT_EQ(to->GetBorderIndex(), toSlot) << "shareBorder 0 keeps the border";

    // Sharing moves layer 2 onto the slot of layer 1. That slot is then held by layers 1 and 2,
    // count 2, and the slot layer 2 held before drops from 1 to 0 and is free again.
    ASSERT_TRUE(in.CopyLayerParams(1, 2, 1));
    EXPECT_EQ(to->GetBorderIndex(), fromSlot);
    EXPECT_EQ(in.GetBorderPool().GetRefCount(fromSlot), 2);
    EXPECT_EQ(in.GetBorderPool().GetRefCount(toSlot), 0) << "its last reference went";

    // Layer 0 has no border: the values are copied, no border is shared.
    ASSERT_TRUE(in.CopyLayerParams(1, 0, 1));
    EXPECT_EQ(layers.GetLayer(0)->RefractiveIndexRe().GetValue(), 1.7);
    EXPECT_EQ(in.GetBorderPool().GetRefCount(fromSlot), 2);
}

TEST(InputCopies, ABorderCopyKeepsValuesAndUnitsOfItsMadeSectionProfiles) {
    CLvxInParams in;
    NewProject(in, 3);
    const int src = in.GetLayerList().GetLayer(1)->GetBorderIndex();
    const int dst = in.GetLayerList().GetLayer(2)->GetBorderIndex();
    CBorderParams* from = in.GetBorderPool().GetBorder(src);
    from->ShapeType() = BORDER_SECTION_DEPENDENT;
    from->RidgeWidth().SetUnit(LENGTH_UNIT_INVERSE_PERIOD);
    from->RidgeWidth().SetValueIn(0.375, LENGTH_UNIT_INVERSE_PERIOD);
    from->LeftAngle().SetUnit(ANGLE_UNIT_RADIAN);
    from->PolyProfile().RmsRoughness().SetUnit(REAL_UNIT_PERCENT);
    // Only the polygonal profiles are asked for on the source. The copy must make that kind too
    // and leave the trigonometric one unmade, as it is in the source.
    CPolyProfile* section = from->GetSectionPolyProfile(17);
    section->RmsRoughness().SetUnit(REAL_UNIT_PERCENT);
    section->RmsRoughness().SetValueIn(0.5, REAL_UNIT_PLAIN);
    section->FileName().SetString("section 17.ggp");
    from->SetSection(0, 0, 1, 1, SECTION_POLYGONAL, 17);

    ASSERT_TRUE(CopyBorderParams(&in, src, dst));
    CBorderParams* to = in.GetBorderPool().GetBorder(dst);
    EXPECT_EQ(to->ShapeType().GetValue(), BORDER_SECTION_DEPENDENT);
    EXPECT_EQ(to->RidgeWidth().GetUnit(), LENGTH_UNIT_INVERSE_PERIOD);
    EXPECT_DOUBLE_EQ(to->RidgeWidth().GetValue(), 0.375);
    EXPECT_EQ(to->LeftAngle().GetUnit(), ANGLE_UNIT_RADIAN);
    EXPECT_EQ(to->PolyProfile().RmsRoughness().GetUnit(), REAL_UNIT_PERCENT);
    // The kinds are checked before profile 17 is requested from the copy, so that the request
    // itself cannot be what made them and hide a copy that skipped the profiles.
    ASSERT_TRUE(to->IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_FALSE(to->IsSectionKindMade(SECTION_TRIGONOMETRIC));
    CPolyProfile* copied = to->GetSectionPolyProfile(17);
    EXPECT_EQ(copied->RmsRoughness().GetUnit(), REAL_UNIT_PERCENT);
    EXPECT_DOUBLE_EQ(copied->RmsRoughness().GetValueIn(REAL_UNIT_PLAIN), 0.5);
    EXPECT_STREQ(copied->FileName().GetString(), "section 17.ggp");
    EXPECT_EQ(to->GetSectionIndex(0, 0, 1, 1), 17);
    // The copy is its own: changing it leaves the source alone.
    copied->RmsRoughness().SetValueIn(0.25, REAL_UNIT_PLAIN);
    EXPECT_DOUBLE_EQ(section->RmsRoughness().GetValueIn(REAL_UNIT_PLAIN), 0.5);

    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    // The target has to be a border in use. The copy does not take a free slot for itself: it
    // reports one box and returns false.
    EXPECT_FALSE(CopyBorderParams(&in, src, 40)) << "a free slot";
    EXPECT_EQ(reporter.shown.size(), 1u);
}

// ---- layer map

// Four media over the layer with index 4; layer l shifted by 100·(l + 1) nm and, from 1 on,
// on a border of its own whose ridge is 10·l nm wide.
struct MapProject {
    explicit MapProject(bool freeSlotZero) {
        NewProject(in, 4);
        CLayerList& layers = in.GetLayerList();
        if (freeSlotZero) {
            // The layer with index 4 moves to a border of its own; slot 0 loses its only
            // reference, as in a list read from a file.
            const int slot = in.GetBorderPool().NewBorder();
            layers.GetLayer(4)->SetBorder(slot);
            // NewBorder hands the slot out with a reference of its own and SetBorder adds the
            // layer's. Releasing the first leaves the layer as the sole holder, so the count is 1
            // as for the other layers; without it the border would outlive its layer.
            in.GetBorderPool().Release(slot);
        }
        for (int l = 0; l <= 4; ++l) {
            layers.GetLayer(l)->Shift().SetValueIn(100.0 * (l + 1), LENGTH_UNIT_NM);
            if (l >= 1)
                in.GetLayerBorder(l)->RidgeWidth().SetValueIn(10.0 * l, LENGTH_UNIT_NM);
        }
        // Changing the unit keeps the length, so layer 3 still has 400 nm. The odd unit marks this
        // layer, and the tests can see that the unit travels with it to its new place.
        layers.GetLayer(3)->Shift().SetUnit(LENGTH_UNIT_MKM);
    }
    double ShiftNm(int l) const {
        return in.GetLayerList().GetLayer(l)->Shift().GetValueIn(LENGTH_UNIT_NM);
    }
    double RidgeNm(int l) const {
        return in.GetLayerBorder(l)->RidgeWidth().GetValueIn(LENGTH_UNIT_NM);
    }
    CLvxInParams in;
};

TEST(LayerMap, RemovingLayer2OfFourKeepsTheOthersOnTheirBordersAndTheLastLayerBehind) {
    // Slot 0 first belongs to the layer with index 4 and then is free, so the result must not
    // depend on whether the lowest slot is taken while the list is rebuilt.
    for (bool freeSlotZero : {false, true}) {
        SCOPED_TRACE(freeSlotZero ? "slot 0 free" : "slot 0 in use");
        MapProject p(freeSlotZero);
        CLvxInParams& in = p.in;
        ASSERT_EQ(in.GetBorderPool().GetRefCount(0), freeSlotZero ? 0 : 1);
        std::vector<int> slot;
        for (int l = 1; l <= 4; ++l)
            slot.push_back(in.GetLayerList().GetLayer(l)->GetBorderIndex());

        // The position in the map is the old layer, the value its new place, and -1 removes it:
        // old layer 3 becomes layer 2. The map covers layers 0 to 3 only; the layer with index 4
        // has no entry and closes the new list as layer 3.
        const int map[] = {0, 1, -1, 2};
        ASSERT_TRUE(in.ApplyLayerMap(map));

        const CLayerList& layers = in.GetLayerList();
        EXPECT_EQ(layers.GetCount(), 3);
        EXPECT_EQ(in.BorderCount().GetValue(), 3);
        EXPECT_DOUBLE_EQ(p.ShiftNm(0), 100);
        EXPECT_DOUBLE_EQ(p.ShiftNm(1), 200);
        EXPECT_DOUBLE_EQ(p.ShiftNm(2), 400);
        EXPECT_EQ(layers.GetLayer(2)->Shift().GetUnit(), LENGTH_UNIT_MKM) << "with its unit";
        EXPECT_DOUBLE_EQ(p.ShiftNm(3), 500) << "the layer with index n";
        EXPECT_EQ(layers.GetLayer(1)->GetBorderIndex(), slot[0]);
        EXPECT_EQ(layers.GetLayer(2)->GetBorderIndex(), slot[2]);
        EXPECT_EQ(layers.GetLayer(3)->GetBorderIndex(), slot[3]);
        EXPECT_DOUBLE_EQ(p.RidgeNm(1), 10);
        EXPECT_DOUBLE_EQ(p.RidgeNm(2), 30);
        EXPECT_DOUBLE_EQ(p.RidgeNm(3), 40);
        for (int s : {slot[0], slot[2], slot[3]})
            EXPECT_EQ(in.GetBorderPool().GetRefCount(s), 1) << "slot " << s;
        EXPECT_EQ(in.GetBorderPool().GetRefCount(slot[1]), 0) << "the removed layer's border";
        EXPECT_EQ(in.GetBorderPool().GetCount(), 3);
    }
}

TEST(LayerMap, AReorderMovesLayersWithTheirBorders) {
    MapProject p(false);
    std::vector<int> slot;
    for (int l = 1; l <= 3; ++l)
        slot.push_back(p.in.GetLayerList().GetLayer(l)->GetBorderIndex());
    const int map[] = {0, 3, 1, 2}; // old layer 1 goes to the bottom of the stack
    ASSERT_TRUE(p.in.ApplyLayerMap(map));
    // Nothing is removed, so the count stays 4 and the last layer keeps its place with 500 nm. Old
    // layer 1, with shift 200 and ridge 10, is now found at 3, still on slot[0].
    EXPECT_EQ(p.in.GetLayerList().GetCount(), 4);
    EXPECT_DOUBLE_EQ(p.ShiftNm(1), 300);
    EXPECT_DOUBLE_EQ(p.ShiftNm(2), 400);
    EXPECT_DOUBLE_EQ(p.ShiftNm(3), 200);
    EXPECT_DOUBLE_EQ(p.ShiftNm(4), 500);
    EXPECT_EQ(p.in.GetLayerList().GetLayer(3)->GetBorderIndex(), slot[0]);
    EXPECT_DOUBLE_EQ(p.RidgeNm(3), 10);
}

// The layers, their border slots and the reference counts of every slot.
std::vector<double> Snapshot(const CLvxInParams& in) {
    // Putting everything in one vector lets a single comparison cover the whole state. The slots
    // are walked up to the capacity, not the number in use, so a reference left behind on a
    // formerly free slot shows up as well.
    std::vector<double> s;
    for (LayerIterator it(in.GetLayerList(), true); it.HasMore(); it.Next()) {
        s.push_back(it.GetItem()->Shift().GetValueIn(LENGTH_UNIT_NM));
        s.push_back(it.GetItem()->GetBorderIndex());
    }
    for (int slot = 0; slot < in.GetBorderPool().GetCapacity(); ++slot)
        s.push_back(in.GetBorderPool().GetRefCount(slot));
    s.push_back(in.BorderCount().GetValue());
    return s;
}

TEST(LayerMap, AFailureChangesNeitherTheLayersNorTheReferences) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    {
        // Maps the list refuses before anything is built.
        MapProject p(false);
        const std::vector<double> before = Snapshot(p.in);
        // In order: two layers sent to place 1; layer 0 removed; place 4 when four layers need 0
        // to 3; and place 1 left empty, since three remaining layers need 0 to 2.
        const std::vector<std::vector<int>> bad = {
            {0, 1, 1, 2}, {-1, 0, 1, 2}, {0, 1, 2, 4}, {0, 2, 3, -1}};
        for (const auto& map : bad) {
            EXPECT_FALSE(p.in.ApplyLayerMap(std::span<const int>(map)));
            EXPECT_EQ(Snapshot(p.in), before);
        }
        // The first three values, {0, 1, 1}, are too few for four layers. With the four maps above
        // this makes five refusals, and each shows one box.
        EXPECT_FALSE(p.in.ApplyLayerMap(std::span<const int>(bad[0].data(), 3)));
        EXPECT_EQ(Snapshot(p.in), before);
        EXPECT_EQ(reporter.shown.size(), bad.size() + 1);
    }
    // A list too long to take its temporary copies fails half-way through the build.
    reporter.shown.clear();
    CLvxInParams in;
    NewProject(in, 2);
    CLayerList& layers = in.GetLayerList();
    const int shared = layers.GetLayer(1)->GetBorderIndex();
    // Every inserted layer goes on the border of layer 1, so that slot's count grows with the
    // list. A reference leaked by the failed build would change this count in the snapshot.
    while (layers.GetCount() < 50001)
        layers.InsertLayerWithBorder(2, shared);
    layers.GetLayer(1)->Shift().SetValueIn(123, LENGTH_UNIT_NM);
    const std::vector<double> before = Snapshot(in);
    std::vector<int> map(50001);
    for (int l = 0; l < 50001; ++l)
        map[static_cast<size_t>(l)] = l;
    // The map itself is valid: layer 1 goes, layer 50000 takes its place, and the places 0 to
    // 49999 are each used once. The failure therefore comes from the build and not from the check
    // of the map, and what was built so far has to be undone.
    map[1] = -1;
    map[50000] = 1;
    EXPECT_FALSE(in.ApplyLayerMap(std::span<const int>(map)));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text.rfind("LVX Kernel ERROR:\n", 0), 0u);
    EXPECT_EQ(Snapshot(in), before);
}

// ---- period and wavelength

// Two borders, the second shared by layers 2 and 3, with trapezoid and sine-trapezoid sizes
// in nm, and lengths of the light and the layers shown relative to the period.
struct RescaleProject {
    RescaleProject() {
        NewProject(doc.in, 3);
        CLvxInParams& in = doc.in;
        CLayerList& layers = in.GetLayerList();
        // The new layer 3 is put on the border of layer 2, and the former last layer moves to
        // index 4. A rescaling that went through the layers without minding shared borders would
        // resize this one twice.
        SetVacuum(layers.InsertLayerWithBorder(3, layers.GetLayer(2)->GetBorderIndex()));
        for (int l : {1, 2}) {
            CBorderParams* b = in.GetLayerBorder(l);
            b->RidgeWidth().SetValueIn(100.0 * l, LENGTH_UNIT_NM);
            b->BottomWidth().SetValueIn(50.0 * l, LENGTH_UNIT_NM);
            b->Depth().SetValueIn(20.0 * l, LENGTH_UNIT_NM);
            b->SintraRidgeWidth().SetValueIn(10.0 * l, LENGTH_UNIT_NM);
            b->SintraBottomWidth().SetValueIn(5.0 * l, LENGTH_UNIT_NM);
            b->SintraDepth().SetValueIn(2.0 * l, LENGTH_UNIT_NM);
        }
        // The unit is switched after the size is set, so the length stays 40 nm and only its
        // display changes, to 40 / 800 = 0.05 wavelengths.
        in.GetLayerBorder(2)->Depth().SetUnit(LENGTH_UNIT_INVERSE_WAVELENGTH);
        // Layers 1 and 2 get the same 300 nm, but only layer 1 shows it relative to the period of
        // 1000 nm, as 0.3. A new period must move the first and leave the second.
        layers.GetLayer(1)->Shift().SetValueIn(300, LENGTH_UNIT_NM);
        layers.GetLayer(1)->Shift().SetUnit(LENGTH_UNIT_INVERSE_PERIOD);
        layers.GetLayer(2)->Shift().SetValueIn(300, LENGTH_UNIT_NM);
        in.BeamWidth().SetUnit(LENGTH_UNIT_INVERSE_PERIOD);
    }
    // The six sizes of the border of layer l, in nm.
    std::vector<double> Sizes(int l) {
        CBorderParams* b = doc.in.GetLayerBorder(l);
        std::vector<double> v;
        for (CRealParam* p : {&b->RidgeWidth(), &b->BottomWidth(), &b->Depth(),
                              &b->SintraRidgeWidth(), &b->SintraBottomWidth(), &b->SintraDepth()})
            v.push_back(p->GetValueIn(LENGTH_UNIT_NM));
        return v;
    }
    TestDocument doc;
};

std::vector<double> Times(std::vector<double> v, double f) {
    for (double& x : v)
        x *= f;
    return v;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b) {
    // ASSERT_EQ leaves only this helper when the lengths differ; the calling test goes on. It is
    // needed here because the loop indexes both vectors by the length of the first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9 * std::max(1.0, std::fabs(b[i]))) << i;
}

TEST(PeriodRescale, DoublingThePeriodDoublesEachBorderOnceAndKeepsRelativeLengths) {
    for (int given : {0, 1}) {
        SCOPED_TRACE(given ? "period given" : "frequency given");
        RecordingStatusPane pane;
        RescaleProject p;
        CLvxInParams& in = p.doc.in;
        in.PeriodFrequencyChoice() = given;
        const std::vector<double> first = p.Sizes(1), second = p.Sizes(2);
        const double beam = in.BeamWidth().GetValueIn(LENGTH_UNIT_MM);
        const double relative = in.BeamWidth().GetValue();

        // A number without a unit is read in the unit shown, here mkm, so the period goes from
        // 1000 to 2000 nm and the factor for the borders is 2.
        ApplyPeriodText(&p.doc, "2");
        EXPECT_DOUBLE_EQ(in.Period().GetValueIn(LENGTH_UNIT_NM), 2000);
        ExpectNear(p.Sizes(1), Times(first, 2));
        ExpectNear(p.Sizes(2), Times(second, 2)); // a shared border once
        EXPECT_NEAR(in.GetLayerList().GetLayer(1)->Shift().GetValueIn(LENGTH_UNIT_NM), 600, 1e-9);
        EXPECT_NEAR(in.GetLayerList().GetLayer(2)->Shift().GetValueIn(LENGTH_UNIT_NM), 300, 1e-9)
            << "shown in nm, it stays";
        EXPECT_NEAR(in.BeamWidth().GetValueIn(LENGTH_UNIT_MM), 2 * beam, 1e-12);
        EXPECT_NEAR(in.BeamWidth().GetValue(), relative, 1e-12);
        EXPECT_EQ(pane.Count("All borders have been resized according to new period/frequency"), 1);
        // The document is marked only when the period is the given quantity; with the frequency
        // given, the same rescaling leaves it unmarked.
        EXPECT_EQ(p.doc.marks, given ? 1 : 0);

        // The same period again: nothing moves, no notice.
        pane.lines.clear();
        // The text changes the unit shown but not the length. The factor comes from the lengths,
        // so it is 1 here; comparing the bare numbers 2 and 2000 would blow up the borders a
        // thousandfold.
        ApplyPeriodText(&p.doc, "2000 nm");
        EXPECT_EQ(in.Period().GetUnit(), LENGTH_UNIT_NM);
        ExpectNear(p.Sizes(1), Times(first, 2));
        EXPECT_TRUE(pane.lines.empty());

        // A period set by value: from the frequency's 1/mm, as the light view gives it.
        SetPeriodAndRescale(&p.doc, 1.0 / 2000.0, LENGTH_UNIT_MM);
        EXPECT_NEAR(in.Period().GetValueIn(LENGTH_UNIT_NM), 500, 1e-9);
        // 1/2000 mm is 500 nm, a quarter of the 2000 nm before. The sizes stood at twice their
        // first value, so they end at 2 / 4 = 0.5 of it.
        ExpectNear(p.Sizes(2), Times(second, 0.5));
    }
}

TEST(PeriodRescale, ARefusedPeriodChangesNothing) {
    RescaleProject p;
    const std::vector<double> sizes = p.Sizes(1);
    // Neither a text that is no number nor a negative period is taken. The exception goes through
    // to the caller, and it must come before the period or a border is touched.
    EXPECT_THROW(ApplyPeriodText(&p.doc, "two"), CLvxException);
    EXPECT_THROW(ApplyPeriodText(&p.doc, "-1"), CLvxException);
    EXPECT_DOUBLE_EQ(p.doc.in.Period().GetValueIn(LENGTH_UNIT_NM), 1000);
    ExpectNear(p.Sizes(1), sizes);
}

TEST(WavelengthRescale, LengthsInWavelengthsKeepTheirValueWhateverUnitTheWavelengthIsIn) {
    for (int unit : {LENGTH_UNIT_NM, LENGTH_UNIT_EV}) {
        SCOPED_TRACE(unit == LENGTH_UNIT_EV ? "wavelength in eV" : "wavelength in nm");
        RecordingStatusPane pane;
        RescaleProject p;
        CLvxInParams& in = p.doc.in;
        // The loop includes the index equal to GetCount, the last layer. With all indices custom
        // the new wavelength has nothing to reload, which the notice checked at the end depends
        // on.
        for (int l = 0; l <= in.GetLayerList().GetCount(); ++l)
            in.GetLayerList().GetLayer(l)->UseCustomRI() = 1;
        in.Wavelength().SetUnit(unit);
        in.Wavelength().UpdateEnergyScale();
        CRealParam& depth = in.GetLayerBorder(2)->Depth();
        const double relative = depth.GetValue();
        ASSERT_NEAR(relative, 40.0 / 800.0, 1e-12);
        const std::vector<double> first = p.Sizes(1);

        // Typed in the unit shown: 1000 nm, or a photon of 1.5 eV, λ = 1239.85 / 1.5 nm. The
        // energy falls as the wavelength grows, so the ratio of the energies would shrink a
        // length that must grow with the wavelength.
        const double lambda = unit == LENGTH_UNIT_EV ? 1239.85 / 1.5 : 1000.0;
        ApplyWavelengthText(&p.doc, unit == LENGTH_UNIT_EV ? "1.5" : "1000");
        EXPECT_NEAR(in.Wavelength().GetValueIn(LENGTH_UNIT_NM), lambda, 1e-9);
        EXPECT_EQ(in.Wavelength().GetUnit(), unit);
        // (the size is stored to the 4 decimals it has in the period's unit, mkm)
        EXPECT_NEAR(depth.GetValue(), relative, 1e-6);
        // In nm the depth becomes 40 · 1000 / 800 = 50. In eV the wavelength is about 826.57 nm
        // and the depth about 41.33; scaling by the energies, 1.5 against about 1.55, would give
        // about 38.7.
        EXPECT_NEAR(depth.GetValueIn(LENGTH_UNIT_NM), 40.0 * lambda / 800.0, 1e-4);
        ExpectNear(p.Sizes(1), first); // nothing else is shown in wavelengths
        EXPECT_EQ(p.doc.marks, 1);
        EXPECT_EQ(pane.Count("All refractive indices are custom and remain unchanged."), 1);
    }
}

TEST(WavelengthRescale, LayersOnALibraryTakeTheirIndexAtTheNewWavelength) {
    TempFolder folder;
    const std::string glass = folder.Path() + "/glass.txt";
    {
        // The inner block closes the stream, so the table is completely on disk before the library
        // reads it.
        std::ofstream f(glass);
        f << "wavelength n k\n500 1.40 0.000\n600 1.45 0.001\n";
    }
    RescaleProject p;
    CLvxInParams& in = p.doc.in;
    // The mountings and blaze lists are brought up to date before the pane exists. The lines are
    // later compared as a complete list, and a notice about a mounting would spoil it.
    in.UpdateMountingAvailability();
    in.UpdateEchelleBlazeLists();
    RecordingStatusPane pane;
    CLayerList& layers = in.GetLayerList();
    for (int l = 0; l <= layers.GetCount(); ++l)
        layers.GetLayer(l)->UseCustomRI() = 1;
    // Layer 1 on the library, nearest row: outside the table the end row (result 4).
    layers.GetLayer(1)->UseCustomRI() = 0;
    // 900 lies beyond the last row, so layer 1 gets the row of 600: n = 1.45 and k = 0.001.
    layers.GetLayer(1)->FileName().SetString(glass.c_str());
    layers.GetLayer(1)->InterpolationType() = 0;
    // Layer 2 on a file that is not there.
    layers.GetLayer(2)->UseCustomRI() = 0;
    layers.GetLayer(2)->FileName().SetString((folder.Path() + "/missing.txt").c_str());
    SetIndex(layers.GetLayer(2), 1.33, 0.0);

    ApplyWavelengthText(&p.doc, "900");
    EXPECT_EQ(pane.lines, (std::vector<std::string>{
                              "Recalculating refractive indices...",
                              "RI library error at layer 2, custom refractive index was set",
                              "Refractive indices updated."}));
    CLayerParams* one = layers.GetLayer(1);
    EXPECT_DOUBLE_EQ(one->RefractiveIndexRe().GetValue(), 1.45);
    EXPECT_DOUBLE_EQ(one->RefractiveIndexIm().GetValue(), 0.001);
    EXPECT_NEAR(one->PermittivityRe().GetValue(), 1.45 * 1.45 - 1e-6, 1e-12);
    EXPECT_NEAR(one->PermittivityIm().GetValue(), 2 * 1.45 * 0.001, 1e-12);
    // Taking the end row is not an error: layer 1 stays on its library, and no line names it.
    // Layer 2, whose file cannot be read, is switched to custom, loses its file name and keeps
    // 1.33.
    EXPECT_EQ(one->UseCustomRI().GetValue(), 0);
    CLayerParams* two = layers.GetLayer(2);
    EXPECT_EQ(two->UseCustomRI().GetValue(), 1);
    EXPECT_STREQ(two->FileName().GetString(), "none");
    EXPECT_DOUBLE_EQ(two->RefractiveIndexRe().GetValue(), 1.33) << "keeps its index";
    EXPECT_EQ(p.doc.marks, 1);

    // The same wavelength again reloads nothing.
    pane.lines.clear();
    // An index of 2.0 is not in the table, so a reload would show by putting 1.45 back.
    SetIndex(one, 2.0, 0.0);
    ApplyWavelengthText(&p.doc, "900");
    EXPECT_TRUE(pane.lines.empty());
    EXPECT_DOUBLE_EQ(one->RefractiveIndexRe().GetValue(), 2.0);
    EXPECT_EQ(p.doc.marks, 1);
    // The same wavelength in another unit is a change of what is shown.
    ApplyWavelengthText(&p.doc, "0.9 mkm");
    // 0.9 mkm is still 900 nm, yet the index is read again and the document marked a second time.
    // This differs from the period, where the same length in another unit leaves the borders
    // alone.
    EXPECT_DOUBLE_EQ(one->RefractiveIndexRe().GetValue(), 1.45);
    EXPECT_EQ(p.doc.marks, 2);
}

TEST(WavelengthRescale, ANewWavelengthUpdatesTheMountings) {
    RecordingStatusPane pane;
    RescaleProject p;
    CLvxInParams& in = p.doc.in;
    for (int l = 0; l <= in.GetLayerList().GetCount(); ++l)
        in.GetLayerList().GetLayer(l)->UseCustomRI() = 1;
    // No mounting update is called by hand here, so the Bragg flag, its notice and the filled
    // Echelle list must all come from applying the wavelength.
    ApplyWavelengthText(&p.doc, "700");
    EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_BRAGG), 1);
    EXPECT_EQ(pane.Count("Now you are enabled to select a Bragg optical mounting."), 1);
    EXPECT_FALSE(in.GetEchelleEntries().empty());
}

} // namespace
