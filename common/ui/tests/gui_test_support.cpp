#include "common/ui/tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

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
