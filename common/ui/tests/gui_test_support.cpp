#include "common/ui/tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <typeinfo>

using namespace std::chrono_literals;

namespace lvxtest {

namespace {

// How long a dialog may stay open after its action ran, and how long a file dialog may take to
// take a path, before the test is failed and the dialog cancelled.
constexpr auto kDialogGrace = 5s;
constexpr auto kFileDialogGrace = 12s;
// A path typed into an open dialog that is still open this long after is typed again: the
// desktop's chooser may not have taken the keyboard yet when the first keys came.
constexpr auto kRetypeAfter = 1500ms;
// How often the actions look at their dialogs.
constexpr int kTickMs = 20;

bool g_up = false;

std::vector<std::function<void()>>& PumpHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// ---- the script of modal dialogs

enum class EEntryKind { Act, Answer, File };

struct SEntry {
    EEntryKind kind = EEntryKind::Act;
    std::function<void(wxDialog*)> act; // Act, and the inspection of Answer
    int result = wxID_CANCEL;           // Answer
    std::string path;                   // File
};

std::deque<SEntry>& Script() {
    static std::deque<SEntry> script;
    return script;
}

std::string TitleOf(wxDialog* dialog) {
    const std::string title(dialog->GetTitle().utf8_str());
    return title.empty() ? std::string(wxString(dialog->GetClassInfo()->GetClassName()).utf8_str())
                         : title;
}

void End(wxDialog* dialog, int id) {
    // Through the button event, as a click ends it: native dialogs (the file dialog) take
    // their result from there.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog);
    dialog->ProcessWindowEvent(click);
    if (dialog->IsModal())
        dialog->EndModal(id);
}

// Acts on one shown dialog: a timer of its own, so that it is served in every nested loop,
// also in one opened by another action's handler.
class CDialogAction : public wxTimer {
public:
    CDialogAction(wxDialog* dialog, SEntry entry) : m_dialog(dialog), m_entry(std::move(entry)) {
        Start(kTickMs);
    }
    wxDialog* Dialog() const { return m_dialog; }
    void Gone() {
        m_dialog = nullptr;
        Stop();
    }

    void Notify() override {
        if (m_dialog == nullptr)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!m_started) {
            if (!m_dialog->IsShown())
                return;
            // Shown: a few more ticks so that it is laid out, mapped and painted.
            if (++m_shownTicks < 3)
                return;
            m_started = true;
            m_since = now;
            Begin();
            return;
        }
        if (m_typed && now - m_typedAt > kRetypeAfter) {
            TypePath();
            return;
        }
        if (m_entry.kind == EEntryKind::File && !m_confirmed) {
            auto* files = dynamic_cast<wxFileDialog*>(m_dialog);
            if (files != nullptr && files->HasFlag(wxFD_SAVE) &&
                std::string(files->GetPath().utf8_str()) == m_entry.path) {
                m_confirmed = true;
                m_since = now;
                End(m_dialog, wxID_OK);
                return;
            }
        }
        if (now - m_since > (m_entry.kind == EEntryKind::File ? kFileDialogGrace : kDialogGrace)) {
            ADD_FAILURE() << "the dialog \"" << TitleOf(m_dialog)
                          << "\" was still open after its scripted answer; cancelled";
            wxDialog* dialog = m_dialog;
            Gone();
            End(dialog, wxID_CANCEL);
        }
    }

private:
    void Begin() {
        switch (m_entry.kind) {
        case EEntryKind::Act: {
            wxDialog* dialog = m_dialog;
            m_entry.act(dialog); // may end the dialog, and nested ones, before it returns
            m_since = std::chrono::steady_clock::now();
            break;
        }
        case EEntryKind::File: {
            auto* files = dynamic_cast<wxFileDialog*>(m_dialog);
            if (files == nullptr) {
                ADD_FAILURE() << "a file dialog was scripted, \"" << TitleOf(m_dialog)
                              << "\" opened; cancelled";
                End(m_dialog, wxID_CANCEL);
                break;
            }
            if (m_entry.path.empty()) {
                End(m_dialog, wxID_CANCEL);
                break;
            }
            if (files->HasFlag(wxFD_SAVE)) {
                // The name of a save dialog can be set; it is confirmed once the dialog holds it.
                files->SetPath(wxString::FromUTF8(m_entry.path.c_str()));
            } else {
                TypePath();
            }
            break;
        }
        case EEntryKind::Answer:
            break;
        }
    }

    // An open dialog takes a typed path: the location field (Ctrl+L, which selects what it
    // holds, so a second attempt replaces the first), the path, Enter.
    void TypePath() {
        wxUIActionSimulator keys;
        keys.Char('l', wxMOD_CONTROL);
        keys.Text(m_entry.path.c_str());
        keys.Char(WXK_RETURN);
        m_typed = true;
        m_typedAt = std::chrono::steady_clock::now();
    }

    wxDialog* m_dialog;
    SEntry m_entry;
    bool m_typed = false;
    std::chrono::steady_clock::time_point m_typedAt;
    bool m_started = false;
    bool m_confirmed = false;
    int m_shownTicks = 0;
    std::chrono::steady_clock::time_point m_since;
};

std::vector<std::unique_ptr<CDialogAction>>& Actions() {
    static std::vector<std::unique_ptr<CDialogAction>> actions;
    return actions;
}

// Sees every modal dialog before it is shown and hands it its entry of the script.
class CModalWatch : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        // A dialog whose ShowModal calls its base's (the file dialog) comes here twice: the
        // second time it already has its action.
        for (const auto& action : Actions())
            if (action->Dialog() == dialog)
                return wxID_NONE;
        if (Script().empty()) {
            ADD_FAILURE() << "an unscripted modal dialog \"" << TitleOf(dialog)
                          << "\" was opened; cancelled";
            return wxID_CANCEL;
        }
        SEntry entry = std::move(Script().front());
        Script().pop_front();
        if (entry.kind == EEntryKind::Answer) {
            if (entry.act)
                entry.act(dialog);
            return entry.result;
        }
        Actions().push_back(std::make_unique<CDialogAction>(dialog, std::move(entry)));
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        for (auto& action : Actions())
            if (action->Dialog() == dialog)
                action->Gone();
    }
};

// The wx application of the test program, set up once.
class CWxTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            return SkipAll("no display (DISPLAY is not set): window tests need one; run them "
                           "under xvfb-run");
        // Windows are read back from the X server: the X11 back end, also under Wayland.
        setenv("GDK_BACKEND", "x11", 0);
        static int argc = 1;
        static char name[] = "lvx_window_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv))
            return SkipAll("the toolkit could not open the display");
        g_up = true;
        // A failed assertion of the toolkit fails the test; its own report is a modal dialog
        // that nobody would answer.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str(), line)
                << "toolkit assertion \"" << cond.utf8_str() << "\" failed in " << func.utf8_str()
                << ": " << msg.utf8_str();
        });
        wxTheApp->OnInit();
        // The toolkit's log goes to the error stream: its window would be a modal dialog.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxInitAllImageHandlers();
        m_loop = std::make_unique<wxGUIEventLoop>();
        wxEventLoopBase::SetActive(m_loop.get());
        m_watch = std::make_unique<CModalWatch>();
        m_watch->Register();
    }
    void TearDown() override {
        if (!g_up)
            return; // nothing was set up: the tests were skipped
        Script().clear();
        Actions().clear();
        m_watch.reset();
        wxEventLoopBase::SetActive(nullptr);
        m_loop.reset();
        if (wxTheApp != nullptr)
            wxTheApp->OnExit();
        wxEntryCleanup();
        g_up = false;
    }

private:
    // No test of the program can run. GoogleTest counts tests skipped here as passed; the line
    // in its own format lets CTest (and a person) see them as skipped, with the reason.
    void SkipAll(const char* reason) {
        std::printf("[  SKIPPED ] every window test: %s\n", reason);
        std::fflush(stdout);
        GTEST_SKIP() << reason;
    }

    std::unique_ptr<wxEventLoopBase> m_loop;
    std::unique_ptr<CModalWatch> m_watch;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CWxTestEnvironment);

void DropFinishedActions() {
    auto& actions = Actions();
    for (auto it = actions.begin(); it != actions.end();) {
        if ((*it)->Dialog() == nullptr && !(*it)->IsRunning())
            it = actions.erase(it);
        else
            ++it;
    }
}

} // namespace

bool GuiAvailable() {
    return g_up;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        // The toolkit's events (timers and watched descriptors among them), then the calls
        // queued with CallAfter, then idle time (which deletes closed windows).
        for (int i = 0; loop != nullptr && i < 100 && loop->Pending(); ++i)
            loop->Dispatch();
        for (const auto& hook : PumpHooks())
            if (hook)
                hook();
        if (wxTheApp != nullptr) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
        if (wxEventLoopBase::GetActive() == loop)
            DropFinishedActions();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
}

void Pump(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

CPumpHook::CPumpHook(std::function<void()> work) : m_slot(PumpHooks().size()) {
    PumpHooks().push_back(std::move(work));
}

CPumpHook::~CPumpHook() {
    PumpHooks()[m_slot] = nullptr;
    while (!PumpHooks().empty() && !PumpHooks().back())
        PumpHooks().pop_back();
}

void OnNextModal(std::function<void(wxDialog*)> act) {
    SEntry e;
    e.kind = EEntryKind::Act;
    e.act = std::move(act);
    Script().push_back(std::move(e));
}

void AnswerNextModal(int result, std::function<void(wxDialog*)> inspect) {
    SEntry e;
    e.kind = EEntryKind::Answer;
    e.result = result;
    e.act = std::move(inspect);
    Script().push_back(std::move(e));
}

void AnswerNextFileDialog(const std::string& path) {
    SEntry e;
    e.kind = EEntryKind::File;
    e.path = path;
    Script().push_back(std::move(e));
}

size_t PendingModalScript() {
    return Script().size();
}

void ForgetModalScript() {
    Script().clear();
}

bool ClickButton(wxWindow* within, int id) {
    wxWindow* found = within->FindWindow(id);
    auto* button = dynamic_cast<wxAnyButton*>(found);
    if (button == nullptr) {
        ADD_FAILURE() << "no button " << id << " in \"" << within->GetLabel().utf8_str() << "\"";
        return false;
    }
    if (!button->IsShownOnScreen() || !button->IsEnabled()) {
        ADD_FAILURE() << "button " << id << " (\"" << button->GetLabel().utf8_str()
                      << "\") cannot be clicked: " << (button->IsEnabled() ? "hidden" : "disabled");
        return false;
    }
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
}

std::vector<wxWindow*> VisibleDescendants(wxWindow* top) {
    std::vector<wxWindow*> found;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            found.push_back(child);
            walk(child);
        }
    };
    walk(top);
    return found;
}

namespace {

// The class of a window as the language names it (a class of our own included).
std::string ClassOf(wxWindow* w) {
    const char* mangled = typeid(*w).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// What a person sees of a control, for the failure messages: its class, id and text.
std::string Describe(wxWindow* w) {
    std::ostringstream out;
    out << ClassOf(w) << " " << w->GetId();
    wxString text = w->GetLabel();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        text = edit->GetValue();
    else if (auto* combo = dynamic_cast<wxComboBox*>(w))
        text = combo->GetValue();
    else if (auto* list = dynamic_cast<wxChoice*>(w))
        text = list->GetStringSelection();
    if (!text.empty())
        out << " \"" << text.utf8_string() << "\"";
    return out.str();
}

std::string Describe(const wxRect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// A window's rectangle on the screen: its place in its parent's client area (which a scrolled
// parent has moved), its whole size. The toolkit gives a window with a client area of its own
// inside (a group box with children) the screen place of that area, so the place is taken from
// the parent; only a notebook's pages, which the notebook places itself, report their own.
wxRect ScreenRectOf(wxWindow* w) {
    wxWindow* parent = w->GetParent();
    if (w->IsTopLevel() || parent == nullptr || dynamic_cast<wxBookCtrlBase*>(parent) != nullptr)
        return w->GetScreenRect();
    return wxRect(parent->ClientToScreen(w->GetPosition()), w->GetSize());
}

// The room the children of `parent` have, on the screen: its client area, and for a frame
// also its status bar and tool bar, which lie outside it.
wxRect RoomOf(wxWindow* parent) {
    wxRect room(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
    if (auto* frame = dynamic_cast<wxFrame*>(parent)) {
        wxWindow* bars[] = {frame->GetStatusBar(), frame->GetToolBar()};
        for (wxWindow* bar : bars)
            if (bar != nullptr && bar->IsShown())
                room.Union(ScreenRectOf(bar));
    }
    return room;
}

// Windows that draw a frame around the siblings inside them: group boxes and etched frames,
// and a bare window (the sunken frame of a parameter edit field, which its edit lies in).
bool IsHolder(wxWindow* w) {
    // The language's type, not the toolkit's class information, which a class of our own
    // without it reports as its base's.
    return dynamic_cast<wxStaticBox*>(w) != nullptr || typeid(*w) == typeid(wxWindow);
}

// The size a text needs in the font of `w`: its longest line (without trailing blanks) across,
// and down to the last row of its ink when it is drawn from the top (a line's descent and
// leading below the ink may go).
wxSize TextSize(wxWindow* w, const wxString& text) {
    std::vector<wxString> lines;
    int width = 0;
    for (wxString line : wxSplit(text, '\n', '\0')) {
        line.Trim(true);
        width = std::max(width, line.empty() ? 0 : w->GetTextExtent(line).x);
        lines.push_back(line);
    }
    const int lineHeight = w->GetTextExtent("Ag").y;
    const wxSize area(width + 4, lineHeight * static_cast<int>(lines.size()) + 4);
    const wxImage drawn = Render(area, [&](wxDC& dc) {
        dc.SetFont(w->GetFont());
        dc.SetTextForeground(*wxBLACK);
        for (size_t i = 0; i < lines.size(); ++i)
            dc.DrawText(lines[i], 0, lineHeight * static_cast<int>(i));
    });
    const wxRect ink = InkBounds(drawn, wxRect(area));
    return wxSize(width, ink.IsEmpty() ? 0 : ink.GetBottom() + 1);
}

// The size the toolkit gives the control for what it shows, whatever size it was made with
// (a size given at creation is also its minimum, which the best size never goes below).
wxSize NaturalSize(wxWindow* w) {
    const wxSize minimum = w->GetMinSize();
    w->SetMinSize(wxDefaultSize);
    w->InvalidateBestSize();
    const wxSize natural = w->GetBestSize();
    w->SetMinSize(minimum);
    w->InvalidateBestSize();
    return natural;
}

// The size `w` needs to show its text whole; (0, 0) where it shows none.
wxSize NeededForText(wxWindow* w) {
    // The frame line on each side of a button's or a group box's text: the toolkit's padding
    // around it may go (a button fitted exactly keeps no more).
    constexpr int kFrameLines = 2;
    const wxString label = wxControl::RemoveMnemonics(w->GetLabel());
    if (dynamic_cast<wxStaticTextBase*>(w) != nullptr)
        return TextSize(w, label);
    if (dynamic_cast<wxAnyButton*>(w) != nullptr || dynamic_cast<wxStaticBox*>(w) != nullptr) {
        if (label.empty())
            return wxSize(0, 0);
        const wxSize text = TextSize(w, label);
        return wxSize(text.x + kFrameLines, text.y);
    }
    if (dynamic_cast<wxCheckBox*>(w) != nullptr || dynamic_cast<wxRadioButton*>(w) != nullptr)
        return NaturalSize(w);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
        if (edit->IsMultiLine())
            return wxSize(0, 0);
        // An empty edit still holds a digit; any holds a capital and a descender.
        const wxString value = edit->GetValue();
        const int text = TextSize(w, value.empty() ? wxString("0") : value).x;
        const int line = TextSize(w, "Ag").y;
        // A frameless edit draws its text from its first pixel on (and keeps one for the
        // caret); a framed one keeps the toolkit's padding inside its frame.
        const int width =
            edit->HasFlag(wxBORDER_NONE) ? text + 2 : edit->GetSizeFromTextSize(text).x;
        return wxSize(width, line);
    }
    // A combo box is a drop-down list with an edit on this toolkit: asked first.
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        const wxString shown = combo->GetValue();
        return shown.empty() ? wxSize(0, 0)
                             : wxSize(combo->GetSizeFromTextSize(TextSize(w, shown).x).x, 0);
    }
    if (auto* list = dynamic_cast<wxChoice*>(w)) {
        const wxString shown = list->GetStringSelection();
        return shown.empty() ? wxSize(0, 0)
                             : wxSize(list->GetSizeFromTextSize(TextSize(w, shown).x).x, 0);
    }
    return wxSize(0, 0);
}

std::vector<wxWindow*> ShownChildren(wxWindow* parent) {
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            shown.push_back(child);
    return shown;
}

} // namespace

void ExpectNotCutOff(wxWindow* window) {
    if (window == nullptr) {
        ADD_FAILURE() << "no window to look at";
        return;
    }
    const wxRect at = ScreenRectOf(window);
    if (window->IsTopLevel()) {
        const int display = wxDisplay::GetFromWindow(window);
        const wxRect screen =
            wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
        if (!screen.Contains(window->GetScreenRect()))
            ADD_FAILURE() << Describe(window) << " at " << Describe(window->GetScreenRect())
                          << " is not on its display " << Describe(screen);
    } else if (window->GetParent() != nullptr && !RoomOf(window->GetParent()).Contains(at)) {
        ADD_FAILURE() << Describe(window) << " at " << Describe(at) << " is not inside its parent "
                      << Describe(RoomOf(window->GetParent()));
    }

    std::vector<wxWindow*> parents{window};
    for (wxWindow* w : VisibleDescendants(window))
        parents.push_back(w);
    for (wxWindow* parent : parents) {
        const wxRect room = RoomOf(parent);
        const std::vector<wxWindow*> children = ShownChildren(parent);
        for (wxWindow* w : children) {
            const wxRect r = ScreenRectOf(w);
            if (!room.Contains(r))
                ADD_FAILURE() << Describe(w) << " at " << Describe(r)
                              << " is cut off by its parent " << Describe(parent) << " "
                              << Describe(room);
            const wxSize need = NeededForText(w);
            if (r.width < need.x || r.height < need.y)
                ADD_FAILURE() << Describe(w) << " is " << r.width << " x " << r.height
                              << ": its text needs " << need.x << " x " << need.y;
        }
        for (size_t i = 0; i < children.size(); ++i) {
            const wxRect a = ScreenRectOf(children[i]);
            if (a.IsEmpty())
                continue;
            for (size_t j = i + 1; j < children.size(); ++j) {
                const wxRect b = ScreenRectOf(children[j]);
                if (b.IsEmpty() || !a.Intersects(b))
                    continue;
                if ((IsHolder(children[i]) && a.Contains(b)) ||
                    (IsHolder(children[j]) && b.Contains(a)))
                    continue;
                ADD_FAILURE() << Describe(children[i]) << " at " << Describe(a) << " and "
                              << Describe(children[j]) << " at " << Describe(b) << " overlap";
            }
        }
    }
}

wxImage CaptureWindow(wxWindow* window) {
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(100ms);
    const wxSize size = window->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return wxImage();
    wxBitmap bitmap(size);
    {
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

wxImage Render(const wxSize& size, const std::function<void(wxDC&)>& paint,
               const wxColour& background) {
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        paint(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool IsInk(const wxImage& image, int x, int y, int threshold) {
    return image.GetRed(x, y) < threshold && image.GetGreen(x, y) < threshold &&
           image.GetBlue(x, y) < threshold;
}

int CountInk(const wxImage& image, const wxRect& area, int threshold) {
    const wxRect r = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            n += IsInk(image, x, y, threshold) ? 1 : 0;
    return n;
}

wxRect InkBounds(const wxImage& image, const wxRect& area, int threshold) {
    const wxRect r = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    int left = r.x + r.width, top = r.y + r.height, right = r.x - 1, bottom = r.y - 1;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (IsInk(image, x, y, threshold)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return wxRect();
    return wxRect(left, top, right - left + 1, bottom - top + 1);
}

std::string SaveScreenshot(const wxImage& image, const std::string& name) {
    const char* folder = std::getenv("LVX_SCREENSHOT_DIR");
    const std::filesystem::path dir = folder != nullptr && *folder != '\0'
                                          ? std::filesystem::path(folder)
                                          : std::filesystem::current_path() / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string path = (dir / (name + ".png")).string();
    if (!image.IsOk() || !image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG))
        return std::string();
    return path;
}

} // namespace lvxtest
