// The editors' application and main window without either program: a small editor of one
// document kind started and closed as the programs are, its recent files kept in the File menu
// and the settings, its framework commands routed and their state shown, under a display.
#include "common/message_reporter.h"
#include "common/ui/command_pictures.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/framework_commands.h"
#include "editors/common/ui/editor_app.h"
#include "editors/common/ui/editor_document.h"
#include "editors/common/ui/editor_main_frame.h"
#include "editors/common/ui/editor_prompts.h"
#include "editors/common/ui/tests/editor_test_home.h"
#include "editors/common/ui/tests/running_editor.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <filesystem>

namespace {

using lvxtest::CEditorTestHome;

constexpr const char* kTitle = "Tester";
// One limit serves the prompts, the frame's form, its command list, the application's form and the
// menu scan in RecentEntries, so they cannot disagree on how many recent files there are.
constexpr int kRecentFiles = 4;

// A function-local static, because the frame's form keeps a pointer to this table and the
// documents are constructed with it: it has to outlive each of them and stay the same object.
const CToolkitIdTable& TesterIds() {
    static const CToolkitIdTable ids({{32771, 32799}, {57600, 59393}});
    return ids;
}

std::string TesterPrompt(int commandId) {
    return StandardCommandPrompt(commandId, kRecentFiles);
}

const std::vector<SMenuItem>& TesterMenu() {
    static const std::vector<SMenuItem> menu = {
        MenuPopup("&File", {MenuCommand(kCmdFileNew, "&New"), MenuCommand(kCmdFileOpen, "&Open..."),
                            MenuSeparator(), RecentFilesItem(), MenuSeparator(),
                            MenuCommand(kCmdAppExit, "E&xit")}),
        MenuPopup("&View", {MenuCommand(kCmdViewToolBar, "&Toolbar"),
                            MenuCommand(kCmdViewStatusBar, "&Status Bar")})};
    return menu;
}

// Static for the same reason as the ids: the form stores the address of this vector, not a copy.
// There is a single bar, which is why index 0 finds a toolbar in the tests and index 1 finds none.
const std::vector<SEditorToolBar>& TesterBars() {
    static const std::vector<SEditorToolBar> bars = {EditorMainToolBar()};
    return bars;
}

// A document of no windows: what the file holds does not matter here, only its path.
class CTesterDocument : public CEditorDocument {
public:
    // The default constructor is what the dynamic class macros need: the document template creates
    // the object from its class information and can pass no arguments.
    CTesterDocument() : CEditorDocument(TesterIds(), kTitle) {}
    std::vector<std::string> opened;
    int setUps = 0;

protected:
    // Records the path instead of reading the file, so a test can check both that the step ran and
    // how often.
    void OpenStep(const std::string& path) override { opened.push_back(path); }
    void InitialUpdate() override { ++setUps; }

    wxDECLARE_DYNAMIC_CLASS(CTesterDocument);
};
wxIMPLEMENT_DYNAMIC_CLASS(CTesterDocument, CEditorDocument);

class CTesterView : public wxView {
public:
    // wxView leaves OnDraw pure virtual, so even a view that shows nothing has to define it.
    void OnDraw(wxDC*) override {}
    wxDECLARE_DYNAMIC_CLASS(CTesterView);
};
wxIMPLEMENT_DYNAMIC_CLASS(CTesterView, wxView);

class CTesterFrame : public CEditorMainFrame {
public:
    explicit CTesterFrame(wxDocManager* manager) : CEditorMainFrame(manager, Form()) {}

    // The pane manager gets its window before a pane is added, and Update comes after the last
    // pane because AddPane alone lays nothing out. A toolbar or status bar that cannot be made
    // ends the creation with false before the centre pane is added.
    bool CreateBars() override {
        m_panes.SetManagedWindow(this);
        CreateMenuBar(TesterMenu());
        if (!CreateToolBar(0) || !CreateEditorStatusBar())
            return false;
        m_panes.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane());
        m_panes.Update();
        FinishBars({});
        return true;
    }
    wxDocument* GetActiveDocument() const { return GetActiveEditorDocument(); }

private:
    // Static because it runs while the base class is being constructed, when no member of this
    // frame exists yet.
    static SEditorFrameForm Form() {
        SEditorFrameForm form;
        form.title = kTitle;
        form.size = wxSize(600, 400);
        // An empty painter is enough for an icon that no test looks at.
        form.icon = PaintPicture([](wxDC&) {}, 32, 32);
        form.ids = &TesterIds();
        form.prompt = TesterPrompt;
        form.toolBars = &TesterBars();
        form.toolPicture = [](int id) { return EditorToolBarPicture(id, {}); };
        form.isCheckButton = [](int) { return false; };
        // The commands are gathered from the same menu and bars that the frame builds.
        form.commands = EditorCommands({&TesterMenu()}, TesterBars(), kRecentFiles, {});
        form.recentFileCount = kRecentFiles;
        return form;
    }
};

class CTesterApp : public CEditorApp {
public:
    CTesterApp() : CEditorApp(Form()) {}

    // The static_cast holds because MakeMainFrame below creates nothing but a CTesterFrame. A
    // different frame class there would need a change here too.
    CTesterFrame* GetMainFrame() const { return static_cast<CTesterFrame*>(GetEditorFrame()); }
    wxDocument* OpenDocumentFile(const std::string& path) { return OpenEditorDocument(path); }

protected:
    // The template's constructor registers it with the manager, which then owns it; the returned
    // pointer is not for the caller to delete. The two CLASSINFO arguments decide which document
    // and view are created for a *.tst file.
    wxDocTemplate* MakeTemplate(wxDocManager* manager) override {
        return new wxDocTemplate(manager, "Tester Files", "*.tst", wxString(), "tst", "Tester",
                                 "Tester", CLASSINFO(CTesterDocument), CLASSINFO(CTesterView));
    }
    CEditorMainFrame* MakeMainFrame(wxDocManager* manager) override {
        return new CTesterFrame(manager);
    }
    SFileDialogForm OpenFileForm() const override { return SFileDialogForm(); }
    SAboutBox AboutBox() const override { return SAboutBox(); }

private:
    // Static like the frame's form: it is evaluated before the CEditorApp base exists.
    static SEditorAppForm Form() {
        SEditorAppForm form;
        form.title = kTitle;
        form.newFileName = "Test";
        form.recentFileCount = kRecentFiles;
        form.recentFileSection = "Tester\\Recent File List";
        return form;
    }
};

class CRunningTester : public lvxtest::CRunningEditor<CTesterApp> {
public:
    CRunningTester() : CRunningEditor("tester", TesterIds(), {}) {}

    // The labels of the File menu's entries from the first recent file on.
    std::vector<std::string> RecentEntries() const {
        std::vector<std::string> labels;
        wxMenu* menu = nullptr;
        // The File menu is found through its first recent-file entry rather than by position. The
        // other entries are looked up by consecutive command numbers, and those not in the menu
        // are skipped: after one opened file the result has one label, not four.
        wxMenuBar* bar = Frame()->GetMenuBar();
        if (bar->FindItem(TesterIds().ToToolkit(kCmdFileMru1), &menu) == nullptr)
            return labels;
        for (int i = 0; i < kRecentFiles; ++i)
            if (wxMenuItem* item = menu->FindItem(TesterIds().ToToolkit(kCmdFileMru1 + i)))
                labels.push_back(FromWx(item->GetItemLabel()));
        return labels;
    }
};

// The recent files hold absolute names, so expected values pass through here; lexically_normal
// also removes "." and ".." parts without touching the disk.
std::string Absolute(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

TEST(EditorApp, TheWindowStartsWithItsBarsAndTitleAndNoRecentFile) {
    // Declared before the editor and therefore destroyed after it. The other tests keep the same
    // order.
    CEditorTestHome home;
    CRunningTester run;
    ASSERT_TRUE(run.started);
    EXPECT_EQ(CEditorApp::GetEditorApp(), &run.app);
    EXPECT_EQ(FromWx(run.Frame()->GetTitle()), kTitle);
    ASSERT_NE(run.Frame()->GetToolBar(0), nullptr);
    // The editors' main toolbar, every button with its standard picture.
    for (int command : {kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdEditCopy, kCmdEditPaste,
                        kCmdFilePrint, kCmdFilePrintPreview, kCmdAppAbout})
        EXPECT_NE(run.Frame()->GetToolBar(0)->FindTool(TesterIds().ToToolkit(command)), nullptr)
            << command;
    EXPECT_EQ(run.Frame()->GetToolBar(1), nullptr);
    ASSERT_NE(run.Frame()->GetStatusBar(), nullptr);
    EXPECT_EQ(run.Frame()->GetStatusBar()->GetFieldsCount(), CKeyIndicators::kPaneCount);
    // With no recent file the menu still has one entry under the first recent-file command: the
    // disabled placeholder "Recent File".
    EXPECT_EQ(run.RecentEntries(), std::vector<std::string>{"Recent File"});
    EXPECT_FALSE(run.Shown(kCmdFileMru1).enabled);
    EXPECT_TRUE(run.Shown(kCmdFileNew).enabled);
    // Closing returns the exit code 0 and also withdraws the application from GetEditorApp,
    // although run.app itself still exists at this point.
    EXPECT_EQ(run.Close(), 0);
    EXPECT_EQ(CEditorApp::GetEditorApp(), nullptr);
}

TEST(EditorApp, AnOpenedFileEntersTheRecentFilesAndTheTitle) {
    CEditorTestHome home;
    const std::string path = home.File("one.tst", "1");
    {
        // The inner block ends the first editor before the second is constructed. Both use the
        // same home, which is how the second can find what the first stored.
        CRunningTester run;
        ASSERT_TRUE(run.started);
        // wxDynamicCast yields null for a failed open as well as for a document of another class,
        // so one assertion covers both.
        auto* document = wxDynamicCast(run.Open(path), CTesterDocument);
        ASSERT_NE(document, nullptr);
        // The open step has the path, the views are set up once, the title is the file's.
        EXPECT_EQ(document->opened, std::vector<std::string>{path});
        EXPECT_EQ(document->setUps, 1);
        EXPECT_EQ(FromWx(document->GetTitle()), "one.tst");
        EXPECT_TRUE(document->GetDocumentSaved());
        EXPECT_EQ(run.app.GetRecentFiles().GetFiles(), std::vector<std::string>{Absolute(path)});
        ASSERT_EQ(run.RecentEntries().size(), 1u);
        // Only the file name is searched for, since the label may hold more than the name, such as
        // a number or a directory.
        EXPECT_NE(run.RecentEntries()[0].find("one.tst"), std::string::npos);
        EXPECT_TRUE(run.Shown(kCmdFileMru1).enabled);
        // One file fills only the first slot; the second command has to stay disabled.
        EXPECT_FALSE(run.Shown(kCmdFileMru1 + 1).enabled);
    }
    // The list is kept in the settings for the next start.
    CRunningTester again;
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.app.GetRecentFiles().GetFiles(), std::vector<std::string>{Absolute(path)});
}

TEST(EditorApp, ARecentFileThatIsGoneLeavesTheListWithAWarning) {
    CEditorTestHome home;
    const std::string path = home.File("gone.tst", "1");
    CRunningTester run;
    ASSERT_TRUE(run.started);
    ASSERT_NE(run.Open(path), nullptr);
    // The document is closed first, so that the command has to open the file again instead of
    // meeting a document that is already open. Only then is the file removed.
    run.Manager()->CloseDocuments(true);
    std::filesystem::remove(path);
    // Messages so far are dropped, so the count of one below belongs to the recent-file command
    // alone.
    run.ForgetMessages();
    // The command counts as handled even though no document opens; the failure shows only in the
    // message and in the shortened list.
    EXPECT_TRUE(run.Command(kCmdFileMru1));
    ASSERT_EQ(run.messages.shown.size(), 1u);
    EXPECT_EQ(run.messages.shown[0].text, "The file " + Absolute(path) +
                                              " cannot be found.\nIt has been removed from the "
                                              "list.");
    EXPECT_EQ(run.messages.shown[0].caption, kTitle);
    EXPECT_TRUE(run.app.GetRecentFiles().GetFiles().empty());
    // Removing the only file brings the placeholder back, the same state as at the first start.
    EXPECT_EQ(run.RecentEntries(), std::vector<std::string>{"Recent File"});
}

TEST(EditorApp, TheBarsSwitchOffAndOnAndShowTheirMark) {
    CEditorTestHome home;
    CRunningTester run;
    ASSERT_TRUE(run.started);
    // Checkable is tested apart from checked: a command without a mark could otherwise pass the
    // later "not checked" expectations.
    EXPECT_TRUE(run.Shown(kCmdViewStatusBar).checkable);
    EXPECT_TRUE(run.Shown(kCmdViewStatusBar).checked);
    EXPECT_TRUE(run.Command(kCmdViewStatusBar));
    EXPECT_FALSE(run.Frame()->GetStatusBar()->IsShown());
    EXPECT_FALSE(run.Shown(kCmdViewStatusBar).checked);
    EXPECT_TRUE(run.Command(kCmdViewStatusBar));
    EXPECT_TRUE(run.Shown(kCmdViewStatusBar).checked);
    // The toolbar's switch is the program's own command: its mark shows the main bar.
    EXPECT_TRUE(run.Shown(kCmdViewToolBar).checked);
    // The pane is hidden directly and not through the command, which shows that the mark is read
    // from the pane's state and not from a remembered switch.
    run.Frame()->GetPaneManager().GetPane(run.Frame()->GetToolBar(0)).Hide();
    EXPECT_FALSE(run.Shown(kCmdViewToolBar).checked);
}

TEST(EditorApp, AFileDroppedOnTheWindowOpens) {
    CEditorTestHome home;
    const std::string path = home.File("dropped.tst", "1");
    CRunningTester run;
    ASSERT_TRUE(run.started);
    // The event owns its names.
    auto* files = new wxString[1]{ToWx(path)};
    // The count of 1 must match the array's length. The event's destructor frees the array with
    // delete[], so the test must not free it, and an array on the stack would not do.
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
    drop.SetEventObject(run.Frame());
    // ProcessEvent runs the handler before it returns, so the document can be counted at once
    // without pumping events.
    run.Frame()->GetEventHandler()->ProcessEvent(drop);
    EXPECT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(run.app.GetRecentFiles().GetFiles(), std::vector<std::string>{Absolute(path)});
}

} // namespace
