// CStatusText: the text of the status pane, as the status view edits it.
//
// The Solver conversation and long operations write their progress into the status pane a line
// at a time, replace the last line while a value counts up, or start a new text. The text is
// kept with LF line ends, and a line end counts as one character; positions are character
// indices (not bytes). After every change the text ends with a line end and an empty last line
// (an empty text stays empty), so that appending always starts a new line:
//
//   CStatusText t;
//   t.AppendText("Calculation started");       // "Calculation started\n"
//   t.AppendText("Step 1 of 3");               // "...started\nStep 1 of 3\n"
//   t.ReplaceLastLine("Step 2 of 3");          // "...started\nStep 2 of 3\n"
//
// Texts given in UTF-8; a CR LF or a lone CR in them is one line end.
#pragma once

#include <string>

class CStatusText {
public:
    // Replaces the whole text.
    void SetText(const std::string& text);
    // Adds the text as new lines at the end (inserted at the start of the empty last line).
    void AppendText(const std::string& text);
    // Replaces the last line that holds text (the line before the empty last one).
    void ReplaceLastLine(const std::string& text);
    // The primitives: positions below 0 stand for the end, positions past the end are the end;
    // from and to may come in either order. Afterwards the caret stands behind the new text.
    void InsertText(const std::string& text, int position);
    void ReplaceRange(const std::string& text, int from, int to);

    // The position of (line, column): a negative line counts from the end (-1 the last line),
    // one still negative gives 0 and one past the end the end; a negative column counts from
    // the line's end (-1 its end), and the column is limited to the line's length.
    int PositionOf(int line, int column) const;
    // The number of lines (a text of n line ends has n + 1).
    int GetLineCount() const;
    // The number of characters.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    // The caret after the last change: behind the text it put in.
    int GetCaret() const { return m_caret; }

    std::string GetText() const;
    // Line `line` (0 the first) without its line end; empty past the end.
    std::string GetLine(int line) const;

private:
    std::u32string m_text;
    int m_caret = 0;
};
