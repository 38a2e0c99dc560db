// CLvx3DFont: a font of the 3D pictures, one display list per glyph, built in the GL context of
// the picture control that owns it.
//
// Texts are byte strings: each byte is a glyph code, ASCII below 128 and Windows-1252 above for
// a font of more glyphs. Glyph code c is drawn by the list `list base + c`. The pictures place
// their fonts at list bases 1, 129, 257 and 385 with 127 glyphs each (one host uses 224 glyphs
// at base 129 and no font above it), so all glyph lists stay below the names of the primitives
// (1025 and up, lvx3d_primitive.h).
//
// The glyph lists are built lazily, at the font's first text after construction or after any
// Prepare, by its owner (ILvx3DFontOwner::BuildFontLists); the owner must exist and have a GL
// context whenever the font draws. Each operation writes a trace record to the "Lumavex" log
// while that log is on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CLvx3DFont;

// The picture control in whose device and GL context a font's glyph lists are built (both
// picture controls implement it; tests use a stub).
class ILvx3DFontOwner {
public:
    // Builds the lists of glyph codes first ... last - 1 of the font's face and size, glyph c
    // at list `listBase + c`: each list draws its glyph as a bitmap at the raster position and
    // advances the raster position by the glyph's width (the form glCallLists of a text needs).
    virtual void BuildFontLists(CLvx3DFont& font, int firstGlyph, int lastGlyph, int listBase) = 0;
    // How far, in pixels, the glyph of `code` advances the raster position: what centring a
    // text needs before it is drawn. An owner that cannot tell answers 0, and centred texts
    // then start at their point.
    virtual double GetGlyphAdvance(const CLvx3DFont& font, int code) {
        (void)font;
        (void)code;
        return 0.0;
    }

protected:
    ~ILvx3DFontOwner() = default;
};

class CLvx3DFont {
public:
    // Joins the process-wide list of fonts.
    CLvx3DFont();
    // Leaves the list.
    virtual ~CLvx3DFont();
    CLvx3DFont(const CLvx3DFont&) = delete;
    CLvx3DFont& operator=(const CLvx3DFont&) = delete;

    // With a null owner nothing but the trace happens (the font stays without face and owner
    // and draws nothing). Otherwise keeps the owner, list base and glyph count and the face name
    // and size (tenths of a point: a point size, not a pixel height) that the owner builds the
    // glyphs from; the lists are built at the next text.
    void Create(ILvx3DFontOwner* owner, const char* faceName, int pointSizeTenths, int listBase,
                int glyphCount);

    // The text at a scene point in the colour 0x00BBGGRR: the glyph lists are built first when
    // needed, the raster position and the list base are restored afterwards. Only the codes
    // below the glyph count are drawn (higher codes would call another font's lists). A null
    // text draws nothing.
    void TextOut(double x, double y, double z, const char* text, uint32_t colour);
    // The same with the text centred on the scene point: the raster position moved left by
    // half the text's width (GetTextWidth) before the glyphs are drawn.
    void TextOutCentred(double x, double y, double z, const char* text, uint32_t colour);
    // The width in pixels of the glyphs of `text` that this font draws, by its owner's
    // advances; 0 without owner or text.
    double GetTextWidth(const char* text) const;
    // The text at a window position, in pixels from the lower-left corner of the viewport:
    // with the model-view matrix the identity and lighting off, the window point is unprojected
    // at depth 0.1 (in front of the scene) and drawn there, so it stays put while the scene
    // turns. The matrix mode, the model-view matrix and lighting are restored afterwards.
    void TextOut(int x, int y, const char* text, uint32_t colour);
    // The point in front of window point (x, y) at window depth 0.1, through the current
    // model-view and projection matrices and viewport (gluUnProject's rule); false when they
    // are singular.
    bool TransformCoords(double windowX, double windowY, double& x, double& y, double& z);

    // Marks every font as not built; the pictures call it each time they create a GL context,
    // whose lists start empty.
    static void Prepare();
    // The fonts alive, in order of construction.
    static const std::vector<CLvx3DFont*>& GetFonts();

    ILvx3DFontOwner* GetOwner() const { return m_owner; }
    const std::string& GetFaceName() const { return m_faceName; }
    int GetPointSizeTenths() const { return m_pointSizeTenths; }
    int GetListBase() const { return m_listBase; }
    int GetGlyphCount() const { return m_glyphCount; }
    bool IsBuilt() const { return m_built != 0; }

private:
    // TextOut at the scene point with the raster position first moved by `shift` pixels.
    void DrawText(double x, double y, double z, const char* text, uint32_t colour, double shift);

    ILvx3DFontOwner* m_owner = nullptr;
    int m_listBase = 0;
    std::string m_faceName;
    int m_pointSizeTenths = 0;
    int m_glyphCount = 0;
    int m_built = 0;
};
