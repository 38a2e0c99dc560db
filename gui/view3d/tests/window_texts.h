// The window texts a recording facade saw drawn: a font draws one with the model-view matrix
// pushed and made the identity (glPushMatrix, then glLoadIdentity), its raster position, then
// its glyph lists, until the matrix is popped.
#pragma once

#include <string>
#include <vector>

#include "gui/view3d/gl_recorder.h"

namespace lvxtest {

struct SWindowText {
    double x = 0, y = 0; // the window pixel of the raster position
    std::string text;    // the codes drawn
};

inline std::vector<SWindowText> RecordedWindowTexts(const CLvxGLRecorder& gl) {
    std::vector<SWindowText> texts;
    const std::vector<SLvxGLEvent>& events = gl.Events();
    bool window = false;
    const SLvxGLEvent* raster = nullptr;
    for (size_t i = 0; i < events.size(); ++i) {
        const SLvxGLEvent& e = events[i];
        if (e.call == "glLoadIdentity" && i > 0 && events[i - 1].call == "glPushMatrix")
            window = true;
        else if (e.call == "glPopMatrix")
            window = false;
        else if (e.call == "glRasterPos3d")
            raster = &e;
        else if (e.call == "glCallLists" && window && raster != nullptr) {
            SWindowText t;
            t.x = raster->args[3];
            t.y = raster->args[4];
            for (size_t k = 2; k < e.args.size(); ++k)
                t.text += char(e.args[k]);
            texts.push_back(t);
        }
    }
    return texts;
}

} // namespace lvxtest
