// Sulcarel's start: no document without arguments, the file of the command line opened, a
// refused file's window closing after its message, the About box with its system information,
// and the main window's pictures with a document of each kind.
#include "common/data_folders.h"
#include "common/ui/about_dialog.h"
#include "common/ui/folder_prompt.h"
#include "common/ui/system_info_dialog.h"
#include "common/user_prompt.h"
#include "sulcarel/app/tests/sulcarel_test_files.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <filesystem>
#include <regex>

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

std::string TextOf(wxWindow* window, int id) {
    auto* text = lvxtest::FindChild<wxStaticText>(window, id);
    return text != nullptr ? FromWx(text->GetLabel()) : std::string("(none)");
}

TEST(SulcarelStart, WithoutArgumentsThereIsNoDocumentAndTheBarsWait) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.DocumentCount(), 0);
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(FromWx(run.Frame()->GetTitle()), "Sulcarel");
    // With no document the subtype box and both edits of the period bar are disabled.
    EXPECT_FALSE(run.SubtypeBar()->GetCombo()->IsEnabled());
    EXPECT_EQ(run.SubtypeBar()->GetCombo()->GetCount(), 0u);
    EXPECT_FALSE(run.PeriodBar()->GetPeriodEdit()->IsEnabled());
    EXPECT_FALSE(run.PeriodBar()->GetScalingEdit()->IsEnabled());
    // The menu without documents: File, View and Help.
    wxMenuBar* menus = run.Frame()->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->GetMenuCount(), 3u);
    EXPECT_NE(menus->FindMenuItem("File", "CSV"), wxNOT_FOUND);
    EXPECT_EQ(menus->FindMenu("Edit"), wxNOT_FOUND);
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelStart, AProfileOnTheCommandLineOpens) {
    CEditorTestHome home;
    const std::string path = home.File("grating.ggp", lvxtest::kPolygonFile);
    CRunningSulcarel run({path});
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.DocumentCount(), 1);
    ASSERT_NE(run.Active(), nullptr);
    EXPECT_EQ(run.Rows(),
              (Rows{{"1", "0", "0"}, {"2", "0.6", "0.4"}, {"3", "1.2", "0.8"}, {"4", "2", "0"}}));
    EXPECT_EQ(run.Doc().GetPath(), path);
    EXPECT_FALSE(run.Active()->IsModified());
    lvxtest::Pump(50ms);
    EXPECT_EQ(FromWx(run.Frame()->GetTitle()), "Sulcarel - grating.ggp");
    // The bars show the document: its one subtype, the period 2 and the depth 0.4 · 2.
    wxChoice* combo = run.SubtypeBar()->GetCombo();
    EXPECT_TRUE(combo->IsEnabled());
    ASSERT_EQ(combo->GetCount(), 1u);
    EXPECT_EQ(FromWx(combo->GetString(0)), "Polygonal");
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(FromWx(run.PeriodBar()->GetPeriodEdit()->GetValue()), "2");
    EXPECT_EQ(FromWx(run.PeriodBar()->GetDepthEdit()->GetValue()), "0.8");
    EXPECT_TRUE(run.PeriodBar()->GetScalingEdit()->IsEnabled());
    // The document's window: the table a quarter of the width, the picture the rest.
    CChildFrame* child = run.Frame()->GetActiveChildFrame();
    ASSERT_NE(child, nullptr);
    const int width = child->GetSize().x;
    EXPECT_NEAR(child->GetTablePane()->GetSize().x, width / 4, 8);
    EXPECT_GT(child->GetPicturePane()->GetSize().x, width / 2);
}

TEST(SulcarelStart, TheMenusOfTheActiveDocumentShowWithoutFurtherInput) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_TRUE(run.started);
    wxMenuBar* own = run.Frame()->GetMenuBar();
    ASSERT_NE(run.app.OpenDocumentFile(home.File("grating.ggp", lvxtest::kPolygonFile)), nullptr);
    lvxtest::IdleUntilNoneIsAskedFor();
    CChildFrame* child = run.Frame()->GetActiveChildFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetMenuBar()->IsShown()) << "the document's menus";
    EXPECT_FALSE(own->IsShown());

    // The last document closed, the frame's own menus come back.
    run.Manager()->CloseDocuments(true);
    lvxtest::IdleUntilNoneIsAskedFor();
    EXPECT_EQ(run.DocumentCount(), 0);
    EXPECT_TRUE(own->IsShown());
}

// A folder question of library code (the border-profile folder here) is the main window's
// dialog: without a registered prompt it was answered "cancel" without asking anyone.
TEST(SulcarelStart, AFolderQuestionOfLibraryCodeIsAskedInTheMainWindow) {
    CEditorTestHome home;
    std::filesystem::create_directories(home.Path("profiles"));
    home.File("profiles/a.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n1 0\n");
    const std::filesystem::path start = std::filesystem::current_path();
    {
        CRunningSulcarel run;
        ASSERT_TRUE(run.started);
        ASSERT_NE(GetUserPrompt(), nullptr);
        wxWindow* owner = nullptr;
        lvxtest::OnNextModal([&](wxDialog* d) {
            owner = d->GetParent();
            auto* dialog = dynamic_cast<CFolderPromptDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->SelectFolder(home.Path("profiles")));
            lvxtest::Pump(std::chrono::milliseconds(100));
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "sulcarel_folder_question");
            lvxtest::ClickButton(d, wxID_OK);
        });
        std::string folder;
        EXPECT_TRUE(ChooseBorderProfileFolder(folder));
        EXPECT_EQ(folder, home.Path("profiles"));
        EXPECT_EQ(owner, run.Frame());
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        std::filesystem::current_path(start);
    }
    EXPECT_EQ(GetUserPrompt(), nullptr) << "gone with the main window";
}

// Started in a folder with a relative name (`cd dir && program sub/file`): the document and the
// recent files keep the whole path, so a dialog that moves the current folder later changes
// nothing about where the document is saved.
TEST(SulcarelStart, AFileNamedRelativeToTheStartFolderIsKeptByItsWholePath) {
    CEditorTestHome home;
    std::filesystem::create_directories(home.Path("sub"));
    const std::string path = home.File("sub/grating.ggp", lvxtest::kPolygonFile);
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(home.Files());
    CRunningSulcarel run({"sub/grating.ggp"});
    std::filesystem::current_path(start);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(FromWx(run.Active()->GetFilename()), path);
    ASSERT_FALSE(run.app.GetRecentFiles().GetFiles().empty());
    EXPECT_EQ(run.app.GetRecentFiles().GetFiles()[0], path);
}

TEST(SulcarelStart, ARefusedFileShowsItsMessageAndItsWindowCloses) {
    struct SCase {
        const char* name;
        const char* bytes;
        const char* message;
    } cases[] = {
        {"type.ggp", lvxtest::kBadTypeFile, "The file %s has incorrect type!"},
        {"rows.ggp", lvxtest::kBrokenPolygonFile, "The file %s contains errors!"},
        {"missing.ggp", nullptr, "The file %s contains errors!"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEditorTestHome home;
        CRunningSulcarel run;
        const std::string path =
            c.bytes != nullptr ? home.File(c.name, c.bytes) : home.Path(c.name);
        run.Open(path);
        EXPECT_EQ(run.Texts(), (std::vector<std::string>{FormatC(c.message, path.c_str())}));
        // Gone before anything else can reach it.
        EXPECT_TRUE(lvxtest::PumpUntil([&] { return run.DocumentCount() == 0; }));
        EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 0);
        EXPECT_FALSE(run.SubtypeBar()->GetCombo()->IsEnabled());
        EXPECT_FALSE(run.PeriodBar()->GetPeriodEdit()->IsEnabled());
        EXPECT_EQ(FromWx(run.PeriodBar()->GetDepthEdit()->GetValue()), "");
    }
}

TEST(SulcarelStart, AboutShowsTheVersionAndTheBuildDateAndOpensTheSystemInformation) {
    CEditorTestHome home;
    CRunningSulcarel run;
    bool sawSystemInfo = false;
    lvxtest::OnNextModal([&](wxDialog* about) {
        EXPECT_NE(dynamic_cast<CAboutDlg*>(about), nullptr);
        EXPECT_EQ(FromWx(about->GetTitle()), "About Sulcarel");
        EXPECT_EQ(TextOf(about, 1270), "Lumavex Sulcarel Version 6.7.1");
        EXPECT_EQ(TextOf(about, 1273), "Build date:");
        // The compiler's date and time of the program's build: "Mmm dd yyyy, hh:mm:ss".
        EXPECT_TRUE(
            std::regex_match(TextOf(about, 1023),
                             std::regex("[A-Z][a-z]{2} [ 0-9]\\d \\d{4}, \\d\\d:\\d\\d:\\d\\d")))
            << TextOf(about, 1023);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(about), "sulcarel_about");
        lvxtest::OnNextModal([&](wxDialog* info) {
            auto* dialog = dynamic_cast<CSystemInfoDlg*>(info);
            sawSystemInfo = dialog != nullptr;
            if (dialog != nullptr) {
                EXPECT_GT(dialog->GetList()->GetItemCount(), 0);
            }
            info->EndModal(wxID_OK);
        });
        lvxtest::ClickButton(about, 1264);
        lvxtest::ClickButton(about, wxID_OK);
    });
    run.Command(kCmdAppAbout);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(sawSystemInfo);
}

// The main window with a document of each kind, as a person sees it: the table of the type on
// the left, the picture of its profile on the right, the bars filled.
TEST(SulcarelStart, TheMainWindowWithADocumentOfEachKind) {
    const char* names[] = {"trapezoidal",   "lamellar",       "triangular",
                           "sawtooth",      "sine_trapezoid", "sinusoidal",
                           "trigonometric", "polygonal",      "cubic_spline"};
    for (int item = 0; item < CStartupDialog::kItemCount; ++item) {
        SCOPED_TRACE(names[item]);
        CEditorTestHome home;
        CRunningSulcarel run;
        run.Frame()->SetSize(wxSize(1000, 640));
        ASSERT_NE(run.New(item), nullptr);
        lvxtest::Pump(150ms);
        const wxImage shot = lvxtest::CaptureWindow(run.Frame());
        lvxtest::SaveScreenshot(shot, std::string("sulcarel_main_") + names[item]);
        // The table shows its rows in ink, and the picture its profile on white paper.
        const wxImage tableShot = lvxtest::CaptureWindow(run.List());
        EXPECT_GT(
            lvxtest::CountInk(tableShot, wxRect(0, 0, tableShot.GetWidth(), tableShot.GetHeight())),
            100);
        const wxImage page = lvxtest::CaptureWindow(run.Active()->GetGraphWnd());
        EXPECT_GT(lvxtest::CountInk(page, wxRect(0, 0, page.GetWidth(), page.GetHeight())), 300);
        EXPECT_EQ(lvxtest::PixelAt(page, 2, 2), wxColour(255, 255, 255));
    }
}

} // namespace
