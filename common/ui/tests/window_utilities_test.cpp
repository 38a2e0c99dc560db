// The off-screen surface, the hyperlink, the message box of the program-wide reporter, and the
// window test support itself (scripted modal dialogs, file dialogs, the not-cut-off check).
#include "common/message_reporter.h"
#include "common/string_resources.h"
#include "common/ui/shadow_dc.h"
#include "common/ui/static_link.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_message_reporter.h"
#include "common/ui/wx_text.h"
#include "platform/desktop_open.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::ClickButton;
using lvxtest::OnNextModal;

// ---- CShadowDC

TEST(ShadowDC, PrepareKeepsASurfaceOfTheSameSizeAndRefusesAnEmptyOne) {
    // The target only has to be a valid device: Prepare gets one with each request, and a null one
    // is refused before any surface exists. The target's own 64 x 48 pixels matter only in the
    // last step, when a blit is tried without a surface.
    wxBitmap targetBitmap(64, 48, 24);
    wxMemoryDC target(targetBitmap);
    CShadowDC shadow;
    EXPECT_FALSE(shadow.Prepare(nullptr, wxSize(10, 10)));
    ASSERT_TRUE(shadow.Prepare(&target, wxSize(40, 30)));
    wxMemoryDC* first = shadow.GetDC();
    ASSERT_NE(first, nullptr);
    // Red marks the surface for the next step. An equal pointer alone would not show that the
    // pixels survived, so (20, 15), the middle of the 40 x 30 surface, is read back as well.
    first->SetBackground(*wxRED_BRUSH);
    first->Clear();
    // The same size: the same surface, with what was drawn on it.
    ASSERT_TRUE(shadow.Prepare(&target, wxSize(40, 30)));
    EXPECT_EQ(shadow.GetDC(), first);
    wxColour kept;
    shadow.GetDC()->GetPixel(20, 15, &kept);
    EXPECT_EQ(kept, *wxRED);
    // Another size: a new surface of that size.
    ASSERT_TRUE(shadow.Prepare(&target, wxSize(20, 10)));
    EXPECT_EQ(shadow.GetSize(), wxSize(20, 10));
    // A side of 0 (a window during layout), a negative or an impossible one: no surface, and
    // a blit copies nothing.
    for (const wxSize bad : {wxSize(0, 10), wxSize(10, 0), wxSize(-1, 5), wxSize(40000, 10)}) {
        // The 20 x 10 surface is still held when the first bad size arrives, so a refusal must
        // also drop what was there: afterwards GetDC gives null and the size reads 0 x 0.
        EXPECT_FALSE(shadow.Prepare(&target, bad)) << bad.x << " x " << bad.y;
        EXPECT_EQ(shadow.GetDC(), nullptr);
        EXPECT_EQ(shadow.GetSize(), wxSize(0, 0));
    }
    // Blue is put on the target after the refusals. Pixel (5, 5) lies where the dropped 20 x 10
    // surface would have landed, so a blit of leftover pixels would show there.
    target.SetBackground(*wxBLUE_BRUSH);
    target.Clear();
    shadow.BlitTo(target);
    wxColour pixel;
    target.GetPixel(5, 5, &pixel);
    EXPECT_EQ(pixel, *wxBLUE);
}

TEST(ShadowDC, BlitToPutsTheSurfacesPixelsOnTheTarget) {
    // A pattern of random colours, drawn into the surface and copied to a larger target.
    const wxSize size(37, 23);
    wxImage pattern(size);
    // The fixed seed repeats the same number sequence on each run. Which draw becomes red, green
    // or blue is up to the compiler's order of evaluating arguments, but the expected colours are
    // read back from the pattern, so that does not matter.
    std::mt19937 random(1317);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            pattern.SetRGB(x, y, random() & 255, random() & 255, random() & 255);
    const wxImage copied = lvxtest::Render(
        wxSize(60, 40),
        [&](wxDC& target) {
            // The surface is local to the drawing callback, so it must be copied to the target
            // before the callback returns. The callback returns void, which ASSERT_TRUE needs.
            CShadowDC shadow;
            ASSERT_TRUE(shadow.Prepare(&target, size));
            shadow.GetDC()->DrawBitmap(wxBitmap(pattern), 0, 0);
            shadow.BlitTo(target);
        },
        *wxGREEN);
    // Mismatches are counted so that a wrong copy gives one failure instead of up to 2400. Of the
    // 60 x 40 pixels, 37 x 23 = 851 must match the pattern and the other 1549 must still be green,
    // which shows that the blit stays inside the surface's size.
    int differ = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const wxColour want =
                x < size.x && y < size.y
                    ? wxColour(pattern.GetRed(x, y), pattern.GetGreen(x, y), pattern.GetBlue(x, y))
                    : *wxGREEN;
            differ += lvxtest::PixelAt(copied, x, y) == want ? 0 : 1;
        }
    EXPECT_EQ(differ, 0);
}

// ---- CStaticLink

// Replaces the link's opener and beep for a test, recording both.
class StaticLinkTest : public ::testing::Test {
protected:
    // The opener and the beep are static, shared by all links, so the ones in place before are
    // kept and put back by the destructor. The string table is cleared so that id 1266 starts
    // without an address. The constructor waits until the frame is on the screen because the tests
    // read the link's pixels.
    StaticLinkTest() {
        m_opener = CStaticLink::SetOpener([this](const std::string& link) {
            // The answer is read from the fixture at the time of the click, so a test sets opens
            // before it calls Click.
            opened.push_back(link);
            return opens;
        });
        m_beep = CStaticLink::SetBeep([this] { ++beeps; });
        ClearStringResources();
        frame = new wxFrame(nullptr, wxID_ANY, "link");
        auto* panel = new wxPanel(frame);
        panel->SetBackgroundColour(*wxWHITE);
        link = new CStaticLink(panel, 1266, "Lumavex on the web", wxPoint(10, 10));
        frame->SetClientSize(300, 60);
        frame->Show();
        lvxtest::PumpUntil([this] { return frame->IsShownOnScreen(); });
    }
    ~StaticLinkTest() override {
        // The replacements capture this fixture and must be gone before it is. Destroy only
        // schedules a top-level window for deletion, so events are pumped afterwards to let that
        // happen before the next test.
        CStaticLink::SetOpener(m_opener);
        CStaticLink::SetBeep(m_beep);
        ClearStringResources();
        frame->Destroy();
        lvxtest::Pump(20ms);
    }
    void Click() {
        // The event is handed straight to the link, without a real pointer, and is handled before
        // the call returns, so callers can check the result at once. The press alone is sent; no
        // release follows.
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(link);
        down.SetPosition(wxPoint(5, 5));
        link->ProcessWindowEvent(down);
    }
    // Pixels of the link's text in a colour: blue (0, 0, 255) or purple (128, 0, 128).
    int PixelsOf(const wxColour& colour) {
        // A channel may be off by up to 29, which takes in slightly blended edge pixels. Blue and
        // purple are 128 apart in red and 127 in blue, so no pixel can count for both, and the
        // white background is 255 away from blue in red.
        const wxImage shot = lvxtest::CaptureWindow(link);
        int n = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x) {
                const wxColour c = lvxtest::PixelAt(shot, x, y);
                n += std::abs(c.Red() - colour.Red()) < 30 &&
                             std::abs(c.Green() - colour.Green()) < 30 &&
                             std::abs(c.Blue() - colour.Blue()) < 30
                         ? 1
                         : 0;
            }
        return n;
    }

    // Holds what the link asked to open, in click order. With opens left at false the opener
    // reports failure, which is the case that should beep.
    std::vector<std::string> opened;
    bool opens = false;
    int beeps = 0;
    // The frame owns the panel, and the panel owns the link, so destroying the frame releases all
    // three.
    wxFrame* frame = nullptr;
    CStaticLink* link = nullptr;

private:
    CStaticLink::FOpener m_opener;
    CStaticLink::FBeep m_beep;
};

TEST_F(StaticLinkTest, AFailedOpenBeepsAndStaysBlue) {
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_TRUE(link->GetCursor().IsOk());
    EXPECT_EQ(link->GetCurrentColour(), wxColour(0, 0, 255));
    EXPECT_GT(PixelsOf(wxColour(0, 0, 255)), 20) << "the text is drawn blue";
    opens = false;
    // The string table has no entry for the link here, so the opener receives the label.
    Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"Lumavex on the web"})) << "the window's text";
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(link->GetCurrentColour(), wxColour(0, 0, 255));
    EXPECT_GT(PixelsOf(wxColour(0, 0, 255)), 20);
    EXPECT_EQ(PixelsOf(wxColour(128, 0, 128)), 0);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "static_link_unvisited");
}

TEST_F(StaticLinkTest, TheStringTableWinsAndASuccessfulOpenTurnsPurple) {
    // The entry is added after the link was built with the same id, so the address has to be
    // looked up at the click and not in the constructor.
    SetStringResource(1266, "https://example.invalid/lumavex");
    opens = true;
    Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/lumavex"}));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(link->GetCurrentColour(), wxColour(128, 0, 128));
    EXPECT_GT(PixelsOf(wxColour(128, 0, 128)), 20) << "the text is drawn purple";
    EXPECT_EQ(PixelsOf(wxColour(0, 0, 255)), 0);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "static_link_visited");
    // The link is kept: a second click opens the same address.
    SetStringResource(1266, "https://example.invalid/other");
    Click();
    EXPECT_EQ(opened.back(), "https://example.invalid/lumavex");
}

// PATH is pointed at a temporary folder holding a small script named xdg-open, so the test sees
// what the viewer would be given without starting a real one. Refused links must return false.
TEST(StaticLink, OpenLinkHandsWebAddressesAndExistingFilesToTheViewer) {
    lvxtest::TempFolder tmp;
    // A stand-in viewer on PATH that records its argument.
    const std::string viewer = tmp.Path() + "/xdg-open";
    // The script appends, so the lines of two runs are both kept. Its interpreter has an absolute
    // path and is found although PATH names only the temporary folder. The temporary stream closes
    // at the end of the statement, so the script is complete before it is run.
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << tmp.Path() << "/seen\"\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    lvxtest::ScopedEnv path("PATH", tmp.Path());
    // The space in the name makes the file's address differ from its plain path; the expected line
    // is therefore built with platform::FileUrl.
    const std::string file = tmp.Path() + "/Read me.txt";
    std::ofstream(file) << "about";
    EXPECT_TRUE(OpenLink("https://example.invalid/a?b=c"));
    EXPECT_TRUE(OpenLink(file));
    EXPECT_FALSE(OpenLink(tmp.Path() + "/missing.txt")) << "a missing file beeps";
    EXPECT_FALSE(OpenLink("--help"));
    EXPECT_FALSE(OpenLink(""));
    const std::string expected = "https://example.invalid/a?b=c\n" + platform::FileUrl(file) + "\n";
    std::string seen;
    // OpenLink does not wait for the viewer, so the record is polled for up to 300 x 10 ms, about
    // 3 seconds. The file is opened anew on each pass because it may not exist yet or may still be
    // growing. The length tells when both lines are there, whatever their order.
    for (int i = 0; i < 300 && seen.size() < expected.size(); ++i) {
        std::this_thread::sleep_for(10ms);
        std::ifstream in(tmp.Path() + "/seen");
        std::ostringstream text;
        text << in.rdbuf();
        seen = text.str();
    }
    // The two viewers run side by side: their lines may come in either order.
    EXPECT_EQ(seen.size(), expected.size()) << seen;
    EXPECT_NE(seen.find("https://example.invalid/a?b=c\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find(platform::FileUrl(file) + "\n"), std::string::npos) << seen;
}

// ---- the message box of the reporter

struct SBoxCase {
    EMessageButtons buttons;
    EMessageAnswer defaultButton;
    EMessageIcon icon;
    std::vector<std::string> labels; // left to right
    // The answer whose button the script presses, and so also the answer ReportMessage must
    // return. It differs from the default button in three of the five cases, so returning the
    // default would be noticed.
    EMessageAnswer press;
};

std::vector<std::string> ButtonLabels(wxDialog* d) {
    // Children come in no promised screen order, so they are sorted by their left edge to compare
    // them as a person reads them. GetLabel keeps the access key's ampersand, hence "&Yes" in the
    // expected labels.
    std::vector<wxButton*> buttons = lvxtest::ChildrenOf<wxButton>(d);
    std::sort(buttons.begin(), buttons.end(),
              [](wxButton* a, wxButton* b) { return a->GetPosition().x < b->GetPosition().x; });
    std::vector<std::string> labels;
    for (wxButton* b : buttons)
        labels.push_back(FromWx(b->GetLabel()));
    return labels;
}

int IdOf(EMessageAnswer a) {
    return CMessageBoxDialog::ButtonIdOf(a);
}

TEST(MessageBox, ShowsTheCaptionTextAndButtonsAskedForAndAnswersTheButtonPressed) {
    auto* main = new wxFrame(nullptr, wxID_ANY, "Lumavex");
    main->Show();
    CWxMessageReporter reporter(main);
    // ReportMessage takes no reporter, so this scope makes the one above the program's current
    // one. It is declared after the reporter and therefore ends first, before the reporter is
    // destroyed.
    CScopedMessageReporter scope(&reporter);
    const SBoxCase cases[] = {
        {EMessageButtons::Ok, EMessageAnswer::Ok, EMessageIcon::Error, {"OK"}, EMessageAnswer::Ok},
        {EMessageButtons::OkCancel,
         EMessageAnswer::Cancel,
         EMessageIcon::Warning,
         {"OK", "Cancel"},
         EMessageAnswer::Ok},
        {EMessageButtons::YesNo,
         EMessageAnswer::No,
         EMessageIcon::Question,
         {"&Yes", "&No"},
         EMessageAnswer::Yes},
        {EMessageButtons::YesNoCancel,
         EMessageAnswer::Yes,
         EMessageIcon::Information,
         {"&Yes", "&No", "Cancel"},
         EMessageAnswer::No},
        {EMessageButtons::YesNoCancel,
         EMessageAnswer::Cancel,
         EMessageIcon::None,
         {"&Yes", "&No", "Cancel"},
         EMessageAnswer::Cancel},
    };
    int n = 0;
    for (const SBoxCase& c : cases) {
        SCOPED_TRACE(n);
        SMessageBox box;
        box.text = "The calculations for your problem\nwill be lost, continue?";
        box.caption = "Lumavex";
        box.icon = c.icon;
        box.buttons = c.buttons;
        box.defaultButton = c.defaultButton;
        // Case 3 alone stays on top and case 4 alone has no owner. Both lines use n before it is
        // raised for the screenshot's name, so the first case has index 0 and the picture
        // message_box_0.
        box.keepAbove = n == 3;
        box.owner = n == 4 ? EMessageOwner::None : EMessageOwner::MainWindow;
        const std::string shot = "message_box_" + std::to_string(n++);
        // The script is queued first because ReportMessage blocks until the box is answered.
        // Captured references stay valid, as the box closes within this pass. A failed ASSERT_NE
        // leaves only the lambda: the box is then unanswered and the test support reports it as
        // still open.
        OnNextModal([&, shot](wxDialog* d) {
            EXPECT_EQ(d->GetTitle(), "Lumavex");
            auto* text = lvxtest::FindChild<wxStaticText>(d, CMessageBoxDialog::kTextId);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(FromWx(text->GetLabel()), box.text);
            EXPECT_EQ(ButtonLabels(d), c.labels);
            EXPECT_EQ(d->FindWindow(CMessageBoxDialog::kIconId) != nullptr,
                      c.icon != EMessageIcon::None);
            // The default button takes Enter and has the focus.
            wxWindow* defaultButton = d->FindWindow(IdOf(c.defaultButton));
            EXPECT_EQ(d->GetDefaultItem(), defaultButton);
            EXPECT_EQ(wxWindow::FindFocus(), defaultButton);
            EXPECT_EQ(d->HasFlag(wxSTAY_ON_TOP), box.keepAbove);
            EXPECT_EQ(d->GetParent(), box.owner == EMessageOwner::MainWindow ? main : nullptr);
            const wxRect client(wxPoint(0, 0), d->GetClientSize());
            for (wxWindow* w : lvxtest::VisibleDescendants(d))
                EXPECT_TRUE(client.Contains(wxRect(w->GetPosition(), w->GetSize())));
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), shot);
            ClickButton(d, IdOf(c.press));
        });
        EXPECT_EQ(ReportMessage(box), c.press);
    }
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    main->Destroy();
}

TEST(MessageBox, OnlyABoxWithCancelOrALoneOkCanBeClosedWithoutAButton) {
    CWxMessageReporter reporter;
    SMessageBox box;
    box.text = "Results with specified name already exist.\nPlease specify another name";
    box.caption = "Lumavex";
    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::No;
    OnNextModal([](wxDialog* d) {
        // With Yes and No alone, closing has no answer it could stand for, so the box must stay
        // modal until a button is pressed.
        d->Close(); // the close box, Escape: refused
        EXPECT_TRUE(d->IsModal());
        ClickButton(d, wxID_YES);
    });
    EXPECT_EQ(reporter.ShowMessage(box), EMessageAnswer::Yes);
    box.buttons = EMessageButtons::YesNoCancel;
    // The default is still No from above, so the Cancel returned here comes from closing the box
    // and not from its default button.
    OnNextModal([](wxDialog* d) { d->Close(); });
    EXPECT_EQ(reporter.ShowMessage(box), EMessageAnswer::Cancel);
    box.buttons = EMessageButtons::Ok;
    OnNextModal([](wxDialog* d) { d->Close(); });
    EXPECT_EQ(reporter.ShowMessage(box), EMessageAnswer::Ok);
}

TEST(MessageBox, LongTextWrapsWithinTheScreenAndAnotherThreadGetsTheDefault) {
    CWxMessageReporter reporter;
    SMessageBox box;
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Error;
    // This makes 40 x 53 = 2120 characters without a line break, so the box can keep to a width of
    // 800 only by wrapping the text itself.
    for (int i = 0; i < 40; ++i)
        box.text += "LVX Kernel ERROR: the border profile cannot be built ";
    OnNextModal([](wxDialog* d) {
        EXPECT_LE(d->GetSize().x, 800);
        EXPECT_TRUE(wxRect(wxPoint(0, 0), wxGetDisplaySize()).Contains(d->GetScreenRect()));
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "message_box_long");
        ClickButton(d, wxID_OK);
    });
    EXPECT_EQ(reporter.ShowMessage(box), EMessageAnswer::Ok);

    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::No;
    // Starts as Yes so that No proves the thread's call wrote it. No modal script is queued: off
    // the main thread the reporter must print the text and return the default. The main thread
    // sits in join, so a reporter that waited for it to show a box would hang.
    EMessageAnswer fromThread = EMessageAnswer::Yes;
    testing::internal::CaptureStderr();
    std::thread worker([&] { fromThread = reporter.ShowMessage(box); });
    worker.join();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fromThread, EMessageAnswer::No);
    // rfind from position 0 is a test for the beginning: the caption, a colon, then the message.
    EXPECT_EQ(errors.rfind("Lumavex: LVX Kernel ERROR", 0), 0u);
}

// ---- the test support itself

TEST(GuiTestSupport, FileDialogsAreAnsweredAsAPersonWouldAndNativeBoxesByTheirResult) {
    lvxtest::TempFolder tmp;
    const std::string existing = tmp.Path() + "/grating one.grt";
    std::ofstream(existing) << "x";
    auto* main = new wxFrame(nullptr, wxID_ANY, "Lumavex");
    main->Show();
    {
        lvxtest::AnswerNextFileDialog(existing);
        wxFileDialog open(main, "Open", wxString::FromUTF8(tmp.Path().c_str()), "", "*.grt",
                          wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        ASSERT_EQ(open.ShowModal(), wxID_OK);
        EXPECT_EQ(FromWx(open.GetPath()), existing);
    }
    {
        // This file does not exist yet. The full path must replace both the suggested name and the
        // folder the dialog would start in.
        const std::string fresh = tmp.Path() + "/new grating.grt";
        lvxtest::AnswerNextFileDialog(fresh);
        wxFileDialog save(main, "Save As", "", "Grating1.grt", "*.grt", wxFD_SAVE);
        ASSERT_EQ(save.ShowModal(), wxID_OK);
        EXPECT_EQ(FromWx(save.GetPath()), fresh);
    }
    {
        lvxtest::AnswerNextFileDialog("");
        wxFileDialog cancelled(main, "Open", "", "", "*.grt", wxFD_OPEN);
        EXPECT_EQ(cancelled.ShowModal(), wxID_CANCEL);
    }
    std::string asked;
    // The box is ended with a given result instead of a button press, and the callback sees it
    // first, to read its question. wxMessageBox turns the dialog's wxID_NO into wxNO, which is why
    // the two constants differ.
    lvxtest::AnswerNextModal(wxID_NO, [&](wxDialog* d) {
        if (auto* m = dynamic_cast<wxMessageDialog*>(d))
            asked = FromWx(m->GetMessage());
    });
    EXPECT_EQ(wxMessageBox("Overwrite?", "Lumavex", wxYES_NO, main), wxNO);
    EXPECT_EQ(asked, "Overwrite?");
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    main->Destroy();
}

TEST(GuiTestSupport, AnUnscriptedOrUnansweredDialogFailsTheTestInsteadOfHanging) {
    auto* main = new wxFrame(nullptr, wxID_ANY, "Lumavex");
    {
        wxDialog unscripted(main, wxID_ANY, "Nobody expects this");
        int result = 0;
        // The macro catches the failure the test support raises and requires the quoted words in
        // it, so this test itself passes. The result starts at 0, so wxID_CANCEL shows that the
        // support ended the dialog.
        EXPECT_NONFATAL_FAILURE(result = unscripted.ShowModal(), "unscripted modal dialog");
        EXPECT_EQ(result, wxID_CANCEL);
    }
    {
        wxDialog forgotten(main, wxID_ANY, "Forgotten");
        OnNextModal([](wxDialog*) {}); // never ends it
        int result = 0;
        EXPECT_NONFATAL_FAILURE(result = forgotten.ShowModal(), "still open");
        EXPECT_EQ(result, wxID_CANCEL);
    }
    main->Destroy();
}

// A window that paints itself, as the 3D picture does.
class CPictureLike : public wxWindow {
public:
    // The class declares no wxWidgets class information of its own and so inherits that of
    // wxWindow. The name CPictureLike in the expected fault can therefore not come from there.
    CPictureLike(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
        : wxWindow(parent, id, pos, size) {}
};

// The failures ExpectNotCutOff reports for a window, one message each.
std::vector<std::string> CutOffFaults(wxWindow* window) {
    // While the interceptor lives, failures of this thread are collected here instead of failing
    // the running test. Its block ends before the results are read, so later expectations report
    // normally again.
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        lvxtest::ExpectNotCutOff(window);
    }
    std::vector<std::string> faults;
    for (int i = 0; i < results.size(); ++i)
        faults.push_back(results.GetTestPartResult(i).message());
    return faults;
}

TEST(GuiTestSupport, TheNotCutOffCheckNamesEachHiddenTextAndEachCoveredControl) {
    using FBuild = std::function<void(wxPanel*)>;
    // At a control's natural size, at a given size.
    const auto natural = [](wxWindow* w, int x, int y) { w->SetSize(x, y, -1, -1); };
    struct SCase {
        const char* name;
        FBuild build;
        // The start of each fault's message, in the order reported; none: nothing is cut off.
        std::vector<std::string> faults;
    };
    const SCase cases[] = {
        {"a group box holding its controls, texts at their size",
         [&](wxPanel* p) {
             // The box and the controls inside it are siblings on the panel. The box covers (10,
             // 10) to (270, 100), so the check has to accept a control that lies wholly within a
             // group box.
             auto* box =
                 new wxStaticBox(p, 1000, "Type of diffraction", wxPoint(10, 10), wxSize(260, 90));
             // The -1 for width and height in natural lets SetSize choose the control's best size,
             // so the text fits whatever the font.
             natural(new wxCheckBox(p, 1001, "Conical"), 20, 35);
             natural(new wxButton(p, 1002, "Apply"), 120, 35);
             natural(new wxStaticText(p, 1003, "Wavelength"), 10, 110);
             new wxTextCtrl(p, 1004, "632.8", wxPoint(100, 110));
             wxString items[] = {"(1) 30.5 deg", "(2) 12.25 deg"};
             auto* list = new wxChoice(p, 1005, wxPoint(10, 160), wxDefaultSize, 2, items);
             list->SetSelection(1);
             // A bare window frames the edit inside it, as a parameter edit field does.
             new wxWindow(p, 1006, wxPoint(200, 160), wxSize(80, 24), wxBORDER_SUNKEN);
             // The edit lies one pixel inside the bare window on each side: 201 to 279 within 200
             // to 280 across, and 161 to 183 within 160 to 184 down.
             new wxTextCtrl(p, 1007, "1", wxPoint(201, 161), wxSize(78, 22), wxBORDER_NONE);
             // Hidden controls take no part.
             new wxButton(p, 1008, "Hidden", wxPoint(20, 35), wxSize(10, 10));
             // The button sits on check box 1001 and is too small for its text, so it would add
             // faults if hidden controls were counted.
             p->FindWindow(1008)->Hide();
             (void)box;
         },
         {}},
        {"texts narrower than their controls",
         [&](wxPanel* p) {
             // wxST_NO_AUTORESIZE keeps the text from growing to fit its label, which would remove
             // the fault.
             new wxStaticText(p, 1010, "Groove frequency", wxPoint(10, 10), wxSize(40, 20),
                              wxST_NO_AUTORESIZE);
             new wxButton(p, 1011, "NP ((P+S)/2)", wxPoint(10, 40), wxSize(40, 30));
             new wxCheckBox(p, 1012, "Classical (in-plane)", wxPoint(10, 80), wxSize(50, 24));
             new wxStaticBox(p, 1013, "Type of wave front shape", wxPoint(10, 110), wxSize(60, 40));
             new wxTextCtrl(p, 1014, "8.66025e+12", wxPoint(100, 10), wxSize(30, 30),
                            wxBORDER_NONE);
             // Wide enough for its one character but only 6 high: this covers the height, where
             // edit 1014 covers the width.
             new wxTextCtrl(p, 1015, "1", wxPoint(100, 50), wxSize(60, 6), wxBORDER_NONE);
             wxString items[] = {"(1) 30.5 deg"};
             auto* list = new wxChoice(p, 1016, wxPoint(100, 160), wxSize(40, -1), 1, items);
             // The selected item is the text the check measures and names. The height was left to
             // the toolkit, so the expected message stops after "40 x".
             list->SetSelection(0);
         },
         {"wxStaticText 1010 \"Groove frequency\" is 40 x 20: its text needs",
          "wxButton 1011 \"NP ((P+S)/2)\" is 40 x 30: its text needs",
          "wxCheckBox 1012 \"Classical (in-plane)\" is 50 x 24: its text needs",
          "wxStaticBox 1013 \"Type of wave front shape\" is 60 x 40: its text needs",
          "wxTextCtrl 1014 \"8.66025e+12\" is 30 x 30: its text needs",
          "wxTextCtrl 1015 \"1\" is 60 x 6: its text needs",
          "wxChoice 1016 \"(1) 30.5 deg\" is 40 x"}},
        {"a control cut off by its parent's edge",
         [&](wxPanel* p) { natural(new wxButton(p, 1017, "OK"), p->GetClientSize().x - 10, 10); },
         {"wxButton 1017 \"OK\" at"}},
        {"controls over each other, and over a group box's edge",
         [&](wxPanel* p) {
             // The second button starts 20 to the right of the first and 5 below it, inside it.
             // Each overlapping pair in this case gives one fault, named after the control created
             // first: three pairs, three messages.
             natural(new wxButton(p, 1018, "First"), 10, 10);
             natural(new wxButton(p, 1019, "Second"), 30, 15);
             new wxStaticBox(p, 1020, "Optical mount configuration", wxPoint(10, 100),
                             wxSize(250, 60));
             // The group box ends at x = 260. The button starts at 220 and its text needs more
             // than 40, so it crosses the edge instead of lying inside the box.
             natural(new wxButton(p, 1021, "Over the edge"), 220, 120);
             // A window of a class of its own (a picture) is no frame, even where the
             // toolkit's class information calls it a bare window.
             new CPictureLike(p, 1022, wxPoint(10, 200), wxSize(100, 60));
             natural(new wxButton(p, 1023, "Under the picture"), 50, 230);
         },
         {"wxButton 1018 \"First\" at", "wxStaticBox 1020 \"Optical mount configuration\" at",
          "CPictureLike 1022 at"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "layout", wxPoint(0, 0), wxSize(400, 300));
        auto* panel = new wxPanel(frame);
        frame->Show();
        ASSERT_TRUE(lvxtest::PumpUntil([&] { return frame->IsShownOnScreen(); }));
        c.build(panel);
        lvxtest::Pump(100ms);
        // An edit is as wide as its text asks, once it is on the screen in its font.
        if (auto* edit = lvxtest::FindChild<wxTextCtrl>(panel, 1004)) {
            // GetSizeFromTextSize adds the edit's borders and margins to the width of the text.
            // Only the first case has an edit 1004.
            edit->SetSize(edit->GetSizeFromTextSize(edit->GetTextExtent(edit->GetValue()).x).x, -1);
            lvxtest::Pump(50ms);
        }
        const std::vector<std::string> faults = CutOffFaults(frame);
        // The counts must agree before the loop below, which uses one index for both lists.
        ASSERT_EQ(faults.size(), c.faults.size()) << testing::PrintToString(faults);
        for (size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << faults[i];
        if (c.faults.empty())
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "not_cut_off_clean");
        frame->Destroy();
        // Destroy takes effect only once events run, so the loop waits until no top-level window
        // is left and the next case starts on an empty screen.
        lvxtest::PumpUntil([] { return wxTopLevelWindows.empty(); });
    }

    // A window beyond the edge of the display (1280 x 1024 under the tests' server).
    auto* off = new wxFrame(nullptr, wxID_ANY, "off", wxPoint(1100, 0), wxSize(400, 300));
    // The frame reaches from x = 1100 to 1500, 220 past the right edge of the display. It has no
    // controls, so the one fault can only be about the window itself.
    off->Show();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return off->IsShownOnScreen(); }));
    const std::vector<std::string> faults = CutOffFaults(off);
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("is not on its display"), std::string::npos) << faults[0];
    off->Destroy();
    lvxtest::PumpUntil([] { return wxTopLevelWindows.empty(); });
}

} // namespace
