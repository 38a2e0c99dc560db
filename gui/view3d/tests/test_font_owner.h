// A stand-in for the picture controls in the tests of texts: it builds each glyph list as a
// bitmap of a small 5 x 7 pixel font drawn at twice its size (10 x 14 pixels, advance 12),
// through the current facade, and remembers every request.
#pragma once

#include <vector>

#include "gui/view3d/lvx3d_font.h"

namespace lvxtest {

class CTestFontOwner : public ILvx3DFontOwner {
public:
    static constexpr int kGlyphWidth = 10;
    static constexpr int kGlyphHeight = 14;
    static constexpr int kAdvance = 12;

    struct SBuild {
        CLvx3DFont* font;
        int first, last, listBase;
    };

    void BuildFontLists(CLvx3DFont& font, int firstGlyph, int lastGlyph, int listBase) override;
    // Every glyph advances by kAdvance.
    double GetGlyphAdvance(const CLvx3DFont& font, int code) override;

    std::vector<SBuild> builds;
};

} // namespace lvxtest
