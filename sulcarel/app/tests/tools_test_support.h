// Test support of the conversion and randomisation commands' window tests: dialogs answered as
// a person answers them, a folder prompt answered by script, the dialogs looked at (a
// screenshot saved, nothing cut off), and the profile files of the test documents.
#pragma once

#include "common/user_prompt.h"
#include "kernel/cubic_spline_curve.h"
#include "sulcarel/app/convert_to_poly_dialog.h"
#include "sulcarel/app/harmonics_number_dialog.h"
#include "sulcarel/app/rand_progress_dialog.h"
#include "sulcarel/app/randomize_dialogs.h"
#include "sulcarel/app/tests/sulcarel_test_files.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"
#include "sulcarel/profile_file_reader.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <deque>
#include <filesystem>
#include <functional>

namespace lvxtest {

// A polygon of period 1 with five nodes.
inline constexpr const char* kFiveNodePolygonFile = "3 0 - Polygonal type\r\n"
                                                    "Period: 1 PSC: 1\r\n"
                                                    "0 0\r\n0.1 0.1\r\n0.3 0.2\r\n0.5 0.3\r\n"
                                                    "0.7 0.2\r\n0.9 0.1\r\n1 0\r\n";
// A polygon whose x runs back: no function of x.
inline constexpr const char* kBackwardPolygonFile = "3 0 - Polygonal type\r\n"
                                                    "Period: 1 PSC: 1\r\n"
                                                    "0 0\r\n0.6 0.1\r\n0.4 0.3\r\n1 0\r\n";
// The polygon of a new document: (0.375, 0.0625) and (0.625, 0.25), period 1.
inline constexpr const char* kDefaultPolygonFile = "3 0 - Polygonal type\r\n"
                                                   "Period: 1 PSC: 1\r\n"
                                                   "0 0\r\n0.375 0.0625\r\n0.625 0.25\r\n1 0\r\n";
// A cubic spline whose x runs back.
inline constexpr const char* kBackwardSplineFile = "4 0 - Cubic spline type\r\n"
                                                   "Period: 1.000000\r\n"
                                                   "0 0\r\n0.6 0.1\r\n0.4 0.3\r\n1 0\r\n";

// The next modal dialog as a T, for `act`; fails the test for a dialog of another kind.
template <class T> void OnNextDialog(std::function<void(T*)> act) {
    OnNextModal([act](wxDialog* dialog) {
        auto* typed = dynamic_cast<T*>(dialog);
        if (typed == nullptr) {
            ADD_FAILURE() << "another dialog opened: \"" << FromWx(dialog->GetTitle()) << "\"";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        act(typed);
    });
}

// The text of an edit typed into (the whole text replaced).
inline void TypeInto(wxWindow* dialog, int id, const std::string& text) {
    auto* edit = FindChild<wxTextCtrl>(dialog, id);
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->SetValue(ToWx(text));
}
inline std::string TextOf(wxWindow* dialog, int id) {
    auto* edit = FindChild<wxTextCtrl>(dialog, id);
    return edit != nullptr ? FromWx(edit->GetValue()) : std::string("<no edit>");
}
// A check box clicked to the state `on`, its handler run as a click runs it.
inline void Tick(wxWindow* dialog, int id, bool on) {
    auto* box = FindChild<wxCheckBox>(dialog, id);
    ASSERT_NE(box, nullptr) << "no check box " << id;
    ASSERT_TRUE(box->IsEnabled()) << "check box " << id << " is disabled";
    box->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(on ? 1 : 0);
    box->ProcessWindowEvent(click);
}
inline bool IsEnabledControl(wxWindow* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    return w != nullptr && w->IsEnabled();
}
inline bool IsShownControl(wxWindow* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    return w != nullptr && w->IsShown();
}
inline bool IsCheckedControl(wxWindow* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(w))
        return box->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(w))
        return radio->GetValue();
    return false;
}

// A window looked at as a person sees it: shown, nothing cut off, its picture saved.
inline void LookAt(wxWindow* window, const std::string& name) {
    EXPECT_TRUE(PumpUntil([window] { return window->IsShownOnScreen(); }));
    Pump(std::chrono::milliseconds(150));
    ExpectNotCutOff(window);
    EXPECT_FALSE(SaveScreenshot(CaptureWindow(window), name).empty()) << name;
}

// A folder prompt answering from a script (an empty answer cancels), registered for its scope.
class CScriptedFolderPrompt : public IUserPrompt {
public:
    CScriptedFolderPrompt() : m_previous(GetUserPrompt()) { SetUserPrompt(this); }
    ~CScriptedFolderPrompt() override { SetUserPrompt(m_previous); }
    CScriptedFolderPrompt(const CScriptedFolderPrompt&) = delete;
    CScriptedFolderPrompt& operator=(const CScriptedFolderPrompt&) = delete;

    EFolderChoice ChooseFolder(const std::string& title, const std::string& initialFolder,
                               const std::function<bool(const std::string&)>& acceptable,
                               std::string& folder) override {
        titles.push_back(title);
        initials.push_back(initialFolder);
        if (answers.empty())
            return EFolderChoice::Cancelled;
        const std::string answer = answers.front();
        answers.pop_front();
        if (answer.empty() || !acceptable(answer))
            return EFolderChoice::Cancelled;
        folder = answer;
        return EFolderChoice::Chosen;
    }

    std::deque<std::string> answers;
    std::vector<std::string> titles;
    std::vector<std::string> initials;

private:
    IUserPrompt* m_previous;
};

// The profile file as the reader takes it (messages kept from the test's reporter).
inline bool ReadProfile(const std::string& path, SProfileDocumentFile& file) {
    CRecordingMessageReporter quiet;
    CScopedMessageReporter scope(&quiet);
    return ReadProfileDocument(path, false, file);
}

// The entries of the subtype box.
inline std::vector<std::string> SubtypeEntries(CRunningSulcarel& run) {
    std::vector<std::string> entries;
    wxChoice* combo = run.SubtypeBar()->GetCombo();
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        entries.push_back(FromWx(combo->GetString(i)));
    return entries;
}

// The names of the files in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace lvxtest
