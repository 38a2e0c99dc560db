// The open result is the active document's results store, asked for at every call: a graph and
// a caption made with a document follow the result it has loaded, and without one they fall
// back to 1 µm and "No scanning".
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/open_result.h"
#include "gui/core/plottable_function.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/computed_task_fixture.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "model/scan_real.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The document the main frame shows, for a scope.
class CActiveDocument {
public:
    explicit CActiveDocument(CProjectDoc* document) { SetActiveProjectDoc(document); }
    ~CActiveDocument() { SetActiveProjectDoc(nullptr); }
    CActiveDocument(const CActiveDocument&) = delete;
    CActiveDocument& operator=(const CActiveDocument&) = delete;
};

// The efficiency of reflected order -1 over the wavelength, two points in nm.
CFunction WavelengthCurve() {
    CFunction fn;
    fn.firstKey = PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 0, -1, 0, -1);
    fn.xType = AXIS_TYPE_LENGTH;
    fn.yType = AXIS_TYPE_REAL;
    fn.zType = AXIS_TYPE_REAL;
    fn.xScanKind = 2;
    fn.xScanIndex = SCAN_REAL_WAVELENGTH;
    fn.quantityId = 23;
    auto points = std::make_shared<SFunctionPoints>(2, AXIS_UNIT_NONE, AXIS_UNIT_NM, 0);
    points->points[0] = {500, 0.25};
    points->points[1] = {550, 0.5};
    fn.SetPoints(points);
    return fn;
}

// The second step of the first wavelength range, as a graph's X caption names it.
std::string StepCaption() {
    return GetScanStepCaption(SCAN_REAL_WAVELENGTH, FUNCTION_KEY_CLASS_REAL, 1, 0, 1, -1, 0, false,
                              0, "");
}

class OpenResultTest : public ResultsFolderTest {
protected:
    // A computed task of that grating period and wavelength (nm) written as the result `name`
    // and loaded into the document's store.
    void LoadResult(CProjectDoc& document, const std::string& name, double periodNm,
                    double wavelengthNm) {
        SComputedTask task(wavelengthNm);
        task.input.Period().SetValueIn(periodNm, LENGTH_UNIT_NM);
        const std::string path = Path(MakeTaskFileName(name));
        ASSERT_TRUE(CLvxTaskParams::WriteTaskFile(path, task.input, task.plan, {}, 5));
        ASSERT_TRUE(document.GetTaskParams().LoadTaskFile(path));
    }
};

TEST_F(OpenResultTest, GraphsAndCaptionsFollowTheResultOfTheActiveDocument) {
    CProjectDoc document, other;
    LoadResult(document, "Echelle", 12500, 650);
    LoadResult(other, "Blazed", 833, 532);

    struct SCase {
        const char* what;
        CProjectDoc* active;
        double periodUm, wavelengthUm;
        bool scanned;
    };
    const SCase cases[] = {
        {"no document", nullptr, 1.0, 1.0, false},
        {"a document with a result", &document, 12.5, 0.65, true},
        {"another document", &other, 0.833, 0.532, true},
        {"no document again", nullptr, 1.0, 1.0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CActiveDocument active(c.active);
        EXPECT_EQ(GetOpenResult(),
                  c.active != nullptr ? &c.active->GetTaskParams() : static_cast<IOpenResult*>(0));
        CFunctionSet graph;
        ASSERT_TRUE(graph.AddCurveFunction(WavelengthCurve()));
        EXPECT_DOUBLE_EQ(graph.GetPeriod(), c.periodUm);
        EXPECT_DOUBLE_EQ(graph.GetWavelength(), c.wavelengthUm);
        if (c.scanned)
            EXPECT_EQ(StepCaption(), "Wav. - Range #1, Step #2");
        else
            EXPECT_EQ(StepCaption(), "No scanning");
    }

    // The store is asked for anew: a result loaded into the shown document while a graph
    // holds the old one reaches the next add.
    CActiveDocument active(&document);
    CFunctionSet graph;
    ASSERT_TRUE(graph.AddCurveFunction(WavelengthCurve()));
    LoadResult(document, "Echelle finer", 6250, 405);
    CFunction second = WavelengthCurve();
    second.firstKey = PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 0, 1, 0, -1);
    ASSERT_TRUE(graph.AddCurveFunction(second));
    EXPECT_DOUBLE_EQ(graph.GetPeriod(), 6.25);
    EXPECT_DOUBLE_EQ(graph.GetWavelength(), 0.405);
}

} // namespace
