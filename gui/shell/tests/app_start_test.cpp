// Lumavex's start-up and shut-down run in the test process as the program runs them: the
// first start's layout and title, the stored placement, the instance slots and the refused
// 1025th start, a project on the command line, the page set-up's margins, the About box.
#include "common/data_folders.h"
#include "common/ui/about_dialog.h"
#include "common/ui/system_info_dialog.h"
#include "common/ui/wx_message_reporter.h"
#include "gui/core/instance_registry.h"
#include "gui/core/project_doc.h"
#include "gui/core/tests/instance_test_support.h"
#include "gui/core/tests/scripted_file_prompt.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_pane_split.h"
#include "gui/shell/status_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "platform/shared_mapping.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/generic/prntdlgg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using lvxtest::AppHome;
using lvxtest::CloseApp;
using lvxtest::OnNextModal;
using lvxtest::StartApp;

std::string LabelOf(wxWindow* parent, int id) {
    auto* text = lvxtest::FindChild<wxStaticText>(parent, id);
    return text != nullptr ? std::string(text->GetLabel().utf8_str()) : "<none>";
}

std::string ReportFile(int slot) {
    std::string results;
    GetResultsFolder(results);
    return results + "report" + std::to_string(slot + 1) + ".tmp";
}

TEST(AppStart, AFirstStartHasTheDefaultLayoutAndAnExitStoresIt) {
    AppHome home;
    CProjectApp app;
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    // Three quarters of the desktop's work area: room for the five toolbars in their row and
    // for the trees (the toolkit's own default shows two rows of the project pane).
    const wxSize firstSize = frame->GetSize();
    const wxRect desktop = wxGetClientDisplayRect();
    EXPECT_FALSE(frame->IsMaximized());
    EXPECT_EQ(firstSize, wxSize(desktop.width * 3 / 4, desktop.height * 3 / 4));
    EXPECT_EQ(frame->GetTitle(), "Grating1 - Lumavex");
    EXPECT_EQ(app.GetDocument()->GetTitle(), "Grating1");
    EXPECT_EQ(GetActiveProjectDoc(), app.GetDocument());
    EXPECT_EQ(GetStatusPane(), frame->GetStatusView());
    // A new project has nothing to say: no mounting notices from a tree made before the
    // defaults were set.
    EXPECT_EQ(frame->GetStatusView()->GetTextUtf8(), "");
    EXPECT_EQ(std::string(frame->GetStatusView()->GetEdit()->GetValue().utf8_str()), "");
    // Nor has the next new project, made over the first one.
    app.OnFileNew();
    lvxtest::Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(frame->GetStatusView()->GetTextUtf8(), "");

    int current = 0, minimum = 0;
    frame->GetMainSplitter()->GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, 200);
    EXPECT_EQ(frame->GetProjectView()->GetSize().x, 200);
    EXPECT_TRUE(frame->GetStatusSplitter()->IsStatusPaneShown());
    EXPECT_TRUE(frame->GetStatusView()->IsShown());
    EXPECT_EQ(frame->GetStatusView()->GetSize().y, 100);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 1);

    // The five toolbars, captioned, in one row at the top in their order.
    const char* const captions[] = {"Main", "Picture", "Grating", "Graphs & Tables",
                                    "Calculations & Results"};
    int lastPosition = -1;
    for (int i = 0; i < CMainFrame::kToolBarCount; ++i) {
        const wxAuiPaneInfo& pane = frame->GetPaneManager().GetPane(frame->GetToolBar(i));
        ASSERT_TRUE(pane.IsOk());
        EXPECT_EQ(pane.caption, captions[i]);
        EXPECT_TRUE(pane.IsToolbar());
        EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_TOP);
        EXPECT_EQ(pane.dock_row, 0);
        EXPECT_GT(pane.dock_pos, lastPosition) << captions[i];
        lastPosition = pane.dock_pos;
        // Wholly inside the window.
        const wxRect bar = frame->GetToolBar(i)->GetRect();
        EXPECT_LE(bar.GetRight(), frame->GetClientSize().x) << captions[i];
    }

    // The instance's report file of its slot goes at exit, and so does its slot.
    const int slot = GetOwnInstanceSlot();
    ASSERT_EQ(slot, 0);
    std::ofstream(ReportFile(slot)) << "report";
    ASSERT_TRUE(std::filesystem::exists(ReportFile(slot)));
    EXPECT_EQ(CloseApp(app), 0);
    EXPECT_FALSE(std::filesystem::exists(ReportFile(slot)));
    EXPECT_EQ(GetActiveProjectDoc(), nullptr);
    EXPECT_EQ(GetStatusPane(), nullptr);
    CInstanceRegistry next;
    ASSERT_TRUE(next.RegisterInstance());
    EXPECT_EQ(next.GetOwnInstanceSlot(), 0);
    next.ReleaseInstance();

    EXPECT_EQ(home.Dword("MainFrame.IsMaximized"), 0u);
    EXPECT_EQ(home.Dword("MainFrame.Width"), static_cast<uint32_t>(firstSize.x));
    EXPECT_EQ(home.Dword("MainFrame.Height"), static_cast<uint32_t>(firstSize.y));
    EXPECT_EQ(home.Dword("Splitters.ShowStatus"), 1u);
    EXPECT_EQ(home.Dword("Splitters.Project"), 200u);
    EXPECT_EQ(home.Dword("Splitters.Status"), 100u);
    for (const char* name :
         {"ToolBar.Main", "ToolBar.View", "ToolBar.LB", "ToolBar.Graph", "ToolBar.Calc"}) {
        const std::vector<uint8_t> record = home.Binary(name);
        ASSERT_EQ(record.size(), 36u) << name;
        EXPECT_EQ(record[0], 1) << name << " is stored as visible";
        EXPECT_EQ(record[4], 0) << name << " is stored as docked";
    }
}

TEST(AppStart, ClosedMaximisedItOpensMaximisedWithTheRestoredSize) {
    AppHome home;
    home.SetDword("MainFrame.IsMaximized", 1);
    home.SetDword("MainFrame.Width", 900);
    home.SetDword("MainFrame.Height", 700);
    for (int start = 0; start < 2; ++start) {
        CProjectApp app;
        ASSERT_TRUE(StartApp(app));
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_TRUE(lvxtest::PumpUntil([&] { return frame->IsMaximized(); })) << "start " << start;
        EXPECT_EQ(frame->GetNormalSize(), wxSize(900, 700)) << "start " << start;
        CloseApp(app);
        EXPECT_EQ(home.Dword("MainFrame.IsMaximized"), 1u);
        EXPECT_EQ(home.Dword("MainFrame.Width"), 900u);
        EXPECT_EQ(home.Dword("MainFrame.Height"), 700u);
    }
}

TEST(AppStart, AStartTakesTheFirstFreeSlotAndNamesItsProjectAfterIt) {
    AppHome home;
    lvxtest::InstancePeer other;
    ASSERT_EQ(other.Slot(), 0);
    {
        CProjectApp app;
        ASSERT_TRUE(StartApp(app));
        EXPECT_EQ(GetOwnInstanceSlot(), 1);
        EXPECT_EQ(app.GetDocument()->GetTitle(), "Grating2");
        std::ofstream(ReportFile(1)) << "report";
        CloseApp(app);
        EXPECT_FALSE(std::filesystem::exists(ReportFile(1)));
    }
    EXPECT_EQ(other.End(), 0);
    CProjectApp app;
    ASSERT_TRUE(StartApp(app));
    EXPECT_EQ(GetOwnInstanceSlot(), 0);
    EXPECT_EQ(app.GetDocument()->GetTitle(), "Grating1");
    CloseApp(app);
}

TEST(AppStart, TheStartBeyondTheLastSlotIsRefusedAndLeavesTheStoredSettings) {
    AppHome home;
    home.SetDword("Printing.Left margin", 400);
    home.SetDword("Printing.Right margin", 410);
    home.SetDword("Printing.Top margin", 420);
    home.SetDword("Printing.Bottom margin", 430);
    home.SetDword("Printing.Options", 2);
    home.SetDword("OpenGL.Indirect", 1);
    // Every slot taken, as 1024 running instances would have it; the table is the process's
    // (and the user's) own, so it is given back as it was, whatever the test finds.
    auto table = platform::SharedMapping::Create(kInstanceTableName, kInstanceTableBytes);
    ASSERT_NE(table, nullptr);
    // The program's registry, refused, keeps refusing until it is told to forget.
    struct SRestore {
        platform::SharedMapping& table;
        std::vector<uint8_t> bytes;
        ~SRestore() {
            std::copy(bytes.begin(), bytes.end(), table.WritableData());
            EXPECT_TRUE(GetProgramInstanceRegistry().ForgetRefusedRegistration());
        }
    } restore{*table, std::vector<uint8_t>(table->Data(), table->Data() + table->Size())};
    for (int slot = 0; slot < kInstanceSlotCount; ++slot)
        table->WritableData()[slot * kInstanceSlotBytes] = 1;

    std::string shown;
    OnNextModal([&](wxDialog* box) {
        shown = box->GetTitle().utf8_str();
        shown += ": " + LabelOf(box, CMessageBoxDialog::kTextId);
        EXPECT_EQ(box->GetParent(), nullptr) << "the box has no owner";
        lvxtest::ClickButton(box, wxID_OK);
    });
    CProjectApp app;
    EXPECT_FALSE(app.InitInstance(1, std::vector<const char*>{"lumavex", nullptr}.data()));
    EXPECT_EQ(shown, "Lumavex: You can't start more than 1024 copies of Lumavex application!");
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 1);
    EXPECT_EQ(home.Dword("Printing.Left margin"), 400u);
    EXPECT_EQ(home.Dword("Printing.Right margin"), 410u);
    EXPECT_EQ(home.Dword("Printing.Top margin"), 420u);
    EXPECT_EQ(home.Dword("Printing.Bottom margin"), 430u);
    EXPECT_EQ(home.Dword("Printing.Options"), 2u);
    EXPECT_EQ(home.Dword("OpenGL.Indirect"), 1u);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

TEST(AppStart, ARefusedStartLeavesTheSlotsForTheNextStart) {
    // After the refused start (the test before, in one process), a start takes slot 0 again.
    AppHome home;
    CProjectApp app;
    ASSERT_TRUE(StartApp(app));
    EXPECT_EQ(GetOwnInstanceSlot(), 0);
    EXPECT_EQ(CloseApp(app), 0);
}

// The program's document, recording the order in which the application drives it.
class CRecordingProjectDoc : public CProjectDoc {
public:
    bool OnNewDocument() override {
        calls.push_back("new");
        return CProjectDoc::OnNewDocument();
    }
    bool OnOpenDocument(const std::string& path) override {
        calls.push_back("open " + path);
        return CProjectDoc::OnOpenDocument(path);
    }
    std::vector<std::string> calls;
};

TEST(AppStart, AProjectOnTheCommandLineOpensIntoTheNewEmptyProject) {
    AppHome home;
    const std::string project = home.Path() + "/mirror.grt";
    {
        // A project saved by a document of its own, with a wavelength no new project has.
        CProjectDoc saved;
        ASSERT_TRUE(saved.OnNewDocument());
        saved.GetInParams().Wavelength().SetValueIn(632.8, 1);
        ASSERT_TRUE(saved.OnSaveDocument(project));
    }
    CRecordingProjectDoc* document = nullptr;
    SProjectAppSetup setup;
    setup.makeDocument = [&] {
        auto made = std::make_unique<CRecordingProjectDoc>();
        document = made.get();
        return made;
    };
    CProjectApp app(setup);
    ASSERT_TRUE(StartApp(app, {project}));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->calls, (std::vector<std::string>{"new", "open " + project}));
    EXPECT_DOUBLE_EQ(document->GetInParams().Wavelength().GetValueIn(1), 632.8);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(lvxtest::PumpUntil(
        [&] { return app.GetMainFrame()->GetTitle() == "mirror.grt - Lumavex"; }));
    ASSERT_FALSE(app.GetRecentFiles().GetFiles().empty());
    EXPECT_EQ(app.GetRecentFiles().GetFiles()[0], project);
    CloseApp(app);
}

// `cd dir && lumavex sub/p.grt`: the start moves the current folder into the documents, and
// the project is still saved into the file it was opened from, which the recent files name
// whole.
TEST(AppStart, AProjectOpenedByARelativePathIsSavedIntoThatFile) {
    AppHome home;
    std::filesystem::create_directories(home.Path() + "/sub");
    const std::string project = home.Path() + "/sub/p.grt";
    {
        CProjectDoc saved;
        ASSERT_TRUE(saved.OnNewDocument());
        ASSERT_TRUE(saved.OnSaveDocument(project));
    }
    std::filesystem::current_path(home.Path());
    CProjectApp app;
    ASSERT_TRUE(StartApp(app, {"sub/p.grt"}));
    EXPECT_NE(std::filesystem::current_path().string(), home.Path()) << "the start moved it";
    EXPECT_EQ(app.GetDocument()->GetPathName(), project);
    ASSERT_FALSE(app.GetRecentFiles().GetFiles().empty());
    EXPECT_EQ(app.GetRecentFiles().GetFiles()[0], project);
    app.GetDocument()->GetInParams().Wavelength().SetValueIn(700.0, 1);
    app.GetDocument()->SetModifiedFlag(true);
    EXPECT_TRUE(app.GetMainFrame()->RunCommand(kResFileSave));
    EXPECT_FALSE(std::filesystem::exists(home.Documents() + "/sub/p.grt"));
    CProjectDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(project));
    EXPECT_DOUBLE_EQ(reread.GetInParams().Wavelength().GetValueIn(1), 700.0);
    CloseApp(app);
}

TEST(AppStart, PageSetupKeepsEachMarginAtLeastItsMinimumAndTheExitStoresThem) {
    AppHome home;
    // No printer: every minimum is a quarter inch.
    const auto previous =
        CProjectApp::SetPrinterMetrics([](const wxPrintData&, SDeviceMetrics&) { return false; });
    CProjectApp app;
    ASSERT_TRUE(StartApp(app));
    OnNextModal([](wxDialog* dialog) {
        auto* setup = dynamic_cast<wxGenericPageSetupDialog*>(dialog);
        ASSERT_NE(setup, nullptr);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(dialog), "page_setup");
        setup->m_marginLeftText->SetValue("2"); // below the 6.35 mm minimum
        setup->m_marginTopText->SetValue("20");
        lvxtest::ClickButton(dialog, wxID_OK);
    });
    app.OnFilePageSetup();
    const SPrintRect margins = app.GetPrintMargins().GetMargins();
    EXPECT_EQ(margins.left, CPrintMargins::kNoPrinterMinimum);
    EXPECT_NEAR(margins.top, 787, 1); // 20 mm in thousandths of an inch
    CloseApp(app);
    CProjectApp::SetPrinterMetrics(previous);
    EXPECT_EQ(home.Dword("Printing.Left margin"), static_cast<uint32_t>(margins.left));
    EXPECT_EQ(home.Dword("Printing.Top margin"), static_cast<uint32_t>(margins.top));
    EXPECT_EQ(home.Dword("Printing.Options"), 3u); // header and footer on
}

TEST(AppStart, AboutShowsTheVersionAndOpensTheSystemInformation) {
    AppHome home;
    CProjectApp app;
    ASSERT_TRUE(StartApp(app));
    bool system = false;
    OnNextModal([&](wxDialog* about) {
        EXPECT_EQ(about->GetTitle(), "About Lumavex");
        EXPECT_EQ(LabelOf(about, 1262), "Lumavex Version 6.7.1");
        EXPECT_NE(LabelOf(about, 1206).find(", "), std::string::npos) << "date, time";
        EXPECT_NE(lvxtest::FindChild<wxWindow>(about, 1266), nullptr) << "the hyperlink";
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(about), "lumavex_about");
        OnNextModal([&](wxDialog* info) {
            system = true;
            auto* list = lvxtest::FindChild<wxListCtrl>(info, CSystemInfoDlg::kListId);
            ASSERT_NE(list, nullptr);
            bool memory = false;
            for (long i = 0; i < list->GetItemCount(); ++i)
                memory = memory || list->GetItemText(i) == "Memory";
            EXPECT_TRUE(memory);
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(info), "lumavex_system_info");
            info->EndModal(wxID_OK);
        });
        lvxtest::ClickButton(about, 1257);
        about->EndModal(wxID_OK);
    });
    wxCommandEvent command(wxEVT_MENU, WxIdOfResource(kResAppAbout));
    app.GetMainFrame()->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(system);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    CloseApp(app);
}

TEST(AppStart, SaveAndSaveAsWriteTheProjectAndTheFileMenuListsItsRecentFiles) {
    AppHome home;
    CProjectApp app;
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    CProjectDoc* document = app.GetDocument();
    auto label = [&](int command) {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(WxIdOfResource(command));
        return item != nullptr ? std::string(item->GetItemLabel().utf8_str()) : "<none>";
    };
    // No file opened or saved yet: the one entry, which does nothing.
    EXPECT_EQ(label(kResFileMru1), "Recent File");
    EXPECT_FALSE(frame->IsCommandEnabled(kResFileMru1));
    EXPECT_TRUE(frame->IsCommandEnabled(kResFileSave));
    EXPECT_TRUE(frame->IsCommandEnabled(kResFileSaveAs));

    // Save of a project never saved asks for the name, proposing its title.
    lvxtest::CScriptedFilePrompt prompt;
    const std::string first = home.Path() + "/first.grt";
    const std::string second = home.Path() + "/second.grt";
    document->GetInParams().Wavelength().SetValueIn(632.8, 1);
    document->SetModifiedFlag(true);
    prompt.answer = first;
    EXPECT_TRUE(frame->RunCommand(kResFileSave));
    EXPECT_EQ(prompt.proposed, (std::vector<std::string>{"Grating1.grt"}));
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(frame->GetTitle(), "first.grt - Lumavex");
    EXPECT_EQ(label(kResFileMru1), "&1 " + first);
    EXPECT_TRUE(frame->IsCommandEnabled(kResFileMru1));

    // Save as another name; the newest file comes first.
    prompt.answer = second;
    EXPECT_TRUE(frame->RunCommand(kResFileSaveAs));
    EXPECT_EQ(prompt.proposed.back(), first);
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(frame->GetTitle(), "second.grt - Lumavex");
    EXPECT_EQ(label(kResFileMru1), "&1 " + second);
    EXPECT_EQ(label(kResFileMru1 + 1), "&2 " + first);
    EXPECT_FALSE(frame->IsCommandEnabled(kResFileMru1 + 2));

    // Save of a named project writes it without asking.
    document->GetInParams().Wavelength().SetValueIn(500, 1);
    document->SetModifiedFlag(true);
    EXPECT_TRUE(frame->RunCommand(kResFileSave));
    EXPECT_EQ(prompt.proposed.size(), 2u);
    EXPECT_FALSE(document->IsModified());

    // The second entry opens the first project, which comes first then.
    EXPECT_TRUE(frame->RunCommand(kResFileMru1 + 1));
    EXPECT_EQ(frame->GetTitle(), "first.grt - Lumavex");
    EXPECT_DOUBLE_EQ(document->GetInParams().Wavelength().GetValueIn(1), 632.8);
    EXPECT_EQ(label(kResFileMru1), "&1 " + first);
    EXPECT_EQ(label(kResFileMru1 + 1), "&2 " + second);

    // A listed file that is gone is taken off the list, and the person told.
    std::filesystem::remove(second);
    std::string shown;
    OnNextModal([&](wxDialog* box) {
        shown = LabelOf(box, CMessageBoxDialog::kTextId);
        lvxtest::ClickButton(box, wxID_OK);
    });
    EXPECT_TRUE(frame->RunCommand(kResFileMru1 + 1));
    EXPECT_EQ(shown,
              "The file " + second + " cannot be found.\nIt has been removed from the list.");
    EXPECT_EQ(frame->GetTitle(), "first.grt - Lumavex");
    EXPECT_EQ(label(kResFileMru1), "&1 " + first);
    EXPECT_EQ(label(kResFileMru1 + 1), "<none>");
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    CloseApp(app);
    EXPECT_EQ(app.GetRecentFiles().GetFiles(), (std::vector<std::string>{first}));
}

} // namespace
