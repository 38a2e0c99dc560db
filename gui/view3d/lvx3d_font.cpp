/*
 * Draws texts as GL bitmap glyphs, at scene points or at fixed window pixels. Both forms end in
 * DrawText, which has the owner build the glyph lists if needed, sets the colour and raster
 * position, and calls one list per drawn byte. The window form first converts its pixel to a scene
 * point and hands that to the scene form. Create must supply an owner before anything is drawn,
 * and Prepare makes every registered font rebuild its lists at its next text.
 */
#include "gui/view3d/lvx3d_font.h"

#include <algorithm>
#include <cstring>

#include "common/log_session.h"
#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_colour.h"

// One trace record per traced operation: the message, then the fixed source name of the fonts
// and the line, while the program's log is on.
#define LVX3D_FONT_TRACE(message)                                                                  \
    do {                                                                                           \
        if (GetLogLevel("Lumavex") != 0)                                                           \
            CLogLine("Lumavex") << message << "  ###  "                                            \
                                << "Lvx3DFont"                                                     \
                                << ": " << __LINE__ << logend;                                     \
    } while (0)

namespace {

// The window depth of window texts: just behind the near plane, in front of the scene.
constexpr double kWindowTextDepth = 0.1;

// A function-local static exists from its first use, so even a font with static storage can
// register during start-up, and the list outlives that font because it was completed first.
std::vector<CLvx3DFont*>& Fonts() {
    static std::vector<CLvx3DFont*> fonts;
    return fonts;
}

} // namespace

CLvx3DFont::CLvx3DFont() {
    LVX3D_FONT_TRACE("CLvx3DFont(): ");
    Fonts().push_back(this);
}

CLvx3DFont::~CLvx3DFont() {
    LVX3D_FONT_TRACE("~CLvx3DFont(): ");
    std::vector<CLvx3DFont*>& fonts = Fonts();
    fonts.erase(std::remove(fonts.begin(), fonts.end(), this), fonts.end());
}

void CLvx3DFont::Create(ILvx3DFontOwner* owner, const char* faceName, int pointSizeTenths,
                        int listBase, int glyphCount) {
    LVX3D_FONT_TRACE("Create(): ");
    if (owner == nullptr)
        return;
    m_owner = owner;
    m_listBase = listBase;
    m_glyphCount = glyphCount;
    m_faceName = faceName != nullptr ? faceName : "";
    m_pointSizeTenths = pointSizeTenths;
    // A new face, size or base makes the old lists stale, so the next text builds again.
    m_built = 0;
}

void CLvx3DFont::TextOut(double x, double y, double z, const char* text, uint32_t colour) {
    LVX3D_FONT_TRACE("TextOut(): ");
    DrawText(x, y, z, text, colour, 0.0);
}

void CLvx3DFont::TextOutCentred(double x, double y, double z, const char* text, uint32_t colour) {
    LVX3D_FONT_TRACE("TextOutCentred(): ");
    DrawText(x, y, z, text, colour, -GetTextWidth(text) / 2.0);
}

double CLvx3DFont::GetTextWidth(const char* text) const {
    if (text == nullptr || m_owner == nullptr)
        return 0.0;
    double width = 0.0;
    for (const char* c = text; *c != '\0'; ++c) {
        // Without the cast, a byte such as 0xE9 could become -23 where char is signed and pass the
        // test below; as unsigned it is 233. DrawText filters the same way, so the width covers
        // just the glyphs drawn.
        const int code = static_cast<unsigned char>(*c);
        if (code < m_glyphCount)
            width += m_owner->GetGlyphAdvance(*this, code);
    }
    return width;
}

void CLvx3DFont::DrawText(double x, double y, double z, const char* text, uint32_t colour,
                          double shift) {
    // A font without owner has no glyphs to draw with.
    if (text == nullptr || m_owner == nullptr)
        return;
    if (m_built == 0) {
        m_owner->BuildFontLists(*this, 0, m_glyphCount, m_listBase);
        m_built = 1;
    }
    ILvxGL& gl = LvxGL();
    gl.Color3ub(Lvx3DRed(colour), Lvx3DGreen(colour), Lvx3DBlue(colour));

    std::vector<GLubyte> codes;
    codes.reserve(std::strlen(text));
    for (const char* c = text; *c != '\0'; ++c) {
        // With base 1 and 127 glyphs, code 128 would call list 129, the first list of a font
        // placed at base 129.
        const int code = static_cast<unsigned char>(*c);
        if (code < m_glyphCount)
            codes.push_back(GLubyte(code));
    }
    // The current attributes hold the raster position (and the colour just set), so popping
    // them puts the raster position back.
    gl.PushAttrib(GL_CURRENT_BIT);
    // GL fixes the raster colour at this call, so the text colour has to be set before it. With
    // lighting on, the lit colour would be used instead.
    gl.RasterPos3d(x, y, z);
    // An empty bitmap only moves the raster position, which stays valid even off the window.
    if (shift != 0.0)
        gl.Bitmap(0, 0, 0.0f, 0.0f, GLfloat(shift), 0.0f, nullptr);
    // The list base belongs to GL's list attributes, not to GL_CURRENT_BIT, so PopAttrib would not
    // bring it back.
    GLint savedBase = 0;
    gl.GetIntegerv(GL_LIST_BASE, &savedBase);
    gl.ListBase(GLuint(m_listBase));
    if (!codes.empty())
        gl.CallLists(GLsizei(codes.size()), GL_UNSIGNED_BYTE, codes.data());
    gl.ListBase(GLuint(savedBase));
    gl.PopAttrib();
}

void CLvx3DFont::TextOut(int x, int y, const char* text, uint32_t colour) {
    LVX3D_FONT_TRACE("TextOut(): ");
    ILvxGL& gl = LvxGL();
    GLint mode = GL_MODELVIEW;
    gl.GetIntegerv(GL_MATRIX_MODE, &mode);
    const bool lighting = gl.IsEnabled(GL_LIGHTING) == GL_TRUE;
    if (mode != GL_MODELVIEW)
        gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    if (lighting)
        gl.Disable(GL_LIGHTING);

    double px = 0, py = 0, pz = 0;
    // Needs the identity matrix loaded above: the point is unprojected and then drawn through the
    // same matrices, so it lands on the requested pixel.
    TransformCoords(x, y, px, py, pz);
    TextOut(px, py, pz, text, colour);

    // Pops while the model-view stack is still selected; restoring the matrix mode first would pop
    // another stack.
    gl.PopMatrix();
    if (lighting)
        gl.Enable(GL_LIGHTING);
    if (mode != GL_MODELVIEW)
        gl.MatrixMode(GLenum(mode));
}

bool CLvx3DFont::TransformCoords(double windowX, double windowY, double& x, double& y, double& z) {
    LVX3D_FONT_TRACE("TransformCoords(): ");
    return LvxGL().UnProject(windowX, windowY, kWindowTextDepth, &x, &y, &z);
}

void CLvx3DFont::Prepare() {
    LVX3D_FONT_TRACE("Prepare(): ");
    // Clears flags only and makes no GL call. A font left marked as built would call lists that a
    // new context lacks, which GL ignores, and its text would be missing.
    for (CLvx3DFont* font : Fonts())
        font->m_built = 0;
}

// This is the live list: creating or destroying a font while iterating over it invalidates the
// iterators.
const std::vector<CLvx3DFont*>& CLvx3DFont::GetFonts() {
    return Fonts();
}
