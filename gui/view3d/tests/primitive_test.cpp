// Primitives, scenes and the display-list ids: list names, compiling, rendering passes and the
// layered translucent order.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "gui/view3d/list_id_allocator.h"
#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/lvx3d_plane.h"
#include "gui/view3d/lvx3d_ray.h"
#include "gui/view3d/lvx3d_scene.h"
#include "gui/view3d/tests/recording_fixture.h"

using lvxtest::Recording;

namespace {

// A primitive that writes which of its passes ran into a shared log and draws one point in
// each of them, so that the recorded stream shows where each pass went.
class CProbe : public CLvx3DPrimitive {
public:
    CProbe(std::string name, std::string* log) : m_name(std::move(name)), m_log(log) {}
    void Draw() override { Mark("D", 1); }
    void DrawBoxed() override { Mark("B", 2); }
    void DrawImmediate() override { Mark("I", 3); }
    void DrawTranslucent() override { Mark("T", 4); }

private:
    void Mark(const char* pass, double x) {
        *m_log += m_name + pass + " ";
        ILvxGL& gl = LvxGL();
        gl.Begin(GL_POINTS);
        gl.Vertex3d(x, 0, 0);
        gl.End();
    }
    std::string m_name;
    std::string* m_log;
};

// The batches' first x, which names the pass that drew them (1 Draw ... 4 translucent), with
// the list each was recorded into.
std::vector<std::pair<double, GLuint>> Passes(const CLvxGLRecorder& gl) {
    std::vector<std::pair<double, GLuint>> passes;
    for (const SLvxGLEvent* b : gl.Batches())
        passes.push_back({b->vertices.at(0).x, b->list});
    return passes;
}

} // namespace

class PrimitiveTest : public Recording {};

TEST_F(PrimitiveTest, ListNamesStartAt1025AndAFreedIdIsNotReusedBelowTheLargest) {
    std::string log;
    auto first = std::make_unique<CProbe>("a", &log);
    auto second = std::make_unique<CProbe>("b", &log);
    auto third = std::make_unique<CProbe>("c", &log);
    EXPECT_EQ(first->GetListName(), 0u);
    first->CompileNormal();
    second->CompileNormal();
    third->CompileNormal();
    EXPECT_EQ(first->GetListName(), 1025u);
    EXPECT_EQ(second->GetListName(), 1026u);
    EXPECT_EQ(third->GetListName(), 1027u);
    second.reset();
    CProbe fourth("d", &log);
    fourth.CompileNormal();
    EXPECT_EQ(fourth.GetListName(), 1028u);

    // A first compile clears what may be left under the name, then records the list.
    const std::vector<const SLvxGLEvent*> deletes = gl.Calls("glDeleteLists");
    ASSERT_EQ(deletes.size(), 4u);
    EXPECT_EQ(deletes[0]->args, (std::vector<double>{1025, 1}));
    EXPECT_EQ(deletes[3]->args, (std::vector<double>{1028, 1}));
    const std::vector<const SLvxGLEvent*> lists = gl.Calls("glNewList");
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0]->args, (std::vector<double>{1025, GL_COMPILE}));
    EXPECT_EQ(gl.Calls("glEndList").size(), 4u);

    // A second compile records the same list again, without deleting it first.
    gl.ClearEvents();
    first->CompileNormal();
    EXPECT_EQ(first->GetListName(), 1025u);
    EXPECT_TRUE(gl.Calls("glDeleteLists").empty());
    ASSERT_EQ(gl.Calls("glNewList").size(), 1u);
    EXPECT_EQ(gl.Calls("glNewList")[0]->args[0], 1025);
    EXPECT_EQ(Passes(gl), (std::vector<std::pair<double, GLuint>>{{1, 1025}}));
}

TEST_F(PrimitiveTest, ImmediateModeRecordsNothingAndRenderCallsDraw) {
    std::string log;
    CProbe p("p", &log);
    p.SetUseList(0);
    EXPECT_EQ(p.GetListName(), kLvx3DImmediateMode);
    p.CompileNormal();
    p.CompileBoxed();
    EXPECT_TRUE(gl.Events().empty());
    EXPECT_EQ(log, "");
    p.Render();
    EXPECT_EQ(log, "pD pI pT ");
    EXPECT_TRUE(gl.Calls("glCallList").empty());
    EXPECT_EQ(Passes(gl), (std::vector<std::pair<double, GLuint>>{{1, 0}, {3, 0}, {4, 0}}));

    // Back to list mode: the next compile makes a list.
    p.SetUseList(1);
    EXPECT_EQ(p.GetListName(), 0u);
    p.CompileNormal();
    EXPECT_EQ(p.GetListName(), 1025u);
}

TEST_F(PrimitiveTest, AnUncompiledPrimitiveRendersOnlyItsImmediateAndTranslucentParts) {
    std::string log;
    CProbe p("p", &log);
    p.Render();
    EXPECT_EQ(log, "pI pT ");
    EXPECT_TRUE(gl.Calls("glCallList").empty());
}

TEST_F(PrimitiveTest, RenderCallsTheListThenImmediateThenTranslucentWithBlending) {
    std::string log;
    CProbe p("p", &log);
    p.CompileBoxed();
    EXPECT_EQ(log, "pB ");
    gl.ClearEvents();
    p.Render();
    EXPECT_EQ(log, "pB pI pT ");
    const std::vector<SLvxGLEvent>& e = gl.Events();
    // glCallList, immediate batch, glEnable(BLEND), glBlendFunc, translucent batch,
    // glDisable(BLEND), glBlendFunc(saved).
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].call, "glCallList");
    EXPECT_EQ(e[0].args[0], 1025);
    EXPECT_EQ(e[1].vertices.at(0).x, 3);
    EXPECT_EQ(e[2].call, "glEnable");
    EXPECT_EQ(e[2].args[0], GL_BLEND);
    EXPECT_EQ(e[3].call, "glBlendFunc");
    EXPECT_EQ(e[3].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(e[4].vertices.at(0).x, 4);
    EXPECT_EQ(e[5].call, "glDisable");
    EXPECT_EQ(e[6].args, (std::vector<double>{GL_ONE, GL_ZERO}));
    EXPECT_FALSE(gl.IsEnabled(GL_BLEND));
}

TEST_F(PrimitiveTest, RenderLeavesBlendingOnAndRestoresTheCallersFactors) {
    std::string log;
    CProbe p("p", &log);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE);
    gl.ClearEvents();
    p.Render();
    EXPECT_TRUE(gl.Calls("glEnable").empty());
    EXPECT_TRUE(gl.Calls("glDisable").empty());
    EXPECT_TRUE(gl.IsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    gl.GetIntegerv(GL_BLEND_SRC, &source);
    gl.GetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_ONE);
    EXPECT_EQ(destination, GL_ONE);
}

TEST_F(PrimitiveTest, SwitchingToImmediateModeGivesTheIdBack) {
    std::string log;
    CProbe a("a", &log), b("b", &log);
    a.CompileNormal();
    b.CompileNormal();
    a.SetUseList(0);
    // Id 1 is free again but below the largest in use: the next primitive gets 3.
    CProbe c("c", &log);
    c.CompileNormal();
    EXPECT_EQ(c.GetListName(), 1027u);
    b.SetUseList(1); // a list name stays
    EXPECT_EQ(b.GetListName(), 1026u);
    b.SetUseList(7); // other modes do nothing
    EXPECT_EQ(b.GetListName(), 1026u);
}

TEST_F(PrimitiveTest, SceneTranslucentPassIsLayeredTheOthersFollowTheList) {
    std::string log;
    CProbe a("A", &log), b("B", &log), e("E", &log), f("F", &log), g("G", &log);
    CLvx3DScene scene;
    EXPECT_STREQ(scene.GetName(), "LVX 3D Generic Scene");
    scene.AddPrimitive(&a, 0);
    scene.AddPrimitive(&b, 2);
    scene.AddPrimitive(&e, 1);
    scene.AddPrimitive(&f, 0);
    scene.AddPrimitive(&g, 1);
    for (CProbe* child : {&a, &b, &e, &f, &g})
        EXPECT_EQ(child->GetListName(), kLvx3DImmediateMode);

    scene.DrawTranslucent();
    EXPECT_EQ(log, "FT AT ET GT BT ");
    log.clear();
    scene.Draw();
    EXPECT_EQ(log, "GD FD ED BD AD ");
    log.clear();
    scene.DrawBoxed();
    EXPECT_EQ(log, "GB FB EB BB AB ");
    log.clear();
    scene.DrawImmediate();
    EXPECT_EQ(log, "GI FI EI BI AI ");

    // The whole scene goes into its one list; the children's translucent parts are drawn after
    // it, outside any list.
    log.clear();
    gl.ClearEvents();
    scene.CompileNormal();
    scene.Render();
    EXPECT_EQ(log, "GD FD ED BD AD GI FI EI BI AI FT AT ET GT BT ");
    EXPECT_EQ(gl.Calls("glNewList").size(), 1u);
    for (const auto& [pass, list] : Passes(gl))
        EXPECT_EQ(list, pass == 1 ? scene.GetListName() : 0u) << "pass " << pass;
}

TEST_F(PrimitiveTest, NegativeLayersComeAfterThePositiveOnesAndMinusOneLast) {
    std::string log;
    CProbe m1("m1", &log), m2("m2", &log), p3("p3", &log), p1("p1", &log), z("z", &log);
    CLvx3DScene scene;
    scene.AddPrimitive(&m1, -1);
    scene.AddPrimitive(&m2, -2);
    scene.AddPrimitive(&p3, 3);
    scene.AddPrimitive(&p1, 1);
    scene.AddPrimitive(&z, 0);
    scene.DrawTranslucent();
    EXPECT_EQ(log, "zT p1T p3T m2T m1T ");
}

TEST_F(PrimitiveTest, SceneEntriesRemovalAndDuplicates) {
    std::string log;
    CProbe a("A", &log), b("B", &log);
    CLvx3DScene scene;
    SLvx3DSceneEntry* entry = scene.AddPrimitive(&a, 5);
    EXPECT_EQ(entry->primitive, &a);
    EXPECT_EQ(entry->layer, 5);
    scene.AddPrimitive(&b, 0);
    scene.AddPrimitive(&a, 0); // drawn twice
    scene.Draw();
    EXPECT_EQ(log, "AD BD AD ");

    // The first entry in list order goes: the later addition of A.
    EXPECT_TRUE(scene.RemovePrimitive(&a));
    log.clear();
    scene.DrawTranslucent();
    EXPECT_EQ(log, "BT AT ");
    EXPECT_TRUE(scene.RemovePrimitive(&a));
    EXPECT_FALSE(scene.RemovePrimitive(&a));
    scene.RemoveAll();
    EXPECT_TRUE(scene.GetEntries().empty());
    log.clear();
    scene.Draw();
    EXPECT_EQ(log, "");
}

TEST_F(PrimitiveTest, SceneBoxIsTheUnionAndCentreTheMeanOfTheChildren) {
    CLvx3DRay ray;
    ray.Set(90, 0, 1, 1, 0xFFFFFF, 0); // along +x: box (0, 0, 0)-(1, 0, 0)
    CLvx3DLabel label;
    label.PlaceInScene(1, 2, 3, "L", nullptr, 0xFFFFFF);
    CLvx3DScene scene;
    double b[6] = {9, 9, 9, 9, 9, 9};
    double cx = 9, cy = 9, cz = 9;
    EXPECT_FALSE(scene.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ(b[0], 9); // untouched
    EXPECT_FALSE(scene.GetCenter(cx, cy, cz));
    EXPECT_EQ(cx, 0); // set to 0

    scene.AddPrimitive(&ray, 0);
    scene.AddPrimitive(&label, 0);
    ASSERT_TRUE(scene.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    const double ray_box[6] = {0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(b[i], ray_box[i], 1e-15) << i;
    ASSERT_TRUE(scene.GetCenter(cx, cy, cz));
    EXPECT_DOUBLE_EQ(cx, 0.5);
    EXPECT_DOUBLE_EQ(cy, 1.0);
    EXPECT_DOUBLE_EQ(cz, 1.5);

    // A second ray widens the box on its side.
    CLvx3DRay down;
    down.Set(0, -180, 1, 2.5, 0xFFFFFF, 0); // along -y
    scene.AddPrimitive(&down, 0);
    ASSERT_TRUE(scene.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_NEAR(b[1], -2.5, 1e-12);
    EXPECT_NEAR(b[3], 1.0, 1e-12);

    // Planes and labels report no box: a scene of them alone is refused by the pictures.
    CLvx3DPlane plane;
    CLvx3DScene flat;
    flat.AddPrimitive(&plane, 0);
    flat.AddPrimitive(&label, 0);
    EXPECT_FALSE(flat.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_TRUE(flat.GetCenter(cx, cy, cz));
}

TEST(ListIdAllocator, IdsRunOutAtTheLimitAndThenGapsAreFilledFromBelow) {
    CLvx3DListIdAllocator ids(5);
    for (uint32_t expected = 1; expected <= 5; ++expected)
        EXPECT_EQ(ids.Allocate(), expected);
    EXPECT_EQ(ids.Allocate(), 0u);
    ids.Release(3);
    ids.Release(99); // not in use: ignored
    ids.Release(0);
    EXPECT_EQ(ids.GetCount(), 4u);
    EXPECT_EQ(ids.Allocate(), 3u);
    ids.Release(2);
    ids.Release(4);
    EXPECT_EQ(ids.Allocate(), 2u);
    EXPECT_EQ(ids.Allocate(), 4u);
    EXPECT_EQ(ids.Allocate(), 0u);
}

TEST(ListIdAllocator, AgreesWithItsRuleOverLongRandomRuns) {
    // Model: far from the limit a new id is the largest in use plus 1 (1 when none is in use);
    // ids in use stay unique; releasing all frees the table.
    std::mt19937 random(41);
    CLvx3DListIdAllocator ids;
    std::set<uint32_t> used;
    for (int step = 0; step < 5000; ++step) {
        if (used.empty() || random() % 3 != 0) {
            const uint32_t expected = used.empty() ? 1 : *used.rbegin() + 1;
            const uint32_t id = ids.Allocate();
            ASSERT_EQ(id, expected) << "step " << step;
            used.insert(id);
        } else {
            auto it = used.begin();
            std::advance(it, random() % used.size());
            ids.Release(*it);
            used.erase(it);
        }
        ASSERT_EQ(ids.GetCount(), used.size());
        // The table keeps a free slot beyond the ids in use, and goes when the last id does.
        if (used.empty())
            ASSERT_EQ(ids.GetCapacity(), 0u);
        else
            ASSERT_GT(ids.GetCapacity(), ids.GetCount());
    }
    while (!used.empty()) {
        ids.Release(*used.begin());
        used.erase(used.begin());
    }
    EXPECT_EQ(ids.GetCapacity(), 0u);
    EXPECT_EQ(ids.Allocate(), 1u);
}
