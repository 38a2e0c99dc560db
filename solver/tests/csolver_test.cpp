// One computation of CSolver: the input check and the order of its refusals, the memory
// estimates, the grid totals, the merge of a grid, and whole solves serial and on worker
// pools (identical results), with stop and failure propagation.

#include "common/solv_exception.h"
#include "kernel/input_check_rules.h"
#include "kernel/profile.h"
#include "model/base/mem_manager.h"
#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/profile_params.h"
#include "model/units.h"
#include "platform/child_process.h"
#include "platform/tests/address_space_limit.h"
#include "solver/grid_merge.h"
#include "solver/grid_totals.h"
#include "solver/memory_estimate.h"
#include "solver/plane_wave_solve.h"
#include "solver/section_grid.h"
#include "solver/solver.h"
#include "solver/stop_exception.h"
#include "solver/tests/stage_fixture.h"
#include "solver/worker_pools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace stage_test;

namespace {

// A plane grating: air over glass (n = 1.5) with one sinusoidal border, the separating method,
// one plane section and one plane wave.
struct Problem {
    explicit Problem(int media = 2) : stack(media) {
        stack.SetMedium(media - 1, 1.5, 0.0);
        in().GreenTerms() = 8;
        in().CollocationPoints() = 32;
        in().ReflectedMinusOrder() = -2;
        in().ReflectedPlusOrder() = 2;
        in().TransmittedMinusOrder() = -2;
        in().TransmittedPlusOrder() = 2;
        for (int k = 1; k < media; ++k) {
            in().GetLayerBorder(k)->SintraDepth().SetValueIn(60.0, LENGTH_UNIT_NM);
            layer(k).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
        }
        for (int k = 1; k < media - 1; ++k)
            stack.SetThickness(k, 100.0);
    }
    CInParams& in() { return stack.in; }
    CLayerParams& layer(int k) { return stack.Layer(k); }
    // Border 1 becomes a lamellar groove with its ridge width and depth.
    void SetLamellar(double ridgeNm, double depthNm) {
        CBorderParams& b = *in().GetLayerBorder(1);
        b.ShapeType() = BORDER_LAMELLAR;
        b.TraDependent() = 0;
        b.RidgeWidth().SetValueIn(ridgeNm, LENGTH_UNIT_NM);
        b.Depth().SetValueIn(depthNm, LENGTH_UNIT_NM);
    }

    // The check code word of a fresh CSolver on this input, 0 when it passes.
    int CheckCode(uint8_t* byte = nullptr) {
        CSolver s;
        s.Setup(&in(), nullptr, nullptr, nullptr, 1, nullptr);
        uint8_t local = 1;
        try {
            s.Check(byte ? byte : &local);
        } catch (const CCheckException& e) {
            return e.GetCode();
        }
        return 0;
    }

    StackInput stack;
};

int Code(int c, int number = kCheckNoNumber) {
    return CheckCode_Make(c, number);
}

// A folder of its own under /tmp for library files, removed with them.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/lvx-csolver-XXXXXX";
        if (mkdtemp(name))
            m_path = name;
    }
    ~TempFolder() {
        for (const std::string& f : m_files)
            std::remove(f.c_str());
        if (!m_path.empty())
            rmdir(m_path.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes the text into the named file; returns its full path.
    std::string Write(const char* name, const char* text) {
        const std::string file = m_path + "/" + name;
        if (FILE* f = std::fopen(file.c_str(), "w")) {
            std::fputs(text, f);
            std::fclose(f);
            m_files.push_back(file);
        }
        return file;
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

struct CheckCase {
    const char* name;
    std::function<void(Problem&)> change;
    int expected;
    int media = 2;
};

} // namespace

TEST(InputCheck, BaseProblemPasses) {
    Problem p;
    uint8_t byte = 7;
    EXPECT_EQ(p.CheckCode(&byte), 0);
    EXPECT_EQ(byte, 0); // the separating method is the chosen one
}

TEST(InputCheck, EveryRefusalHasItsCode) {
    const CheckCase cases[] = {
        {"even sections", [](Problem& p) { p.in().MeridionalSections() = 2; }, Code(13)},
        {"even wave-front sections", [](Problem& p) { p.in().WaveFrontSagittalSections() = 4; },
         Code(13)},
        {"35 sections, curved wave front",
         [](Problem& p) {
             p.in().WaveFrontShape() = 1;
             p.in().MeridionalSections() = 35;
         },
         Code(14)},
        {"35 plane waves, curved grating",
         [](Problem& p) {
             p.in().GratingShapeType() = 1;
             p.in().WaveFrontMeridionalSections() = 35;
         },
         Code(15)},
        {"terms above points", [](Problem& p) { p.in().GreenTerms() = 33; }, Code(12)},
        {"missing library file",
         [](Problem& p) {
             p.layer(1).UseCustomRI() = 0;
             p.layer(1).FileName().SetString("no-such-file-h14.ri");
         },
         Code(5, 1)},
        {"library with permittivity",
         [](Problem& p) {
             p.layer(1).UseCustomRI() = 0;
             p.layer(1).UseCustomPermittivity() = 1;
         },
         Code(9, 1)},
        {"substrate permittivity 0",
         [](Problem& p) {
             p.layer(1).UseCustomPermittivity() = 1;
             p.layer(1).PermittivityRe() = 0.0;
             p.layer(1).PermittivityIm() = 0.0;
         },
         Code(20)},
        {"top permittivity negative",
         [](Problem& p) {
             p.layer(0).UseCustomPermittivity() = 1;
             p.layer(0).PermittivityRe() = -4.0;
         },
         Code(18)},
        {"absorbing top", [](Problem& p) { p.layer(0).RefractiveIndexIm() = 0.1; }, Code(16)},
        {"top permeability", [](Problem& p) { p.layer(0).PermeabilityIm() = 0.1; }, Code(17)},
        {"impossible trapezoid",
         [](Problem& p) {
             CBorderParams& b = *p.in().GetLayerBorder(1);
             b.ShapeType() = BORDER_TRAPEZOIDAL;
             b.TraDependent() = 4;
             b.LeftAngle() = 45.0;
             b.RightAngle() = 45.0;
             b.RidgeWidth().SetValueIn(200.0, LENGTH_UNIT_NM);
             b.BottomWidth().SetValueIn(200.0, LENGTH_UNIT_NM);
         },
         Code(2)},
        {"constant deviation order above points",
         [](Problem& p) {
             p.in().MountingType() = 1;
             p.in().OrderNumber() = 33;
         },
         Code(23)},
        {"constant deviation without a solution",
         [](Problem& p) {
             p.in().MountingType() = 1;
             p.in().OrderNumber() = 5;
         },
         Code(4)},
        {"permittivity beyond the index range",
         [](Problem& p) {
             // e = 1e8 + 2e8 i: n = sqrt((|e| + e') / 2) = 12720.
             p.layer(1).UseCustomPermittivity() = 1;
             p.layer(1).PermittivityRe() = 1e8;
             p.layer(1).PermittivityIm() = 2e8;
         },
         Code(8, 1)},
        {"grating wider than its curvature",
         [](Problem& p) {
             p.in().GratingShapeType() = 1;
             p.in().MeridionalRadius().SetValueIn(5.0, LENGTH_UNIT_MM);
             p.in().GroovedWidth().SetValueIn(20.0, LENGTH_UNIT_MM);
         },
         Code(10)},
        {"more sines than points",
         [](Problem& p) {
             CBorderParams& b = *p.in().GetLayerBorder(1);
             b.ShapeType() = BORDER_TRIGONOMETRIC;
             b.TrigProfile().SineCount() = 34; // P + 2
             b.TrigProfile().CosineCount() = 1;
             b.TrigProfile().UpdateSizes();
         },
         Code(11)},
        {"diverging front narrower than the grating",
         [](Problem& p) {
             p.in().WaveFrontShape() = 1;
             p.in().WaveFrontRadius().SetValueIn(-4.0, LENGTH_UNIT_MM);
             p.in().GroovedWidth().SetValueIn(10.0, LENGTH_UNIT_MM);
         },
         Code(22)},
        {"film thinner than 1e-12 periods",
         [](Problem& p) {
             p.stack.SetThickness(1, 0.001);
             p.in().Period().SetValueIn(5e7, LENGTH_UNIT_MKM);
         },
         Code(24, 1), 3},
        {"lamellar groove spaced by abscissa",
         [](Problem& p) {
             p.SetLamellar(150.0, 60.0);
             p.in().IntegrationStepType() = 0;
         },
         Code(28)},
        {"substrate offset at its initial value over a perfect conductor",
         [](Problem& p) {
             p.in().NormalCalculationMode() = 0;
             p.layer(1).ProfileOffset().SetValueIn(-5e10, LENGTH_UNIT_NM);
         },
         Code(25, 1)},
        {"the same under the penetrating method",
         [](Problem& p) {
             p.in().CalculationMode() = 1;
             p.in().ResonanceCalculationMode() = 0;
             p.layer(1).ProfileOffset().SetValueIn(-5e10, LENGTH_UNIT_NM);
         },
         Code(25, 1)},
    };
    for (const CheckCase& c : cases) {
        Problem p(c.media);
        c.change(p);
        EXPECT_EQ(p.CheckCode(), c.expected) << c.name;
    }
}

TEST(InputCheck, LayerCodesNameTheLayer) {
    {
        Problem p(3);
        p.layer(1).ProfileOffset().SetValueIn(450.0, LENGTH_UNIT_NM); // 1.5 periods
        EXPECT_EQ(p.CheckCode(), Code(25, 1));
    }
    Problem p;
    p.layer(1).UseCustomRI() = 0;
    p.layer(1).FileName().SetString("no-such-file-h14.ri");
    const std::string text = CheckCode_GetText(p.CheckCode());
    EXPECT_NE(text.find("#1"), std::string::npos) << text;
    // A table row beyond the index range spoils the whole file.
    TempFolder folder;
    const std::string bad = folder.Write("bad.ri", "400 1.5 0\n500 20000 0\n600 1.5 0\n");
    p.layer(1).FileName().SetString(bad.c_str());
    EXPECT_EQ(p.CheckCode(), Code(6, 1));
}

TEST(InputCheck, OffsetsOfManyPeriodsAreRefusedAtOnce) {
    // The initial offset, −5·10¹⁰ nm, on a period of 0.005 nm: 10¹³ periods, which the
    // geometry reduces to its fraction without a step per period before the offset test
    // refuses it.
    Problem p(3);
    p.in().Period().SetValueIn(5e-6, LENGTH_UNIT_MKM);
    for (int k = 1; k <= 2; ++k)
        p.in().GetLayerBorder(k)->SintraDepth().SetValueIn(0.1, LENGTH_UNIT_NM);
    p.layer(1).ProfileOffset().SetValueIn(-5e10, LENGTH_UNIT_NM);
    EXPECT_EQ(p.CheckCode(), Code(25, 1));
    // A fraction of a period, below zero, passes.
    p.layer(1).ProfileOffset().SetValueIn(-0.004, LENGTH_UNIT_NM);
    EXPECT_EQ(p.CheckCode(), 0);
}

TEST(InputCheck, WavesGrazingInSpaceAreRefused) {
    // Both angles at their initial values (the range minima, −89.9999°): the wave meets the
    // grating 3·10⁻¹² from grazing in space, which left the solve a NaN energy. Each angle
    // alone at the end of its range passes, as does an oblique wave well inside.
    struct Case {
        double polar, azimuth;
        bool refused;
    };
    const Case cases[] = {
        {-89.9999, -89.9999, true}, {-89.9999, 0.0, false}, {0.0, -89.9999, false},
        {89.9999, 0.0, false},      {60.0, 89.9999, true},  {60.0, 80.0, false},
    };
    for (int calc = 0; calc <= 1; ++calc)
        for (const Case& c : cases) {
            Problem p;
            p.in().CalculationMode() = calc;
            p.in().PolarAngle() = c.polar;
            p.in().AzimuthAngle() = c.azimuth;
            EXPECT_EQ(p.CheckCode(), c.refused ? Code(4) : 0)
                << "method " << calc << ", polar " << c.polar << ", azimuth " << c.azimuth;
        }
    // The sections of a curved grating count too: at polar 82° and azimuth 89.999° the
    // central section passes (cos 82° cos 89.999° = 2.4e-6), the outer one, 3.8° further,
    // does not (1.3e-6).
    Problem p;
    p.in().PolarAngle() = 82.0;
    p.in().AzimuthAngle() = 89.999;
    EXPECT_EQ(p.CheckCode(), 0);
    p.in().GratingShapeType() = 1;
    p.in().MeridionalRadius().SetValueIn(100.0, LENGTH_UNIT_MM);
    p.in().GroovedWidth().SetValueIn(20.0, LENGTH_UNIT_MM);
    p.in().MeridionalSections() = 3;
    EXPECT_EQ(p.CheckCode(), Code(4));
    p.in().AzimuthAngle() = 80.0;
    EXPECT_EQ(p.CheckCode(), 0);
}

namespace {

// Every section row of layer 1's border takes the border's own trigonometric profile, a
// sine of amplitude 0.05 periods.
void MakeSectionDependent(Problem& p, int rows) {
    CBorderParams& b = *p.in().GetLayerBorder(1);
    b.ShapeType() = BORDER_SECTION_DEPENDENT;
    CTrigProfile& t = b.TrigProfile();
    t.SineCount() = 1;
    t.CosineCount() = 1;
    t.UpdateSizes();
    t.SineCoefficients().GetAt(t.SineCoefficients().GetFirstIndex()).SetValue(0.05);
    t.CosineCoefficients().GetAt(t.CosineCoefficients().GetFirstIndex()).SetValue(0.0);
    p.in().MeridionalSections() = rows;
    for (int i = 0; i < rows; ++i)
        b.SetSection(i, 0, rows, 1, SECTION_TRIGONOMETRIC, -1);
}

} // namespace

TEST(InputCheck, PeriodLawOfTheOuterSections) {
    // Three sections over 10 mm: the outer ones lie x = 10/3 mm from the centre and change
    // the period (µm) or the frequency (lines/mm) by A·x² ± B·x; neither change may exceed
    // the value itself. Period 0.3 µm, frequency 3333.3 /mm.
    struct Case {
        const char* name;
        int byPeriod;
        double A, B;
        int expected;
    };
    const Case cases[] = {
        {"period, small linear law", 1, 0.0, 1e-5, 0},
        {"period, linear law beyond the period", 1, 0.0, 1e-4, Code(29)},
        // +x: −0.222 + 0.2 = −0.022; −x: −0.222 − 0.2 = −0.422, a negative period there.
        {"period, the far side negative", 1, -2e-8, 6e-5, Code(29)},
        {"period, both sides inside", 1, -1e-8, 3e-5, 0},
        {"frequency, just inside", 0, 0.0, 999.0, 0},
        {"frequency, just beyond", 0, 0.0, 1001.0, Code(29)},
        {"frequency, the far side", 0, -100.0, 700.0, Code(29)},
    };
    for (const Case& c : cases) {
        Problem p;
        MakeSectionDependent(p, 3);
        p.in().GroovedWidth().SetValueIn(10.0, LENGTH_UNIT_MM);
        p.in().PeriodFrequencyChoice() = c.byPeriod;
        p.in().Frequency() = 3333.3;
        p.in().PeriodA() = c.A;
        p.in().PeriodB() = c.B;
        EXPECT_EQ(p.CheckCode(), c.expected) << c.name;
    }
}

TEST(InputCheck, EarlierStepsWin) {
    Problem p;
    p.in().GreenTerms() = 33;          // code 12, the last step
    p.in().SagittalSections() = 2;     // code 13
    p.layer(0).PermeabilityIm() = 0.1; // code 17, before the sections
    EXPECT_EQ(p.CheckCode(), Code(17));
    p.layer(0).PermeabilityIm() = 0.0;
    EXPECT_EQ(p.CheckCode(), Code(13));
    p.in().SagittalSections() = 1;
    EXPECT_EQ(p.CheckCode(), Code(12));
    p.in().GreenTerms() = 32; // equal to the points: passes
    EXPECT_EQ(p.CheckCode(), 0);
}

TEST(InputCheck, MoreThanTenThousandLayers) {
    Problem p;
    while (p.in().GetLayerList().GetCount() < 10001)
        p.in().GetLayerList().InsertLayerWithBorder(1, p.layer(1).GetBorderIndex());
    uint8_t byte = 7;
    EXPECT_EQ(p.CheckCode(&byte), Code(27));
    EXPECT_EQ(byte, 7);
}

TEST(InputCheck, PermittivityBecomesIndex) {
    double n = 0, k = 0;
    PermittivityToIndex(-4.0, 0.0, &n, &k);
    EXPECT_DOUBLE_EQ(n, 0.0);
    EXPECT_DOUBLE_EQ(k, 2.0);
    PermittivityToIndex(3.0, 4.0, &n, &k);
    EXPECT_NEAR(n, 2.0, 1e-15);
    EXPECT_NEAR(k, 1.0, 1e-15);
    Problem p;
    p.layer(1).UseCustomPermittivity() = 1;
    p.layer(1).PermittivityRe() = 3.0;
    p.layer(1).PermittivityIm() = 4.0;
    EXPECT_EQ(p.CheckCode(), 0);
    CSolver s;
    s.Setup(&p.in(), nullptr, nullptr, nullptr, 1, nullptr);
    uint8_t b = 1;
    s.Check(&b);
    EXPECT_NEAR(p.layer(1).RefractiveIndexRe().GetValue(), 2.0, 1e-6);
    EXPECT_NEAR(p.layer(1).RefractiveIndexIm().GetValue(), 1.0, 1e-6);
}

TEST(InputCheck, PlaneProblemNeedsOneSection) {
    Problem p;
    p.in().MeridionalSections() = 5;
    p.in().SagittalSections() = 3;
    CSolver s;
    s.Setup(&p.in(), nullptr, nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(s.GetSectionCount(), 15);
    uint8_t b = 1;
    s.Check(&b);
    EXPECT_EQ(s.GetSectionCount(), 1);
    // A section-dependent border needs every section, in both directions.
    int rows = 0, columns = 0;
    p.in().GetLayerBorder(1)->ShapeType() = BORDER_SECTION_DEPENDENT;
    GetNeededSections(p.in(), 0, 0, &rows, &columns);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 3);
}

TEST(CSolverRecord, SetupResetAndStop) {
    CSolver s;
    EXPECT_EQ(s.Progress().GetSections(), 0);
    s.Setup(nullptr, nullptr, nullptr, nullptr, 0, "near");
    EXPECT_EQ(s.GetSectionCount(), 0);
    EXPECT_EQ(s.Progress().GetSections(), -1);
    EXPECT_EQ(s.Progress().GetPlaneWaves(), -1);
    EXPECT_STREQ(s.GetNearFieldName(), "near");
    EXPECT_FALSE(s.RequestStop()); // no kernel solve is running
    EXPECT_TRUE(s.IsStopRequested());
    EXPECT_FALSE(s.RequestStop());
    std::atomic<uint8_t> abortFlag{0};
    s.Reset();
    EXPECT_FALSE(s.IsStopRequested());
    EXPECT_EQ(s.GetNearFieldName(), nullptr);
    s.AbortSlot().Publish(&abortFlag);
    EXPECT_TRUE(s.RequestStop());
    EXPECT_EQ(abortFlag.load(), 1);
    s.AbortSlot().Clear();
}

TEST(MemoryEstimate, PhysicalExample) {
    Problem p;
    p.in().CollocationPoints() = 100;
    p.in().CalculationMode() = 1;
    // (2856 + 3864 + 48·100²) / 1024 = 475 KB.
    EXPECT_EQ(EstimatePhysicalMemoryKB(p.in()), 475);
}

TEST(MemoryEstimate, CacheTermAndLargeCounts) {
    Problem p;
    // Separating method with a trapezoid-family first border: cached either way.
    p.in().GetLayerBorder(1)->ShapeType() = BORDER_LAMELLAR;
    EXPECT_EQ(EstimateVirtualMemoryKB(p.in(), true), EstimateVirtualMemoryKB(p.in(), false));
    // Penetrating method with three media over a finite substrate: no Green cache term.
    Problem q(3);
    q.in().CalculationMode() = 1;
    q.in().ResonanceCalculationMode() = 1;
    EXPECT_EQ(EstimateGreenCacheBytes(q.in(), true), 0u);
    q.in().ResonanceCalculationMode() = 0;
    EXPECT_GT(EstimateGreenCacheBytes(q.in(), true), 0u);
    // 10000 points overflow 32-bit products (64·10⁸ bytes): computed in 64 bits.
    q.in().CollocationPoints() = 10000;
    EXPECT_EQ(EstimatePhysicalMemoryKB(q.in()), (2856 + 3864 + 64ll * 100000000) / 1024);
    EXPECT_GT(EstimateVirtualMemoryKB(q.in(), true), 0);
}

TEST(MemoryEstimate, LargeEstimatesAreClamped) {
    // 10000 layers sharing one section-dependent border over 99 × 99 sections: about 3·10⁹ KB
    // of section tables, beyond the 32-bit KB field of the outcome.
    Problem p;
    while (p.in().GetLayerList().GetCount() < 10000)
        p.in().GetLayerList().InsertLayerWithBorder(1, p.layer(1).GetBorderIndex());
    p.in().GetLayerBorder(1)->ShapeType() = BORDER_SECTION_DEPENDENT;
    p.in().MeridionalSections() = 99;
    p.in().SagittalSections() = 99;
    EXPECT_EQ(EstimateVirtualMemoryKB(p.in(), true), INT32_MAX);
    EXPECT_EQ(EstimateVirtualMemoryKB(p.in(), false), INT32_MAX);
}

TEST(GridTotals, OrderBoundAndStages) {
    Problem p;
    p.in().Wavelength().SetValueIn(150.0, LENGTH_UNIT_NM); // λ/d = 0.5
    p.in().NormalCalculationMode() = 0;                    // opaque substrate
    EXPECT_EQ(GetOrderBound(p.in()), 102);
    Problem q(3);
    q.in().NormalCalculationMode() = 0;
    EXPECT_EQ(EstimateStageCount(q.in()), 9);
    q.in().CalculationMode() = 1;
    q.in().ResonanceCalculationMode() = 1;
    EXPECT_EQ(EstimateStageCount(q.in()), 18);
    EXPECT_DOUBLE_EQ(VectorAngle(-1, 0), kPi);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0), kPi / 2);
    double a = 7.0;
    WrapAngle(a);
    EXPECT_DOUBLE_EQ(a, 7.0 - 2 * kPi);
}

TEST(GridMerge, CentralItemGetsHalfOfWeights121) {
    Problem p;
    CInParams& in = p.in();
    in.ReflectedMinusOrder() = -1;
    in.ReflectedPlusOrder() = 1;
    in.TransmittedMinusOrder() = -1;
    in.TransmittedPlusOrder() = 1;
    SectGrid items(1);
    for (int j = 0; j < 3; ++j) {
        auto it = std::make_unique<CSectParams>();
        it->result = std::make_unique<COutParams>();
        it->result->Init();
        it->transmitted = std::make_unique<COutParamsForTransmittedOrders>();
        it->nearField = std::make_unique<CNearFieldParams>();
        PrepareGridResults(*it->result, *it->transmitted, in, 1);
        for (int o = -1; o <= 1; ++o) {
            it->result->Efficiency().GetAt(o).SetValue(j == 1 ? 0.4 : 0.2);
            it->result->OrderFlag().GetAt(o).SetValue(o == 1 && j != 1 ? 1 : (o == 1 ? 3 : 1));
            it->transmitted->SetEfficiency(o, j == 1 ? 0.4 : 0.2);
            it->transmitted->SetEfficiencyTE(o, j == 1 ? 0.4 : 0.2);
            it->transmitted->SetExists(o, o == 1 && j == 1 ? 0 : 1);
        }
        it->result->EnergyBalance() = j == 1 ? 1.0 : 0.5;
        it->result->ConditionNumber() = j == 1 ? 5.0 : 7.0;
        it->nearField->filled = j == 1 ? 1 : 0;
        items[0].push_back(std::move(it));
    }
    COutParams R;
    R.Init();
    COutParamsForTransmittedOrders X;
    CNearFieldParams F;
    PrepareGridResults(R, X, in, 1);
    const std::vector<std::vector<double>> w{{1.0, 2.0, 1.0}};
    MergeGridResults(R, X, &F, items, 1, 3, w, 4.0, 1, in);
    // 0.2·1/4 + 0.4·2/4 + 0.2·1/4 = 0.3; the central share is 0.2, two thirds of it.
    EXPECT_NEAR(R.Efficiency().GetAt(0).GetValue(), 0.3, 1e-9);
    EXPECT_NEAR(X.GetEfficiency(0), 0.3, 1e-12);
    EXPECT_NEAR(X.GetEfficiencyTE(0), 0.3, 1e-12); // every item's share, as the efficiency
    EXPECT_NEAR(R.EnergyBalance().GetValue(), 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(R.ConditionNumber().GetValue(), 7.0);
    EXPECT_EQ(R.OrderFlag().GetAt(1).GetValue(), 2); // a side order only
    EXPECT_EQ(X.Exists(1), 3);
    EXPECT_EQ(F.filled, 1);
    for (auto& it : items[0])
        it->result->Release();
    R.Release();
}

TEST(GridMerge, OrderOutsideTheTargetIsRefused) {
    // Targets shaped for orders −1 … 1 cannot take a merge of −2 … 2.
    Problem p;
    SectGrid items(1);
    auto it = std::make_unique<CSectParams>();
    it->result = std::make_unique<COutParams>();
    it->result->Init();
    it->transmitted = std::make_unique<COutParamsForTransmittedOrders>();
    it->nearField = std::make_unique<CNearFieldParams>();
    PrepareGridResults(*it->result, *it->transmitted, p.in(), 2);
    items[0].push_back(std::move(it));
    COutParams R;
    R.Init();
    COutParamsForTransmittedOrders X;
    PrepareGridResults(R, X, p.in(), 1);
    R.SetReflectedOrders(-1, 1, false);
    R.UpdateSizes();
    try {
        MergeGridResults(R, X, nullptr, items, 1, 1, {{1.0}}, 1.0, 2, p.in());
        ADD_FAILURE() << "the merge took orders its target does not hold";
    } catch (const CLvxException& e) {
        EXPECT_EQ(e.GetCode(), LVX_OUT_OF_RANGE);
    }
    items[0][0]->result->Release();
    R.Release();
}

TEST(EnergyTest, BoundsPassAndNaNFails) {
    struct Case {
        double balance;
        bool accepted;
    };
    const Case cases[] = {
        {0.1, true},  {10.0, true},  {1.0, true},           {0.0999, false},   {10.001, false},
        {0.0, false}, {-1.0, false}, {std::nan(""), false}, {HUGE_VAL, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEnergyBalanceAccepted(c.balance), c.accepted) << c.balance;
}

TEST(EnergyTest, PlaneWaveBalanceIsTestedBeforeItIsStored) {
    // What the "energy balance" parameters cannot hold ([0, 10]) is what the energy test
    // refuses: CSolvException 1, the parameter unchanged. Below 0.1 is stored, for the test of
    // the whole computation to judge.
    struct Case {
        double balance;
        bool stored;
    };
    const Case cases[] = {{10.0, true},          {0.0, true},     {0.05, true},
                          {1.0, true},           {10.001, false}, {-0.01, false},
                          {std::nan(""), false}, {1e12, false},   {-HUGE_VAL, false}};
    for (const Case& c : cases) {
        COutParams out;
        out.Init();
        out.EnergyBalance() = 0.5;
        if (c.stored) {
            EXPECT_NO_THROW(StoreEnergyBalance(out.EnergyBalance(), c.balance)) << c.balance;
            EXPECT_EQ(out.EnergyBalance().GetValue(), c.balance) << c.balance;
        } else {
            try {
                StoreEnergyBalance(out.EnergyBalance(), c.balance);
                ADD_FAILURE() << c.balance << " was stored";
            } catch (const CSolvException& e) {
                EXPECT_EQ(e.GetCode(), 1) << c.balance;
            }
            EXPECT_EQ(out.EnergyBalance().GetValue(), 0.5) << c.balance;
        }
        out.Release();
    }
}

// ---- whole solves ----------------------------------------------------------------------

namespace {

struct Outcome {
    std::vector<double> eff;
    double balance = 0.0;
    std::vector<double> tEff;
    int planeWave = 0; // the last plane wave the solve counted
    int stages = 0;
};

// One computation of a problem into result blocks of its own, as a task owns them: set up and
// checked, the blocks released at the end.
struct Computation {
    explicit Computation(Problem& p) : problem(p) {
        out.Init();
        Bind();
    }
    ~Computation() { out.Release(); }
    Computation(const Computation&) = delete;
    Computation& operator=(const Computation&) = delete;

    // Setup and the check, again after a change of the input.
    void Bind() {
        s.Setup(&problem.in(), &out, &trans, &nf, 1, nullptr);
        uint8_t b = 1;
        s.Check(&b);
    }

    Problem& problem;
    COutParams out;
    COutParamsForTransmittedOrders trans;
    CNearFieldParams nf;
    CSolver s;
};

Outcome SolveProblem(Problem& p, bool parallel, int workers, bool overWaves,
                     CThreadBudget::Lender lender = CThreadBudget::Lender()) {
    Computation c(p);
    c.s.SetThreadLender(std::move(lender));
    c.s.Solve(parallel, workers, overWaves);
    Outcome o;
    for (int m = c.out.GetMinReflectedOrder(); m <= c.out.GetMaxReflectedOrder(); ++m)
        o.eff.push_back(c.out.Efficiency().GetAt(m).GetValue());
    for (int m = c.trans.GetFirstOrder(); m <= c.trans.GetLastOrder(); ++m)
        o.tEff.push_back(c.trans.GetEfficiency(m));
    o.balance = c.out.EnergyBalance().GetValue();
    o.planeWave = c.s.Progress().GetPlaneWave();
    o.stages = c.s.Progress().GetStages();
    return o;
}

// A concave cylindrical grating, radius 100 mm over 20 mm, in `sections` plane sections.
void CurvedGrating(Problem& p, int sections) {
    p.in().GratingShapeType() = 1;
    p.in().ConcaveShape() = 0;
    p.in().MeridionalRadius().SetValueIn(100.0, LENGTH_UNIT_MM);
    p.in().GroovedWidth().SetValueIn(20.0, LENGTH_UNIT_MM);
    p.in().MeridionalSections() = sections;
}

// Polar and azimuth angles of 10°, with conical or classical diffraction.
void Oblique(Problem& p, bool conical) {
    p.in().PolarAngle() = 10.0;
    p.in().AzimuthAngle() = 10.0;
    p.in().DiffractionType() = conical ? 1 : 0;
}

void CurvedWaveFront(Problem& p) {
    p.in().WaveFrontShape() = 2;
    p.in().WaveFrontRadius().SetValueIn(50.0, LENGTH_UNIT_MM);
    p.in().WaveFrontMeridionalSections() = 3;
    p.in().WaveFrontSagittalSections() = 3;
    p.in().GroovedWidth().SetValueIn(10.0, LENGTH_UNIT_MM);
    p.in().GrooveHeight().SetValueIn(10.0, LENGTH_UNIT_MM);
    p.in().DiffractionType() = 0;
}

} // namespace

TEST(Solve, FlatBorderGivesFresnelReflection) {
    Problem p;
    p.in().GetLayerBorder(1)->SintraDepth().SetValueIn(0.0, LENGTH_UNIT_NM);
    const Outcome o = SolveProblem(p, false, 1, false);
    ASSERT_FALSE(o.eff.empty());
    // Normal incidence air → glass: R = ((1.5 − 1)/(1.5 + 1))² = 0.04.
    double r = 0.0;
    for (double e : o.eff)
        r += e;
    EXPECT_NEAR(r, 0.04, 1e-3);
    EXPECT_NEAR(o.balance, 1.0, 1e-3);
}

TEST(Solve, WaveFrontSerialAndSectionPoolAgree) {
    Problem p;
    CurvedWaveFront(p);
    const Outcome serial = SolveProblem(p, false, 1, false);
    EXPECT_EQ(serial.planeWave, 9); // every plane wave of the 3 × 3 front was solved
    const Outcome pooled = SolveProblem(p, true, 3, true);
    ASSERT_EQ(serial.eff.size(), pooled.eff.size());
    for (size_t i = 0; i < serial.eff.size(); ++i)
        EXPECT_EQ(serial.eff[i], pooled.eff[i]) << i;
    EXPECT_EQ(serial.balance, pooled.balance);
    EXPECT_EQ(serial.tEff, pooled.tEff);
}

// One plane wave with its Green-function matrices filled on several threads gives the
// efficiencies of the one-thread solve, to the bit, for both solvers.
TEST(Solve, ThreadsInsideOnePlaneWaveChangeNoFigure) {
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode == 0 ? "separating" : "penetrating");
        Problem p;
        p.SetLamellar(150.0, 80.0);
        p.in().IntegrationStepType() = 1;
        p.in().CollocationPoints() = 96;
        p.in().CalculationMode() = mode;
        p.in().PolarizationType() = 2;
        const Outcome one = SolveProblem(p, false, 1, false);
        const Outcome four = SolveProblem(p, false, 4, false);
        ASSERT_FALSE(one.eff.empty());
        EXPECT_EQ(one.eff, four.eff);
        EXPECT_EQ(one.tEff, four.tEff);
        EXPECT_EQ(one.balance, four.balance);
    }
}

// Threads lent at every loop, as the Solver lends its free slots, and the products, the panels
// of the elimination, the wave tables and the projections of a 300-point border shared over
// them: the same figures to the bit as on one thread. The lender is asked by the solving
// thread alone (the items of a loop never split again), and again at each loop.
TEST(Solve, ThreadsLentAtEveryLoopChangeNoFigure) {
    Problem p;
    p.SetLamellar(150.0, 80.0);
    p.in().IntegrationStepType() = 1;
    p.in().CollocationPoints() = 300;
    p.in().PolarizationType() = 1;
    const Outcome one = SolveProblem(p, false, 1, false);
    ASSERT_FALSE(one.eff.empty());
    std::atomic<int> asked{0}, askedElsewhere{0};
    const std::thread::id solving = std::this_thread::get_id();
    std::atomic<int> granted{0};
    const Outcome lent = SolveProblem(p, false, 1, false, [&] {
        ++asked;
        if (std::this_thread::get_id() != solving)
            ++askedElsewhere;
        granted = granted.load() % 4 + 1; // 1, 2, 3, 4, 1, ... threads
        return granted.load();
    });
    EXPECT_EQ(one.eff, lent.eff);
    EXPECT_EQ(one.tEff, lent.tEff);
    EXPECT_EQ(one.balance, lent.balance);
    EXPECT_GT(asked.load(), 10);
    EXPECT_EQ(askedElsewhere.load(), 0);
    const Outcome four = SolveProblem(p, false, 4, false);
    EXPECT_EQ(one.eff, four.eff);
    EXPECT_EQ(one.tEff, four.tEff);
}

TEST(Solve, CurvedGratingSerialAndGratingPoolAgree) {
    Problem p;
    CurvedGrating(p, 3);
    const Outcome serial = SolveProblem(p, false, 1, false);
    const Outcome pooled = SolveProblem(p, true, 2, false);
    ASSERT_EQ(serial.eff.size(), pooled.eff.size());
    for (size_t i = 0; i < serial.eff.size(); ++i)
        EXPECT_EQ(serial.eff[i], pooled.eff[i]) << i;
    EXPECT_EQ(serial.balance, pooled.balance);
}

// ThreadSanitizer runs the solver some five to fifteen times slower: the time a stop may take
// grows with it.
#if defined(__SANITIZE_THREAD__)
constexpr double kSlowdown = 10.0;
#else
constexpr double kSlowdown = 1.0;
#endif

TEST(Solve, StopInMidPoolEndsQuickly) {
    Problem p;
    CurvedGrating(p, 33);
    p.in().CollocationPoints() = 64;
    Computation c(p);
    CSolver& s = c.s;
    std::chrono::steady_clock::time_point asked;
    std::thread stopper([&] {
        while (s.Progress().GetSections() < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        asked = std::chrono::steady_clock::now();
        s.RequestStop();
    });
    EXPECT_THROW(s.Solve(true, 2, false), CStopException);
    const auto ended = std::chrono::steady_clock::now();
    stopper.join();
    EXPECT_TRUE(s.IsStopped());
    EXPECT_LT(std::chrono::duration<double>(ended - asked).count(), 1.0 * kSlowdown);
}

TEST(Solve, StagesOfOnePassSeparating) {
    Problem p;
    Computation c(p);
    c.s.Solve(false, 1, false);
    EXPECT_EQ(c.s.Progress().GetStages(), 4 * 2 - 2); // finite substrate, L = 2
    EXPECT_EQ(c.s.Progress().GetSections(), 1);
    EXPECT_EQ(c.s.Progress().GetPlaneWaves(), 1);
}

TEST(Solve, ConicalLightTakesTwoPasses) {
    // Separating, L = 2, finite substrate: 4L − 2 = 6 stages in one pass, 16L − 13 = 19 in two.
    Problem p;
    Oblique(p, true);
    EXPECT_EQ(SolveProblem(p, false, 1, false).stages, 19);
    p.in().DiffractionType() = 0;
    EXPECT_EQ(SolveProblem(p, false, 1, false).stages, 6);
    // Penetrating, L = 2, finite substrate: 10L − 13 + 1 = 8 and 28L − 39 + 6 = 23.
    p.in().CalculationMode() = 1;
    EXPECT_EQ(SolveProblem(p, false, 1, false).stages, 8);
    p.in().DiffractionType() = 1;
    EXPECT_EQ(SolveProblem(p, false, 1, false).stages, 23);
}

namespace {

// A rows × columns grid of plane-wave items of the problem whose every item fails at once: its
// order bound lies beyond the order parameters' range, which the plane-wave copy refuses.
struct FailingGrid {
    FailingGrid(Problem& p, int rows, int columns) : items(rows) {
        for (auto& row : items)
            for (int j = 0; j < columns; ++j) {
                auto it = std::make_unique<CSectParams>();
                it->input = &p.in();
                it->result = std::make_unique<COutParams>();
                it->result->Init();
                it->transmitted = std::make_unique<COutParamsForTransmittedOrders>();
                it->nearField = std::make_unique<CNearFieldParams>();
                it->orderBound = 20000;
                row.push_back(std::move(it));
            }
    }
    ~FailingGrid() {
        for (auto& row : items)
            for (auto& it : row)
                it->result->Release();
    }
    FailingGrid(const FailingGrid&) = delete;
    FailingGrid& operator=(const FailingGrid&) = delete;

    SectGrid items;
};

// The items of a plane-wave pool, all of section (0, 0).
void SolveAsPlaneWave(CSectParams& item, CSolveRun& worker, int, int) {
    SolvePlaneWave(item, worker, 0, 0);
}

} // namespace

TEST(WorkerPool, FailedItemPropagatesItsClassAndCode) {
    Problem p;
    CSolver s;
    s.Setup(&p.in(), nullptr, nullptr, nullptr, 1, nullptr);
    FailingGrid grid(p, 2, 2);
    try {
        RunWorkerPool(grid.items, 2, 2, 3, s, p.in(), false, SolveAsPlaneWave);
        ADD_FAILURE() << "the pool did not fail";
    } catch (const CLvxException& e) {
        EXPECT_EQ(e.GetCode(), LVX_OUT_OF_RANGE);
    }
}

TEST(WorkerPool, ItemsFailingTogetherFailThePoolOnce) {
    // Four workers fail their items at about the same moment, while the coordinator reads the
    // outcome of every item after each completion: each pool fails once, with the class and
    // code of an item. An outcome written outside the pool's lock while the coordinator read
    // it was a data race, which the ThreadSanitizer build (LVX_SANITIZE=thread) reports from
    // this test; the pool is run often enough for the workers to meet the coordinator's reads.
    Problem p;
    for (int run = 0; run < 40; ++run) {
        CSolver s;
        s.Setup(&p.in(), nullptr, nullptr, nullptr, 1, nullptr);
        FailingGrid grid(p, 4, 4);
        try {
            RunWorkerPool(grid.items, 4, 4, 4, s, p.in(), false, SolveAsPlaneWave);
            ADD_FAILURE() << "the pool did not fail, run " << run;
        } catch (const CLvxException& e) {
            EXPECT_EQ(e.GetCode(), LVX_OUT_OF_RANGE) << run;
        }
        EXPECT_FALSE(s.IsStopped()) << run;
    }
}

TEST(InputCheck, PenetratingAnswerForSeparatedBorders) {
    // Three media, two sinusoidal borders 60 nm deep: 100 nm apart they are separated, and the
    // separating method could serve the problem; 30 nm apart the grooves interleave.
    Problem p(3);
    p.in().CalculationMode() = 1;
    uint8_t byte = 1;
    EXPECT_EQ(p.CheckCode(&byte), 0);
    EXPECT_EQ(byte, 1);
    p.stack.SetThickness(1, 30.0);
    EXPECT_EQ(p.CheckCode(&byte), 0);
    EXPECT_EQ(byte, 0);
}

TEST(Solve, ExtrapolatedLibrariesReportTheSmallestLayer) {
    // Two library layers whose tables (400 … 600 nm) do not cover the 1000 nm wavelength.
    TempFolder folder;
    const std::string file = folder.Write("glass.ri", "400 1.5 0\n500 1.5 0\n600 1.5 0\n");
    Problem p(3);
    for (int k = 1; k <= 2; ++k) {
        p.layer(k).UseCustomRI() = 0;
        p.layer(k).FileName().SetString(file.c_str());
        p.layer(k).InterpolationType() = 1;
    }
    Computation c(p);
    c.s.Solve(false, 1, false);
    EXPECT_EQ(c.out.ExtrapolationFlag().GetValue(), 1);
    EXPECT_EQ(c.out.FirstExtrapolatedLayer().GetValue(), 1);
    EXPECT_NEAR(p.layer(2).RefractiveIndexRe().GetValue(), 1.5, 1e-9);
}

namespace {

// A thin sinusoidal phase grating in glass, period 5λ, whose depth puts the zeroth
// transmitted order near the first zero of J₀ (phase amplitude π(n − 1)h/λ = 2.405): almost
// all light goes into the orders ±1, ±2, …
void PhaseGrating(Problem& p, int terms) {
    p.in().Period().SetValueIn(5000.0, LENGTH_UNIT_NM);
    p.in().CollocationPoints() = 64;
    p.in().GreenTerms() = terms;
    p.in().GetLayerBorder(1)->SintraDepth().SetValueIn(1531.0, LENGTH_UNIT_NM);
}

} // namespace

TEST(Solve, EnergyTestRefusesLightLostToUncountedOrders) {
    // With every Green term the balance is 1; with none only the zeroth orders are counted,
    // holding a few thousandths of the light: the energy test refuses the computation with
    // CSolvException 1, and the caller's results keep what they held.
    Problem p;
    PhaseGrating(p, 20);
    Computation c(p);
    c.s.Solve(false, 1, false);
    const double kept = c.out.EnergyBalance().GetValue();
    EXPECT_NEAR(kept, 1.0, 1e-3);
    const double order1 = c.trans.GetEfficiency(1);
    EXPECT_GT(order1, 0.2); // J₁(2.405)² = 0.27 in the scalar picture

    p.in().GreenTerms() = 0;
    c.Bind();
    try {
        c.s.Solve(false, 1, false);
        ADD_FAILURE() << "the computation was accepted";
    } catch (const CSolvException& e) {
        EXPECT_EQ(e.GetCode(), 1);
    }
    EXPECT_FALSE(c.s.IsStopped());
    EXPECT_EQ(c.out.EnergyBalance().GetValue(), kept);
    EXPECT_EQ(c.trans.GetEfficiency(1), order1);
}

namespace {

// Starts the first `allowed` workers of every pool run and refuses the next one as the
// system does when no thread can be made; counts the workers that run at any moment.
struct FailingStarter {
    int allowed = 0;
    std::atomic<int> started{0};
    std::atomic<int> running{0};

    CSolver::WorkerStarter Make() {
        return [this](std::function<void()> body) {
            if (started.load() >= allowed)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again),
                    "no more threads");
            ++started;
            return std::thread([this, body = std::move(body)] {
                ++running;
                body();
                --running;
            });
        };
    }
};

} // namespace

TEST(WorkerPool, ThreadThatCannotStartFailsTheComputation) {
    // The grating pool of a curved grating (3 sections) gets one of its two workers, the
    // section pool of a 3 × 3 wave front none: each computation fails with the creation's
    // std::system_error at once, with every started worker joined, and the same solver then
    // solves normally.
    struct Case {
        const char* name;
        std::function<void(Problem&)> shape;
        int workers;
        bool overWaves;
        int allowed;
    };
    const Case cases[] = {
        {"grating pool", [](Problem& p) { CurvedGrating(p, 3); }, 2, false, 1},
        {"section pool", CurvedWaveFront, 3, true, 0},
    };
    for (const Case& c : cases) {
        Problem p;
        c.shape(p);
        const Outcome serial = SolveProblem(p, false, 1, false);
        Computation run(p);
        FailingStarter starter;
        starter.allowed = c.allowed;
        run.s.SetWorkerStarter(starter.Make());
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_THROW(run.s.Solve(true, c.workers, c.overWaves), std::system_error) << c.name;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(),
                  5.0)
            << c.name;
        EXPECT_EQ(starter.started.load(), c.allowed) << c.name;
        EXPECT_EQ(starter.running.load(), 0) << c.name;
        EXPECT_FALSE(run.s.IsStopped()) << c.name;

        run.s.SetWorkerStarter(nullptr);
        run.Bind();
        run.s.Solve(true, c.workers, c.overWaves);
        EXPECT_EQ(run.out.EnergyBalance().GetValue(), serial.balance) << c.name;
    }
}

TEST(Solve, NearlyPlaneCurvedFrontKeepsItsEfficiencies) {
    // A spherical front of radius 10²⁰ mm is plane to double precision: its 5 × 5 plane waves
    // all meet the grating alike and one is solved. It stands for all 25, so the efficiencies
    // are those of a plane front, not a 25th of them.
    Problem plane;
    Oblique(plane, false);
    const Outcome reference = SolveProblem(plane, false, 1, false);
    for (int shape = 1; shape <= 2; ++shape) {
        Problem p;
        Oblique(p, false);
        p.in().WaveFrontShape() = shape;
        p.in().WaveFrontRadius().SetValueIn(1e20, LENGTH_UNIT_MM);
        p.in().WaveFrontMeridionalSections() = 5;
        p.in().WaveFrontSagittalSections() = 5;
        p.in().GroovedWidth().SetValueIn(10.0, LENGTH_UNIT_MM);
        p.in().GrooveHeight().SetValueIn(10.0, LENGTH_UNIT_MM);
        const Outcome o = SolveProblem(p, false, 1, false);
        EXPECT_EQ(o.planeWave, 1) << shape;
        EXPECT_NEAR(o.balance, reference.balance, 1e-9) << shape;
        ASSERT_EQ(o.eff.size(), reference.eff.size()) << shape;
        for (size_t i = 0; i < o.eff.size(); ++i)
            EXPECT_NEAR(o.eff[i], reference.eff[i], 1e-9) << shape << ", order index " << i;
    }
}

TEST(Solve, StagesOfThreeMediaFollowTheTable) {
    // L = 3 at polar and azimuth 10°: one pass with classical diffraction, two with conical.
    struct Case {
        int method, lowBorder, conical, stages;
    };
    const Case cases[] = {
        {0, 0, 0, 9},  {0, 0, 1, 29}, {0, 1, 0, 10}, {0, 1, 1, 35},
        {1, 0, 0, 17}, {1, 0, 1, 45}, {1, 1, 0, 18}, {1, 1, 1, 51},
    };
    for (const Case& c : cases) {
        Problem p(3);
        p.in().CalculationMode() = c.method;
        p.in().NormalCalculationMode() = c.lowBorder;
        p.in().ResonanceCalculationMode() = c.lowBorder;
        Oblique(p, c.conical != 0);
        EXPECT_EQ(SolveProblem(p, false, 1, false).stages, c.stages)
            << "method " << c.method << ", low border " << c.lowBorder << ", conical " << c.conical;
    }
}

TEST(Solve, CurvedGratingUnderConicalPlaneWave) {
    // The second pass of a plane wave on a curved grating keeps the plane wave: no source
    // distance is taken for it (that of a plane front overflows the radius).
    Problem p;
    CurvedGrating(p, 3);
    Oblique(p, true);
    const Outcome o = SolveProblem(p, false, 1, false);
    EXPECT_EQ(o.stages, 19);
    EXPECT_NEAR(o.balance, 1.0, 2e-3);
}

TEST(Solve, BalanceAboveTenFailsTheEnergyTest) {
    // A metal lamellar grating four periods deep, solved by the penetrating method with far too
    // few points (11): the plane wave's balance comes out at 457. The energy test refuses it
    // with CSolvException 1 (category 9); storing it first failed the computation with the
    // parameter's range error, CLvxException 3 (category 7). The caller's results are kept.
    Problem p;
    p.stack.SetMedium(1, 0.2, 7.0);
    p.in().Period().SetValueIn(800.0, LENGTH_UNIT_NM);
    p.in().Wavelength().SetValueIn(600.0, LENGTH_UNIT_NM);
    p.in().PolarAngle() = 10.0;
    p.SetLamellar(400.0, 3200.0);
    p.in().IntegrationStepType() = 1;
    p.in().CalculationMode() = 1;
    p.in().CollocationPoints() = 11;
    p.in().GreenTerms() = 11;
    Computation c(p);
    c.out.EnergyBalance() = 0.75;
    try {
        c.s.Solve(false, 1, false);
        ADD_FAILURE() << "the computation was accepted";
    } catch (const CSolvException& e) {
        EXPECT_EQ(e.GetCode(), 1);
    }
    EXPECT_EQ(c.out.EnergyBalance().GetValue(), 0.75);
}

TEST(Solve, OnePolarisationHasItsOwnEnergies) {
    // TE or TM alone ("type of polarization" 0, 1) reports that polarisation's energies,
    // whatever the polarization angle ψ: the glass sinusoid conserves energy, so its balance
    // is 1 and its reflected energy the sum of its orders. The separating driver weighted them
    // by cos²ψ and sin²ψ, so TM at ψ = 0 (and TE at ψ = 90°) had a balance of 0 and the energy
    // test refused every such solve.
    for (int method : {0, 1})
        for (int type : {0, 1})
            for (double psi : {0.0, 30.0, 90.0}) {
                Problem p;
                p.in().CalculationMode() = method;
                p.in().PolarizationType() = type;
                p.in().PolarizationAngle().SetValueIn(psi, ANGLE_UNIT_DEG);
                if (method == 1)
                    p.in().GreenTerms() = 32;
                Computation c(p);
                const std::string where = std::string(method ? "penetrating" : "separating") +
                                          (type ? " TM" : " TE") + ", psi " + std::to_string(psi);
                ASSERT_NO_THROW(c.s.Solve(false, 1, false)) << where;
                double reflected = 0.0;
                for (int m = c.out.GetMinReflectedOrder(); m <= c.out.GetMaxReflectedOrder(); ++m)
                    reflected += c.out.Efficiency().GetAt(m).GetValue();
                EXPECT_NEAR(c.out.EnergyBalance().GetValue(), 1.0, 2e-3) << where;
                EXPECT_NEAR(c.out.ReflectedEnergy().GetValue(), reflected, 1e-6) << where;
                EXPECT_GT(c.out.TransmittedEnergy().GetValue(), 0.9) << where;
                CRealParam& own = type ? c.out.EnergyBalanceTM() : c.out.EnergyBalanceTE();
                EXPECT_EQ(own.GetValue(), c.out.EnergyBalance().GetValue()) << where;
            }
}

TEST(Solve, ConicalSecondPassTransmitsWhatFresnelDoes) {
    // A flat glass surface (a sinusoid of depth 0, solved by the border problems) lit at 15°
    // under azimuths up to grazing, with conical diffraction: two passes, the second at the
    // angles refracted into the glass. Every efficiency is Fresnel's at the true angle of
    // incidence, split between s and p by the azimuth of the plane of incidence, and the balance
    // is 1. The second pass took its flat-stack correction from the refracted angles as if they
    // were the light's own in air, and transmitted 0.97 to 0.99 whatever the azimuth: balances
    // of 1.49 at 85° and 1.99 at 89.99° (TE, both methods), 1.12 at 60° (penetrating TM).
    // Measured largest deviations: below 1e-6. The separating method's TM balance is 1.0075 at
    // every azimuth: its conical TM correction takes the TE amplitudes (pinned by
    // ConicalCorrection in the driver tests), which this test does not judge.
    const double theta = 15.0;
    for (int method : {0, 1})
        for (int type : {0, 1})
            for (double phi : {30.0, 60.0, 85.0, 89.99}) {
                Problem p;
                p.in().GetLayerBorder(1)->SintraDepth().SetValueIn(0.0, LENGTH_UNIT_NM);
                p.in().CalculationMode() = method;
                p.in().PolarizationType() = type;
                if (method == 1)
                    p.in().GreenTerms() = 32;
                p.in().PolarAngle() = theta;
                p.in().AzimuthAngle().SetValueIn(phi, ANGLE_UNIT_DEG);
                p.in().DiffractionType() = 1;
                Computation c(p);
                const std::string where = std::string(method ? "penetrating" : "separating") +
                                          (type ? " TM" : " TE") + ", phi " + std::to_string(phi);
                ASSERT_NO_THROW(c.s.Solve(false, 1, false)) << where;
                EXPECT_EQ(c.s.Progress().GetStages(), method ? 23 : 19) << where; // two passes
                const SConicalPowers f =
                    ConicalFresnel(1.5, theta * kRadiansPerDegree, phi * kRadiansPerDegree);
                EXPECT_NEAR(c.out.Efficiency().GetAt(0).GetValue(), f.R[type], 1e-6) << where;
                EXPECT_NEAR(c.trans.GetEfficiency(0), f.T[type], 1e-6) << where;
                EXPECT_NEAR(c.out.TransmittedEnergy().GetValue(), f.T[type], 1e-6) << where;
                if (method == 1 || type == 0) {
                    EXPECT_NEAR(c.out.EnergyBalance().GetValue(), 1.0, 2e-6) << where;
                }
            }
}

// A computation larger than the memory it may have: the system refuses a matrix of the border
// problem, and the failure keeps its kind on every road out of the solve, so that the Solver
// reports it as the memory failure it is: std::bad_alloc itself from a serial solve, the memory
// manager's MEM_OUT_OF_MEMORY from the workers of a pool over plane waves or plane sections
// (from there it came out as a plain std::runtime_error, "Unknown error" to the user). Each
// runs in a child process whose address space may grow by 256 MB after a small solve has
// set up the libraries; the border problem of 3000 points wants some 600 MB.
TEST(Solve, MemoryTheSystemRefusesIsAMemoryFailure) {
#if defined(LVX_UNDER_ADDRESS_SANITIZER) || defined(LVX_UNDER_THREAD_SANITIZER)
    GTEST_SKIP() << "the sanitizers reserve terabytes of address space: no limit can be set";
#else
    struct Case {
        const char* name;
        std::function<void(Problem&)> shape;
        bool parallel;
        int workers;
        bool overWaves;
        const char* expected;
    };
    const Case cases[] = {
        {"serial", [](Problem&) {}, false, 1, false, "std::bad_alloc"},
        {"plane waves in parallel", CurvedWaveFront, true, 2, true, "memory 12"},
        {"plane sections in parallel", [](Problem& p) { CurvedGrating(p, 3); }, true, 2, false,
         "memory 12"},
    };
    for (const Case& c : cases) {
        const platform::ChildResult r = platform::RunInChildProcess(
            [&](int fd) {
                Problem warm;
                c.shape(warm);
                SolveProblem(warm, c.parallel, c.workers, c.overWaves);
                Problem p;
                c.shape(p);
                p.in().CollocationPoints() = 3000;
                Computation run(p);
                if (!lvxtest::LimitAddressSpaceGrowth(256u << 20))
                    return 90;
                std::string outcome = "solved";
                try {
                    run.s.Solve(c.parallel, c.workers, c.overWaves);
                } catch (const std::bad_alloc&) {
                    outcome = "std::bad_alloc";
                } catch (const CMemException& e) {
                    outcome = "memory " + std::to_string(e.GetCode());
                } catch (const std::exception& e) {
                    outcome = std::string("other: ") + e.what();
                }
                platform::WriteAllToFd(fd, outcome.data(), outcome.size());
                return 0;
            },
            std::chrono::seconds(120), 4096);
        EXPECT_TRUE(r.Succeeded()) << c.name << ": " << r.Describe();
        EXPECT_EQ(std::string(r.output.begin(), r.output.end()), c.expected) << c.name;
    }
#endif
}
