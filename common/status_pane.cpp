/*
 * Passes the lines of nested work blocks to one registered pane, using a depth count to tell the
 * outermost block from inner ones. With no pane registered a call returns before the depth
 * changes, so a block's open and close must both see a pane or both see none.
 */
#include "common/status_pane.h"

#include <ostream>

namespace {

IStatusPane* g_pane = nullptr;
// Nesting depth of the open blocks, and whether the pane was cleared or filled already in
// the current outermost block (GUI thread only, like the pane).
int g_depth = 0;
bool g_filled = false;

void WriteLine(std::ostream& out, const std::string& text) {
    out << text;
    if (text.empty() || text.back() != '\n')
        out << '\n';
    out.flush();
}

} // namespace

void SetStatusPane(IStatusPane* pane) {
    g_pane = pane;
}

IStatusPane* GetStatusPane() {
    return g_pane;
}

void WriteStatusPane(const char* text, int mode) {
    IStatusPane* pane = g_pane;
    if (pane == nullptr)
        return;
    switch (mode) {
    case 1:
        if (++g_depth == 1) {
            if (text != nullptr) {
                pane->ShowNotice(text, false);
                g_filled = true;
            } else {
                // The old text stays until the block's first line arrives, so a block that writes
                // nothing does not blank the pane.
                g_filled = false;
            }
        }
        break;
    case 0:
        if (g_depth <= 0 || text == nullptr)
            return;
        if (!g_filled) {
            pane->ShowNotice("", false);
            g_filled = true;
        }
        pane->AppendText(text);
        break;
    case 2:
        if (g_depth <= 0)
            return;
        if (--g_depth == 0 && text != nullptr)
            pane->AppendText(text);
        break;
    default:
        break;
    }
}

void CConsoleStatusPane::ShowNotice(const std::string& text, bool beep) {
    if (beep)
        m_out << '\a';
    // Clearing the pane at a block's start passes an empty text, which must not print a blank
    // line.
    if (!text.empty())
        WriteLine(m_out, text);
}

void CConsoleStatusPane::AppendText(const std::string& text) {
    WriteLine(m_out, text);
}
