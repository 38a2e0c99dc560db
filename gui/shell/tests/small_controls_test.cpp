// The small pieces every view uses: the file kinds with their filters, extensions and folders,
// the folder the dialogs start in, the tree icons, the indicator light's pixels and the loader
// of text files into a text control.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/lvx_light.h"
#include "gui/shell/re_file.h"
#include "gui/shell/tests/shell_test_support.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

// The current folder belongs to the whole process, so a test that moves it has to put it back.
std::string Cwd() {
    return std::filesystem::current_path().string();
}

// Each kind's folder is compared with what the matching folder function returns rather than with a
// fixed path, so the test does not depend on where the data folders lie on a machine.
TEST(FileDialog, KindsHaveTheirFiltersExtensionsAndFolders) {
    struct SCase {
        int kind;
        const char* filter;
        const char* extension;
        void (*folder)(std::string&);
    };
    // Kind 5 has neither filter nor extension but still a folder; kinds 0 and 1 share the results
    // folder.
    const SCase cases[] = {
        {0, "Lumavex 6.7.1 result files (*.lvx)|*.lvx", "lvx", GetResultsFolder},
        {1, "Text files (*.txt)|*.txt|All Files (*.*)|*.*", "txt", GetResultsFolder},
        {2, "MS Excel 2007 Files (*.xlsx)|*.xlsx|MS Excel Files (*.xls)|*.xls|All Files (*.*)|*.*",
         "xlsx", GetExportsFolder},
        {3,
         "Refractive Index Files (*.ri)|*.ri|Refractive Index Files In Additional Format "
         "(*.ari)|*.ari|All Files (*.*)|*.*",
         "ri", GetRefractiveIndicesFolder},
        {4, "Lumavex Groove Profile Files (*.ggp)|*.ggp|All Files (*.*)|*.*", "ggp",
         GetBorderProfilesFolder},
        {5, "", "", GetProjectsFolder},
        {6, "XML Files (*.xml)|*.xml|All Files (*.*)|*.*", "xml", GetVestrelFolder},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(FileKindFilter(c.kind), c.filter) << c.kind;
        EXPECT_EQ(FileKindExtension(c.kind), c.extension) << c.kind;
        std::string folder;
        c.folder(folder);
        EXPECT_EQ(FileKindFolder(c.kind), folder) << c.kind;
        // Two empty strings would pass the comparison above, so the folder itself must hold
        // something.
        EXPECT_FALSE(folder.empty());
    }
}

// The constructor's third argument picks the starting folder: true gives the folder of the file
// kind, false the one stored by RememberCurrentFolder. Moving to a temp folder first makes the two
// differ, so a mix-up shows.
TEST(FileDialog, DefaultFolderKeepsTheCurrentOneAndOthersStartInTheRemembered) {
    lvxtest::TempFolder temp;
    const std::string start = Cwd();
    ASSERT_EQ(chdir(temp.Path().c_str()), 0);
    CLvxFileDialog::RememberCurrentFolder();
    EXPECT_EQ(CLvxFileDialog::GetRememberedFolder(), temp.Path());

    std::string riFolder;
    GetRefractiveIndicesFolder(riFolder);
    std::string shownIn;
    // The answer is queued before DoModal, which does not return until the dialog has ended. The
    // folder is read inside the callback, while the native dialog still exists.
    lvxtest::AnswerNextModal(wxID_OK, [&](wxDialog* d) {
        shownIn = dynamic_cast<wxFileDialog*>(d)->GetDirectory().utf8_string();
    });
    CLvxFileDialog ri(true, kFileKindRefractiveIndex, true, nullptr);
    EXPECT_EQ(ri.DoModal(), wxID_OK);
    // The dialog reports its folder without a trailing slash while the data folder's name ends in
    // one, hence the added "/".
    EXPECT_EQ(shownIn + "/", riFolder) << "kind 3 with the default folder";
    EXPECT_EQ(ri.GetInitialFolder() + "/", riFolder);
    // This dialog was confirmed, not cancelled, so a dialog that moves the current folder on OK
    // would be caught here.
    EXPECT_EQ(Cwd(), temp.Path()) << "the current folder stays";
    EXPECT_FALSE(ri.HasFlag(wxFD_CHANGE_DIR));

    lvxtest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* d) {
        shownIn = dynamic_cast<wxFileDialog*>(d)->GetDirectory().utf8_string();
    });
    CLvxFileDialog text(false, kFileKindText, false, "report");
    EXPECT_EQ(text.DoModal(), wxID_CANCEL);
    EXPECT_EQ(shownIn, temp.Path()) << "without it: the remembered folder";
    EXPECT_TRUE(text.HasFlag(wxFD_CHANGE_DIR));
    // Later tests run in the same process and would otherwise start in the temp folder.
    ASSERT_EQ(chdir(start.c_str()), 0);
}

// The first constructor argument tells opening (true) from saving (false), and the flags follow
// from it: a save asks before overwriting, an open insists on an existing file. The open dialog is
// never shown; its flags are set by construction alone.
TEST(FileDialog, ASpreadsheetSaveProposesXlsxAndAsksBeforeOverwriting) {
    lvxtest::TempFolder temp;
    CLvxFileDialog save(false, kFileKindSpreadsheet, true, nullptr);
    EXPECT_EQ(save.GetDefaultExtension(), "xlsx");
    EXPECT_TRUE(save.HasFlag(wxFD_OVERWRITE_PROMPT));
    EXPECT_TRUE(save.HasFlag(wxFD_SAVE));
    lvxtest::AnswerNextFileDialog(temp.Path() + "/efficiency");
    ASSERT_EQ(save.DoModal(), wxID_OK);
    EXPECT_EQ(save.GetPathWithDefaultExtension(), temp.Path() + "/efficiency.xlsx");
    CLvxFileDialog open(true, kFileKindText, true, nullptr);
    EXPECT_TRUE(open.HasFlag(wxFD_FILE_MUST_EXIST));
}

TEST(FileDialog, TheProjectPromptFiltersByTheTemplates) {
    // A template is a description and an ending. The filter joins them as description|*ending and
    // appends the entry for all files, so ".grt" becomes "*.grt".
    CLvxDocManager manager(
        std::vector<CLvxDocManager::STemplate>{{"Lumavex Grating Projects (*.grt)", ".grt"}});
    EXPECT_EQ(manager.BuildFilter(nullptr),
              "Lumavex Grating Projects (*.grt)|*.grt|All Files (*.*)|*.*");
    lvxtest::TempFolder temp;
    std::string projects;
    GetProjectsFolder(projects);
    std::string shownIn, wildcard, title;
    lvxtest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* d) {
        auto* f = dynamic_cast<wxFileDialog*>(d);
        shownIn = f->GetDirectory().utf8_string();
        wildcard = f->GetWildcard().utf8_string();
        title = f->GetTitle().utf8_string();
    });
    // A non-empty start value tells a string left alone on cancel from one that was cleared.
    std::string name = "kept";
    EXPECT_FALSE(manager.DoPromptFileName(name, "Save As", 0, false, nullptr));
    EXPECT_EQ(name, "kept") << "cancelled";
    EXPECT_EQ(shownIn + "/", projects);
    EXPECT_EQ(wildcard, manager.BuildFilter(nullptr));
    EXPECT_EQ(title, "Save As");
    // A name typed without its extension gets the template's.
    lvxtest::AnswerNextFileDialog(temp.Path() + "/grating");
    name.clear();
    ASSERT_TRUE(manager.DoPromptFileName(name, "Save As", 0, false, nullptr));
    EXPECT_EQ(name, temp.Path() + "/grating.grt");
}

// A name typed without its ending: the desktop asked about "x" only, so the program asks about
// "x.grt" (Save As) and "x.xml" (Export to XML) before either replaces the file; "No" opens the
// dialog again and another name is taken.
TEST(FileDialog, ANameTypedWithoutItsEndingAsksBeforeReplacingTheFileItNames) {
    lvxtest::TempFolder temp;
    CLvxDocManager manager(
        std::vector<CLvxDocManager::STemplate>{{"Lumavex Grating Projects (*.grt)", ".grt"}});
    // Both ways of saving are reduced to a function that returns the path taken, so the same steps
    // below check each of them.
    struct SCase {
        const char* what;
        const char* ending;
        std::function<std::string()> prompt; // the path taken, empty when none
    } cases[] = {
        {"Save As", ".grt",
         [&] {
             // Made afresh on each call, because DoPromptFileName writes the chosen path into it
             // and the loop below calls prompt twice per case.
             std::string name = "Grating1.grt";
             return manager.DoPromptFileName(name, "Save As", 0, false, nullptr) ? name
                                                                                 : std::string();
         }},
        {"Export to XML", ".xml",
         [] {
             CLvxFileDialog dialog(false, kFileKindXml, true, nullptr);
             return dialog.DoModal() == wxID_OK ? dialog.GetPathWithDefaultExtension()
                                                : std::string();
         }},
    };
    // "x" is entered, and the file it stands for is made once the dialog holds the name and
    // just before it is confirmed: there before, the desktop's name completion would turn "x"
    // into the existing "x.grt" as the dialog reads the folder.
    auto answerX = [&](const std::string& existing) {
        // The first round leaves the file on disk, so it must go before the second dialog opens.
        // When there is no such file, remove just returns false.
        std::filesystem::remove(existing);
        // The callback runs later, inside prompt(), so it keeps its own copy of the path.
        lvxtest::OnNextModal([&temp, existing](wxDialog* dialog) {
            auto* files = dynamic_cast<wxFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            const std::string typed = temp.Path() + "/x";
            files->SetPath(wxString::FromUTF8(typed));
            // The dialog may take up the path only as events are handled, so the loop runs until
            // the dialog reports it.
            EXPECT_TRUE(lvxtest::PumpUntil(
                [&] { return std::string(files->GetPath().utf8_str()) == typed; }));
            // The temporary stream closes at the end of this statement, so the file is on disk
            // before the click.
            std::ofstream(existing) << "kept";
            // A button event made by hand runs the dialog's own OK handling. If that has already
            // ended the modal loop, the check below keeps EndModal from being called a second
            // time.
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(dialog);
            dialog->ProcessWindowEvent(click);
            if (dialog->IsModal())
                dialog->EndModal(wxID_OK);
        });
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string existing = temp.Path() + "/x" + c.ending;
        // A new reporter for each case starts the count of shown messages at zero.
        CRecordingMessageReporter reporter;
        CScopedMessageReporter scope(&reporter);
        // "No": the dialog comes again, and a new name is taken without a question.
        reporter.answers = {EMessageAnswer::No};
        answerX(existing);
        // Answers are used in the order they are queued: "x" leads to the question and its "No",
        // then the reopened dialog gets "y". No file has that name, so only one message is
        // recorded.
        lvxtest::AnswerNextFileDialog(temp.Path() + "/y");
        EXPECT_EQ(c.prompt(), temp.Path() + "/y" + c.ending);
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text,
                  existing + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(reporter.shown[0].buttons, EMessageButtons::YesNo);
        // With "No" as the default, a hasty Enter keeps the existing file.
        EXPECT_EQ(reporter.shown[0].defaultButton, EMessageAnswer::No);
        // "Yes": that file is taken.
        reporter.answers = {EMessageAnswer::Yes};
        answerX(existing);
        EXPECT_EQ(c.prompt(), existing);
        // The list runs on from the first round: one question there and one here.
        EXPECT_EQ(reporter.shown.size(), 2u);
        // An answer left in the queue would mean a dialog that never opened, and would go to the
        // next dialog of another test.
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    }
}

// An icon's index is its place in the list, not an offset from its id: 131 gives 0 and 134 gives
// 3, but 236 gives 24. An unknown id gives -1.
TEST(Images, TheTreeIconsTakeTheirIndices) {
    CLvxImages images;
    EXPECT_EQ(images.GetImageCount(), 25);
    EXPECT_EQ(images.IndexOf(131), 0);
    EXPECT_EQ(images.IndexOf(134), 3);
    EXPECT_EQ(images.IndexOf(236), 24);
    EXPECT_EQ(images.IndexOf(999), -1);
    EXPECT_EQ(images.AddIcon(999), -1) << "an unknown icon is not added";
    EXPECT_EQ(images.GetImageCount(), 25);
    // Every icon is drawn and differs from the others.
    std::vector<wxImage> drawn;
    for (int id : kTreeIconIds) {
        const wxBitmap icon = LoadLvxIcon(id);
        ASSERT_TRUE(icon.IsOk()) << id;
        EXPECT_EQ(icon.GetSize(), wxSize(16, 16));
        drawn.push_back(icon.ConvertToImage());
    }
    wxImage sheet(16 * 25, 16);
    for (size_t i = 0; i < drawn.size(); ++i) {
        sheet.Paste(drawn[i], static_cast<int>(i) * 16, 0);
        // Comparing only with earlier icons covers each pair once and never an icon with itself.
        for (size_t j = 0; j < i; ++j) {
            // GetData holds three bytes of colour per pixel, 768 for an icon, and no transparency.
            // Icons that differ only in their transparent parts would count as the same.
            const bool same = std::equal(drawn[i].GetData(), drawn[i].GetData() + 16 * 16 * 3,
                                         drawn[j].GetData());
            EXPECT_FALSE(same) << kTreeIconIds[i] << " looks like " << kTreeIconIds[j];
        }
    }
    // The strip is enlarged three times for viewing by eye; nothing is checked on it.
    lvxtest::SaveScreenshot(sheet.Scale(16 * 25 * 3, 48), "tree_icons");
}

TEST(Light, StatesShowTheirBitmapsPixels) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "lights", wxDefaultPosition, wxSize(200, 100));
    auto* panel = new wxPanel(frame);
    auto* light = new CLvxLight(panel, 1500, wxPoint(40, 40), wxSize(20, 20));
    light->SetBitmaps(kLightOnBitmap, kLightOffBitmap, 32, 10);
    EXPECT_TRUE(light->IsLoaded());
    EXPECT_EQ(light->GetClientSize(), wxSize(32, 10));
    // The light was made at (40, 40) with size 20 by 20, so its centre is (50, 50). At 32 by 10
    // the corner moves to (50 - 16, 50 - 5) = (34, 45).
    EXPECT_EQ(light->GetPosition(), wxPoint(34, 45)) << "resized about its centre";
    frame->Show();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return light->IsShownOnScreen(); }));
    const wxImage on = LoadLvxBitmap(kLightOnBitmap).ConvertToImage();
    const wxImage off = LoadLvxBitmap(kLightOffBitmap).ConvertToImage();
    // On comes first, then off, so the second pass also proves that a lit light goes dark again.
    for (int state : {1, 0}) {
        light->SetState(state, true);
        // Gives the repaint time to reach the window before its pixels are captured.
        lvxtest::Pump(std::chrono::milliseconds(100));
        const wxImage shown = lvxtest::CaptureWindow(light);
        const wxImage& wanted = state ? on : off;
        // This must stop the test, since the loops below read 32 by 10 pixels from both images.
        ASSERT_EQ(shown.GetSize(), wanted.GetSize());
        int differing = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 32; ++x)
                differing += lvxtest::PixelAt(shown, x, y) != lvxtest::PixelAt(wanted, x, y);
        EXPECT_EQ(differing, 0) << "state " << state;
        lvxtest::SaveScreenshot(shown.Scale(32 * 4, 40), state ? "light_on" : "light_off");
    }
    // If both bitmaps looked alike, the loop above would pass for a light that ignores its state.
    EXPECT_NE(lvxtest::PixelAt(on, 16, 5), lvxtest::PixelAt(off, 16, 5));
    // The panel and the light are children of the frame and are destroyed with it.
    frame->Destroy();
}

// Follows one CREFile through its states: Transfer gives -1 while no file is open, Open refuses a
// second file until Close, and the format passed to Open decides what Transfer does.
TEST(REFile, LoadsATextFileAndRefusesWithoutOne) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "text");
    auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_RICH2);
    CREFile file;
    EXPECT_EQ(file.Transfer(text), -1) << "not opened";
    lvxtest::TempFolder temp;
    EXPECT_FALSE(file.Open(temp.Path() + "/missing.txt", CREFile::kPlainText));
    // A failed Open leaves the object as it was, with no file open.
    EXPECT_EQ(file.Transfer(text), -1);
    const std::string report = temp.Path() + "/report.txt";
    std::string body;
    // The body comes to 52,890 bytes: 23 fixed characters in each of 2000 lines, plus 6,890
    // digits.
    for (int i = 0; i < 2000; ++i) // more than one piece of the stream
        body += "Order " + std::to_string(i) + "  efficiency 0.5\n";
    std::ofstream(report) << body;
    ASSERT_TRUE(file.Open(report, CREFile::kPlainText));
    // The refused call must not disturb the file already open, which the transfer below still
    // reads in full.
    EXPECT_FALSE(file.Open(report, CREFile::kPlainText)) << "one file at a time";
    EXPECT_EQ(file.Transfer(text), 0);
    // Comparing the whole text shows any loss or repetition where two pieces of the stream meet.
    EXPECT_EQ(text->GetValue().utf8_string(), body);
    file.Close();
    // Rich text is accepted by Open and turned down only by Transfer, so a caller has to check
    // both results.
    ASSERT_TRUE(file.Open(report, CREFile::kRichText));
    EXPECT_EQ(file.Transfer(text), CREFile::kRichTextUnsupported);
    file.Close();
    // Open does not refuse an unknown format number, and Transfer then returns 0 as it does after
    // a real load. A result of 0 alone is therefore no proof that text arrived.
    ASSERT_TRUE(file.Open(report, 7));
    EXPECT_EQ(file.Transfer(text), 0) << "another format transfers nothing";
    frame->Destroy();
}

} // namespace
