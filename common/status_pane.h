// The status pane of the main window, and the block writer that fills it.
//
// WriteStatusPane collects the lines of one outermost block of work into the pane: the pane
// is cleared at the first line of a block and keeps every line of it, nested blocks included;
// lines written outside any block are dropped. The interactive program registers its status
// view (IStatusPane) with SetStatusPane; a console program may register a CConsoleStatusPane.
#pragma once

#include <iosfwd>
#include <string>

class IStatusPane {
public:
    virtual ~IStatusPane() = default;
    // Makes the pane visible and replaces its whole text (a line break is added when the text
    // lacks a closing one); sounds the default beep when `beep`.
    virtual void ShowNotice(const std::string& text, bool beep) = 0;
    // Adds `text` as a new line at the end; the pane's visibility is not changed.
    virtual void AppendText(const std::string& text) = 0;
    // Replaces the last line that holds text (a counter going up); a pane that cannot change
    // what it wrote (a console) adds the text as a new line.
    virtual void ReplaceLastLine(const std::string& text) { AppendText(text); }
};

// The status view of the main window (null: no main window or no status view); not owned.
void SetStatusPane(IStatusPane* pane);
IStatusPane* GetStatusPane();

// mode 1 opens a block (with `text`: shows it as the pane's new text), mode 0 writes a line,
// mode 2 closes a block (with `text`: adds it as a last line); other modes do nothing.
void WriteStatusPane(const char* text, int mode);

// A block of WriteStatusPane for the lines of one operation, closed on every way out of it.
class CStatusPaneBlock {
public:
    CStatusPaneBlock() { WriteStatusPane(nullptr, 1); }
    ~CStatusPaneBlock() { WriteStatusPane(nullptr, 2); }
    CStatusPaneBlock(const CStatusPaneBlock&) = delete;
    CStatusPaneBlock& operator=(const CStatusPaneBlock&) = delete;
};

// While it lives no pane is registered: the lines of work whose notices nobody is to see (a
// trial on a scratch copy, a project rebuilt from its defaults) go nowhere.
class CQuietStatusPane {
public:
    CQuietStatusPane() : m_pane(GetStatusPane()) { SetStatusPane(nullptr); }
    ~CQuietStatusPane() { SetStatusPane(m_pane); }
    CQuietStatusPane(const CQuietStatusPane&) = delete;
    CQuietStatusPane& operator=(const CQuietStatusPane&) = delete;

private:
    IStatusPane* m_pane;
};

// Writes the pane's lines to a text stream: a notice as it is, each appended text as a line.
class CConsoleStatusPane : public IStatusPane {
public:
    explicit CConsoleStatusPane(std::ostream& out) : m_out(out) {}
    void ShowNotice(const std::string& text, bool beep) override;
    void AppendText(const std::string& text) override;

private:
    std::ostream& m_out;
};
