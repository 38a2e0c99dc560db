// Form views as a person uses them: Enter walks the edit fields, the first activation selects
// the whole text, Copy only where there is text to copy, F1 opens the template's topic, print
// only where the view prints, and the resizer on real windows.
#include "common/message_reporter.h"
#include "common/ui/print_dialog.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/tests/shell_test_support.h"
#include "gui/shell/view_help.h"

#include <string>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/cmndata.h>
#include <wx/textctrl.h>

namespace {

using lvxtest::CRecordingView;
using lvxtest::CViewFrame;
using lvxtest::FocusReaches;

// A small form: two edits, a parameter edit field and a button, in that tab order.
SDialogTemplate SmallForm() {
    SDialogTemplate t;
    t.width = 220;
    t.height = 90;
    // The tests look controls up by these ids: 1201 and 1202 are the edits, 1024 the parameter
    // field, 1203 the button. The order of the list matters as well, because the Enter test
    // expects 1201, 1202, 1024 and then 1201 again.
    t.controls = {
        At(DlgText("First"), 5, 7, 40, 8),
        At(DlgEdit(1201), 50, 5, 60, 12),
        At(DlgText("Second"), 5, 23, 40, 8),
        At(DlgEdit(1202), 50, 21, 60, 12),
        DlgParamEdit(1024, ",25,45,15,0,0,1,0,Wavelength,nm,10,(l)", 5, 40, 200, 12),
        At(DlgButton(1203, "Apply"), 150, 60, 50, 14),
    };
    return t;
}

// A form with one edit field only, and a button after it.
SDialogTemplate OneFieldForm() {
    SDialogTemplate t;
    t.width = 160;
    t.height = 50;
    // With a single edit there is no other field for Enter to go to, so the button is the only
    // other control that could take the focus.
    t.controls = {At(DlgEdit(1201), 5, 5, 60, 12), At(DlgButton(1203, "Apply"), 80, 5, 50, 14)};
    return t;
}

// The view is made with plain new and left to its parent window, as wx child windows are. The
// initial update runs before the view is handed out, so a test gets a view whose set-up is done.
CRecordingView* MakeView(wxWindow* parent, int templateId, const SDialogTemplate& form) {
    auto* view = new CRecordingView(parent, templateId, form);
    view->OnInitialUpdate();
    return view;
}

wxTextCtrl* Edit(wxWindow* view, int id) {
    return lvxtest::FindChild<wxTextCtrl>(view, id);
}

// Enter as the keyboard gives it to the focused field.
void PressEnter(wxWindow* focused) {
    // The key goes in as wxEVT_CHAR_HOOK, which wx passes up from the focused window through its
    // parents, so a view above the field can act on it before the field sees an ordinary key.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(focused);
    // ProcessEvent returns once the handlers have run, but the focus may settle later; callers
    // therefore wait for the result instead of reading the focus at once.
    focused->GetEventHandler()->ProcessEvent(key);
}

TEST(FormView, EnterCyclesTheEditFieldsAndSelectsTheirText) {
    CViewFrame<CRecordingView> view([](wxWindow* p) { return MakeView(p, 101, SmallForm()); });
    wxTextCtrl* first = Edit(view.get(), 1201);
    wxTextCtrl* second = Edit(view.get(), 1202);
    auto* field = lvxtest::FindChild<CLvxParamEdit>(view.get(), 1024);
    ASSERT_TRUE(first && second && field);
    // ChangeValue sets the text without sending a text event, where SetValue would send one. The
    // three texts have 1, 2 and 5 characters, so the length of a selection also tells which field
    // it belongs to.
    first->ChangeValue("1");
    second->ChangeValue("22");
    field->SetText("632.8");

    first->SetFocus();
    ASSERT_TRUE(FocusReaches(first));
    PressEnter(first);
    ASSERT_TRUE(FocusReaches(second));
    long from = 0, to = 0;
    // Arriving by Enter must select the whole text: "22" gives 0 to 2.
    second->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);
    PressEnter(second);
    ASSERT_TRUE(FocusReaches(field->GetEdit())) << "the parameter edit field is an edit field";
    field->GetEdit()->GetSelection(&from, &to);
    // "632.8" has five characters, so a length of 5 means that all of it is selected.
    EXPECT_EQ(to - from, 5);
    // The last field: on to the first, past the button.
    PressEnter(field->GetEdit());
    EXPECT_TRUE(FocusReaches(first));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view.Frame()), "form_view_small");
}

TEST(FormView, EnterInTheOnlyFieldLeavesItAndComesBack) {
    CViewFrame<CRecordingView> view([](wxWindow* p) { return MakeView(p, 101, OneFieldForm()); });
    wxTextCtrl* only = Edit(view.get(), 1201);
    // The focus ends where it began, so its final place alone can't show that anything happened.
    // Counting the focus losses proves that Enter really left the field.
    int leaves = 0;
    only->Bind(wxEVT_KILL_FOCUS, [&](wxFocusEvent& e) {
        ++leaves;
        // Skip lets the control's own focus handling run after this handler; without it the event
        // would end here and the behaviour under test would change.
        e.Skip();
    });
    only->ChangeValue("7");
    only->SetFocus();
    ASSERT_TRUE(FocusReaches(only));
    PressEnter(only);
    // A fixed wait is needed here: a wait for the focus to reach the field could succeed at once,
    // before the field has been left.
    lvxtest::Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(wxWindow::FindFocus(), only);
    // At least one loss is asked for, not exactly one, since the way out and back may take more
    // than one focus change.
    EXPECT_GE(leaves, 1) << "the field went through its leave-field handling";
}

TEST(FormView, FirstActivationSelectsTheWholeTextThenTheSavedSelection) {
    CViewFrame<CRecordingView> view([](wxWindow* p) { return MakeView(p, 101, SmallForm()); });
    wxTextCtrl* first = Edit(view.get(), 1201);
    first->ChangeValue("12345");
    // This is the first activation, with no selection saved before it, so all five characters of
    // "12345" are expected to be selected.
    view->OnActivateView(true, view.get(), nullptr);
    ASSERT_TRUE(FocusReaches(first));
    long from = -1, to = -1;
    first->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);
    // A selection made by the person is kept over a deactivation.
    first->SetSelection(1, 3);
    view->OnActivateView(false, nullptr, view.get());
    // The saved selection packs the start into the low 16 bits and the end into the high 16 bits:
    // 1 to 3 becomes 3 * 65536 + 1 = 196609.
    EXPECT_EQ(view->GetSavedSelection(), (3u << 16) | 1u);
    // The focus is moved to the other field while the view is inactive, so the next activation has
    // to bring back the remembered control and can't pass by leaving the focus alone.
    Edit(view.get(), 1202)->SetFocus();
    view->OnActivateView(true, view.get(), nullptr);
    ASSERT_TRUE(FocusReaches(first)) << "the control that had the focus gets it back";
    first->GetSelection(&from, &to);
    // The second activation restores 1 to 3; selecting the whole text again would give 0 to 5.
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_FALSE(view->IsBusy());
}

TEST(FormView, CopyOnlyOnEditFieldsAndItCopiesTheirSelection) {
    CViewFrame<CRecordingView> view([](wxWindow* p) { return MakeView(p, 101, SmallForm()); });
    auto* field = lvxtest::FindChild<CLvxParamEdit>(view.get(), 1024);
    wxWindow* button = view->FindWindow(1203);
    // The button comes first as the case where Copy must be refused; both kinds of edit field
    // follow.
    button->SetFocus();
    ASSERT_TRUE(FocusReaches(button));
    EXPECT_FALSE(view->CanEditCopy());
    Edit(view.get(), 1201)->SetFocus();
    ASSERT_TRUE(FocusReaches(Edit(view.get(), 1201)));
    EXPECT_TRUE(view->CanEditCopy());
    field->SetText("546.1");
    field->GetEdit()->SetFocus();
    ASSERT_TRUE(FocusReaches(field->GetEdit()));
    EXPECT_TRUE(view->CanEditCopy());
    // Copy and paste into another field carry the text.
    field->GetEdit()->SelectAll();
    // Copy takes the selection of the focused field, hence the SelectAll before it. The text
    // travels over the real clipboard, so the test replaces what was there.
    view->OnEditCopy();
    wxTextCtrl* second = Edit(view.get(), 1202);
    // Emptied first, so that the value after the paste is the copied text and nothing else.
    second->ChangeValue("");
    second->SetFocus();
    ASSERT_TRUE(FocusReaches(second));
    second->Paste();
    EXPECT_EQ(second->GetValue(), "546.1");
}

TEST(FormView, HelpOpensTheTemplatesTopicAndOnly1541PrintsByTheBase) {
    // The opener is replaced for the whole test and only records topics; returning true reports
    // each one as opened. The old opener goes back after the loop.
    std::vector<std::string> opened;
    const FHelpTopicOpener old = SetHelpTopicOpener([&](const std::string& topic) {
        opened.push_back(topic);
        return true;
    });
    struct SCase {
        int templateId;
        const char* topic;
        bool prints;
    };
    // Ids 116 and 171 share one topic. The unlisted id 999 falls back to the same topic as 1541
    // but does not print, which shows that printing depends on the id and not on the topic.
    const SCase cases[] = {
        {101, "The-Light-and-Optical-Geometry-Item.html", false},
        {102, "The-Grating-Shape-Item.html", false},
        {103, "The-Layers-Item.html", false},
        {112, "The-Accuracy-Optimization-Item.html", false},
        {115, "The-Borders-Item.html", false},
        {116, "The-Orders-Item.html", false},
        {171, "The-Orders-Item.html", false},
        {117, "The-Scanning-Options-Item.html", false},
        {118, "The-Folders-and-Grating-Items.html", false},
        {155, "The-Text-Reports-Item.html", false},
        {166, "The-Graphs-Item.html", false},
        {186, "The-Tables-Item.html", false},
        {1541, "The-Main-Application.html", true},
        {999, "The-Main-Application.html", false},
    };
    for (const SCase& c : cases) {
        // Cleared for each case, so the comparison below also proves that one F1 opens exactly one
        // topic.
        opened.clear();
        CViewFrame<CRecordingView> view(
            [&](wxWindow* p) { return MakeView(p, c.templateId, OneFieldForm()); });
        Edit(view.get(), 1201)->SetFocus();
        ASSERT_TRUE(FocusReaches(Edit(view.get(), 1201)));
        // F1 in a field of the view.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        key.SetEventObject(Edit(view.get(), 1201));
        Edit(view.get(), 1201)->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(opened, std::vector<std::string>{c.topic}) << c.templateId;
        EXPECT_EQ(view->CanPrint(), c.prints) << c.templateId;
    }
    SetHelpTopicOpener(old);
}

TEST(FormView, PrintPreparationOffersTheBasesPageRangeAndNoPrinterIsSaid) {
    CViewFrame<CRecordingView> view([](wxWindow* p) { return MakeView(p, 1541, OneFieldForm()); });
    wxPrintDialogData info;
    int minPage = 0, maxPage = 0;
    // The handler has to be in place before the call below, which doesn't return until its modal
    // dialog is closed. It reads the page range and then cancels, so nothing is printed.
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CPrintDlgGood*>(d);
        ASSERT_NE(dialog, nullptr);
        minPage = dialog->GetPrintDialogData().GetMinPage();
        maxPage = dialog->GetPrintDialogData().GetMaxPage();
        lvxtest::ClickButton(d, wxID_CANCEL);
    });
    EXPECT_FALSE(view->PreparePrintingWithDialog(info)) << "cancelled";
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 65535);

    CRecordingMessageReporter reporter;
    CScopedMessageReporter scoped(&reporter);
    // The probe stands in for the printer look-up, so the result doesn't depend on the machine.
    // The false probe must give one message and the true probe none, hence exactly one message at
    // the end.
    const FPrinterProbe old = SetPrinterProbe([] { return false; });
    EXPECT_FALSE(CheckPrinterAvailable());
    SetPrinterProbe([] { return true; });
    EXPECT_TRUE(CheckPrinterAvailable());
    // Put back before the ASSERT below, which leaves the test at once when it fails.
    SetPrinterProbe(old);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Can't find printer. Please set up printer first");
}

TEST(FormView, ResizerMovesAndStretchesRealControls) {
    SDialogTemplate t;
    t.width = 200;
    t.height = 100;
    t.controls = {
        At(DlgEdit(1300, kDlgMultiline), 5, 5, 120, 80), // the reference window
        At(DlgButton(1301, "Right"), 140, 5, 50, 14),
        At(DlgEdit(1302), 140, 25, 50, 12),
        DlgParamEdit(1024, ",25,45,15,0,0,1,0,Wavelength,nm,10,(l)", 130, 45, 65, 12),
    };
    struct CAnchoredView : CRecordingView {
        using CRecordingView::CRecordingView;
        void OnInitialUpdateSafe() override {
            // The base set-up runs first and the anchors are added after it. The form size is then
            // the minimum: growth counts from there, and a smaller window scrolls instead of
            // squeezing the controls.
            CFormViewEx::OnInitialUpdateSafe();
            GetResizer().AddControl(1300, kAnchorReference);
            GetResizer().AddControl(1301, kAnchorMoveRight);
            GetResizer().AddControl(1302, kAnchorStretchRight);
            GetResizer().AddControl(1024, kAnchorMoveRight | kAnchorMoveDown);
            GetResizer().EnsureMinSize(GetFormSize());
        }
    };
    CViewFrame<CAnchoredView> view([&](wxWindow* p) {
        auto* v = new CAnchoredView(p, 103, t);
        v->OnInitialUpdate();
        return v;
    });
    const wxSize form = view->GetFormSize();
    wxWindow* button = view->FindWindow(1301);
    wxWindow* edit = view->FindWindow(1302);
    auto* field = lvxtest::FindChild<CLvxParamEdit>(view.get(), 1024);
    // At the form's own size every control is where the template put it.
    view.Frame()->SetClientSize(form);
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return view->GetClientSize() == form; }));
    lvxtest::Pump(std::chrono::milliseconds(100));
    // The starting rectangles are measured on the real windows; every later check is a difference
    // from them, so no pixel size has to be worked out from the template.
    const wxRect buttonAt = button->GetRect(), editAt = edit->GetRect();
    const wxRect fieldAt = field->GetControlRectInParent();
    const wxSize referenceSize = view->FindWindow(1300)->GetSize();

    // Smaller than the form: nothing moves, the form scrolls.
    view.Frame()->SetClientSize(form.x - 40, form.y - 20);
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return view->GetClientSize().x < form.x; }));
    lvxtest::Pump(std::chrono::milliseconds(100));
    // Child positions in a scrolled window shift with the scroll offset, so the view goes back to
    // its origin before the rectangles are compared.
    view->Scroll(0, 0);
    EXPECT_EQ(button->GetRect(), buttonAt);
    EXPECT_EQ(edit->GetRect(), editAt);
    EXPECT_EQ(view->FindWindow(1300)->GetSize(), referenceSize);

    // 30 pixels wider and 20 higher than the form.
    view.Frame()->SetClientSize(form.x + 30, form.y + 20);
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return view->GetClientSize() == form + wxSize(30, 20); }));
    lvxtest::Pump(std::chrono::milliseconds(100));
    // Anchored to move right only: 30 pixels across, while the 20 pixels of extra height leave it
    // alone.
    EXPECT_EQ(button->GetRect(),
              wxRect(buttonAt.GetPosition() + wxPoint(30, 0), buttonAt.GetSize()));
    // Stretching keeps the left edge and adds the 30 pixels to the width.
    EXPECT_EQ(edit->GetRect().GetLeft(), editAt.GetLeft());
    EXPECT_EQ(edit->GetRect().width, editAt.width + 30);
    // Both move anchors are set, so the field shifts by 30 and 20 and keeps its size.
    EXPECT_EQ(field->GetControlRectInParent().GetTopLeft(), fieldAt.GetTopLeft() + wxPoint(30, 20));
    EXPECT_EQ(field->GetControlRectInParent().GetSize(), fieldAt.GetSize());
    EXPECT_EQ(view->FindWindow(1300)->GetSize(), referenceSize + wxSize(30, 20))
        << "the reference window takes the growth both ways";
    wxRect reference;
    EXPECT_TRUE(view->GetResizer().GetReferenceRect(reference));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view.Frame()), "form_view_resized");
}

// A view whose exchange routine stores the wavelength field, refusing a text that is no number.
class CExchangeView : public CFormViewEx {
public:
    CExchangeView(wxWindow* parent) : CFormViewEx(parent, 101, SmallForm()) {}
    void DoDataExchange(CDataExchange* pDX) override {
        // Recorded before the early return, so the list also holds the call made while the view is
        // not yet initialised.
        initialisedAt.push_back(IsInitialised());
        if (!IsInitialised())
            return; // controls are bound, values not yet exchanged
        IParamEditField* field = pDX->PrepareParamEdit(1024);
        ASSERT_NE(field, nullptr);
        if (!pDX->IsSaving()) {
            field->SetText(std::to_string(value));
            return;
        }
        try {
            // stoi throws before the assignment happens, so a refused text leaves the old value in
            // place: "six" keeps 633.
            value = std::stoi(field->GetText());
        } catch (const std::exception&) {
            pDX->Fail();
        }
    }
    std::vector<bool> initialisedAt;
    int value = 500;
};

TEST(FormView, TheExchangeRunsOnTheFieldsAndAFailedFieldGetsTheFocusBack) {
    CViewFrame<CExchangeView> view([](wxWindow* p) {
        auto* v = new CExchangeView(p);
        v->OnInitialUpdate();
        return v;
    });
    EXPECT_EQ(view->initialisedAt, (std::vector<bool>{false, true}))
        << "the first exchange binds, values follow once initialised";
    auto* field = lvxtest::FindChild<CLvxParamEdit>(view.get(), 1024);
    EXPECT_EQ(field->GetText(), "500");
    field->SetText("633");
    EXPECT_TRUE(view->UpdateData(true));
    EXPECT_EQ(view->value, 633);

    // The focus is put on another field first; otherwise the failed field might have it already
    // and the check would prove nothing.
    Edit(view.get(), 1202)->SetFocus();
    ASSERT_TRUE(FocusReaches(Edit(view.get(), 1202)));
    field->SetText("six");
    EXPECT_FALSE(view->UpdateData(true));
    EXPECT_EQ(view->value, 633);
    ASSERT_TRUE(FocusReaches(field->GetEdit())) << "the failed field has the focus back";
    long from = 0, to = 0;
    field->GetEdit()->GetSelection(&from, &to);
    // The whole refused text is selected, 0 to 3 for "six", so typing replaces it.
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
}

} // namespace
