// The editor input's part of a project file: its fields at their offsets for the forms whose
// layout is easiest to get wrong (a stack without borders, a border without section profiles,
// a wavelength shown in another unit than it is stored in), and a rich input read back into a
// new project giving the same input and the same bytes again.
#include "common/archive.h"
#include "common/storage.h"
#include "gui/input/tests/input_test_support.h"
#include "gui/input/tests/order_test_support.h"
#include "gui/input/tests/stored_form.h"
#include "model/border_params.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lvxtest;

namespace {

using Bytes = std::vector<uint8_t>;

// 18 reals of 16 bytes, 3 doubles and 28 int32 come before the border data.
constexpr size_t kWavelengthAt = 2 * 16;
constexpr size_t kBorderDataAt = 18 * 16 + 3 * 8 + 28 * 4;
// The editor's state and the order selection record.
constexpr size_t kTailBytes = 192 + 4220;

Bytes Store(CLvxInParams& in) {
    CArchive out = CArchive::StoreToMemory();
    in.Serialize(out);
    return out.GetStoredBytes();
}

void Load(CLvxInParams& in, const Bytes& bytes) {
    CArchive ar = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    in.Serialize(ar);
    EXPECT_EQ(ar.GetBytesLeft(), 0);
}

Bytes InputBytes(CLvxInParams& in) {
    CStorage s;
    in.Write(&s);
    Bytes out(static_cast<size_t>(s.GetSize()));
    s.CopyTo(out.data());
    return out;
}

// The editor's state as the form lays it: per mounting its order, unit and value.
Form EditorState(const CLvxInParams& in) {
    const CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
    Form f;
    f.I32(m.constantDeviationOrder).I32(m.constantDeviationUnit).F64(m.constantDeviation);
    f.I32(m.braggOrder).I32(m.braggUnit).F64(m.braggDeviation);
    f.I32(m.fixFocusOrder).I32(m.fixFocusUnit).F64(m.fixFocusConstant);
    for (int32_t flag : in.GetControlFlags())
        f.I32(flag);
    f.I32(in.GetEchelleSelection().number).I32(in.GetReserved());
    return f;
}

Form Tail(const CLvxInParams& in) {
    Form f = EditorState(in);
    const Bytes record = Record(in.GetOrderSelection());
    f.bytes.insert(f.bytes.end(), record.begin(), record.end());
    return f;
}

// A distinct cell at every table position around the centre, so that a cell taken from the
// wrong row or column shows.
int CellIndex(int row, int column) {
    return 100 * row + column;
}
int CellKind(int row, int column) {
    return (row + 2 * column) % 4;
}

void SetCentreCells(CBorderParams& border) {
    for (int row = 46; row <= 52; ++row)
        for (int column = 46; column <= 52; ++column)
            border.SetCell(row, column, CellKind(row, column), CellIndex(row, column));
}

TEST(LvxInParamsArchive, EdgeFormsLieFieldByField) {
    struct Case {
        const char* name;
        int media;
        std::function<void(CLvxInParams&)> change;
        size_t at;
        std::function<Form(const CLvxInParams&)> expected;
        size_t size;
    };
    const Case cases[] = {
        {"one layer: no border data", 1, [](CLvxInParams& in) { FillEditorState(in); },
         kBorderDataAt, Tail, kBorderDataAt + kTailBytes},
        {"a border without section profiles on 3 by 3 sections", 2,
         [](CLvxInParams& in) {
             in.MeridionalSections() = 3;
             in.SagittalSections() = 3;
             SetCentreCells(*in.GetLayerBorder(1));
         },
         kBorderDataAt,
         [](const CLvxInParams& in) {
             Form f;
             f.Byte(0).Byte(0).Byte(0);
             for (int row = 48; row <= 50; ++row)
                 for (int column = 48; column <= 50; ++column)
                     f.I32(CellIndex(row, column)).I32(CellKind(row, column));
             return f.Add(Tail(in));
         },
         kBorderDataAt + 3 + 9 * 8 + kTailBytes},
        {"800 nm", 1,
         [](CLvxInParams& in) {
             in.Wavelength().SetUnit(LENGTH_UNIT_NM);
             in.Wavelength().SetValueIn(800, LENGTH_UNIT_NM);
         },
         kWavelengthAt,
         [](const CLvxInParams&) {
             return Form().I32(LENGTH_UNIT_NM).I32(LENGTH_UNIT_NM).F64(800.0);
         },
         kBorderDataAt + kTailBytes},
        {"800 nm shown in eV: stored in nm", 1,
         [](CLvxInParams& in) {
             in.Wavelength().SetValueIn(800, LENGTH_UNIT_NM);
             in.Wavelength().SetUnit(LENGTH_UNIT_EV);
         },
         kWavelengthAt,
         [](const CLvxInParams&) {
             return Form().I32(LENGTH_UNIT_EV).I32(LENGTH_UNIT_NM).F64(800.0);
         },
         kBorderDataAt + kTailBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusPane pane;
        CLvxInParams in;
        NewProject(in, c.media);
        c.change(in);
        const Bytes bytes = Store(in);
        EXPECT_EQ(bytes.size(), c.size);
        const Form expected = c.expected(in);
        ASSERT_LE(c.at + expected.bytes.size(), bytes.size());
        EXPECT_EQ(Bytes(bytes.begin() + static_cast<ptrdiff_t>(c.at),
                        bytes.begin() + static_cast<ptrdiff_t>(c.at + expected.bytes.size())),
                  expected.bytes);
    }
}

TEST(LvxInParamsArchive, ARichInputReadsBackWhole) {
    RecordingStatusPane pane;
    CLvxInParams source;
    NewProject(source, 3);
    MakeSectionDependent(source, 1);
    FillEditorState(source);
    source.Wavelength().SetValueIn(1550, LENGTH_UNIT_NM);
    source.Wavelength().SetUnit(LENGTH_UNIT_EV);
    source.PolarAngle().SetValueIn(12.5, ANGLE_UNIT_DEG);
    source.PolarAngle().SetUnit(ANGLE_UNIT_RADIAN);
    source.Period().SetValueIn(0.8, LENGTH_UNIT_MKM);
    source.GreenTerms() = 40;
    source.GetOrderSelection().mode = ORDER_MODE_TRANSMITTED;
    const Bytes stored = Store(source);

    CLvxInParams read;
    NewProject(read, 3);
    read.SetCurrentSections(1, 1);
    // The borders' own values come from the layer tree before this part of a project file.
    read.GetLayerBorder(1)->ShapeType() = BORDER_SECTION_DEPENDENT;
    Load(read, stored);

    EXPECT_EQ(InputBytes(read), InputBytes(source));
    EXPECT_EQ(read.Wavelength().GetUnit(), LENGTH_UNIT_EV);
    EXPECT_EQ(read.PolarAngle().GetUnit(), ANGLE_UNIT_RADIAN);
    ExpectSameEditorState(source, read);
    const CBorderParams& border = *read.GetLayerBorder(1);
    EXPECT_TRUE(border.IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_TRUE(border.IsSectionKindMade(SECTION_TRIGONOMETRIC));
    EXPECT_FALSE(border.IsSectionKindMade(SECTION_CUBIC_SPLINE));
    EXPECT_FALSE(read.GetLayerBorder(2)->IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_EQ(Record(read.GetOrderSelection()), Record(source.GetOrderSelection()));
    EXPECT_EQ(read.GetCurrentMeridionalSection(), 0);
    EXPECT_EQ(read.GetCurrentSagittalSection(), 0);
    EXPECT_EQ(Store(read), stored) << "written again, the same bytes";
}

} // namespace
