// Indexelle's start-up in the test process as the program runs it: no document without
// arguments, a library file of either form named on the command line, a faulty file whose
// window closes after its message, the recent files of the program's sub-key, the layout of the
// window and its document windows, and the About box.
#include "common/data_folders.h"
#include "common/ui/folder_prompt.h"
#include "common/ui/wx_message_reporter.h"
#include "common/user_prompt.h"
#include "indexelle/app/tests/indexelle_test_support.h"
#include "platform/settings_store.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <regex>

namespace {

using lvxtest::CRunningIndexelle;
using lvxtest::IndexelleHome;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kGold = "Gold, evaporated film\n"
                              "400 1.658 1.956\n"
                              "500 0.97 1.87\n"
                              "600 0.249 2.997\n";

std::string LabelOf(wxWindow* parent, int id) {
    auto* text = lvxtest::FindChild<wxStaticText>(parent, id);
    return text != nullptr ? std::string(text->GetLabel().utf8_str()) : "<none>";
}

std::vector<std::string> MenuTitles(wxMenuBar* bar) {
    std::vector<std::string> titles;
    for (size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i)
        titles.push_back(std::string(bar->GetMenuLabel(i).utf8_str()));
    return titles;
}

TEST(IndexelleStart, WithoutArgumentsTheWindowHasNoDocumentAndItsBarsInOneRow) {
    IndexelleHome home;
    CRunningIndexelle run;
    ASSERT_TRUE(run.started);
    CMainFrame* frame = run.Frame();
    EXPECT_EQ(run.DocumentCount(), 0);
    EXPECT_EQ(frame->GetOpenDocumentCount(), 0);
    EXPECT_EQ(frame->GetActiveDocument(), nullptr);
    EXPECT_EQ(frame->GetTitle(), "Indexelle");
    EXPECT_EQ(MenuTitles(frame->GetMenuBar()),
              (std::vector<std::string>{"&File", "&View", "&Help"}));

    // Both toolbars at the top in one row, the graph toolbar right of the main one.
    const wxAuiPaneInfo& main = frame->GetPaneManager().GetPane(frame->GetToolBar(0));
    const wxAuiPaneInfo& graph = frame->GetPaneManager().GetPane(frame->GetToolBar(1));
    ASSERT_TRUE(main.IsOk() && graph.IsOk());
    EXPECT_TRUE(main.IsToolbar() && graph.IsToolbar());
    EXPECT_EQ(main.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_EQ(graph.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_EQ(main.dock_row, graph.dock_row);
    EXPECT_LT(main.rect.GetRight(), graph.rect.GetLeft());
    EXPECT_EQ(main.rect.GetTop(), graph.rect.GetTop());
    EXPECT_EQ(frame->GetToolBar(0)->GetToolCount(), 11u);
    EXPECT_EQ(frame->GetToolBar(1)->GetToolCount(), 18u);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 4);

    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "indexelle_start");
    EXPECT_TRUE(run.messages.shown.empty());
    EXPECT_EQ(run.Close(), 0);
}

struct SOpenCase {
    const char* name;
    const char* bytes;
    const char* re; // the Re cell of the first row
};

TEST(IndexelleStart, ALibraryFileOnTheCommandLineOpensInItsForm) {
    // The form is the ending's, whatever its case.
    const SOpenCase cases[] = {
        {"gold.ri", "500 0.97 1.87\n", "0.97"},
        {"glass.ari", "500 0.2 0\n", "0.8"},
        {"GLASS.ARI", "500 0.2 0\n", "0.8"},
        {"glass.sari", "500 0.2 0\n", "0.2"},
    };
    for (const SOpenCase& c : cases) {
        IndexelleHome home;
        const std::string path = home.File(c.name, c.bytes);
        CRunningIndexelle run({path});
        ASSERT_TRUE(run.started) << c.name;
        ASSERT_EQ(run.DocumentCount(), 1) << c.name;
        EXPECT_EQ(run.Rows(), (Rows{{"1", "500", c.re, run.Rows().at(0).at(3)}})) << c.name;
        EXPECT_EQ(run.Active()->GetTitle(), c.name);
        EXPECT_EQ(run.Frame()->GetTitle(), std::string("Indexelle - ") + c.name);
        EXPECT_FALSE(run.Frame()->IsPendingAri()) << "cleared once the table was set up";
        EXPECT_FALSE(run.Active()->IsModified());
    }
}

// A folder question of library code (the border-profile folder here) is the main window's
// dialog: without a registered prompt it was answered "cancel" without asking anyone.
TEST(IndexelleStart, AFolderQuestionOfLibraryCodeIsAskedInTheMainWindow) {
    IndexelleHome home;
    std::filesystem::create_directories(home.Path("profiles"));
    home.File("profiles/a.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n1 0\n");
    const std::filesystem::path start = std::filesystem::current_path();
    {
        CRunningIndexelle run;
        ASSERT_TRUE(run.started);
        ASSERT_NE(GetUserPrompt(), nullptr);
        wxWindow* owner = nullptr;
        lvxtest::OnNextModal([&](wxDialog* d) {
            owner = d->GetParent();
            auto* dialog = dynamic_cast<CFolderPromptDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->SelectFolder(home.Path("profiles")));
            lvxtest::Pump(std::chrono::milliseconds(100));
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
TEST(IndexelleStart, AFileNamedRelativeToTheStartFolderIsKeptByItsWholePath) {
    IndexelleHome home;
    std::filesystem::create_directories(home.Path("sub"));
    const std::string path = home.File("sub/gold.ri", "500 0.97 1.87\n");
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(home.Files());
    CRunningIndexelle run({"sub/gold.ri"});
    std::filesystem::current_path(start);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(FromWx(run.Active()->GetFilename()), path);
    ASSERT_FALSE(run.app.GetRecentFiles().GetFiles().empty());
    EXPECT_EQ(run.app.GetRecentFiles().GetFiles()[0], path);
}

TEST(IndexelleStart, AFaultyFileShowsItsMessageAndItsWindowCloses) {
    IndexelleHome home;
    // Out of order: the second row's wavelength is below the first.
    const std::string faulty = home.File("faulty.ri", "600 1.5 0\n500 1.4 0\n");
    std::string shown;
    lvxtest::AnswerNextModal(
        wxID_OK, [&](wxDialog* box) { shown = LabelOf(box, CMessageBoxDialog::kTextId); });
    CRunningIndexelle run({faulty});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(shown, "The file " + faulty + " has errors!");
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return run.DocumentCount() == 0; }));
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 0);
    EXPECT_FALSE(run.Frame()->IsLoadFailed());

    // The same for a file opened later, beside a good one that stays.
    const std::string good = home.File("gold.ri", kGold);
    ASSERT_NE(run.Open(good), nullptr);
    const std::string large = home.File("large.ri", [] {
        std::string rows;
        for (int i = 1; i <= 2000; ++i)
            rows += std::to_string(100 + i) + " 1.5 0\n";
        return rows;
    }());
    run.Open(large);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The file " + large + " is too large!"}));
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return run.DocumentCount() == 1; }));
    EXPECT_EQ(run.Active()->GetTitle(), "gold.ri");
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 1);
}

TEST(IndexelleStart, OpenedFilesAreTheRecentFilesOfTheNextStart) {
    IndexelleHome home;
    std::vector<std::string> paths;
    for (const char* name : {"a.ri", "b.ari", "c.ri", "d.ri", "e.ri"})
        paths.push_back(home.File(name, "500 0.5 0\n"));
    {
        CRunningIndexelle run;
        for (const std::string& path : paths)
            ASSERT_NE(run.Open(path), nullptr);
        EXPECT_EQ(run.DocumentCount(), 5);
        EXPECT_EQ(run.Close(), 0);
    }
    // Four, newest first, in the program's sub-key of the suite's settings.
    platform::SettingsStore settings(CRegistry::kKeyName);
    for (int i = 0; i < 4; ++i) {
        platform::SettingValue value;
        ASSERT_EQ(
            settings.Get("Indexelle\\Recent File List", "File" + std::to_string(i + 1), value),
            platform::SettingsStatus::Ok);
        EXPECT_EQ(value.text, paths[static_cast<size_t>(4 - i)]);
    }
    platform::SettingValue fifth;
    EXPECT_EQ(settings.Get("Indexelle\\Recent File List", "File5", fifth),
              platform::SettingsStatus::NotFound);

    CRunningIndexelle again;
    ASSERT_TRUE(again.started);
    wxMenuItem* first = again.Frame()->GetMenuBar()->FindItem(IndexelleIds().ToToolkit(57616));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetItemLabel().utf8_str()), "&1 " + paths[4]);
    EXPECT_TRUE(again.Shown(57619).enabled);
    ASSERT_TRUE(again.Command(57617)); // the second: d.ri
    ASSERT_EQ(again.DocumentCount(), 1);
    EXPECT_EQ(again.Active()->GetTitle(), "d.ri");
}

TEST(IndexelleStart, ADocumentWindowKeepsItsTableAtAThirdOfItsWidth) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("gold.ri", kGold)});
    ASSERT_EQ(run.DocumentCount(), 1);
    CChildFrame* child = run.Frame()->GetActiveChildFrame();
    ASSERT_NE(child, nullptr);
    for (const wxSize size : {wxSize(900, 640), wxSize(1200, 800), wxSize(640, 480)}) {
        run.Frame()->SetSize(size);
        ASSERT_TRUE(lvxtest::PumpUntil([&] {
            return child->GetTablePane()->GetSize().x == child->GetSize().x / 3;
        })) << size.x
            << ": table " << child->GetTablePane()->GetSize().x << " of " << child->GetSize().x;
        // The graph pane takes the rest, less the bar between them.
        EXPECT_GE(child->GetGraphPane()->GetSize().x, child->GetSize().x - child->GetSize().x / 3 -
                                                          child->GetSplitter()->GetSashSize());
    }
    run.Frame()->SetSize(wxSize(1000, 700));
    lvxtest::Pump(std::chrono::milliseconds(200));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(run.Frame()), "indexelle_document");

    // On the screen: the graph pane shows the graph (axes, labels, curves), the table shows
    // its three rows, and below them nothing.
    const wxImage graph = lvxtest::CaptureWindow(child->GetGraphPane());
    ASSERT_TRUE(graph.IsOk());
    EXPECT_GT(lvxtest::CountInk(graph, wxRect(graph.GetSize())), 200);
    CListCtrlEx* list = run.List();
    ASSERT_NE(list, nullptr);
    const wxImage table = lvxtest::CaptureWindow(list);
    ASSERT_TRUE(table.IsOk());
    wxRect last;
    ASSERT_TRUE(list->GetItemRect(2, last));
    for (long row = 0; row < 3; ++row) {
        wxRect cell;
        ASSERT_TRUE(list->GetSubItemRect(row, 1, cell));
        cell.Deflate(2);
        EXPECT_GT(lvxtest::CountInk(table, cell), 5) << "row " << row << ": no wavelength shows";
    }
    const wxRect below(0, last.GetBottom() + 3, table.GetWidth(),
                       table.GetHeight() - last.GetBottom() - 3);
    EXPECT_EQ(lvxtest::CountInk(table, below), 0);
}

TEST(IndexelleStart, TheMenusOfTheActiveDocumentShowWithoutFurtherInput) {
    IndexelleHome home;
    CRunningIndexelle run;
    wxMenuBar* own = run.Frame()->GetMenuBar();
    ASSERT_NE(run.app.OpenDocumentFile(home.File("gold.ri", kGold)), nullptr);
    lvxtest::IdleUntilNoneIsAskedFor();
    CChildFrame* child = run.Frame()->GetActiveChildFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetMenuBar()->IsShown()) << "the document's menus: Edit, Tools, Window";
    EXPECT_FALSE(own->IsShown());
    EXPECT_EQ(MenuTitles(child->GetMenuBar()),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));

    // The last document closed, the frame's own menus come back.
    run.Manager()->CloseDocuments(true);
    lvxtest::IdleUntilNoneIsAskedFor();
    EXPECT_EQ(run.DocumentCount(), 0);
    EXPECT_TRUE(own->IsShown());
}

TEST(IndexelleStart, AboutShowsTheProgramsVersionAndBuild) {
    IndexelleHome home;
    CRunningIndexelle run;
    std::string version, label, build, caption;
    bool systemInfo = false;
    lvxtest::OnNextModal([&](wxDialog* about) {
        caption = std::string(about->GetTitle().utf8_str());
        version = LabelOf(about, 1270);
        label = LabelOf(about, 1273);
        build = LabelOf(about, 1004);
        systemInfo = about->FindWindow(1264) != nullptr;
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(about), "indexelle_about");
        lvxtest::ClickButton(about, wxID_OK);
    });
    ASSERT_TRUE(run.Command(57664));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(caption, "About Indexelle");
    EXPECT_EQ(version, "Lumavex Indexelle Version 6.7.1");
    EXPECT_EQ(label, "Build date:");
    // The compiler's date and time of the program's build: "Mmm dd yyyy, hh:mm:ss".
    EXPECT_TRUE(std::regex_match(
        build, std::regex(R"([A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2})")))
        << build;
    EXPECT_TRUE(systemInfo);
}

} // namespace
