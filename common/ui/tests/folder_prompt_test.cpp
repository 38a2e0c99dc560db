// The folder prompt as a person meets it: OK stays off for a folder without the file the
// caller needs, comes on for one that has it, and Cancel gives up.
#include "common/ui/folder_prompt.h"
#include "common/ui/tests/gui_test_support.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/button.h>

#include <filesystem>
#include <fstream>

namespace {

// False for a missing path and also for a directory of that name, since only a regular file
// counts.
bool HoldsFile(const std::string& folder, const char* name) {
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / name);
}

// Walks from a refused folder to an accepted one within a single dialog, so the button's state has
// to follow the selection.
TEST(FolderPrompt, OkOnlyForAFolderHoldingTheRequiredFile) {
    lvxtest::TempFolder temp;
    const std::string with = temp.Path() + "/with";
    const std::string without = temp.Path() + "/without";
    std::filesystem::create_directories(with);
    std::filesystem::create_directories(without);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // dialog looks for it.
    std::ofstream(with + "/lumavex-solver") << "#!/bin/sh\n";

    CWxUserPrompt prompt;
    // Both start opposite to what is expected, so the checks below fail if the script never runs.
    bool okWithout = true, okWith = false;
    // The script is registered first because ChooseFolder does not return until the dialog is
    // closed.
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CFolderPromptDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(d->GetTitle(), "Find the Solver");
        auto* ok = lvxtest::FindChild<wxButton>(d, wxID_OK);
        ASSERT_NE(ok, nullptr);
        // The initial folder is selected first: it lacks the file.
        EXPECT_EQ(dialog->GetSelectedFolder(), without);
        okWithout = ok->IsEnabled();
        ASSERT_TRUE(dialog->SelectFolder(with));
        // Lets pending events run, so that the button is read after the new selection has been
        // handled.
        lvxtest::Pump(std::chrono::milliseconds(100));
        okWith = ok->IsEnabled();
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "folder_prompt");
        lvxtest::ClickButton(d, wxID_OK);
    });
    std::string folder = "unchanged";
    const auto choice = prompt.ChooseFolder(
        "Find the Solver", without,
        [](const std::string& f) { return HoldsFile(f, "lumavex-solver"); }, folder);
    EXPECT_FALSE(okWithout);
    EXPECT_TRUE(okWith);
    EXPECT_EQ(choice, IUserPrompt::EFolderChoice::Chosen);
    EXPECT_EQ(folder, with);
    // No script left waiting means the dialog really was shown and answered.
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

// The initial folder already passes the check, so OK is on without any selection; cancelling must
// still leave the caller's string alone.
TEST(FolderPrompt, CancelLeavesTheFolderAndSaysCancelled) {
    lvxtest::TempFolder temp;
    std::ofstream(temp.Path() + "/a.ggp") << "x";
    CWxUserPrompt prompt;
    bool okShown = false;
    lvxtest::OnNextModal([&](wxDialog* d) {
        okShown = lvxtest::FindChild<wxButton>(d, wxID_OK)->IsEnabled();
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    // A marker that is no real folder shows whether ChooseFolder wrote to its output.
    std::string folder = "unchanged";
    const auto choice = prompt.ChooseFolder(
        "", temp.Path(), [](const std::string& f) { return HoldsFile(f, "a.ggp"); }, folder);
    EXPECT_TRUE(okShown) << "an acceptable initial folder may be confirmed at once";
    EXPECT_EQ(choice, IUserPrompt::EFolderChoice::Cancelled);
    EXPECT_EQ(folder, "unchanged");
}

} // namespace
