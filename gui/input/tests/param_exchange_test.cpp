// The parameter exchange of the input views: every control id of the table loaded, saved, fed
// a bad text and a value out of range; the odd counts, the units typed with a value, the Green
// terms and collocation rules, the layer media checks, the optical constant sign, the mounting
// checks, the dependent sizes of trapezoids and sine trapezoids, the permittivity pair, the
// example rule, the messages and the modified flag.
#include "common/archive.h"
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/storage.h"
#include "gui/input/param_exchange.h"
#include "gui/input/tests/fake_data_exchange.h"
#include "input_test_support.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/param_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

using namespace lvxtest;

namespace {

// A project of three media (layers 0, 1, 2; layer 2 the last medium) with layer 1 and its
// border current, a recording reporter, and the exchange state of a fresh program.
class ParamExchange : public testing::Test {
protected:
    void SetUp() override {
        ResetParamExchangeState();
        if (m_started)
            doc.in.Release();
        m_started = true;
        NewProject(doc.in, 3);
        doc.in.SetCurrentLayer(1);
        doc.in.SetCurrentBorder(doc.in.GetLayerList().GetLayer(1)->GetBorderIndex());
    }

    // Loads control `id` into its field of a fresh loading exchange.
    FakeParamEdit Load(int id) {
        FakeDataExchange dx(false);
        dx.Field(id);
        DDX_ParamEdit(&dx, id, &doc);
        return dx.Field(id);
    }

    // Saves `text` typed into control `id` and reports like a view: true when the exchange
    // went through; the boxes shown are in `reporter`.
    bool Save(int id, const std::string& text, FakeDataExchange* dx = nullptr) {
        FakeDataExchange own(true);
        FakeDataExchange& x = dx ? *dx : own;
        x.Field(id).text = text;
        return RunDataExchange(x, [&](CDataExchange* pDX) {
            DDX_ParamEdit(pDX, id, &doc);
            ReportParamExchangeError(pDX);
        });
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const SMessageBox& b : reporter.shown)
            t.push_back(b.text);
        return t;
    }

    CLayerParams* Layer(int k) { return doc.in.GetLayerList().GetLayer(k); }
    CBorderParams* Border() { return doc.in.GetBorderPool().GetBorder(doc.in.GetCurrentBorder()); }

    RecordingStatusPane pane;
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope{&reporter};
    FakeExchangeDocument doc;

private:
    bool m_started = false;
};

using Bytes = std::vector<uint8_t>;

// The input as a project file stores it (display units included) and as the Solver receives it.
Bytes StoredArchive(CLvxInParams& in) {
    CArchive out = CArchive::StoreToMemory();
    in.Serialize(out);
    return out.GetStoredBytes();
}
Bytes StoredStream(CLvxInParams& in) {
    CStorage stream(CStorage::kDefaultBlockSize);
    in.Write(&stream);
    Bytes bytes(static_cast<size_t>(stream.GetSize()));
    stream.CopyTo(bytes.data());
    return bytes;
}

std::string Number(double v) {
    return FormatGeneralC(v, 9);
}

// A value of a real parameter that its range holds and that differs from the stored one, in
// the parameter's base unit.
double OtherValueInRange(const CRealParam& p) {
    const SParamType& t = p.GetFormat()->description->type;
    const double v = p.GetStoredValue();
    // A step of three displayed digits survives the rounding to the digits shown.
    const double digit = std::pow(10.0, -p.GetFormat()->precision) / p.GetFormat()->scale;
    for (double x : {v * 1.25, v * 0.8, v + 3 * digit, v - 3 * digit, 0.5, 1.0, 2.0,
                     t.minimum + 0.5 * (t.maximum - t.minimum)})
        if (x >= t.minimum && x <= t.maximum && std::fabs(x - v) >= 2 * digit && std::fabs(x) < 1e9)
            return x;
    return t.minimum;
}

TEST_F(ParamExchange, TheTableBindsFortyEightIdsOnceEach) {
    std::set<int> ids;
    for (const SParamExchangeRow& row : GetParamExchangeTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        EXPECT_NE(row.real == nullptr, row.integer == nullptr) << row.id;
        EXPECT_EQ(row.save == EParamSave::KeepSize, row.keptSlot >= 0) << row.id;
        EXPECT_EQ(FindParamExchangeRow(row.id), &row);
    }
    EXPECT_EQ(ids.size(), 48u);
    EXPECT_EQ(FindParamExchangeRow(1000), nullptr);
    EXPECT_EQ(FindParamExchangeRow(1358), nullptr);
}

// Every id: its load shows the value (and unit), a valid save stores it and marks the document,
// a bad text is "Illegal format" and a value beyond the range "Value out of range", both
// leaving the value and its unit as they were.
TEST_F(ParamExchange, EveryIdLoadsSavesAndRefusesBadTexts) {
    for (const SParamExchangeRow& row : GetParamExchangeTable()) {
        SCOPED_TRACE("control " + std::to_string(row.id) + " " + row.parameter);
        SetUp();
        reporter.shown.clear();
        CLvxInParams& in = doc.in;

        // Load.
        std::string expected;
        CRealParam* real = row.real ? row.real(in) : nullptr;
        CIntParam* integer = row.integer ? row.integer(in) : nullptr;
        if (real)
            expected = real->Format(false);
        else
            expected = std::to_string(integer->GetValue());
        const FakeParamEdit loaded = Load(row.id);
        EXPECT_FALSE(GetParamExchangeState().error) << GetParamExchangeState().code;
        EXPECT_EQ(loaded.text, expected);
        if (row.load == EParamLoad::ValueUnit) {
            const std::string unit = real->GetUnitName();
            EXPECT_EQ(loaded.unitCaption, unit == "1/wavelength" ? "1/l" : unit);
            EXPECT_EQ(loaded.checkedUnit, loaded.unitCaption);
        } else {
            EXPECT_EQ(loaded.unitCaption, "");
        }
        if (row.load == EParamLoad::Count) {
            EXPECT_EQ(loaded.spinPos, (integer->GetValue() - 1) / 2);
        }
        if (row.load == EParamLoad::CountSpin) {
            EXPECT_EQ(loaded.spinPos, integer->GetValue());
        }

        // A valid save.
        doc.modifiedCalls.clear();
        std::string text;
        double wanted = 0.0;
        if (real) {
            const double base = OtherValueInRange(*real);
            wanted = base * real->GetFormat()->scale;
            text = Number(wanted);
        } else {
            const int values[] = {row.id == 1297 ? 200 : 0, row.load == EParamLoad::Count ? 3 : 0};
            wanted = values[0] ? values[0] : values[1] ? values[1] : 2;
            if (row.id == 1319)
                wanted = std::min(5, in.CollocationPoints().GetValue());
            text = std::to_string(static_cast<int>(wanted));
        }
        const int unitBefore = real ? real->GetUnit() : 0;
        EXPECT_TRUE(Save(row.id, text)) << text << " code " << GetParamExchangeState().code;
        if (real) {
            const double tolerance = std::pow(10.0, -real->GetFormat()->precision);
            if (row.save != EParamSave::Example) {
                EXPECT_NEAR(real->GetValue(), wanted, tolerance) << text;
            }
            EXPECT_EQ(real->GetUnit(), unitBefore);
        } else {
            EXPECT_EQ(integer->GetValue(), static_cast<int>(wanted));
        }
        EXPECT_FALSE(doc.modifiedCalls.empty()) << "a changed value marks the document";
        for (bool m : doc.modifiedCalls)
            EXPECT_TRUE(m);
        EXPECT_TRUE(reporter.shown.empty());
        // The effects that show on the row's own state.
        const SParamExchangeState& state = GetParamExchangeState();
        if (row.save == EParamSave::KeepSize) {
            EXPECT_TRUE(state.kept[row.keptSlot]);
            EXPECT_EQ(state.keptUnit[row.keptSlot], unitBefore);
            EXPECT_NE(state.keptValue[row.keptSlot], real->GetStoredValue()) << "the old value";
        } else {
            for (bool kept : state.kept)
                EXPECT_FALSE(kept) << "only border sizes keep their old value";
        }

        // A text that is no number.
        const double storedBefore = real ? real->GetStoredValue() : integer->GetValue();
        EXPECT_FALSE(Save(row.id, "abc"));
        EXPECT_EQ(GetParamExchangeState().code, PARAM_EXCHANGE_ILLEGAL_FORMAT);
        EXPECT_EQ(Texts(), std::vector<std::string>{"Illegal format"});
        EXPECT_EQ(real ? real->GetStoredValue() : integer->GetValue(), storedBefore);

        // A value out of range, typed with the unit name where the field has one.
        reporter.shown.clear();
        std::string beyond;
        if (real) {
            const SParamType& t = real->GetFormat()->description->type;
            const double over = t.maximum + std::fabs(t.maximum) + 1.0; // base unit
            beyond = Number(over * real->GetFormat()->scale);
            if (row.load == EParamLoad::ValueUnit) {
                // Typed in another unit of the family than the one shown (lengths: one of the
                // fixed units), which the refusal must not leave as the display unit.
                const int family = t.baseUnit.GetFamily();
                const int count =
                    family == UNIT_FAMILY_LENGTH ? LENGTH_UNIT_M + 1 : GetUnitCount(family);
                int unit = real->GetUnit();
                for (int u = 0; u < count; ++u)
                    if (u != real->GetUnit()) {
                        unit = u;
                        break;
                    }
                beyond = Number(over * real->GetFormat()->GetScale(t.baseUnit.GetIndex(), unit)) +
                         " " + GetUnitName(family, unit);
            }
        } else {
            beyond = "3000000000"; // beyond every count and order of the table
        }
        EXPECT_FALSE(Save(row.id, beyond)) << beyond;
        EXPECT_EQ(GetParamExchangeState().code, PARAM_EXCHANGE_OUT_OF_RANGE) << beyond;
        EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range"});
        EXPECT_EQ(real ? real->GetStoredValue() : integer->GetValue(), storedBefore);
        if (real) {
            EXPECT_EQ(real->GetUnit(), unitBefore) << "the typed unit of a refused value";
        }
    }
}

TEST_F(ParamExchange, AnUnknownIdFailsWithoutAMessage) {
    FakeDataExchange dx(true);
    dx.Field(1000).text = "1";
    EXPECT_FALSE(Save(1000, "1", &dx));
    EXPECT_EQ(GetParamExchangeState().code, PARAM_EXCHANGE_NO_MESSAGE);
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_EQ(dx.focused, std::vector<int>{1000});
    // A view without the field of a known id fails the same way.
    FakeDataExchange none(true);
    EXPECT_FALSE(RunDataExchange(none, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1024, &doc);
        ReportParamExchangeError(pDX);
    }));
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(ParamExchange, MessagesAreWarningsWithOkAndTheFocusGoesBack) {
    FakeDataExchange dx(true);
    dx.Field(1019).text = "1000";
    EXPECT_FALSE(RunDataExchange(dx, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1019, &doc);
        ReportParamExchangeError(pDX);
        dx.Field(1024).text = "5 deg";
        DDX_ParamEdit(pDX, 1024, &doc);
        ReportParamExchangeError(pDX);
        dx.Field(1316).text = "3";
        DDX_ParamEdit(pDX, 1316, &doc); // never reached
        ReportParamExchangeError(pDX);
    }));
    EXPECT_EQ(dx.focused, std::vector<int>{1024});
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Illegal format");
    EXPECT_EQ(reporter.shown[0].caption, "Lumavex");
    EXPECT_EQ(reporter.shown[0].buttons, EMessageButtons::Ok);
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Warning);
    EXPECT_NE(doc.in.WaveFrontSagittalSections().GetValue(), 3);
}

TEST_F(ParamExchange, AnEvenCountIsRefusedAndThePreviousCountComesBack) {
    CLvxInParams& in = doc.in;
    ASSERT_TRUE(Save(1315, "5"));
    ASSERT_TRUE(Save(1316, "7"));
    FakeDataExchange dx(true);
    EXPECT_FALSE(Save(1316, "4", &dx));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please enter odd value"});
    EXPECT_EQ(in.WaveFrontSagittalSections().GetValue(), 7);
    EXPECT_EQ(in.WaveFrontMeridionalSections().GetValue(), 5);
    EXPECT_EQ(dx.focused, std::vector<int>{1316});

    ASSERT_TRUE(Save(1040, "9"));
    FakeDataExchange sections(true);
    EXPECT_TRUE(Save(1041, "3", &sections));
    EXPECT_EQ(sections.Field(1041).spinPos, 1);
    EXPECT_FALSE(Save(1040, "10"));
    EXPECT_EQ(in.MeridionalSections().GetValue(), 9);

    // A stored even count cannot be shown on the odd spin: the load reports it.
    in.SagittalSections().SetValue(4);
    Load(1041);
    EXPECT_TRUE(GetParamExchangeState().error);
    EXPECT_EQ(GetParamExchangeState().code, PARAM_EXCHANGE_EVEN_COUNT);
}

TEST_F(ParamExchange, TheWavelengthTakesItsUnitOrRefusesAnotherFamily) {
    CRealParam& w = doc.in.Wavelength();
    const double before = w.GetStoredValue();
    for (const char* bad : {"5 deg", "five", "5 nm nm"}) {
        reporter.shown.clear();
        EXPECT_FALSE(Save(1024, bad)) << bad;
        EXPECT_EQ(Texts(), std::vector<std::string>{"Illegal format"}) << bad;
        EXPECT_EQ(w.GetStoredValue(), before);
    }
    EXPECT_TRUE(Save(1024, "0.5 mkm"));
    EXPECT_NEAR(w.GetValueIn(LENGTH_UNIT_NM), 500.0, 1e-9);
    EXPECT_STREQ(w.GetUnitName(), "mkm");
    const FakeParamEdit f = Load(1024);
    EXPECT_EQ(f.unitCaption, "mkm");
    EXPECT_EQ(f.checkedUnit, "mkm");
}

TEST_F(ParamExchange, GreenTermsFollowTheCollocationPoints) {
    CLvxInParams& in = doc.in;
    ASSERT_TRUE(Save(1319, "12"));
    ASSERT_TRUE(Save(1297, "40"));
    ASSERT_EQ(in.CollocationPoints().GetValue(), 40);
    EXPECT_EQ(in.GreenTerms().GetValue(), 12);

    // More terms than points are refused.
    EXPECT_FALSE(Save(1319, "41"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range"});
    EXPECT_EQ(in.GreenTerms().GetValue(), 12);

    // Fewer points than terms: silently not stored.
    reporter.shown.clear();
    EXPECT_TRUE(Save(1297, "11"));
    EXPECT_EQ(in.CollocationPoints().GetValue(), 40);
    EXPECT_TRUE(reporter.shown.empty());

    // Penetrating with a new number of points typed at once: half of them, rounded up; the
    // typed terms are not used.
    in.CalculationMode() = CALCULATION_PENETRATING;
    FakeDataExchange dx(true);
    dx.Field(1297).text = "31";
    dx.Field(1319).text = "3";
    EXPECT_TRUE(RunDataExchange(dx, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1319, &doc);
        ReportParamExchangeError(pDX);
        DDX_ParamEdit(pDX, 1297, &doc);
        ReportParamExchangeError(pDX);
    }));
    EXPECT_EQ(in.GreenTerms().GetValue(), 16);
    EXPECT_EQ(in.CollocationPoints().GetValue(), 31);
    EXPECT_EQ(dx.Field(1319).spinPos, 16);
    EXPECT_EQ(dx.Field(1297).spinPos, 31);
}

// A number of points that its own field refuses leaves the terms as they were: they do not
// follow a count that is never stored.
TEST_F(ParamExchange, RefusedCollocationPointsLeaveTheGreenTermsAlone) {
    CLvxInParams& in = doc.in;
    in.CalculationMode() = CALCULATION_PENETRATING;
    struct Case {
        const char* points;
        const char* message;
    };
    const Case cases[] = {
        {"20000", "Value out of range"},
        {"500 parsec", "Illegal format"},
        {"300x", "Illegal format"},
        {"9", nullptr}, // fewer points than terms: silently not stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        in.CollocationPoints().SetValue(100);
        in.GreenTerms().SetValue(50);
        reporter.shown.clear();
        FakeDataExchange dx(true);
        dx.Field(1297).text = c.points;
        dx.Field(1319).text = "50";
        RunDataExchange(dx, [&](CDataExchange* pDX) {
            DDX_ParamEdit(pDX, 1319, &doc);
            ReportParamExchangeError(pDX);
            DDX_ParamEdit(pDX, 1297, &doc);
            ReportParamExchangeError(pDX);
        });
        EXPECT_EQ(Texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(in.CollocationPoints().GetValue(), 100);
        EXPECT_EQ(in.GreenTerms().GetValue(), 50);
    }
}

TEST_F(ParamExchange, MediaWithoutAnIndexAreRefused) {
    CLvxInParams& in = doc.in;
    struct Case {
        int layer, id;
        const char* text;
        double otherPart; // the other part of the index before the edit
        bool refused;
    };
    const Case cases[] = {
        {0, 1052, "0", 0.0, true}, // no medium of incidence of index 0
        {0, 1052, "0", 0.5, true},
        {0, 1023, "0", 0.0, false}, // a lossless medium of incidence
        {2, 1052, "0", 0.0, true},  // a last medium without any index
        {2, 1052, "0", 0.3, false}, // a metal-like last medium
        {2, 1023, "0", 0.0, true},  // Re already 0
        {1, 1052, "0", 0.0, false}, // inner layers are free
        {2, 1052, "0 extra", 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.id) + " " + c.text);
        SetUp();
        in.SetCurrentLayer(c.layer);
        if (c.id == 1052)
            SetIndex(Layer(c.layer), 1.5, c.otherPart);
        else
            SetIndex(Layer(c.layer), c.otherPart, 0.2);
        CRealParam& p = c.id == 1052 ? Layer(c.layer)->RefractiveIndexRe()
                                     : Layer(c.layer)->RefractiveIndexIm();
        const double before = p.GetStoredValue();
        reporter.shown.clear();
        const bool ok = Save(c.id, c.text);
        if (std::string(c.text).find("extra") != std::string::npos) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range"});
            continue;
        }
        EXPECT_EQ(ok, !c.refused);
        EXPECT_EQ(p.GetStoredValue(), c.refused ? before : 0.0);
        if (c.refused) {
            EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range"});
        }
    }

    // A permittivity whose root is 0 is refused for layer 0 too.
    SetUp();
    in.SetCurrentLayer(0);
    Layer(0)->UseCustomPermittivity() = 1;
    Layer(0)->PermittivityRe().SetValueIn(2.25, REAL_UNIT_PLAIN);
    Layer(0)->PermittivityIm().SetValueIn(0.0, REAL_UNIT_PLAIN);
    EXPECT_FALSE(Save(1052, "-1")) << "ε = −1 has the root i: n = 0";
    EXPECT_TRUE(Save(1052, "4"));
    EXPECT_NEAR(Layer(0)->PermittivityRe().GetValue(), 4.0, 1e-12);
}

TEST_F(ParamExchange, TheOpticalConstantSignFollowsTheMedium) {
    struct Case {
        bool custom;
        double epsRe, n, k;
        const char* mu;
        int startSign, sign;
    };
    const Case cases[] = {
        {true, -2.0, 0, 0, "-1", 0, 1},   // ε < 0 and µ < 0: a negative index
        {true, -2.0, 0, 0, "2", 1, 1},    // mixed signs: unchanged
        {true, 2.0, 0, 0, "1.5", 1, 0},   // both positive
        {false, 0, 0.1, 2.0, "-1", 0, 1}, // (n + ik)² = −3.99 + 0.4i
        {false, 0, 1.5, 0.0, "-1", 0, 0}, // ε > 0, µ < 0: unchanged
    };
    for (const Case& c : cases) {
        SetUp();
        CLayerParams* layer = Layer(1);
        layer->UseCustomPermittivity() = c.custom ? 1 : 0;
        if (c.custom)
            layer->PermittivityRe().SetValueIn(c.epsRe, REAL_UNIT_PLAIN);
        else
            SetIndex(layer, c.n, c.k);
        layer->OpticalConstantSign() = c.startSign;
        EXPECT_TRUE(Save(1304, c.mu)) << c.mu;
        EXPECT_EQ(layer->OpticalConstantSign().GetValue(), c.sign)
            << c.custom << " " << c.epsRe << " " << c.n << " " << c.mu;
    }
    // µ' = 0 is refused for layer 0.
    SetUp();
    doc.in.SetCurrentLayer(0);
    EXPECT_FALSE(Save(1304, "0"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range"});
}

TEST_F(ParamExchange, ABraggDeviationWithoutIncidenceRestoresTheMountingsValues) {
    CLvxInParams& in = doc.in;
    in.MountingType() = MOUNTING_BRAGG;
    CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
    m.braggDeviation = 0.5;
    m.braggUnit = ANGLE_UNIT_RADIAN;
    m.braggOrder = -1;
    in.OrderNumber() = -1;
    in.DeviationAngle().SetUnit(ANGLE_UNIT_DEG);

    // Seen from a medium of index 2 at an azimuth of 60°, the wave would leave the last medium
    // (index 1) with sin φt = 2 sin 60° > 1: no Bragg incidence exists.
    SetIndex(Layer(0), 2.0, 0.0);
    in.AzimuthAngle().SetValueIn(60.0, ANGLE_UNIT_DEG);
    FakeDataExchange dx(true);
    dx.Field(1045).text = "10";
    dx.Field(1045).unitCaption = "deg";
    dx.Field(1047).text = "-2";
    EXPECT_FALSE(RunDataExchange(dx, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1045, &doc);
        ReportParamExchangeError(pDX);
        DDX_ParamEdit(pDX, 1047, &doc);
        ReportParamExchangeError(pDX);
        ValidateBraggMounting(pDX, &doc);
    }));
    EXPECT_TRUE(reporter.shown.empty()) << "the mounting check fails without a message: "
                                        << (reporter.shown.empty() ? "" : Texts()[0]);
    EXPECT_EQ(dx.focused, std::vector<int>{1047});
    EXPECT_EQ(in.DeviationAngle().GetUnit(), ANGLE_UNIT_RADIAN);
    EXPECT_NEAR(in.DeviationAngle().GetValue(), 0.5, 1e-9);
    EXPECT_EQ(in.OrderNumber().GetValue(), -1);

    // With an incidence the check passes and changes nothing.
    in.AzimuthAngle().SetValueIn(0.0, ANGLE_UNIT_DEG);
    FakeDataExchange fine(true);
    fine.Field(1045).text = "10";
    fine.Field(1045).unitCaption = "deg";
    EXPECT_TRUE(RunDataExchange(fine, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1045, &doc);
        ReportParamExchangeError(pDX);
        ValidateBraggMounting(pDX, &doc);
    }));
    EXPECT_NEAR(in.DeviationAngle().GetValueIn(ANGLE_UNIT_DEG), 10.0, 1e-9);
}

TEST_F(ParamExchange, TheMountingAngleIsTypedInTheCaptionsUnit) {
    CLvxInParams& in = doc.in;
    in.DeviationAngle().SetUnit(ANGLE_UNIT_DEG);
    FakeDataExchange dx(true);
    dx.Field(1054).unitCaption = "grad";
    EXPECT_TRUE(Save(1054, "10", &dx));
    EXPECT_EQ(in.DeviationAngle().GetUnit(), ANGLE_UNIT_GRAD);
    EXPECT_NEAR(in.DeviationAngle().GetValueIn(ANGLE_UNIT_DEG), 9.0, 1e-9);
}

// The sawtooth T = B = 0 with its apex at a right angle: L + R = 90°, and the depth
// H = P / (cot L + cot R) = P sin L cos L.
TEST_F(ParamExchange, ASawtoothsFreeAngleGivesTheOtherAngleAndTheDepth) {
    CLvxInParams& in = doc.in;
    CBorderParams* b = Border();
    b->RidgeWidth().SetValueIn(0.0, b->RidgeWidth().GetUnit());
    b->BottomWidth().SetValueIn(0.0, b->BottomWidth().GetUnit());
    b->Depth().SetUnit(in.Period().GetUnit());
    FakeDataExchange dx(true);
    dx.Field(1059).text = "30";
    b->LeftAngle().SetUnit(ANGLE_UNIT_DEG);
    EXPECT_TRUE(RunDataExchange(dx, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1059, &doc);
        ReportParamExchangeError(pDX);
        DDX_TrapezoidParamPair(pDX, 1063, 1060, &doc);
        ReportTrapezoidExchangeError(pDX, &doc);
    }));
    const double P = in.Period().GetValue();
    EXPECT_NEAR(b->LeftAngle().GetValueIn(ANGLE_UNIT_DEG), 30.0, 1e-9);
    EXPECT_NEAR(b->RightAngle().GetValueIn(ANGLE_UNIT_DEG), 60.0, 1e-6);
    const double tolerance = std::pow(10.0, -b->Depth().GetFormat()->precision);
    EXPECT_NEAR(b->Depth().GetValue(), P * std::sin(M_PI / 6) * std::cos(M_PI / 6), tolerance);
    EXPECT_NEAR(b->Depth().GetValue() / P, 0.4330, 1e-3);
}

TEST_F(ParamExchange, AnImpossibleTrapezoidRestoresTheKeptSizesAndUnits) {
    CLvxInParams& in = doc.in;
    CBorderParams* b = Border();
    const int periodUnit = in.Period().GetUnit();
    const double P = in.Period().GetValue();
    // A trapezoid of ridge P/4, land P/4 and flanks at 45°: depth P/4.
    b->RidgeWidth().SetUnit(periodUnit);
    b->BottomWidth().SetUnit(periodUnit);
    b->RidgeWidth().SetValue(P / 4);
    b->BottomWidth().SetValue(P / 4);
    b->LeftAngle().SetValueIn(45, ANGLE_UNIT_DEG);
    b->RightAngle().SetValueIn(45, ANGLE_UNIT_DEG);
    b->Depth().SetUnit(periodUnit);
    b->Depth().SetValue(P / 4);
    const double ridge = b->RidgeWidth().GetStoredValue();

    // A ridge of 2P typed in another unit cannot be closed by any depth.
    const int otherUnit = periodUnit == LENGTH_UNIT_MKM ? LENGTH_UNIT_NM : LENGTH_UNIT_MKM;
    const double twoP = 2 * in.Period().GetValueIn(otherUnit);
    FakeDataExchange dx(true);
    dx.Field(1061).text = Number(twoP) + " " + GetUnitName(UNIT_FAMILY_LENGTH, otherUnit);
    EXPECT_FALSE(RunDataExchange(dx, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1061, &doc);
        ReportParamExchangeError(pDX);
        DDX_TrapezoidParam(pDX, 1063, &doc);
        ReportProfileExchangeError(pDX, 1063, &doc);
    }));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "ERROR: Trapezoid impossible");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
    EXPECT_EQ(b->RidgeWidth().GetStoredValue(), ridge);
    EXPECT_EQ(b->RidgeWidth().GetUnit(), periodUnit);
    EXPECT_NEAR(b->Depth().GetValue(), P / 4, 1e-9);
    EXPECT_EQ(dx.focused, std::vector<int>{1063});

    // A possible one stores the solved depth: ridge P/2, land P/4 leave P/4 for two 45° flanks.
    reporter.shown.clear();
    FakeDataExchange ok(true);
    ok.Field(1061).text = Number(P / 2);
    EXPECT_TRUE(RunDataExchange(ok, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1061, &doc);
        ReportParamExchangeError(pDX);
        DDX_TrapezoidParam(pDX, 1063, &doc);
        ReportProfileExchangeError(pDX, 1063, &doc);
    }));
    EXPECT_NEAR(b->Depth().GetValue(), P / 8, 1e-6 * P);
}

TEST_F(ParamExchange, AnImpossibleSineTrapezoidRestoresItsSizes) {
    CLvxInParams& in = doc.in;
    CBorderParams* b = Border();
    const int periodUnit = in.Period().GetUnit();
    const double P = in.Period().GetValue();
    b->SintraRidgeWidth().SetUnit(periodUnit);
    b->SintraBottomWidth().SetUnit(periodUnit);
    b->SintraRidgeWidth().SetValue(P / 4);
    b->SintraBottomWidth().SetValue(P / 4);
    b->LeftSineFrequency().SetValue(2.0);
    b->RightSineFrequency().SetValue(2.0);
    const double ridge = b->SintraRidgeWidth().GetStoredValue();

    // T + B ≥ P leaves no room for the flanks.
    FakeDataExchange dx(true);
    dx.Field(1071).text = Number(P);
    EXPECT_FALSE(RunDataExchange(dx, [&](CDataExchange* pDX) {
        DDX_ParamEdit(pDX, 1071, &doc);
        ReportParamExchangeError(pDX);
        DDX_TrapezoidParam(pDX, 1069, &doc);
        ReportProfileExchangeError(pDX, 1069, &doc);
    }));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "ERROR: Sine trapezoid impossible");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
    EXPECT_EQ(b->SintraRidgeWidth().GetStoredValue(), ridge);
    EXPECT_NEAR(b->LeftSineFrequency().GetValue(), 2.0, 1e-12);

    // T = B = P/4: P/(2a) + P/(2b) = P/2, so with b = 2, a = 2.
    b->LeftSineFrequency().SetValue(5.0);
    FakeDataExchange ok(true);
    EXPECT_TRUE(RunDataExchange(ok, [&](CDataExchange* pDX) {
        DDX_TrapezoidParam(pDX, 1069, &doc);
        ReportProfileExchangeError(pDX, 1069, &doc);
    }));
    EXPECT_NEAR(b->LeftSineFrequency().GetValue(), 2.0, 1e-3);
}

TEST_F(ParamExchange, ThePermittivityPairSetsTheIndexOrIsUndone) {
    CLvxInParams& in = doc.in;
    CLayerParams* layer = Layer(1);
    layer->UseCustomPermittivity() = 1;
    FakeDataExchange dx(true);
    dx.Field(1052).text = "3";
    dx.Field(1023).text = "4";
    EXPECT_TRUE(RunDataExchange(dx, [&](CDataExchange* pDX) {
        DDX_PermittivityPair(pDX, 1052, 1023, &doc);
        ReportParamExchangeError(pDX);
    }));
    EXPECT_NEAR(layer->RefractiveIndexRe().GetValue(), 2.0, 1e-9); // √(3 + 4i) = 2 + i
    EXPECT_NEAR(layer->RefractiveIndexIm().GetValue(), 1.0, 1e-9);

    FakeDataExchange load(false);
    load.Field(1052);
    load.Field(1023);
    DDX_PermittivityPair(&load, 1052, 1023, &doc);
    EXPECT_EQ(load.Field(1052).text, layer->PermittivityRe().Format(false));
    EXPECT_EQ(load.Field(1023).text, layer->PermittivityIm().Format(false));

    // The last medium with ε = 0 has no index: all four parts come back.
    in.SetCurrentLayer(2);
    CLayerParams* last = Layer(2);
    last->UseCustomPermittivity() = 1;
    last->PermittivityRe().SetValueIn(2.25, REAL_UNIT_PLAIN);
    SetIndex(last, 1.5, 0.0);
    FakeDataExchange bad(true);
    bad.Field(1052).text = "0";
    bad.Field(1023).text = "0";
    EXPECT_FALSE(RunDataExchange(bad, [&](CDataExchange* pDX) {
        DDX_PermittivityPair(pDX, 1052, 1023, &doc);
        ReportParamExchangeError(pDX);
    }));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range"});
    EXPECT_NEAR(last->PermittivityRe().GetValue(), 2.25, 1e-12);
    EXPECT_NEAR(last->RefractiveIndexRe().GetValue(), 1.5, 1e-12);
}

TEST_F(ParamExchange, TheExampleProjectsFirstCoefficientBecomesItsValue) {
    CBorderParams* b = Border();
    doc.title = "Grating_example_9";
    EXPECT_TRUE(Save(1267, "1.5"));
    EXPECT_NEAR(b->ScaleCoeffTrig().GetValue(), 0.62, 1e-12);
    EXPECT_TRUE(Save(1268, "1.5"));
    EXPECT_NEAR(b->ScaleCoeffPoly().GetValue(), 1.5, 1e-12) << "the flag is one for both";
    EXPECT_TRUE(Save(1267, "1.5"));
    EXPECT_NEAR(b->ScaleCoeffTrig().GetValue(), 1.5, 1e-12);

    // Another project in between makes the next coefficient of the example take it again.
    doc.title = "Other";
    EXPECT_TRUE(Save(1268, "1.25"));
    EXPECT_NEAR(b->ScaleCoeffPoly().GetValue(), 1.25, 1e-12);
    doc.title = "Grating_example_9.grt";
    EXPECT_TRUE(Save(1268, "1.75"));
    EXPECT_NEAR(b->ScaleCoeffPoly().GetValue(), 0.62, 1e-12);
}

TEST_F(ParamExchange, AJustLoadedDocumentIsNotMarkedModified) {
    doc.loading = true;
    EXPECT_TRUE(Save(1035, "12"));
    EXPECT_TRUE(Save(1024, "600"));
    ASSERT_FALSE(doc.modifiedCalls.empty());
    for (bool m : doc.modifiedCalls)
        EXPECT_FALSE(m);
    doc.loading = false;
    doc.modifiedCalls.clear();
    EXPECT_TRUE(Save(1035, "13"));
    EXPECT_EQ(doc.modifiedCalls, std::vector<bool>{true});
    // An unchanged value marks nothing.
    doc.modifiedCalls.clear();
    EXPECT_TRUE(Save(1035, "13"));
    EXPECT_TRUE(doc.modifiedCalls.empty());
}

// A Bragg mounting near grazing incidence spreads the beam beyond any grooved width: the new
// wavelength is refused, and with it everything it would have moved. The layer's index from
// its library and a length given in wavelengths stay as they were: the stored input is the
// same, byte for byte.
TEST_F(ParamExchange, AWavelengthTheFootprintRefusesLeavesTheWholeInputAsItWas) {
    CLvxInParams& in = doc.in;
    std::string folder;
    GetRefractiveIndicesFolder(folder);
    {
        std::ofstream library(folder + "glass_exchange.ri", std::ios::binary);
        library << "500 1.4 0\n1000 1.45 0\n2000 1.5 0\n3000 1.6 0\n";
    }
    CLayerParams* glass = Layer(1);
    glass->UseCustomRI() = 0;
    glass->FileName().SetString("glass_exchange.ri");
    in.PeriodFrequencyChoice() = VARY_PERIOD;
    in.Period().SetValueIn(1000.0, LENGTH_UNIT_NM);
    in.Wavelength().SetValueIn(600.0, LENGTH_UNIT_NM);
    in.WaveFrontRadius().SetUnit(LENGTH_UNIT_INVERSE_WAVELENGTH);
    in.BeamWidth().SetValueIn(5e8, LENGTH_UNIT_MM);
    in.BeamHeight().SetValueIn(1.0, LENGTH_UNIT_MM);
    in.MountingType() = MOUNTING_BRAGG;
    in.OrderNumber() = 1;
    in.DeviationAngle().SetValueIn(0.0, ANGLE_UNIT_DEG);
    ASSERT_TRUE(Save(1024, "1000")) << (Texts().empty() ? "" : Texts()[0]);
    ASSERT_NEAR(glass->RefractiveIndexRe().GetValue(), 1.45, 1e-9) << "read from the library";
    double incidence = 0;
    ASSERT_TRUE(in.ComputeBraggIncidence(&incidence));

    const Bytes archive = StoredArchive(in);
    const Bytes stream = StoredStream(in);
    const double radius = in.WaveFrontRadius().GetValue();
    reporter.shown.clear();
    doc.modifiedCalls.clear();
    // sin θ = λ / 2d = 0.999: θ = 87.4°, and the beam of 5e8 mm covers 1.1e10 mm of grating.
    EXPECT_FALSE(Save(1024, "1998"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range"});
    EXPECT_EQ(StoredArchive(in), archive);
    EXPECT_EQ(StoredStream(in), stream);
    EXPECT_NEAR(glass->RefractiveIndexRe().GetValue(), 1.45, 1e-9);
    EXPECT_DOUBLE_EQ(in.WaveFrontRadius().GetValue(), radius);
    EXPECT_DOUBLE_EQ(in.Wavelength().GetValueIn(LENGTH_UNIT_NM), 1000.0);
    // The program's factor of "1/wavelength" is the stored wavelength's again.
    in.WaveFrontRadius().SetValueIn(2.0, LENGTH_UNIT_INVERSE_WAVELENGTH);
    EXPECT_NEAR(in.WaveFrontRadius().GetValueIn(LENGTH_UNIT_NM), 2000.0, 1e-6);
}

TEST_F(ParamExchange, ABeamThatMovesLeavesTheFootprintFollowing) {
    CLvxInParams& in = doc.in;
    // A beam width typed at normal incidence is the grooved width; the load after a change of
    // the polar angle makes it follow the beam: W = w / cos θ.
    in.MountingType() = MOUNTING_GENERAL;
    in.PolarAngle().SetValueIn(0.0, ANGLE_UNIT_DEG);
    ASSERT_TRUE(Save(1027, "10 mm"));
    EXPECT_NEAR(in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM), 10.0, 1e-6);
    in.PolarAngle().SetValueIn(60.0, ANGLE_UNIT_DEG); // changed by no field
    const FakeParamEdit shown = Load(1025);
    EXPECT_NEAR(in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM), 20.0, 1e-6);
    // The field shows the width the load started from; the next load shows the new one.
    EXPECT_NE(shown.text, in.GroovedWidth().Format(false));
    EXPECT_EQ(Load(1025).text, in.GroovedWidth().Format(false));
}

} // namespace

namespace {

// Order 5 at λ = d/2 asks sin α + sin β = 2.5: beyond every pair of real angles, whatever the
// mounting's relation between them. Each check then puts the kept values back and fails
// without a message; the focus stays on the field exchanged last.
TEST_F(ParamExchange, EveryMountingCheckPutsItsKeptValuesBack) {
    struct Case {
        int mounting;
        void (*validate)(CDataExchange*, IParamExchangeDocument*);
        bool fixFocus;
    };
    const Case cases[] = {
        {MOUNTING_CONSTANT_DEVIATION, ValidateConstantDeviationMounting, false},
        {MOUNTING_FIX_FOCUS, ValidateFixFocusMounting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mounting);
        SetUp();
        reporter.shown.clear();
        CLvxInParams& in = doc.in;
        in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
        in.PeriodFrequencyChoice() = VARY_PERIOD;
        in.Period().SetValueIn(1000.0, LENGTH_UNIT_NM);
        in.Frequency().SetValue(1000.0); // lines per mm: the same grating
        in.MountingType() = c.mounting;
        CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
        m.constantDeviation = 0.1;
        m.constantDeviationUnit = ANGLE_UNIT_RADIAN;
        m.constantDeviationOrder = 1;
        m.fixFocusConstant = 1.5;
        m.fixFocusOrder = 1;
        in.OrderNumber() = 1;
        in.DeviationAngle().SetValueIn(0.1, ANGLE_UNIT_RADIAN);
        in.FixFocusConst().SetValue(1.5);
        double angle = 0;
        const bool before = c.fixFocus ? in.ComputeFixFocusIncidence(1, 1.5, &angle)
                                       : in.ComputeConstantDeviationIncidence(&angle);
        ASSERT_TRUE(before) << "the kept values have an incidence";

        FakeDataExchange dx(true);
        const int orderId = c.fixFocus ? 1356 : 1055;
        dx.Field(orderId).text = "5";
        const bool ok = RunDataExchange(dx, [&](CDataExchange* pDX) {
            DDX_ParamEdit(pDX, orderId, &doc);
            ReportParamExchangeError(pDX);
            if (!c.fixFocus) {
                dx.Field(1054).text = "20";
                dx.Field(1054).unitCaption = "deg";
                DDX_ParamEdit(pDX, 1054, &doc);
                ReportParamExchangeError(pDX);
            } else {
                dx.Field(1357).text = "3";
                DDX_ParamEdit(pDX, 1357, &doc);
                ReportParamExchangeError(pDX);
            }
            c.validate(pDX, &doc);
        });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(reporter.shown.empty());
        EXPECT_EQ(dx.focused, std::vector<int>{c.fixFocus ? 1357 : 1054});
        EXPECT_EQ(in.OrderNumber().GetValue(), 1);
        if (c.fixFocus) {
            EXPECT_NEAR(in.FixFocusConst().GetValue(), 1.5, 1e-9);
        } else {
            EXPECT_EQ(in.DeviationAngle().GetUnit(), ANGLE_UNIT_RADIAN);
            EXPECT_NEAR(in.DeviationAngle().GetValue(), 0.1, 1e-9);
        }
    }
}

} // namespace

namespace {

// The separating method expands the Green function in the propagating orders and one more. At
// normal incidence between media of index 1 the orders |m| ≤ d/λ propagate; from a medium of
// index n, |m| ≤ n·d/λ are reflected. An edit that moves those limits recomputes the terms; one
// that changes nothing they depend on leaves the terms as they were (7 here, set by hand).
TEST_F(ParamExchange, EditsThatMoveThePropagatingOrdersRecomputeTheGreenTerms) {
    struct Case {
        int layer, id;
        const char* text;
        int terms;
    };
    const Case cases[] = {
        {1, 1024, "300", 4},     // d/λ = 3.3
        {1, 1024, "600", 7},     // unchanged
        {1, 1019, "2500 nm", 5}, // d/λ = 4.2
        {1, 1042, "30 deg", 3},  // |1/2 + 0.6 m| ≤ 1: m = −2 … 0
        {1, 1042, "0", 7},
        {1, 1022, "500", 2}, // a changed frequency recomputes; the period gives |m| ≤ 1
        {0, 1052, "1.5", 3}, // reflected |m| ≤ 1.5·d/λ = 2.5
        {1, 1052, "1.5", 7}, // an inner layer takes no part
        {2, 1023, "0.5", 2}, // the last medium's loss: recomputed, |m| ≤ 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        SetUp();
        CLvxInParams& in = doc.in;
        in.MountingType() = MOUNTING_GENERAL;
        in.CalculationMode() = CALCULATION_SEPARATING;
        in.PeriodFrequencyChoice() = VARY_PERIOD;
        in.Wavelength().SetUnit(LENGTH_UNIT_NM);
        in.Wavelength().SetValue(600.0);
        in.Period().SetValueIn(1000.0, LENGTH_UNIT_NM);
        in.PolarAngle().SetValueIn(0.0, ANGLE_UNIT_DEG);
        in.CollocationPoints().SetValue(100);
        in.GreenTerms().SetValue(7);
        in.SetCurrentLayer(c.layer);
        EXPECT_TRUE(Save(c.id, c.text)) << Texts().size();
        EXPECT_EQ(in.GreenTerms().GetValue(), c.terms);
    }
}

} // namespace
