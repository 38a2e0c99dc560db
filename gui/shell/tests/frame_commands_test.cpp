// The main frame's commands as a person gives them: the menus, buttons and keys with their ids
// and texts, the prompts of a hovered item, the pane switches, the editors' start, the graph
// and table commands on the Results tab, the XML export, and commands that run only while their
// rule holds.
#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/folder_prompt.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "common/user_prompt.h"
#include "gui/core/instance_registry.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/mi_sync_packet.h"
#include "gui/core/project_doc.h"
#include "gui/core/project_document.h"
#include "gui/core/result_file_names.h"
#include "gui/core/results_tab.h"
#include "gui/core/tests/computed_task_fixture.h"
#include "gui/core/tests/instance_test_support.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/main_frame_resources.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_tab.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_pane_split.h"
#include "gui/shell/status_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "gui/shell/tests/shell_test_support.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/scan_params.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/tests/xml_input_fixtures.h"
#include "vestrel/xml_load_exception.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using lvxtest::AppHome;
using lvxtest::PumpUntil;

SDialogTemplate EditForm() {
    SDialogTemplate t;
    t.width = 200;
    t.height = 80;
    t.controls = {At(DlgText("Wavelength"), 5, 7, 60, 8), At(DlgEdit(1201), 70, 5, 60, 12)};
    return t;
}

// A right-pane view that records the commands it receives.
class CCommandView : public lvxtest::CRecordingView {
public:
    CCommandView(wxWindow* parent, const std::set<int>& handled)
        : CRecordingView(parent, 102, EditForm()) {
        for (int id : handled)
            Bind(
                wxEVT_MENU,
                [this](wxCommandEvent& e) {
                    received.push_back(ResourceIdOfWx(e.GetId()));
                    senders.push_back(e.GetEventObject());
                },
                WxIdOfResource(id));
    }
    std::vector<int> received;
    std::vector<wxObject*> senders;
};

// The Results tree as the frame's commands see it: its answers set by the test, its
// operations and commands recorded.
class CRecordingResultsTab : public CProjectTab, public IResultsTab {
public:
    CRecordingResultsTab(CProjectView* parent, wxWindowID id, long style)
        : CProjectTab(parent, id, style) {
        const wxTreeItemId root = AddRoot("Results");
        result = AppendItem(root, "Lumavex Problem 3");
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { calls.push_back(ResourceIdOfWx(e.GetId())); },
            WxIdOfResource(32830));
    }

    std::set<std::string> offers; // "AddGraph", "SaveTables", ...: what the Can... ask answers
    std::set<std::string> fails;  // the operations that fail
    std::set<int> enabledCommands;
    bool open = true;
    std::vector<std::string> done;      // the operations run
    std::vector<int> calls;             // the tree's menu commands received
    std::vector<std::string> listCalls; // the list's refreshes and selection changes
    wxTreeItemId result;

    void AddResultItem(const std::string&) override {}
    void ReloadGraphsItems() override {}
    void ReloadGraphs3DItems() override {}
    void ReloadOrderReportItems() override {}
    void ReloadTablesItems() override {}
    bool HasOpenResult() const override { return open; }
    bool CanAddGraph() const override { return offers.count("AddGraph") != 0; }
    bool CanAddTable() const override { return offers.count("AddTable") != 0; }
    bool CanAddGraph3D() const override { return offers.count("AddGraph3D") != 0; }
    bool CanRemoveGraph() const override { return offers.count("RemoveGraph") != 0; }
    bool CanRemoveTable() const override { return offers.count("RemoveTable") != 0; }
    bool CanRemoveGraph3D() const override { return offers.count("RemoveGraph3D") != 0; }
    bool CanLoadGraphs() const override { return offers.count("LoadGraphs") != 0; }
    bool CanLoadGraphs3D() const override { return offers.count("LoadGraphs3D") != 0; }
    bool CanLoadTables() const override { return offers.count("LoadTables") != 0; }
    bool IsCommandEnabled(int id) const override { return enabledCommands.count(id) != 0; }
    bool AddGraph() override { return Run("AddGraph"); }
    bool AddTable() override { return Run("AddTable"); }
    bool AddGraph3D() override { return Run("AddGraph3D"); }
    bool RemoveGraph() override { return Run("RemoveGraph"); }
    bool RemoveTable() override { return Run("RemoveTable"); }
    bool RemoveGraph3D() override { return Run("RemoveGraph3D"); }
    bool LoadGraphs() override { return Run("LoadGraphs"); }
    bool LoadGraphs3D() override { return Run("LoadGraphs3D"); }
    bool LoadTables() override { return Run("LoadTables"); }
    bool SaveFarFieldReport() override { return Run("SaveFarFieldReport"); }
    bool ExportInputReport() override { return Run("ExportInputReport"); }
    bool CopyResultsFilesTo() override { return Run("CopyResultsFilesTo"); }
    bool ObtainResultsFile() override { return Run("ObtainResultsFile"); }
    bool CanSaveGraphs() const override { return offers.count("SaveGraphs") != 0; }
    bool CanSaveGraphs3D() const override { return offers.count("SaveGraphs3D") != 0; }
    bool CanSaveTables() const override { return offers.count("SaveTables") != 0; }
    bool SaveGraphs() override { return Run("SaveGraphs"); }
    bool SaveGraphs3D() override { return Run("SaveGraphs3D"); }
    bool SaveTables() override { return Run("SaveTables"); }
    void RefreshResultsList() override { listCalls.push_back("RefreshResultsList"); }
    void OnSelectionChanged() override { listCalls.push_back("OnSelectionChanged"); }

private:
    bool Run(const char* what) {
        done.push_back(what);
        return fails.count(what) == 0;
    }
};

// A frame as the application makes it, with a recording view as view 2 (the right pane at
// start), a Results tree that records, and the program's reporter replaced by a recording one.
class FrameCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        SViewFactories views;
        views.rightPane[2] = [this](wxWindow* parent) {
            view = new CCommandView(parent, {32779, 32794});
            return view;
        };
        views.resultsTab = [this](CProjectView* parent, int id, long style) {
            results = new CRecordingResultsTab(parent, id, style);
            return results;
        };
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create(views));
        frame->SetSize(1100, 760);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->InitialUpdateViews();
        // The initial selection shows its view a moment later; view 2 comes after it.
        PumpUntil([&] { return !Project()->GetTab(Project()->GetCurSel())->IsSelectionPending(); });
        frame->GetMainSplitter()->ShowView(2);
        lvxtest::Pump(std::chrono::milliseconds(150));
    }
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); }, std::chrono::seconds(2));
    }

    CProjectView* Project() const { return frame->GetProjectView(); }
    // The Results tab shown with its result selected.
    void SelectResult() {
        Project()->SelectTab(CProjectView::kResultsTab);
        results->SelectItem(results->result);
        frame->SetActiveView(Project());
    }
    // The text the status bar shows.
    std::string StatusText() const { return FromWx(frame->GetStatusBar()->GetStatusText(0)); }
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }

    AppHome home;
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scopedReporter{&reporter};
    CMainFrame* frame = nullptr;
    CCommandView* view = nullptr;
    CRecordingResultsTab* results = nullptr;
};

// ---- the menus, the buttons, the keys

// The menu bar as a text: one line per item, "<depth tabs><text> = <command id>" (the text with
// its accelerator, ids read back through the id table), "-" a separator, popups by their text.
void DescribeMenu(const wxMenu* menu, int depth, std::ostringstream& out) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        out << std::string(static_cast<size_t>(depth), '\t');
        if (item->IsSeparator())
            out << "-\n";
        else if (item->IsSubMenu()) {
            out << FromWx(item->GetItemLabel()) << "\n";
            DescribeMenu(item->GetSubMenu(), depth + 1, out);
        } else {
            out << FromWx(item->GetItemLabel()) << " = " << ResourceIdOfWx(item->GetId())
                << (item->IsCheckable() ? " check" : "") << "\n";
        }
    }
}

TEST_F(FrameCommandTest, TheMenuBarHoldsTheItemsTextsAndIds) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::ostringstream out;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        out << FromWx(bar->GetMenuLabel(i)) << "\n";
        DescribeMenu(bar->GetMenu(i), 1, out);
    }
    const char* expected = "&File\n"
                           "\t&New\tCtrl+N = 57600\n"
                           "\t&Open...\tCtrl+O = 57601\n"
                           "\t&Save\tCtrl+S = 57603\n"
                           "\tSave &as... = 57604\n"
                           "\tExport to XML... = 32879\n"
                           "\t-\n"
                           "\tP&rinting options\n"
                           "\t\tPr&int setup... = 57606\n"
                           "\t\tPage set&up... = 57605\n"
                           "\t\tUse &header = 32858 check\n"
                           "\t\tUse &footer = 32859 check\n"
                           "\tPrint pre&view = 57609\n"
                           "\t&Print... = 57607\n"
                           "\t-\n"
                           "\tRecent File = 57616\n"
                           "\t-\n"
                           "\tE&xit = 57665\n"
                           "&Edit\n"
                           "\t&Copy = 57634\n"
                           "\t-\n"
                           "\t&Layers && borders\n"
                           "\t\t&Delete item = 32783\n"
                           "\t\t&Clone item = 32784\n"
                           "\t\tNew &layer = 32785\n"
                           "\t\tNew &folder = 32786\n"
                           "\t\tNew layer &group = 32878\n"
                           "\tSelect All = 32882\n"
                           "&View\n"
                           "\t&Toolbars\n"
                           "\t\t&Main = 59392 check\n"
                           "\t\t&Picture = 32789 check\n"
                           "\t\t&Grating = 32788 check\n"
                           "\t\t&Calculations && Results = 32791 check\n"
                           "\t\tG&raphs && Tables = 32804 check\n"
                           "\t&Status bar = 59393 check\n"
                           "\tSt&atus pane = 32771 check\n"
                           "\t-\n"
                           "\t&Upper pane\tEsc = 32776\n"
                           // The desktop's menus show no Tab accelerators (the frame's
                           // key table gives those keys).
                           "\t&Next pane = 32777\n"
                           "\t&Previous pane = 32778\n"
                           "\t-\n"
                           "\t&Indirect OpenGL painting = 32881 check\n"
                           "&Calculations && Results\n"
                           "\t&Start = 32775\n"
                           "\tS&top = 32790\n"
                           "\tC&heck = 32792\n"
                           "\t-\n"
                           "\t&Restore input = 32795\n"
                           "\t&Delete results = 32810\n"
                           "\t-\n"
                           "\t&Full reports\n"
                           "\t\tSave text\n"
                           "\t\t\t&Far field parameters... = 32819\n"
                           "\t\t\t&Near field parameters... = 32821\n"
                           "\t\t\t&Input Parameters... = 32823\n"
                           "\t\tExport to XLS\n"
                           "\t\t\t&Far field parameters... = 32820\n"
                           "\t\t\t&Near field parameters... = 32822\n"
                           "\t\t\t&Input parameters... = 32824\n"
                           "\t&Results file\n"
                           "\t\tCo&py to... = 32817\n"
                           "\t\t&Obtain from... = 32818\n"
                           "&Graphs && Tables && Graphs3D\n"
                           "\t&Add = 32800\n"
                           "\t&Remove = 32801\n"
                           "\t&Save = 32802\n"
                           "\tR&estore = 32803\n"
                           "\t&Add 3D graph = 121\n"
                           "&Tools\n"
                           "\t&Indexelle = 32772\n"
                           "\t&Sulcarel = 32773\n"
                           "&Help\n"
                           "\tHelp topics = 32827\n"
                           "\t-\n"
                           "\t&About Lumavex... = 57664\n";
    EXPECT_EQ(out.str(), expected);

    // Every item's toolkit id lies below 0x7fff and outside the toolkit's own ids, and every
    // item with a prompt carries it as its help text (the status-bar part only).
    const struct {
        int id;
        const char* help;
    } prompts[] = {
        {32771, "Show or hide the status pane"},
        {32776, "Switch to previous pane or toggle status pane"},
        {32790, "Stop calculations (it may take some time)"},
        {32795, "Restore input parameters from output for the solved problem"},
        {32804, "Show or hide the Graphs&Tables Toolbar"},
        {32858, "Print a header on the page"},
        {32879, "Export the document to XML file format understandable by Vestrel"},
        {59393, "Show or hide the status bar"},
        {32772, ""},
    };
    for (const auto& p : prompts) {
        wxMenuItem* item = bar->FindItem(WxIdOfResource(p.id));
        ASSERT_NE(item, nullptr) << p.id;
        EXPECT_EQ(FromWx(item->GetHelp()), p.help) << p.id;
        EXPECT_LT(item->GetId(), 0x7fff);
        EXPECT_FALSE(item->GetId() >= wxID_LOWEST && item->GetId() <= wxID_HIGHEST);
    }
}

TEST_F(FrameCommandTest, TheToolbarsHoldTheButtonsWithTheirTips) {
    const struct {
        int bar;
        const char* caption;
        std::vector<int> buttons; // 0 a separator
    } bars[] = {
        {CMainFrame::kMainBar,
         "Main",
         {57600, 57601, 57603, 32879, 0, 57634, 0, 57607, 0, 57609, 0, 32771, 32771}},
        {CMainFrame::kPictureBar, "Picture", {32782, 32779, 32780, 32781, 0, 32794}},
        {CMainFrame::kGratingBar, "Grating", {32783, 32784, 32785, 32786, 32878}},
        {CMainFrame::kGraphsBar, "Graphs & Tables", {32800, 32801, 32802, 32803}},
        {CMainFrame::kCalculationsBar,
         "Calculations & Results",
         {32775, 32790, 0, 32792, 0, 32795, 32810}},
    };
    for (const auto& b : bars) {
        wxAuiToolBar* bar = frame->GetToolBar(b.bar);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(FromWx(frame->GetPaneManager().GetPane(bar).caption), b.caption);
        ASSERT_EQ(bar->GetToolCount(), static_cast<int>(b.buttons.size())) << b.caption;
        for (size_t i = 0; i < b.buttons.size(); ++i) {
            wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
            if (b.buttons[i] == 0) {
                EXPECT_EQ(tool->GetKind(), wxITEM_SEPARATOR) << b.caption << " " << i;
                continue;
            }
            EXPECT_EQ(ResourceIdOfWx(tool->GetId()), b.buttons[i]) << b.caption << " " << i;
            EXPECT_EQ(tool->GetBitmapBundle().GetDefaultSize(), wxSize(16, 15));
        }
    }
    wxAuiToolBar* calc = frame->GetToolBar(CMainFrame::kCalculationsBar);
    wxAuiToolBarItem* stop = calc->FindTool(WxIdOfResource(32790));
    EXPECT_EQ(FromWx(stop->GetShortHelp()), "Stop calculations");
    EXPECT_EQ(FromWx(stop->GetLongHelp()), "Stop calculations (it may take some time)");
    wxAuiToolBarItem* zoom =
        frame->GetToolBar(CMainFrame::kPictureBar)->FindTool(WxIdOfResource(32781));
    EXPECT_EQ(FromWx(zoom->GetShortHelp()), "Zoom");
    EXPECT_EQ(zoom->GetKind(), wxITEM_CHECK);
}

TEST_F(FrameCommandTest, AHoveredItemShowsItsPromptInTheStatusBar) {
    frame->SetStatusText("Ready");
    // A menu item highlighted, then the menu left.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, WxIdOfResource(32792));
    highlight.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(highlight);
    EXPECT_EQ(StatusText(), "Check parameters for validity and compatibility");
    wxMenuEvent closed(wxEVT_MENU_CLOSE, 0);
    closed.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(closed);
    EXPECT_EQ(StatusText(), "Ready");

    // The pointer over a tool button, then off the bar.
    wxAuiToolBar* bar = frame->GetToolBar(CMainFrame::kCalculationsBar);
    const wxRect start = bar->GetToolRect(WxIdOfResource(32775));
    ASSERT_FALSE(start.IsEmpty());
    wxUIActionSimulator mouse;
    mouse.MouseMove(bar->ClientToScreen(start.GetPosition() + wxPoint(5, 5)));
    EXPECT_TRUE(PumpUntil([&] { return StatusText() != "Ready"; }, std::chrono::seconds(3)));
    EXPECT_EQ(StatusText(), "Start calculations using an external solver");
    const wxRect restore = bar->GetToolRect(WxIdOfResource(32795));
    mouse.MouseMove(bar->ClientToScreen(restore.GetPosition() + wxPoint(5, 5)));
    EXPECT_TRUE(PumpUntil(
        [&] {
            return StatusText() == "Restore input parameters from output for the solved problem";
        },
        std::chrono::seconds(3)));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "frame_tool_prompt");
    mouse.MouseMove(frame->GetStatusView()->GetScreenRect().GetPosition() + wxPoint(40, 40));
    EXPECT_TRUE(PumpUntil([&] { return StatusText() == "Ready"; }, std::chrono::seconds(3)));
}

// Keys pressed as the keyboard gives them, to the focused window.
void Press(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator keyboard;
    keyboard.Char(key, modifiers);
    lvxtest::Pump(std::chrono::milliseconds(60));
}

TEST_F(FrameCommandTest, KeysGiveTheirCommandsWhileTheRulesAllowThem) {
    std::vector<int> ran;
    for (int id : {57600, 57601, 57603})
        frame->SetApplicationCommand(id, [&ran, id] { ran.push_back(id); });
    frame->SetActiveView(Project());
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive() || wxWindow::FindFocus() != nullptr; }));
    Press('N', wxMOD_CONTROL);
    Press('O', wxMOD_CONTROL);
    Press('S', wxMOD_CONTROL);
    EXPECT_EQ(ran, (std::vector<int>{57600, 57601, 57603}));
    // On the Results tab New and Save are not there: their keys do nothing; Open is.
    ran.clear();
    Project()->SelectTab(CProjectView::kResultsTab);
    Press('N', wxMOD_CONTROL);
    Press('S', wxMOD_CONTROL);
    Press('O', wxMOD_CONTROL);
    EXPECT_EQ(ran, (std::vector<int>{57601}));
    Project()->SelectTab(CProjectView::kGeneralTab);

    // The pane keys, from the project view round the three panes.
    frame->SetActiveView(Project());
    Press(WXK_TAB, wxMOD_CONTROL);
    EXPECT_EQ(frame->GetActiveView(), frame->GetRightPane());
    Press(WXK_TAB, wxMOD_CONTROL);
    EXPECT_EQ(frame->GetActiveView(), frame->GetStatusView());
    Press(WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(frame->GetActiveView(), frame->GetRightPane());
    Press(WXK_ESCAPE);
    EXPECT_EQ(frame->GetActiveView(), Project());
    Press(WXK_ESCAPE);
    EXPECT_FALSE(frame->GetStatusSplitter()->IsStatusPaneShown()) << "Esc in the project view";
}

TEST_F(FrameCommandTest, EditingKeysReachTheFocusedEditField) {
    wxTextCtrl* edit = lvxtest::FindChild<wxTextCtrl>(view, 1201);
    ASSERT_NE(edit, nullptr);
    frame->SetActiveView(view);
    edit->SetValue("wavelength 550");
    edit->SetFocus();
    ASSERT_TRUE(lvxtest::FocusReaches(edit));
    auto clipboard = [] {
        wxTextDataObject data;
        if (!wxTheClipboard->Open())
            return std::string("(closed)");
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return FromWx(data.GetText());
    };
    const struct {
        int key;
        int modifiers;
        long from, to;
        const char* clipboardAfter;
        const char* textAfter;
    } keys[] = {
        {'C', wxMOD_CONTROL, 0, 10, "wavelength", "wavelength 550"},
        {WXK_INSERT, wxMOD_CONTROL, 11, 14, "550", "wavelength 550"},
        {'X', wxMOD_CONTROL, 10, 14, " 550", "wavelength"},
        {WXK_DELETE, wxMOD_SHIFT, 0, 4, "wave", "length"},
    };
    for (const auto& k : keys) {
        edit->SetSelection(k.from, k.to);
        Press(k.key, k.modifiers);
        EXPECT_TRUE(
            PumpUntil([&] { return clipboard() == k.clipboardAfter; }, std::chrono::seconds(2)))
            << k.clipboardAfter << " / " << clipboard();
        EXPECT_EQ(FromWx(edit->GetValue()), k.textAfter);
    }
    // The status pane's text is read-only: Copy works, Cut takes nothing away.
    CStatusView* status = frame->GetStatusView();
    status->SetText("Calculation finished");
    frame->SetActiveView(status);
    ASSERT_TRUE(lvxtest::FocusReaches(status->GetEdit()));
    status->GetEdit()->SetSelection(0, 11);
    EXPECT_TRUE(frame->IsCommandEnabled(57634));
    EXPECT_FALSE(frame->IsCommandEnabled(57635));
    Press('C', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return clipboard() == "Calculation"; }, std::chrono::seconds(2)));
    Press('X', wxMOD_CONTROL);
    EXPECT_EQ(status->GetTextUtf8(), "Calculation finished\n");
}

// ---- the panes

TEST_F(FrameCommandTest, PaneSwitchesGoRoundTheShownPanes) {
    wxWindow* P = Project();
    wxWindow* R = frame->GetRightPane();
    wxWindow* S = frame->GetStatusView();
    const struct {
        bool statusShown;
        wxWindow* from;
        int command;
        wxWindow* to;
    } steps[] = {
        {true, P, 32777, R},  {true, R, 32777, S},  {true, S, 32777, P},  {true, P, 32778, S},
        {true, S, 32778, R},  {true, R, 32778, P},  {true, R, 32776, P},  {true, S, 32776, R},
        {false, P, 32777, R}, {false, R, 32777, P}, {false, P, 32778, R}, {false, R, 32778, P},
        {false, R, 32776, P},
    };
    for (const auto& s : steps) {
        frame->GetStatusSplitter()->ShowStatusPane(s.statusShown);
        frame->SetActiveView(s.from);
        EXPECT_TRUE(frame->RunCommand(s.command));
        EXPECT_EQ(frame->GetActiveView(), s.to)
            << s.command << " with the status pane " << (s.statusShown ? "shown" : "hidden");
    }
    // Upper pane in the project view shows or hides the status pane.
    frame->SetActiveView(P);
    EXPECT_TRUE(frame->RunCommand(32776));
    EXPECT_TRUE(frame->GetStatusSplitter()->IsStatusPaneShown());
    EXPECT_TRUE(frame->RunCommand(32776));
    EXPECT_FALSE(frame->GetStatusSplitter()->IsStatusPaneShown());
    EXPECT_EQ(frame->GetActiveView(), P);
}

TEST_F(FrameCommandTest, SwitchesShowAndHideTheirBarsAndCarryTheirChecks) {
    auto checked = [&](int id) {
        wxUpdateUIEvent update(WxIdOfResource(id));
        frame->UpdateCommandUI(update);
        EXPECT_TRUE(update.GetEnabled()) << id;
        return update.GetSetChecked() && update.GetChecked();
    };
    const struct {
        int command;
        int bar;
    } bars[] = {{59392, CMainFrame::kMainBar},
                {32789, CMainFrame::kPictureBar},
                {32788, CMainFrame::kGratingBar},
                {32804, CMainFrame::kGraphsBar},
                {32791, CMainFrame::kCalculationsBar}};
    for (const auto& b : bars) {
        wxAuiToolBar* bar = frame->GetToolBar(b.bar);
        EXPECT_TRUE(checked(b.command));
        ASSERT_TRUE(frame->RunCommand(b.command));
        EXPECT_FALSE(frame->GetPaneManager().GetPane(bar).IsShown()) << b.command;
        EXPECT_FALSE(checked(b.command));
        ASSERT_TRUE(frame->RunCommand(b.command));
        EXPECT_TRUE(bar->IsShown()) << b.command;
    }
    const int client = frame->GetClientSize().y;
    EXPECT_TRUE(checked(59393));
    ASSERT_TRUE(frame->RunCommand(59393));
    EXPECT_FALSE(frame->GetStatusBar()->IsShown());
    EXPECT_FALSE(checked(59393));
    EXPECT_TRUE(PumpUntil([&] { return frame->GetClientSize().y > client; }));
    ASSERT_TRUE(frame->RunCommand(59393));
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());

    EXPECT_TRUE(checked(32771));
    ASSERT_TRUE(frame->RunCommand(32771));
    EXPECT_FALSE(frame->GetStatusSplitter()->IsStatusPaneShown());
    EXPECT_FALSE(checked(32771));

    // The printouts' header and footer switch the margins the frame was given.
    CPrintMargins margins;
    frame->SetPrintMargins(&margins);
    EXPECT_TRUE(checked(32858));
    ASSERT_TRUE(frame->RunCommand(32858));
    EXPECT_FALSE(margins.GetHeader());
    EXPECT_TRUE(margins.GetFooter());
    EXPECT_FALSE(checked(32858));
    ASSERT_TRUE(frame->RunCommand(32859));
    EXPECT_FALSE(margins.GetFooter());
    frame->SetPrintMargins(nullptr);
}

// ---- the views' commands

TEST_F(FrameCommandTest, ViewCommandsGoToTheRightPaneOnlyWhileTheirEntryAllowsThem) {
    frame->SetActiveView(Project());
    // Nothing recorded the tools: the button and the command are refused.
    EXPECT_FALSE(frame->IsCommandEnabled(32779));
    EXPECT_FALSE(frame->RunCommand(32779));
    lvxtest::Pump(std::chrono::milliseconds(50));
    EXPECT_TRUE(view->received.empty());
    frame->SetCommandState(32779, 1);
    frame->SetCommandState(32794, 1);
    EXPECT_TRUE(frame->RunCommand(32779));
    EXPECT_TRUE(frame->RunCommand(32794));
    // Posted: they arrive at the next turn, with the frame as the sender.
    EXPECT_TRUE(view->received.empty());
    ASSERT_TRUE(PumpUntil([&] { return view->received.size() == 2; }));
    EXPECT_EQ(view->received, (std::vector<int>{32779, 32794}));
    EXPECT_EQ(view->senders[0], frame);
    // The blank view takes them away again.
    frame->GetMainSplitter()->ShowView(CMainFrame::kEmptyViewId);
    EXPECT_FALSE(frame->RunCommand(32779));
    // A command left by the view it was forwarded to ends there (it does not come back round).
    frame->GetMainSplitter()->ShowView(2);
    frame->SetCommandState(32780, 1);
    EXPECT_TRUE(frame->RunCommand(32780));
    lvxtest::Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(view->received.size(), 2u);
}

TEST_F(FrameCommandTest, APictureViewHiddenThroughTheBlankViewLeavesEveryPictureToolOff) {
    // The picture tools, zoom extents and the graph toggles, as a picture view records them.
    const int tools[] = {32782, 32779, 32780, 32781, 32794, 32815, 32816, 32860, 32861, 1306};
    for (int id : tools)
        frame->SetCommandState(id, 1);
    frame->SelectToolRotate();
    wxAuiToolBar* picture = frame->GetToolBar(CMainFrame::kPictureBar);
    ASSERT_NE(picture, nullptr);
    lvxtest::Pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(picture->GetToolEnabled(WxIdOfResource(32779)));
    ASSERT_TRUE(picture->GetToolToggled(WxIdOfResource(32779)));

    frame->GetMainSplitter()->ShowView(CMainFrame::kEmptyViewId);
    lvxtest::Pump(std::chrono::milliseconds(100));
    int buttons = 0;
    for (int id : tools) {
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
        EXPECT_EQ(frame->GetCommandState(id), 0) << id;
        for (int bar = 0; bar < CMainFrame::kToolBarCount; ++bar) {
            wxAuiToolBar* toolBar = frame->GetToolBar(bar);
            if (toolBar == nullptr || toolBar->FindTool(WxIdOfResource(id)) == nullptr)
                continue;
            ++buttons;
            EXPECT_FALSE(toolBar->GetToolEnabled(WxIdOfResource(id))) << id;
            EXPECT_FALSE(toolBar->GetToolToggled(WxIdOfResource(id))) << id;
        }
    }
    // At least the four tools and zoom extents of the Picture toolbar were looked at.
    EXPECT_GE(buttons, 5);
}

TEST_F(FrameCommandTest, ACommandNoTargetHandlesIsDisabled) {
    // A frame without the application: Save and the recent files are the application's, Add
    // 3D graph waits for the results tree.
    for (int id : {57603, 121, 57616, 57605, 57664})
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
    frame->SetApplicationCommand(57664, [] {});
    EXPECT_TRUE(frame->IsCommandEnabled(57664));
}

// ---- the Results tab

TEST_F(FrameCommandTest, GraphAndTableCommandsRunWhatTheTabOffersAndReportFailures) {
    SelectResult();
    const struct {
        int command;
        std::set<std::string> offers;
        std::set<std::string> fails;
        std::vector<std::string> done;
        std::vector<std::string> messages;
    } cases[] = {
        {32800,
         {"AddGraph", "AddTable", "AddGraph3D"},
         {},
         {"AddGraph", "AddTable", "AddGraph3D"},
         {}},
        {32800,
         {"AddTable", "AddGraph3D"},
         {"AddGraph3D"},
         {"AddTable", "AddGraph3D"},
         {"Can't add graph 2D Scan!"}},
        {32801,
         {"RemoveGraph", "RemoveGraph3D"},
         {"RemoveGraph"},
         {"RemoveGraph", "RemoveGraph3D"},
         {"Can't remove graph!"}},
        {32801, {"RemoveTable"}, {"RemoveTable"}, {"RemoveTable"}, {"Can't remove table!"}},
        {32803,
         {"LoadGraphs", "LoadGraphs3D", "LoadTables"},
         {"LoadGraphs3D", "LoadTables"},
         {"LoadGraphs", "LoadGraphs3D", "LoadTables"},
         {"Can't load graphs 3D!", "Can't load tables!"}},
        // Nothing offered: the command is refused and runs nothing.
        {32803, {}, {}, {}, {}},
        {32819, {}, {}, {"SaveFarFieldReport"}, {}},
        {32824, {}, {}, {"ExportInputReport"}, {}},
        {32817,
         {},
         {"CopyResultsFilesTo"},
         {"CopyResultsFilesTo"},
         {"Can't save file(s)!\nPlease check filenames"}},
        {32818,
         {},
         {"ObtainResultsFile"},
         {"ObtainResultsFile"},
         {"Can't save file(s)!\nPlease check filenames"}},
        {32818, {}, {}, {"ObtainResultsFile"}, {}},
    };
    for (const auto& c : cases) {
        results->offers = c.offers;
        results->fails = c.fails;
        results->done.clear();
        reporter.shown.clear();
        frame->RunCommand(c.command);
        EXPECT_EQ(results->done, c.done) << c.command;
        EXPECT_EQ(Shown(), c.messages) << c.command;
        for (const SMessageBox& box : reporter.shown) {
            EXPECT_EQ(box.caption, "Lumavex error");
            EXPECT_EQ(box.icon, EMessageIcon::Warning);
        }
    }
    // Off the Results tab none of them runs.
    results->offers = {"AddGraph"};
    results->done.clear();
    Project()->SelectTab(CProjectView::kGeneralTab);
    for (int id : {32800, 32819, 32817, 32818})
        EXPECT_FALSE(frame->RunCommand(id)) << id;
    EXPECT_TRUE(results->done.empty());
}

TEST_F(FrameCommandTest, RestoreInputMakesTheNewProjectThatNewAloneMayNotMakeThere) {
    std::vector<std::string> calls;
    frame->SetApplicationCommand(kResFileNew, [&] {
        calls.push_back(frame->IsRestoringInput() ? "new (restoring)" : "new");
    });
    bool madeForRestore = false;
    frame->SetInputRestorer([&](const std::function<bool()>& makeNewProject) {
        calls.push_back("restore requested");
        madeForRestore = makeNewProject();
        calls.push_back("input copied");
        return madeForRestore;
    });

    // Off the Results tab New is there and Restore input is not.
    frame->SetActiveView(Project());
    EXPECT_TRUE(frame->IsCommandEnabled(kResFileNew));
    EXPECT_FALSE(frame->RunCommand(32795));
    EXPECT_TRUE(calls.empty());

    // On the Results tab New is refused, by key too, but Restore input makes the new project.
    SelectResult();
    EXPECT_FALSE(frame->IsCommandEnabled(kResFileNew));
    EXPECT_FALSE(frame->RunCommand(kResFileNew));
    ASSERT_TRUE(frame->RunCommand(32795));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"restore requested", "new (restoring)", "input copied"}));
    EXPECT_TRUE(madeForRestore);
    // The flag lasts only for that New.
    EXPECT_FALSE(frame->IsRestoringInput());
    EXPECT_FALSE(frame->IsCommandEnabled(kResFileNew));
}

TEST_F(FrameCommandTest, TheResultsTreesCommandsReachTheTabThroughTheProjectView) {
    SelectResult();
    results->enabledCommands = {32830};
    EXPECT_TRUE(frame->IsCommandEnabled(32830));
    EXPECT_FALSE(frame->IsCommandEnabled(32831));
    // From the project view, and from the right pane as the active view.
    EXPECT_TRUE(frame->RunCommand(32830));
    frame->SetActiveView(frame->GetRightPane());
    EXPECT_TRUE(frame->RunCommand(32830));
    EXPECT_EQ(results->calls, (std::vector<int>{32830, 32830}));
    Project()->SelectTab(CProjectView::kLayersTab);
    EXPECT_FALSE(frame->RunCommand(32830));
    EXPECT_EQ(results->calls.size(), 2u);
}

// ---- the results store: saving, turning to the General tab, deleting

CFunctionSet Graph(const std::string& name) {
    CFunctionSet graph;
    graph.SetName(name);
    return graph;
}

// The names and kinds of the graphs a result's files hold, as another store loads them.
std::vector<std::string> GraphsInFiles(const std::string& name) {
    CLvxTaskParams reader;
    EXPECT_EQ(reader.LoadAll(name), RESULT_OK);
    std::vector<std::string> graphs;
    for (const CFunctionSet& g : reader.GetGraphs())
        graphs.push_back(g.GetName() + "/" + g.GetKind());
    return graphs;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

// The frame with a results folder of the test's own and a results store the store commands
// work on, this test program registered as a running instance.
class StoreCommandTest : public FrameCommandTest {
protected:
    void SetUp() override {
        FrameCommandTest::SetUp();
        folder = home.Path() + "/Results/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathResults, folder.c_str()));
        static const bool registered = RegisterInstance();
        ASSERT_TRUE(registered);
        frame->SetResultsStore([this] { return &store; });
    }

    void WriteResult(const std::string& name) {
        SComputedTask task;
        std::error_code error;
        ASSERT_TRUE(CLvxTaskParams::WriteTaskFile(folder + MakeTaskFileName(name), task.input,
                                                  task.plan, {}, 5, &error))
            << error.message();
    }
    // "Task 7" loaded into the store with its graphs "G2" (2D) and "G3" (3D) saved.
    void LoadTask7WithGraphs() {
        WriteResult("Task 7");
        ASSERT_EQ(store.LoadTaskResults(), RESULT_OK);
        ASSERT_EQ(store.GetTaskName(), "Task 7");
        CFunctionSet g2 = Graph("G2"), g3 = Graph("G3");
        ASSERT_EQ(store.AddGraph(g2), 1);
        ASSERT_EQ(store.AddGraph3D(g3), 1);
        ASSERT_EQ(store.SaveGraphs("Task 7"), 1);
        ASSERT_EQ(store.SaveGraphs3D("Task 7"), 1);
        ASSERT_EQ(store.AreGraphsModified(), 0);
    }
    std::string Bytes(const std::string& file) const {
        std::ifstream in(folder + file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& file) const { return std::filesystem::exists(folder + file); }
    // A person's click on a tab of the project view.
    void ClickTab(int tab) {
        const wxRect r = Project()->GetItemRect(tab);
        wxUIActionSimulator mouse;
        mouse.MouseMove(
            Project()->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2)));
        mouse.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return Project()->GetCurSel() == tab; }));
    }
    // The idle moments in which the buttons and menu items ask their rules, 32802 among them.
    void IdleUpdates() {
        for (int i = 0; i < 5; ++i) {
            frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            frame->IsCommandEnabled(32802);
            lvxtest::Pump(std::chrono::milliseconds(40));
        }
    }

    std::string folder;
    CLvxTaskParams store;
};

TEST_F(StoreCommandTest, TurningToTheGeneralTabSavesWhatIsModifiedAndIdleUpdatesWriteNothing) {
    LoadTask7WithGraphs();
    const std::string graphsFile = MakeGraphsFileName("Task 7");
    const std::string graphs3DFile = MakeGraphs3DFileName("Task 7");
    // Another instance has saved the result's graphs since, with a graph of its own.
    {
        CLvxTaskParams other;
        ASSERT_EQ(other.LoadAll("Task 7"), RESULT_OK);
        CFunctionSet theirs = Graph("Theirs");
        ASSERT_EQ(other.AddGraph(theirs), 1);
        ASSERT_EQ(other.SaveGraphs("Task 7"), 1);
    }
    const std::string theirs = Bytes(graphsFile);
    const std::string mine3D = Bytes(graphs3DFile);
    ASSERT_EQ(GraphsInFiles("Task 7"),
              (std::vector<std::string>{"G3/Graph 3D", "G2/Graph", "Theirs/Graph"}));

    // Nothing modified here: idle moments on each tab and the turns to the General tab write
    // nothing.
    SelectResult();
    IdleUpdates();
    ClickTab(CProjectView::kGeneralTab);
    IdleUpdates();
    ClickTab(CProjectView::kLayersTab);
    ClickTab(CProjectView::kGeneralTab);
    IdleUpdates();
    EXPECT_EQ(Bytes(graphsFile), theirs);
    EXPECT_EQ(Bytes(graphs3DFile), mine3D);
    EXPECT_FALSE(Exists(MakeTablesFileName("Task 7")));
    EXPECT_TRUE(Shown().empty());

    // Modified graphs while the General tab is shown: its idle moments still write nothing.
    store.SetGraphsModified(1, 0, 1);
    IdleUpdates();
    EXPECT_EQ(Bytes(graphsFile), theirs);
    // Turning to the General tab saves both graph kinds, once; the tables are not modified
    // and get no file.
    ClickTab(CProjectView::kLayersTab);
    EXPECT_EQ(Bytes(graphsFile), theirs);
    ClickTab(CProjectView::kGeneralTab);
    EXPECT_EQ(GraphsInFiles("Task 7"), (std::vector<std::string>{"G3/Graph 3D", "G2/Graph"}));
    EXPECT_EQ(store.AreGraphsModified(), 0);
    EXPECT_FALSE(Exists(MakeTablesFileName("Task 7")));
    EXPECT_TRUE(Shown().empty());
    const std::string saved = Bytes(graphsFile);
    std::ofstream(folder + graphsFile, std::ios::binary) << theirs;
    IdleUpdates();
    EXPECT_EQ(Bytes(graphsFile), theirs);
    EXPECT_NE(saved, theirs);

    // A result without graphs here leaves the graph file another instance wrote.
    WriteResult("Task 8");
    CLvxTaskParams empty;
    ASSERT_EQ(empty.LoadAll("Task 8"), RESULT_OK);
    std::ofstream(folder + MakeGraphsFileName("Task 8"), std::ios::binary) << theirs;
    frame->SetResultsStore([&empty] { return &empty; });
    ClickTab(CProjectView::kLayersTab);
    ClickTab(CProjectView::kGeneralTab);
    IdleUpdates();
    EXPECT_EQ(Bytes(MakeGraphsFileName("Task 8")), theirs);
    frame->SetResultsStore({});
}

TEST_F(StoreCommandTest, SaveRunsTheTabsSavesThenTheStoresAndTellsTheOtherInstances) {
    LoadTask7WithGraphs();
    lvxtest::InstancePeer other(std::chrono::seconds(5));
    ASSERT_EQ(other.Ask("store").rfind("stored 1 ", 0), 0u);
    SelectResult();

    // Nothing to save: the command is not there.
    EXPECT_FALSE(frame->IsCommandEnabled(32802));
    // The loaded result's modified graphs alone make it there.
    store.SetGraphsModified(1, 0, 1);
    EXPECT_TRUE(frame->IsCommandEnabled(32802));

    results->offers = {"SaveGraphs", "SaveGraphs3D", "SaveTables"};
    results->fails = {"SaveGraphs3D"};
    // The store's 2D graph file cannot be replaced: a folder holding a file stands in its way.
    std::filesystem::remove(folder + MakeGraphsFileName("Task 7"));
    std::filesystem::create_directories(folder + MakeGraphsFileName("Task 7") + "/inside");
    ASSERT_TRUE(frame->RunCommand(32802));
    EXPECT_EQ(results->done,
              (std::vector<std::string>{"SaveGraphs", "SaveGraphs3D", "SaveTables"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Can't save graphs 3D!", "Can't save graphs!"}));
    for (const SMessageBox& box : reporter.shown) {
        EXPECT_EQ(box.caption, "Lumavex error");
        EXPECT_EQ(box.icon, EMessageIcon::Warning);
    }
    // The other instance hears of the saved graphs (2) and tables (4), not of the failed save.
    const std::string graphsSaved = Hex(CMISyncP_CommandAndString(2, "Task 7").ToBytes());
    const std::string tablesSaved = Hex(CMISyncP_CommandAndString(4, "Task 7").ToBytes());
    for (const std::string& expected : {graphsSaved, tablesSaved}) {
        const std::string line = other.NextLine(std::chrono::seconds(5));
        ASSERT_EQ(line.rfind("packet ", 0), 0u) << line;
        EXPECT_EQ(line.substr(line.rfind(' ') + 1), expected) << line;
    }
    EXPECT_EQ(other.NextLine(std::chrono::milliseconds(300)), "");

    // With the way free the store's step writes both graph kinds (the graphs changed again:
    // the saved 3D graphs cleared the list's mark).
    std::filesystem::remove_all(folder + MakeGraphsFileName("Task 7"));
    store.SetGraphsModified(1, 0, 1);
    results->offers.clear();
    reporter.shown.clear();
    ASSERT_TRUE(frame->RunCommand(32802));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(GraphsInFiles("Task 7"), (std::vector<std::string>{"G3/Graph 3D", "G2/Graph"}));
    EXPECT_EQ(store.AreGraphsModified(), 0);
    EXPECT_FALSE(frame->IsCommandEnabled(32802));
    EXPECT_EQ(other.NextLine(std::chrono::milliseconds(300)), "");
}

TEST_F(StoreCommandTest, DeleteResultsAsksThenDeletesTheFilesAndRefreshesTheList) {
    LoadTask7WithGraphs();
    SelectResult();
    const std::vector<std::string> files = {
        MakeTaskFileName("Task 7"), MakeGraphsFileName("Task 7"), MakeGraphs3DFileName("Task 7")};

    // No: nothing is deleted.
    ASSERT_TRUE(frame->IsCommandEnabled(32810));
    lvxtest::Pump(std::chrono::milliseconds(300));
    results->listCalls.clear();
    reporter.answers = {EMessageAnswer::No};
    ASSERT_TRUE(frame->RunCommand(32810));
    ASSERT_EQ(reporter.shown.size(), 1u);
    const SMessageBox& ask = reporter.shown[0];
    EXPECT_EQ(ask.text, "\"Task 7\" will be deleted. Are you sure?");
    EXPECT_EQ(ask.caption, "Lumavex");
    EXPECT_EQ(ask.icon, EMessageIcon::Question);
    EXPECT_EQ(ask.buttons, EMessageButtons::YesNo);
    EXPECT_EQ(ask.defaultButton, EMessageAnswer::No);
    for (const std::string& file : files)
        EXPECT_TRUE(Exists(file)) << file;
    EXPECT_TRUE(results->listCalls.empty());

    // Yes: the result's files go, and the list is built again.
    reporter.shown.clear();
    reporter.answers = {EMessageAnswer::Yes};
    ASSERT_TRUE(frame->RunCommand(32810));
    EXPECT_EQ(Shown(), (std::vector<std::string>{ask.text}));
    for (const std::string& file : files)
        EXPECT_FALSE(Exists(file)) << file;
    EXPECT_TRUE(store.GetNames().empty());
    EXPECT_EQ(results->listCalls,
              (std::vector<std::string>{"RefreshResultsList", "OnSelectionChanged"}));

    // A file that cannot be deleted: the failure is shown, and the list is built again.
    WriteResult("Stuck");
    ASSERT_EQ(store.LoadTaskResults(), RESULT_OK);
    ASSERT_EQ(store.GetTaskName(), "Stuck");
    std::filesystem::create_directories(folder + MakeTablesFileName("Stuck") + "/inside");
    results->listCalls.clear();
    reporter.shown.clear();
    reporter.answers = {EMessageAnswer::Yes};
    ASSERT_TRUE(frame->RunCommand(32810));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"\"Stuck\" will be deleted. Are you sure?",
                                                 "Can't delete task!"}));
    ASSERT_EQ(reporter.shown.size(), 2u);
    EXPECT_EQ(reporter.shown[1].icon, EMessageIcon::Warning);
    EXPECT_EQ(results->listCalls,
              (std::vector<std::string>{"RefreshResultsList", "OnSelectionChanged"}));
}

TEST_F(StoreCommandTest, ASecondRunningInstanceDisablesDeleteResults) {
    LoadTask7WithGraphs();
    SelectResult();
    wxAuiToolBar* calc = frame->GetToolBar(CMainFrame::kCalculationsBar);
    // The button follows at the toolbar's idle updates.
    auto buttonBecomes = [&](bool enabled) {
        return PumpUntil([&] { return calc->GetToolEnabled(WxIdOfResource(32810)) == enabled; });
    };
    EXPECT_TRUE(frame->IsCommandEnabled(32810));
    EXPECT_TRUE(buttonBecomes(true));
    {
        lvxtest::InstancePeer other;
        ASSERT_GE(other.Slot(), 0);
        EXPECT_FALSE(frame->IsCommandEnabled(32810));
        EXPECT_TRUE(buttonBecomes(false));
        // Its key or a late click runs nothing.
        EXPECT_FALSE(frame->RunCommand(32810));
        EXPECT_TRUE(reporter.shown.empty());
        EXPECT_TRUE(Exists(MakeTaskFileName("Task 7")));
        EXPECT_EQ(other.End(), 0);
    }
    EXPECT_TRUE(frame->IsCommandEnabled(32810));
    EXPECT_TRUE(buttonBecomes(true));
}

// ---- the editors

// A folder holding an editor that records its start, or a file of that name that cannot run.
std::string EditorFolder(const std::string& base, const char* program, bool runs) {
    const std::string folder = base + "/" + program + (runs ? "-good" : "-broken");
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + program;
    std::ofstream(file) << "#!/bin/sh\necho started > \"" << folder << "/started\"\n";
    std::filesystem::permissions(file, runs ? std::filesystem::perms::owner_all
                                            : std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_write);
    return folder;
}

TEST_F(FrameCommandTest, TheEditorsAskForTheirFolderAndForgetOneThatDoesNotStart) {
    CWxUserPrompt prompt(frame);
    IUserPrompt* previous = GetUserPrompt();
    SetUserPrompt(&prompt);
    std::vector<std::string> titles;
    auto cancelPrompt = [&] {
        lvxtest::OnNextModal([&](wxDialog* d) {
            titles.push_back(FromWx(d->GetTitle()));
            lvxtest::ClickButton(d, wxID_CANCEL);
        });
    };

    // No folder stored: the prompt, cancelled: the command ends without a message.
    cancelPrompt();
    EXPECT_TRUE(frame->RunCommand(32773));
    EXPECT_EQ(titles, (std::vector<std::string>{"Select folder containing Sulcarel (sulcarel)"}));
    EXPECT_TRUE(reporter.shown.empty());

    // A stored folder whose program does not start: the message, the folder forgotten, the
    // prompt again.
    const std::string broken = EditorFolder(home.Path(), "sulcarel", false);
    ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathSulcarel, (broken + "/").c_str()));
    titles.clear();
    cancelPrompt();
    frame->RunCommand(32773);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Can't start Sulcarel");
    EXPECT_EQ(reporter.shown[0].caption, "Lumavex error");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
    std::string stored;
    EXPECT_FALSE(CRegistry().ReadPath(CRegistry::PathSulcarel, stored)) << stored;
    EXPECT_EQ(titles.size(), 1u);

    // A folder chosen in the prompt whose program starts: it runs, and its folder is kept.
    const std::string good = EditorFolder(home.Path(), "indexelle", true);
    lvxtest::OnNextModal([&](wxDialog* d) {
        EXPECT_EQ(FromWx(d->GetTitle()), "Select folder containing Indexelle (indexelle)");
        auto* chooser = dynamic_cast<CFolderPromptDialog*>(d);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->SelectFolder(good));
        lvxtest::ClickButton(d, wxID_OK);
    });
    reporter.shown.clear();
    frame->RunCommand(32772);
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(good + "/started"); }));
    EXPECT_TRUE(CRegistry().ReadPath(CRegistry::PathIndexelle, stored));
    EXPECT_EQ(stored, good + "/");
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    SetUserPrompt(previous);
}

// ---- the XML export

TEST_F(FrameCommandTest, ExportToXmlWritesWhatVestrelReadsBackAndAFailureKeepsTheFile) {
    CProjectDoc document;
    SetActiveProjectDoc(&document);
    CInParams params;
    SInputCase input;
    input.borders = {{BORDER_TRAPEZOIDAL, 4, false}, {BORDER_POLYGONAL, 0, false}};
    input.diffraction = 1;
    input.azimuthDegrees = 12.5;
    BuildInput(params, input);
    CScanParams plan;
    BuildPlan(plan, true);
    ASSERT_FALSE(HasFatalFailure());
    frame->SetProjectInput([&] { return SProjectInput{&params, &plan}; });

    const std::string path = home.Path() + "/problem.xml";
    lvxtest::AnswerNextFileDialog(path);
    EXPECT_TRUE(frame->RunCommand(32879));
    EXPECT_TRUE(reporter.shown.empty());
    CInParams read;
    CScanParams readPlan;
    try {
        CInParamsXMLLoader::LoadFromFile(path.c_str(), &read, &readPlan);
    } catch (const CXMLLoadException& e) {
        FAIL() << "Vestrel refused the file: " << e.GetErrorText();
    }
    ExpectCarriedEqual(params, read);
    ExpectPlansEqual(plan, readPlan);

    // An input the format cannot describe: the message, the file as it was.
    std::ifstream before(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(before)), {});
    CInParams uninitialised;
    frame->SetProjectInput([&] { return SProjectInput{&uninitialised, &plan}; });
    lvxtest::AnswerNextFileDialog(path);
    EXPECT_TRUE(frame->RunCommand(32879));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Failed to save XML file!");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), written);

    // Cancelled: nothing written, nothing said.
    reporter.shown.clear();
    lvxtest::AnswerNextFileDialog("");
    frame->RunCommand(32879);
    EXPECT_TRUE(reporter.shown.empty());
    // On the Results tab the command is not there.
    Project()->SelectTab(CProjectView::kResultsTab);
    EXPECT_FALSE(frame->RunCommand(32879));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    SetActiveProjectDoc(nullptr);
}

// The screen as it is around the frame: its menus and status bar are outside its client area.
wxImage ScreenAround(const wxRect& area) {
    wxBitmap bitmap(area.GetSize());
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return bitmap.ConvertToImage();
}

TEST_F(FrameCommandTest, Screenshots) {
    frame->GetStatusView()->SetText("Calculation started\nTask name: Lumavex Problem 3");
    frame->SetCommandState(32779, 1);
    frame->SelectToolRotate();
    lvxtest::Pump(std::chrono::milliseconds(200));
    for (int bar = 0; bar < CMainFrame::kToolBarCount; ++bar)
        EXPECT_FALSE(lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame->GetToolBar(bar)),
                                             "toolbar_" + std::to_string(bar))
                         .empty());
    wxUIActionSimulator mouse;
    // A tool button's prompt in the status bar, the whole window as it is on the screen.
    wxAuiToolBar* calc = frame->GetToolBar(CMainFrame::kCalculationsBar);
    mouse.MouseMove(calc->ClientToScreen(calc->GetToolRect(WxIdOfResource(32790)).GetPosition() +
                                         wxPoint(5, 5)));
    EXPECT_TRUE(PumpUntil([&] { return StatusText() != ""; }, std::chrono::seconds(3)));
    lvxtest::Pump(std::chrono::milliseconds(300));
    EXPECT_FALSE(
        lvxtest::SaveScreenshot(ScreenAround(frame->GetScreenRect()), "frame_commands").empty());
}

} // namespace
