// The print dialog 1317 under a display: the controls it shows and the ones it keeps hidden,
// the range it returns, the range it refuses; and the print job of the chosen pages, written
// to a file.
#include "common/message_reporter.h"
#include "common/ui/print_dialog.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using lvxtest::ClickButton;
using lvxtest::FindChild;
using lvxtest::OnNextModal;

// The data starts with the whole span as its range, so a test that wants fewer pages has to clear
// the all-pages flag and set its own from and to.
wxPrintDialogData Pages(int min, int max) {
    wxPrintDialogData data;
    data.SetMinPage(min);
    data.SetMaxPage(max);
    data.SetFromPage(min);
    data.SetToPage(max);
    data.SetAllPages(true);
    return data;
}

// What a person sees of a control: its id and its text.
std::string Seen(wxWindow* w) {
    // Edits and lists become fixed placeholders so the listing doesn't depend on their contents; a
    // static box gets brackets to tell a frame from a label, as in "1075 [Printer]".
    std::string text = FromWx(w->GetLabel());
    if (auto* box = dynamic_cast<wxStaticBox*>(w))
        text = "[" + FromWx(box->GetLabel()) + "]";
    else if (dynamic_cast<wxTextCtrl*>(w) != nullptr)
        text = "<edit>";
    else if (dynamic_cast<wxChoice*>(w) != nullptr)
        text = "<list>";
    return std::to_string(w->GetId()) + " " + text;
}

// The callback queued by OnNextModal runs while ShowModal is blocking: it checks the offered
// state, edits the controls and clicks OK, which lets ShowModal return. The checks after it read
// what the dialog stored.
TEST(PrintDialog, ShowsTheListedControlsAndReturnsTheRangeChosen) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    wxPrintDialogData data = Pages(1, 5);
    // A quality other than the usual default shows that the list starts from the data passed in;
    // "Low" is expected in it below.
    data.GetPrintData().SetQuality(wxPRINT_QUALITY_LOW);
    CPrintDlgGood dialog(nullptr, data);
    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Print");
        std::set<std::string> seen;
        for (wxWindow* w : lvxtest::VisibleDescendants(d))
            seen.insert(Seen(w));
        const std::set<std::string> listed = {"1075 [Printer]",
                                              "1088 System Default",
                                              "1091 &Quality:",
                                              "1136 <list>",
                                              "1040 Print to Fi&le",
                                              "1072 [Print Range]",
                                              "1056 &All",
                                              "1058 &Pages",
                                              "1089 &From:",
                                              "1152 <edit>",
                                              "1090 &To:",
                                              "1153 <edit>",
                                              std::to_string(wxID_OK) + " OK",
                                              std::to_string(wxID_CANCEL) + " Cancel"};
        // Comparing whole sets catches an extra visible control as well as a missing one, whatever
        // order the children are in.
        EXPECT_EQ(seen, listed);
        // These controls must still exist as children, so a lookup by id finds them, but they have
        // to be both hidden and disabled.
        for (int id :
             {kPrintSetupButton, kPrintHelpButton, kPrintCollateCheck, kPrintSelectionRadio,
              kPrintCollateIcon, kPrintCopiesLabel, kPrintPrinterName, kPrintCopiesEdit}) {
            wxWindow* w = d->FindWindow(id);
            ASSERT_NE(w, nullptr) << id;
            EXPECT_FALSE(w->IsShown()) << id;
            EXPECT_FALSE(w->IsEnabled()) << id;
        }
        // Nothing is cut off; five digits fit in the page edits.
        lvxtest::ExpectNotCutOff(d);
        for (int id : {kPrintFromEdit, kPrintToEdit}) {
            // The width needed is that of five zeros plus the edit's own borders, which
            // GetSizeFromTextSize adds.
            wxTextCtrl* edit = FindChild<wxTextCtrl>(d, id);
            EXPECT_GE(edit->GetSize().x,
                      edit->GetSizeFromTextSize(edit->GetTextExtent("00000").x).x)
                << id;
        }
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "print_dialog_1317");

        // Offered: all pages, 1 to 5, the printer's quality.
        EXPECT_TRUE(FindChild<wxRadioButton>(d, kPrintAllRadio)->GetValue());
        EXPECT_EQ(FindChild<wxTextCtrl>(d, kPrintFromEdit)->GetValue(), "1");
        EXPECT_EQ(FindChild<wxTextCtrl>(d, kPrintToEdit)->GetValue(), "5");
        EXPECT_EQ(FindChild<wxChoice>(d, kPrintQualityList)->GetStringSelection(), "Low");
        // Typing a page number chooses the pages.
        FindChild<wxTextCtrl>(d, kPrintFromEdit)->SetValue("2");
        // SetValue sends a text event, unlike ChangeValue, and that event alone has to move the
        // choice from all pages to the range.
        EXPECT_TRUE(FindChild<wxRadioButton>(d, kPrintPagesRadio)->GetValue());
        // The blanks are deliberate: " 3 " has to be read as page 3, as checked after the dialog
        // closes.
        FindChild<wxTextCtrl>(d, kPrintToEdit)->SetValue(" 3 ");
        FindChild<wxCheckBox>(d, kPrintToFileCheck)->SetValue(true);
        // Index 3 of the list has to come back as draft quality.
        FindChild<wxChoice>(d, kPrintQualityList)->SetSelection(3);
        ClickButton(d, wxID_OK);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    wxPrintDialogData chosen = dialog.GetPrintDialogData();
    EXPECT_FALSE(chosen.GetAllPages());
    EXPECT_EQ(chosen.GetFromPage(), 2);
    EXPECT_EQ(chosen.GetToPage(), 3);
    EXPECT_TRUE(chosen.GetPrintToFile());
    EXPECT_EQ(chosen.GetPrintData().GetQuality(), wxPRINT_QUALITY_DRAFT);
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

TEST(PrintDialog, ARangeOutsideThePagesIsRefusedAndTheDialogStays) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CPrintDlgGood dialog(nullptr, Pages(1, 5));
    struct SCase {
        const char* from;
        const char* to;
        const char* says;
    };
    // Against pages 1 to 5: 7 is above the range and 0 below it, "two" and the empty text are no
    // numbers, and 4 to 2 has both ends in range but reversed. 99999999999 doesn't fit a 32-bit
    // int (at most 2147483647), so it must be refused and not wrapped into some valid page.
    const SCase refused[] = {
        {"7", "7", "between 1 and 5"},
        {"0", "3", "between 1 and 5"},
        {"two", "3", "between 1 and 5"},
        {"", "3", "between 1 and 5"},
        {"4", "2", "'From' page cannot come after the 'To' page"},
        {"99999999999", "3", "between 1 and 5"},
    };
    OnNextModal([&](wxDialog* d) {
        for (const SCase& c : refused) {
            SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
            // Taken anew for each case, so every refusal has to add exactly one message, not
            // merely leave an older one behind.
            const size_t before = reporter.shown.size();
            FindChild<wxTextCtrl>(d, kPrintFromEdit)->SetValue(c.from);
            FindChild<wxTextCtrl>(d, kPrintToEdit)->SetValue(c.to);
            ClickButton(d, wxID_OK);
            EXPECT_TRUE(d->IsModal()) << "the dialog stays open";
            ASSERT_EQ(reporter.shown.size(), before + 1);
            EXPECT_EQ(reporter.shown.back().caption, "Print");
            EXPECT_EQ(reporter.shown.back().icon, EMessageIcon::Warning);
            EXPECT_NE(reporter.shown.back().text.find(c.says), std::string::npos)
                << reporter.shown.back().text;
        }
        // The same numbers with all pages chosen are not looked at.
        FindChild<wxRadioButton>(d, kPrintAllRadio)->SetValue(true);
        // The edits still hold 99999999999 and 3 from the last case. All pages has to be chosen
        // after the edits are filled, since typing there switches back to the range.
        ClickButton(d, wxID_OK);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(dialog.GetPrintDialogData().GetAllPages());
    // With all pages chosen the full range 1 to 5 comes back, not the text left in the edits.
    EXPECT_EQ(dialog.GetPrintDialogData().GetFromPage(), 1);
    EXPECT_EQ(dialog.GetPrintDialogData().GetToPage(), 5);
}

TEST(PrintDialog, SetupDoesNothingAndCancelKeepsTheSettings) {
    wxPrintDialogData data = Pages(1, 9);
    data.SetAllPages(false);
    data.SetFromPage(4);
    data.SetToPage(6);
    CPrintDlgGood dialog(nullptr, data);
    OnNextModal([](wxDialog* d) {
        EXPECT_TRUE(FindChild<wxRadioButton>(d, kPrintPagesRadio)->GetValue());
        EXPECT_EQ(FindChild<wxTextCtrl>(d, kPrintFromEdit)->GetValue(), "4");
        // The command of "&Setup..." opens nothing (an unscripted dialog would fail the test).
        wxCommandEvent setup(wxEVT_BUTTON, kPrintSetupButton);
        // The button is hidden, so its command is sent to the dialog directly instead of by a
        // click.
        d->ProcessWindowEvent(setup);
        EXPECT_TRUE(d->IsModal());
        FindChild<wxTextCtrl>(d, kPrintFromEdit)->SetValue("5");
        ClickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The 5 typed before Cancel must be dropped: the data keeps the 4 it was opened with.
    EXPECT_EQ(dialog.GetPrintDialogData().GetFromPage(), 4);
}

// A printout of five pages that records the pages it is asked for.
class CRecordingPrintout : public wxPrintout {
public:
    CRecordingPrintout() : wxPrintout("Lumavex table") {}
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
        *minPage = 1;
        *maxPage = 5;
        *fromPage = *toPage = 0; // the chosen range decides
    }
    bool HasPage(int page) override { return page >= 1 && page <= 5; }
    // The base call starts the document on the DC, so it has to run for a job that should print.
    // With failToBegin set it is skipped and false is returned, which makes the job fail before
    // any page.
    bool OnBeginDocument(int startPage, int endPage) override {
        return !failToBegin && wxPrintout::OnBeginDocument(startPage, endPage);
    }
    bool OnPrintPage(int page) override {
        // Pages are kept in the order they are asked for, repeats included, so a page printed
        // twice or out of order shows up in the comparison.
        printed.push_back(page);
        GetDC()->SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
        GetDC()->DrawText(wxString::Format("Page %d", page), 100, 100);
        return true;
    }
    std::vector<int> printed;
    bool failToBegin = false;
};

// Binary mode keeps the bytes unchanged for the later comparison. A file that can't be opened
// reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search resumes one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Runs three jobs on the same settings: one that asks for its file and succeeds, one that fails
// with the file already named, and one whose file dialog is cancelled. The later two depend on the
// file the first one wrote.
TEST(PrintDialog, TheChosenPagesArePrintedToAFileWithoutTheToolkitsDialog) {
    lvxtest::TempFolder tmp;
    const std::string target = tmp.Path() + "/table.ps";
    wxPrintDialogData chosen = Pages(1, 5);
    chosen.SetAllPages(false);
    chosen.SetFromPage(2);
    chosen.SetToPage(3);
    chosen.SetPrintToFile(true);

    // The file is asked for with a save dialog when the settings name none.
    lvxtest::AnswerNextFileDialog(target);
    CRecordingPrintout printout;
    std::string written;
    ASSERT_TRUE(PrintChosenPages(nullptr, printout, chosen, &written));
    EXPECT_EQ(written, target);
    EXPECT_EQ(printout.printed, (std::vector<int>{2, 3}));
    const std::string postscript = ReadAll(target);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(postscript.rfind("%!PS", 0), 0u);
    // The colon and blank keep the "%%Pages:" line out of the count, leaving one match for each of
    // pages 2 and 3.
    EXPECT_EQ(Count(postscript, "%%Page: "), 2);
    // Nothing but the file is left in its folder: the job's temporary file took its name.
    const auto entries = [&] {
        // The folder is listed afresh at each call, so the same lambda serves before and after the
        // failing job.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    };
    EXPECT_EQ(entries(), std::vector<std::string>{"table.ps"});

    // A job that fails leaves the earlier file as it was; a cancelled file dialog prints
    // nothing.
    chosen.GetPrintData().SetFilename(wxString::FromUTF8(target.c_str()));
    // The settings name the file now, so no answer for a file dialog is queued for this job.
    CRecordingPrintout failing;
    failing.failToBegin = true;
    EXPECT_FALSE(PrintChosenPages(nullptr, failing, chosen));
    // Compared with the bytes read after the first job, so a truncated or rewritten file would be
    // noticed even though its name is still there.
    EXPECT_EQ(ReadAll(target), postscript);
    EXPECT_EQ(entries(), std::vector<std::string>{"table.ps"});
    chosen.GetPrintData().SetFilename(wxString());
    // Clearing the name makes the job ask for a file again, and the empty answer stands for a
    // cancelled dialog.
    lvxtest::AnswerNextFileDialog("");
    CRecordingPrintout cancelled;
    EXPECT_FALSE(PrintChosenPages(nullptr, cancelled, chosen));
    EXPECT_TRUE(cancelled.printed.empty());
    // Nothing may be left in the queue: both file dialogs, the answered and the cancelled one,
    // must really have been asked for.
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

} // namespace
