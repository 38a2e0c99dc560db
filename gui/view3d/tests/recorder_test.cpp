// The recording facade: it must answer the queries the primitives make as OpenGL would, and
// report the misuse OpenGL reports, or the tests built on it would prove nothing.
#include <gtest/gtest.h>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/gl_recorder.h"

// Checks the recorder itself by issuing OpenGL calls and reading back its events, its answers to
// queries and its error flag. Vertices collect in the batch opened by Begin with the colour and
// normal current at that moment, while calls outside a batch become events of their own. Calls
// between NewList and EndList are recorded but leave the queried state alone. Each test makes its
// own recorders; only the current facade is shared, and the last test checks that scopes put it
// back.
TEST(GLRecorder, BatchesCarryTheAttributesCurrentAtEachVertex) {
    CLvxGLRecorder gl;
    gl.Color3ub(10, 20, 30);
    gl.Begin(GL_LINES);
    gl.Normal3d(0, 1, 0);
    gl.Vertex3d(1, 2, 3);
    gl.Color4ub(40, 50, 60, 70);
    gl.Vertex3d(4, 5, 6);
    gl.End();
    gl.Enable(GL_BLEND);

    // Colour, batch and enable: the colour, normal and vertex calls between Begin and End add no
    // events of their own but end up in the batch's vertices.
    ASSERT_EQ(gl.Events().size(), 3u);
    EXPECT_EQ(gl.Events()[0].call, "glColor3ub");
    EXPECT_EQ(gl.Events()[0].args, (std::vector<double>{10, 20, 30}));
    const SLvxGLEvent& batch = gl.Events()[1];
    EXPECT_EQ(batch.call, "glBegin");
    EXPECT_EQ(batch.args[0], GL_LINES);
    ASSERT_EQ(batch.vertices.size(), 2u);
    EXPECT_EQ(batch.vertices[0].colour, (std::array<GLubyte, 4>{10, 20, 30, 255}));
    EXPECT_EQ(batch.vertices[0].normal, (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(batch.vertices[1].colour, (std::array<GLubyte, 4>{40, 50, 60, 70}));
    EXPECT_EQ(batch.vertices[1].z, 6);
    EXPECT_EQ(gl.Events()[2].call, "glEnable");
    EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
}

TEST(GLRecorder, MisuseIsReportedAsOpenGLReportsIt) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*misuse)(CLvxGLRecorder&);
        GLenum error;
    };
    const Case cases[] = {
        {"state change inside a batch",
         [](CLvxGLRecorder& gl) {
             gl.Begin(GL_LINES);
             gl.Enable(GL_BLEND);
             gl.End();
         },
         GL_INVALID_OPERATION},
        {"nested glBegin",
         [](CLvxGLRecorder& gl) {
             gl.Begin(GL_LINES);
             gl.Begin(GL_LINES);
             // The refused inner Begin leaves the outer batch open, and this End closes it.
             gl.End();
         },
         GL_INVALID_OPERATION},
        {"glEnd alone", [](CLvxGLRecorder& gl) { gl.End(); }, GL_INVALID_OPERATION},
        {"nested glNewList",
         [](CLvxGLRecorder& gl) {
             gl.NewList(1025, GL_COMPILE);
             gl.NewList(1026, GL_COMPILE);
             gl.EndList();
         },
         GL_INVALID_OPERATION},
        {"glEndList alone", [](CLvxGLRecorder& gl) { gl.EndList(); }, GL_INVALID_OPERATION},
        {"list 0", [](CLvxGLRecorder& gl) { gl.NewList(0, GL_COMPILE); }, GL_INVALID_VALUE},
        {"matrix stack underflow", [](CLvxGLRecorder& gl) { gl.PopMatrix(); }, GL_STACK_UNDERFLOW},
        {"attribute stack underflow", [](CLvxGLRecorder& gl) { gl.PopAttrib(); },
         GL_STACK_UNDERFLOW},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps an open batch, an open list or a pending error from
        // leaking into the next.
        CLvxGLRecorder gl;
        c.misuse(gl);
        EXPECT_EQ(gl.GetError(), c.error) << c.what;
        // Reading the error clears it, as in OpenGL, so a second read must find none.
        EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR)) << c.what << ": read once";
    }
}

TEST(GLRecorder, ACompiledListChangesNoStateAndIsRemembered) {
    CLvxGLRecorder gl;
    gl.NewList(1025, GL_COMPILE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.Translated(1, 2, 3);
    gl.Color3ub(200, 0, 0);
    gl.Begin(GL_POINTS);
    gl.Vertex3d(0, 0, 0);
    gl.End();
    gl.EndList();
    EXPECT_FALSE(gl.IsEnabled(GL_BLEND));
    GLint source = 0;
    gl.GetIntegerv(GL_BLEND_SRC, &source);
    // GL_ONE is OpenGL's initial source factor. The list asked for GL_SRC_ALPHA as source and
    // GL_ONE as destination, so running it would have changed this answer.
    EXPECT_EQ(source, GL_ONE);
    double m[16];
    gl.GetDoublev(GL_MODELVIEW_MATRIX, m);
    // Matrices are column-major, so element 12 is the x translation; it would be 1 had the list's
    // Translated taken effect.
    EXPECT_EQ(m[12], 0.0);
    EXPECT_TRUE(gl.IsList(1025));
    // Inside the list the vertex took the list's colour; outside, the colour is unchanged.
    EXPECT_EQ(gl.Batches()[0]->vertices[0].colour[0], 200);
    EXPECT_EQ(gl.Batches()[0]->list, 1025u);
    double colour[4];
    gl.GetDoublev(GL_CURRENT_COLOR, colour);
    // The initial colour is white. Had the list's colour leaked out, red would read 200 / 255,
    // about 0.78.
    EXPECT_EQ(colour[0], 1.0);
    gl.DeleteLists(1025, 1);
    EXPECT_FALSE(gl.IsList(1025));
}

TEST(GLRecorder, AttributesAndMatricesArePushedAndPopped) {
    CLvxGLRecorder gl(200, 100);
    GLint viewport[4];
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);

    gl.Color3ub(255, 0, 0);
    gl.ListBase(7);
    // GL_CURRENT_BIT covers the colour but not the list base, which OpenGL keeps in the list
    // attribute group. The pop therefore brings red back and leaves the base at 9.
    gl.PushAttrib(GL_CURRENT_BIT);
    gl.Color3ub(0, 255, 0);
    gl.ListBase(9);
    gl.PopAttrib();
    double colour[4];
    gl.GetDoublev(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0);
    EXPECT_EQ(colour[1], 0.0);
    GLint base = 0;
    gl.GetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 9) << "the list base is not a current attribute";

    // Selects the projection stack, so the push, scale and pop below act on it and not on the
    // model-view matrix.
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.Scaled(2, 2, 2);
    double m[16];
    gl.GetDoublev(GL_PROJECTION_MATRIX, m);
    EXPECT_EQ(m[0], 2.0);
    gl.PopMatrix();
    gl.GetDoublev(GL_PROJECTION_MATRIX, m);
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
}

TEST(GLFacade, ScopesNestAndTheNullFacadeAnswersZeros) {
    EXPECT_FALSE(HasCurrentLvxGL());
    // Filled with ones so that the zero read back proves that the facade used when none is current
    // writes its answer.
    GLint viewport[4] = {1, 1, 1, 1};
    LvxGL().GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 0);
    LvxGL().Begin(GL_LINES); // ignored
    {
        CLvxGLRecorder outer;
        // Declared after its recorder, so the scope ends first and the current facade never refers
        // to a destroyed recorder.
        CLvxGLScope a(outer);
        {
            CLvxGLRecorder inner;
            CLvxGLScope b(inner);
            LvxGL().Enable(GL_BLEND);
            EXPECT_EQ(inner.Events().size(), 1u);
        }
        LvxGL().Enable(GL_BLEND);
        // Still one event: the call made under the inner scope went to the inner recorder alone,
        // and leaving that scope made the outer one current again.
        EXPECT_EQ(outer.Events().size(), 1u);
        EXPECT_EQ(&LvxGL(), &outer);
    }
    EXPECT_FALSE(HasCurrentLvxGL());
}
