// The input block: its 50 described values and their byte offsets, the layer part of its
// stream, copies through the stream and the refusal of damaged layer parts.

#include "input_fixtures.h"
#include "lvx_code.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

// The parameter part as the input block's description lists it: offset, kind (r real, i a
// four-byte value), name and the table minimum, which every value holds after Init.
struct SExpectedEntry {
    int offset;
    char kind;
    const char* name;
    double minimum;
};

const SExpectedEntry kParameterPart[] = {
    {0, 'i', "incidence wave front shape", 0},
    {4, 'r', "wave front radius", -DBL_MAX},
    {12, 'r', "wavelength", 0.01},
    {20, 'r', "polar angle", -89.9999},
    {28, 'r', "azimuth angle", -89.9999},
    {36, 'r', "polarization angle", 0},
    {44, 'r', "phase difference", -179.9999},
    {52, 'i', "type of polarization", 0},
    {56, 'i', "type of grating shape", 0},
    {60, 'i', "concave", 0},
    {64, 'r', "grooved width", 0.001},
    {72, 'r', "groove height", 0.001},
    {80, 'r', "meridional radius", -DBL_MAX},
    {88, 'r', "sagittal radius", -DBL_MAX},
    {96, 'i', "number of meridional plane sections", 1},
    {100, 'i', "number of sagittal plane sections", 1},
    {104, 'r', "period", 5e-6},
    {112, 'r', "frequency", 2e-5},
    {120, 'i', "number of borders", 1},
    {124, 'r', "period A", -500000},
    {132, 'r', "period B", -500000},
    {140, 'i', "type of optical mounting", 0},
    {144, 'i', "type of diffraction", 0},
    {148, 'i', "reflected propagating minus order", -10000},
    {152, 'i', "reflected propagating plus order", -10000},
    {156, 'i', "transmitted propagating minus order", -10000},
    {160, 'i', "transmitted propagating plus order", -10000},
    {164, 'r', "deviation angle", -179.9999},
    {172, 'i', "order number", -10000},
    {176, 'r', "left facet angle", 0.0001},
    {184, 'r', "fix focus const.", 1e-8},
    {192, 'i', "calculation mode", 0},
    {196, 'i', "normal calculation mode", 0},
    {200, 'i', "resonance calculation mode", 0},
    {204, 'i', "Accelerating ?onvergence", 0},
    {208, 'i', "type of integration step", 0},
    {212, 'i', "type of algorithm", 0},
    {216, 'i', "General number of collocation points", 10},
    {220, 'i', "number of Green function (or its normal derivatives) terms", 0},
    {224, 'i', "enable cache", 0},
    {228, 'i', "parallel processing", 0},
    {232, 'i', "nearzone out", 0},
    {236, 'i', "period frequency choice", 0},
    {240, 'i', "type of incedent beam shape", 0},
    {244, 'r', "Incident beam width", 0.001},
    {252, 'r', "Incident beam height", 0.001},
    {260, 'r', "Beam turn", -89.9999},
    {268, 'r', "angular divergence", 1e-6},
    {276, 'i', "number of meridional plane sections of wave front", 1},
    {280, 'i', "number of sagittal plane sections of wave front", 1},
};

TEST(InParams, FreshBlockWritesTheParameterPartAtItsOffsets) {
    CInParams in;
    in.Init();
    ASSERT_EQ(in.GetCount(), 50);
    const Bytes b = WrittenBytes(in);
    ASSERT_GE(b.size(), 284u);
    int expectedOffset = 0;
    for (int i = 0; i < 50; ++i) {
        const SExpectedEntry& e = kParameterPart[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.offset, expectedOffset);
        EXPECT_STREQ(in.GetDescTable()[i].name, e.name);
        if (e.kind == 'r') {
            EXPECT_EQ(GetF64(b, e.offset), e.minimum);
            expectedOffset += 8;
        } else {
            EXPECT_EQ(GetI32(b, e.offset), static_cast<int32_t>(e.minimum));
            expectedOffset += 4;
        }
    }
    EXPECT_EQ(expectedOffset, CInParams::kParameterBytes);
    // The layer part follows at once: a pool of capacity 10 holding slot 0 once.
    EXPECT_EQ(GetI32(b, 284), 10);
    EXPECT_EQ(GetI32(b, 288), 1);
    EXPECT_EQ(GetI32(b, 292), 0);
    EXPECT_EQ(GetI32(b, 296), 1);
}

TEST(InParams, EachValueLandsAtItsOwnOffset) {
    // Distinct in-range values, so that two swapped table rows cannot go unnoticed.
    CInParams in;
    in.Init();
    in.WaveFrontShape() = 3;
    in.Wavelength() = 632.8;
    in.BeamTurn() = 12.5;
    in.CollocationPoints() = 400;
    in.GreenTerms() = 77;
    in.WaveFrontSagittalSections() = 7;
    in.Period().SetValueIn(0.5, LENGTH_UNIT_MM); // stored in mkm
    const Bytes b = WrittenBytes(in);
    EXPECT_EQ(GetI32(b, 0), 3);
    EXPECT_DOUBLE_EQ(GetF64(b, 12), 632.8);
    EXPECT_DOUBLE_EQ(GetF64(b, 104), 500.0);
    EXPECT_DOUBLE_EQ(GetF64(b, 260), 12.5);
    EXPECT_EQ(GetI32(b, 216), 400);
    EXPECT_EQ(GetI32(b, 220), 77);
    EXPECT_EQ(GetI32(b, 280), 7);
}

TEST(InParams, FreshBlockHoldsOneNodeOnSlotZeroAndATopLayer) {
    CInParams in;
    in.Init();
    EXPECT_EQ(in.BorderCount().GetValue(), 1);
    EXPECT_EQ(in.GetLayerList().GetCount(), 1);
    ASSERT_NE(in.GetLayerList().GetTopLayer(), nullptr);
    EXPECT_EQ(in.GetLayerList().GetLayer(1)->GetBorderIndex(), 0);
    EXPECT_EQ(in.GetBorderPool().GetRefCount(0), 1);
    EXPECT_EQ(in.GetLayerList().GetTopLayer()->GetBorderIndex(), -1);
    EXPECT_EQ(LvxCode([&] { in.GetLayerBorder(0); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(LvxCode([&] { in.GetLayerBorder(2); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(LvxCode([&] { in.GetLayerBorder(-1); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(in.GetLayerBorder(1), in.GetBorderPool().GetBorder(0));
}

TEST(InParams, LifeCycleMisuseIsRefusedWithCode7) {
    CInParams in;
    CStorage s;
    EXPECT_EQ(LvxCode([&] { in.Write(&s); }), LVX_REGISTRATION);
    EXPECT_EQ(LvxCode([&] { in.Read(&s); }), LVX_REGISTRATION);
    EXPECT_EQ(LvxCode([&] { in.UpdateSizes(); }), LVX_REGISTRATION);
    in.Init();
    EXPECT_EQ(LvxCode([&] { in.Init(); }), LVX_REGISTRATION);
    // Released and initialised again: a cleared pool hands out slot 0 first, as a fresh one.
    in.GetLayerList().InsertLayer(1);
    in.Release();
    in.Init();
    EXPECT_EQ(in.GetLayerList().GetLayer(1)->GetBorderIndex(), 0);
    EXPECT_EQ(in.GetBorderPool().GetCount(), 1);
}

// The stack of the round-trip tests: count 4, so the media are layers 0 … 3 with the borders
// of layers 1, 2 and 3; layers 1 and 2 share a lamellar border, layer 3 holds a
// section-dependent border with section profiles of all three kinds, and the last node
// (layer 4, outside the stack) keeps a border of its own.
struct SStack {
    int shared = -1;
    int sectioned = -1;
    int last = -1;
};

SStack BuildStack(CInParams& in) {
    in.Wavelength() = 550;
    in.MeridionalSections() = 3;
    in.SagittalSections() = 1;
    CLayerList& list = in.GetLayerList();
    SStack st;
    st.last = list.GetLayer(1)->GetBorderIndex();
    CLayerParams* l1 = list.InsertLayer(1);
    st.shared = l1->GetBorderIndex();
    l1->Shift() = 120;
    l1->FileName().SetString("Al.ri");
    CLayerParams* l2 = list.InsertLayerWithBorder(2, st.shared);
    l2->Shift() = 80.5;
    l2->UseCustomRI() = 1;
    l2->RefractiveIndexRe() = 1.46;
    CLayerParams* l3 = list.InsertLayer(3);
    st.sectioned = l3->GetBorderIndex();
    list.GetTopLayer()->FileName().SetString("air");

    CBorderParams* a = in.GetBorderPool().GetBorder(st.shared);
    a->ShapeType() = BORDER_LAMELLAR;
    a->Depth() = 300;
    FillPolygon(a->PolyProfile(), 3, "lamellar.ggp");

    CBorderParams* s = in.GetBorderPool().GetBorder(st.sectioned);
    s->ShapeType() = BORDER_SECTION_DEPENDENT;
    s->SetSection(0, 0, 3, 1, SECTION_POLYGONAL, 0);
    s->SetSection(1, 0, 3, 1, SECTION_TRIGONOMETRIC, 4);
    s->SetSection(2, 0, 3, 1, SECTION_CUBIC_SPLINE, -1);
    FillPolygon(*s->GetSectionPolyProfile(7), 5, "custom.ggp");
    s->GetSectionTrigProfile(4)->ConvertedFromPoly() = 1;
    s->GetSectionSplineProfile(0);
    return st;
}

TEST(InParams, StackWithSharedAndSectionDependentBordersRoundTripsByteForByte) {
    CInParams a;
    a.Init();
    const SStack st = BuildStack(a);
    ASSERT_EQ(a.BorderCount().GetValue(), 4);
    EXPECT_EQ(a.GetBorderPool().GetRefCount(st.shared), 2);
    const Bytes written = WrittenBytes(a);

    CInParams b;
    b.Init();
    CStorage s;
    LoadBytes(s, written);
    b.Read(&s);
    EXPECT_EQ(s.GetRemaining(), 0);
    EXPECT_EQ(WrittenBytes(b), written);

    // The structure came back, not only the bytes.
    const CLayerList& list = b.GetLayerList();
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(b.BorderCount().GetValue(), 4);
    EXPECT_EQ(list.GetLayer(1)->GetBorderIndex(), st.shared);
    EXPECT_EQ(list.GetLayer(2)->GetBorderIndex(), st.shared);
    EXPECT_EQ(list.GetLayer(3)->GetBorderIndex(), st.sectioned);
    EXPECT_EQ(list.GetLayer(4)->GetBorderIndex(), st.last);
    EXPECT_EQ(b.GetBorderPool().GetRefCount(st.shared), 2);
    EXPECT_EQ(b.GetLayerBorder(1), b.GetLayerBorder(2));
    EXPECT_DOUBLE_EQ(list.GetLayer(2)->RefractiveIndexRe().GetValue(), 1.46);
    EXPECT_STREQ(list.GetTopLayer()->FileName().GetString(), "air");
    CBorderParams* sec = b.GetLayerBorder(3);
    EXPECT_TRUE(sec->IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_TRUE(sec->IsSectionKindMade(SECTION_TRIGONOMETRIC));
    EXPECT_TRUE(sec->IsSectionKindMade(SECTION_CUBIC_SPLINE));
    EXPECT_EQ(sec->GetSectionKind(1, 0, 3, 1), SECTION_TRIGONOMETRIC);
    EXPECT_EQ(sec->GetSectionIndex(1, 0, 3, 1), 4);
    EXPECT_STREQ(sec->GetSectionPolyProfile(7)->FileName().GetString(), "custom.ggp");

    // The copy is independent: releasing the source leaves it whole.
    a.Release();
    EXPECT_EQ(WrittenBytes(b), written);

    // Releasing the shared border's two layers deletes it only at the second.
    CBorderPool& pool = b.GetBorderPool();
    list.GetLayer(1)->Release();
    EXPECT_EQ(pool.GetRefCount(st.shared), 1);
    list.GetLayer(2)->Release();
    EXPECT_EQ(pool.GetRefCount(st.shared), 0);
    EXPECT_EQ(LvxCode([&] { pool.GetBorder(st.shared); }), LVX_SYSTEM_ERROR);
}

TEST(InParams, LayerPartIsPoolTopLayerCountThenSlotAndLayerPerNode) {
    CInParams in;
    in.Init();
    CLayerParams* first = in.GetLayerList().InsertLayer(1); // new first node, slot 1
    first->FileName().SetString("SiO2");
    const Bytes b = WrittenBytes(in);
    // One plain border: 116 bytes of values, the default own profiles (1 point, 3 nodes,
    // 1 sine coefficient, no texts), the cells and three zero flags.
    const size_t border = 116 + (16 + 92) + (80 * 3 + 48) + (8 + 24) + 78408 + 3;
    size_t at = 284;
    EXPECT_EQ(GetI32(b, at), 10);    // capacity
    EXPECT_EQ(GetI32(b, at + 4), 2); // borders in use
    at += 8;
    EXPECT_EQ(GetI32(b, at), 0);
    EXPECT_EQ(GetI32(b, at + 4), 1);
    at += 8 + border;
    EXPECT_EQ(GetI32(b, at), 1);
    EXPECT_EQ(GetI32(b, at + 4), 1);
    at += 8 + border;
    at += 84; // the top layer, no file name
    EXPECT_EQ(GetI32(b, at), 2);
    at += 4;
    EXPECT_EQ(GetI32(b, at), 1);          // first node: the new layer on slot 1
    EXPECT_EQ(GetI32(b, at + 4 + 60), 4); // its file name length
    at += 4 + 84 + 4;
    EXPECT_EQ(GetI32(b, at), 0); // the last node on slot 0
    at += 4 + 84;
    EXPECT_EQ(at, b.size());
}

TEST(InParams, ParameterPartIsStoredAsReadWithoutRangeCheck) {
    CInParams a;
    a.Init();
    Bytes b = WrittenBytes(a);
    // A wavelength below the table minimum and 5 plane sections beyond the table maximum 99.
    Bytes bad(b.begin(), b.begin() + 12);
    PutF64(bad, -3.0);
    bad.insert(bad.end(), b.begin() + 20, b.begin() + 96);
    PutI32(bad, 500);
    bad.insert(bad.end(), b.begin() + 100, b.end());
    ASSERT_EQ(bad.size(), b.size());
    CInParams in;
    in.Init();
    CStorage s;
    LoadBytes(s, bad);
    in.Read(&s);
    EXPECT_EQ(in.Wavelength().GetStoredValue(), -3.0);
    EXPECT_EQ(in.MeridionalSections().GetValue(), 500);
}

// A derived block appends its own data behind the layer part, as the interactive program's
// block does: a length, then that many bytes.
class CExtraInParams : public CInParams {
public:
    void WriteExtra(CStorage* s) override { PutExtra(s, m_extra); }
    void ReadExtra(CStorage* s) override {
        int32_t n = 0;
        ASSERT_EQ(StorageRead(&n, 4, 1, s), 4);
        m_extra.assign(static_cast<size_t>(n), '\0');
        ASSERT_EQ(StorageRead(m_extra.data(), 1, n, s), n);
    }
    static void PutExtra(CStorage* s, const std::string& text) {
        const int32_t n = static_cast<int32_t>(text.size());
        StorageWrite(&n, 4, 1, s);
        StorageWrite(text.data(), 1, n, s);
    }
    std::string m_extra;
};

TEST(InParams, ExtraPartFollowsTheLayerPartThroughTheDerivedBlock) {
    CExtraInParams a;
    a.Init();
    a.m_extra = "editor state";
    CStorage s;
    a.Write(&s);
    CInParams plain;
    plain.Init();
    const int plainSize = static_cast<int>(WrittenBytes(plain).size());
    EXPECT_EQ(s.GetSize(), plainSize + 4 + 12);

    CExtraInParams b;
    b.Init();
    b.Read(&s);
    EXPECT_EQ(b.m_extra, "editor state");
    EXPECT_EQ(s.GetRemaining(), 0);
}

TEST(InParams, UpdateSizesVisitsTheTopLayerAndEveryNode) {
    CInParams in;
    in.Init();
    in.GetLayerList().InsertLayer(1);
    int visited = 0;
    for (LayerIterator it(in.GetLayerList(), true); it.HasMore(); it.Next())
        ++visited;
    EXPECT_EQ(visited, 3);
    in.UpdateSizes(); // layers hold no arrays: nothing changes, nothing fails
    EXPECT_EQ(in.GetLayerList().GetCount(), 2);
}

// ---- damaged layer parts

// The stream of a block whose layer part is replaced by `layerPart`.
Bytes WithLayerPart(CInParams& in, const Bytes& layerPart) {
    Bytes b = WrittenBytes(in);
    b.resize(CInParams::kParameterBytes);
    b.insert(b.end(), layerPart.begin(), layerPart.end());
    return b;
}

// A plain border's stream form, as a fresh border writes it.
Bytes PlainBorder() {
    CBorderParams border;
    border.Init();
    return WrittenBytes(border);
}

Bytes Layer(const std::string& name = "") {
    CLayerParams layer;
    layer.Init();
    if (!name.empty())
        layer.FileName().SetString(name.c_str());
    return WrittenBytes(layer);
}

void Append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Pool: capacity 10, one border on slot 2 with `references`; the top layer; `count` nodes
// naming the slots given.
Bytes LayerPart(int references, int count, const std::vector<int>& slots) {
    Bytes p;
    PutI32(p, 10);
    PutI32(p, 1);
    PutI32(p, 2);
    PutI32(p, references);
    Append(p, PlainBorder());
    Append(p, Layer("top"));
    PutI32(p, count);
    for (int slot : slots) {
        PutI32(p, slot);
        Append(p, Layer());
    }
    return p;
}

struct SDamagedLayerPart {
    const char* what;
    int references;
    int count;
    std::vector<int> slots;
    int code;
};

TEST(InParams, DamagedLayerPartsAreRefusedAndTheBlockKeepsItsLayers) {
    const SDamagedLayerPart cases[] = {
        {"well-formed", 2, 2, {2, 2}, -1},
        {"node on a free slot", 1, 1, {5}, LVX_ILLEGAL_FORMAT},
        {"node beyond the capacity", 1, 1, {10}, LVX_ILLEGAL_FORMAT},
        {"more nodes than references", 1, 2, {2, 2}, LVX_ILLEGAL_FORMAT},
        {"count 0", 1, 0, {}, LVX_OUT_OF_RANGE},
        {"count beyond 100000", 1, 100001, {2}, LVX_OUT_OF_RANGE},
        {"count beyond the bytes", 1, 100000, {2}, LVX_ILLEGAL_FORMAT},
        {"negative count", 1, -7, {}, LVX_OUT_OF_RANGE},
    };
    for (const SDamagedLayerPart& c : cases) {
        SCOPED_TRACE(c.what);
        CInParams in;
        in.Init();
        in.GetLayerList().InsertLayer(1)->Shift() = 42;
        const Bytes before = WrittenBytes(in);
        CStorage s;
        LoadBytes(s, WithLayerPart(in, LayerPart(c.references, c.count, c.slots)));
        EXPECT_EQ(LvxCode([&] { in.Read(&s); }), c.code);
        if (c.code < 0) {
            EXPECT_EQ(in.GetLayerList().GetCount(), 2);
            EXPECT_EQ(in.GetLayerList().GetLayer(2)->GetBorderIndex(), 2);
            EXPECT_STREQ(in.GetLayerList().GetTopLayer()->FileName().GetString(), "top");
            continue;
        }
        // Refused: layers, borders and the count are those from before the read.
        EXPECT_EQ(WrittenBytes(in), before);
        EXPECT_EQ(in.BorderCount().GetValue(), 2);
    }
}

TEST(InParams, CutStreamsAreRefusedAtEveryDepthOfTheLayerPart) {
    CInParams a;
    a.Init();
    BuildStack(a);
    const Bytes full = WrittenBytes(a);
    // Cuts inside the pool header, a border's values, its profiles, its cells, the section
    // profiles, the top layer, the count and the last node.
    std::vector<size_t> cuts = {284, 286, 290, 300, 400, 500, 20000, 79000};
    for (size_t frac = 1; frac < 20; ++frac)
        cuts.push_back(full.size() * frac / 20);
    for (size_t back = 1; back <= 90; back += 7)
        cuts.push_back(full.size() - back);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        CInParams in;
        in.Init();
        const Bytes before = WrittenBytes(in);
        CStorage s;
        LoadBytes(s, Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        EXPECT_NE(LvxCode([&] { in.Read(&s); }), -1);
        const Bytes after = WrittenBytes(in);
        // Only the parameter part may have changed.
        EXPECT_EQ(Bytes(after.begin() + 284, after.end()),
                  Bytes(before.begin() + 284, before.end()));
        EXPECT_EQ(in.BorderCount().GetValue(), 1);
    }
}

} // namespace
