// The test support of every window test of the suite (library lvx_common_ui_testing): real
// windows under a display (Xvfb in CI), used as a person uses them.
//
// Linking the library into a test program sets the toolkit up once for the program, before the
// first test (a GoogleTest environment): the wx application, an active event loop, the image
// handlers (PNG), and a watch over every modal dialog. Without a display every test of the
// program is skipped with the reason. Register the program with
// lvx_add_test(... LIBS <the libraries it tests> lvx_common_ui_testing NEEDS_DISPLAY): each of
// its tests then runs on an Xvfb display of its own (cmake/with-private-display.sh), and the
// layering check sees the tested libraries named (it does not look through the support, an
// object library).
//
// A test drives the windows directly and pumps the toolkit's loop until what it waits for has
// happened:
//
//   auto* frame = new CMyFrame;  frame->Show();
//   ASSERT_TRUE(lvxtest::PumpUntil([&] { return frame->IsLoaded(); }));
//
// Modal dialogs are answered by a script, one entry per dialog, in the order they open:
//
//   lvxtest::OnNextModal([](wxDialog* d) {                  // acts while it is shown
//       lvxtest::FindChild<wxTextCtrl>(d, 1227)->SetValue("Table 1");
//       lvxtest::ClickButton(d, wxID_OK);
//   });
//   lvxtest::AnswerNextModal(wxID_YES);                    // not shown; ShowModal gives wxID_YES
//   lvxtest::AnswerNextFileDialog("/tmp/a.grt");           // chooses the file, as typed
//   view->OnFileOpen();
//   EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
//
// A modal dialog nobody scripted fails the test and is cancelled at once, a dialog still open
// several seconds after its action ran is cancelled and fails the test, and a failed assertion
// of the toolkit fails the test instead of showing its report: a test never hangs on a dialog.
//
// Pictures are checked by their pixels: CaptureWindow reads a shown window back from the screen,
// Render draws into a bitmap; SaveScreenshot writes a PNG to look at.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class wxDC;
class wxDialog;

namespace lvxtest {

// ---- the application

// True once the toolkit is set up (false: the program's tests are being skipped).
bool GuiAvailable();

// ---- the loop

// Handles what the loop has (the toolkit's events and timers, calls queued with CallAfter,
// idle time, which deletes closed windows, and every pump hook) until `done` holds; false after
// the time-out. Inside a modal dialog's action it pumps that dialog's loop.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Pumps for a while.
void Pump(std::chrono::milliseconds duration);

// Work added to every pump round while the hook lives (say, a message-queue bridge's
// DispatchPending).
class CPumpHook {
public:
    explicit CPumpHook(std::function<void()> work);
    ~CPumpHook();
    CPumpHook(const CPumpHook&) = delete;
    CPumpHook& operator=(const CPumpHook&) = delete;

private:
    size_t m_slot;
};

// ---- modal dialogs (each call scripts the next modal dialog not yet scripted)

// Runs `act` on the dialog while it is shown, inside its modal loop; `act` ends it (a click on
// OK, EndModal) and may script and open further dialogs.
void OnNextModal(std::function<void(wxDialog*)> act);
// The dialog is not shown: `inspect` (when given) sees it, and its ShowModal returns `result`.
// The way to answer the desktop's own dialogs (a wxMessageDialog) that the toolkit draws
// itself.
void AnswerNextModal(int result, std::function<void(wxDialog*)> inspect = {});
// The next dialog is a file dialog: `path` is chosen in it as a person would (typed into an
// open dialog, entered as the name of a save dialog) and the dialog confirmed; an empty path
// cancels it. ASCII paths only (they are typed). A save dialog takes the path without the
// desktop's question whether to replace an existing file.
void AnswerNextFileDialog(const std::string& path);
// Script entries no dialog has taken yet; ForgetModalScript drops them.
size_t PendingModalScript();
void ForgetModalScript();

// ---- controls

// Clicks the button with `id` among the descendants of `within`, as the mouse would: the
// button's click event, handled by the button and its parents. Fails the test, and returns
// false, when there is no such button or it cannot be clicked (hidden or disabled).
bool ClickButton(wxWindow* within, int id);

// The descendants of `parent` of type T, depth first in creation order.
template <class T> std::vector<T*> ChildrenOf(wxWindow* parent) {
    std::vector<T*> found;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (auto* c = dynamic_cast<T*>(child))
                found.push_back(c);
            walk(child);
        }
    };
    walk(parent);
    return found;
}

// The descendant of `parent` with `id`, when it is a T; else null.
template <class T> T* FindChild(wxWindow* parent, int id) {
    return dynamic_cast<T*>(parent->FindWindow(id));
}

// The descendants a person can see: shown, with every parent up to `top` shown.
std::vector<wxWindow*> VisibleDescendants(wxWindow* top);

// ---- layout

// Nothing of `window` is hidden from a person; each fault fails the test, naming the control
// by class, id and text:
//   - `window` lies on its display (a top-level window) or inside its parent's client area,
//     and every shown control inside it lies inside its parent's client area (a top-level
//     parent's bars included);
//   - every control that shows a text shows it at full size: a static text is as wide as its
//     longest line and as high as its lines' ink; a button or a group box holds its text
//     between its frame lines (the toolkit's padding may go); a check box or radio button is
//     as large as the toolkit makes it for its text; a one-line edit and a drop-down list are
//     as wide as the toolkit makes them for the text they show (an empty edit for a digit),
//     and an edit is as high as a capital and a descender;
//   - no shown control lies over a shown sibling, except that a group box, an etched frame or
//     a bare frame window (the sunken frame of a parameter edit field) holds the siblings that
//     lie wholly inside it.
// Only what is shown counts: the current page of a notebook, not the others.
void ExpectNotCutOff(wxWindow* window);

// ---- pictures

// The client area of a shown window as it is on the screen, once pending paints are done.
wxImage CaptureWindow(wxWindow* window);
// A bitmap of `size` filled with `background`, drawn by `paint` through a memory DC.
wxImage Render(const wxSize& size, const std::function<void(wxDC&)>& paint,
               const wxColour& background = *wxWHITE);
wxColour PixelAt(const wxImage& image, int x, int y);
// Dark enough to be ink on white paper: every channel below `threshold`.
bool IsInk(const wxImage& image, int x, int y, int threshold = 160);
// The number of ink pixels in `area` (clipped to the image).
int CountInk(const wxImage& image, const wxRect& area, int threshold = 160);
// The smallest rectangle holding every ink pixel of `area`; empty when there is none.
wxRect InkBounds(const wxImage& image, const wxRect& area, int threshold = 160);

// Writes `image` as "<name>.png" into the screenshot folder ($LVX_SCREENSHOT_DIR, else
// "screenshots" in the current folder, which is the test's build folder) and returns its path;
// empty when it could not be written.
std::string SaveScreenshot(const wxImage& image, const std::string& name);

} // namespace lvxtest
