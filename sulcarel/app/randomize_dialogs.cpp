/*
 * Builds the two dialogs that ask for randomisation parameters, one plain and one with a
 * correlation length, on a common base that adds the "Generate many profiles" part. Row helpers
 * lay out each template in dialog units, and WithBulkPart appends the common part below and sets
 * the final size. TransferDataToWindow fills the fields from the members, and
 * TransferDataFromWindow takes them back, including the bulk part, which can refuse and so keep
 * the earlier parameters. The plain dialog keeps its parameters as typed texts and derives the
 * step from the points and the period; the other one parses its fields into numbers.
 */
#include "sulcarel/app/randomize_dialogs.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/number_text.h"
#include "sulcarel/app/dialog_fields.h"
#include "sulcarel/sulcarel_doc.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

// The rows of value fields, in dialog units: a label and its edit on each.
constexpr int kFirstRow = 8;
constexpr int kRowStep = 16;
constexpr int kLeft = 8;
constexpr int kLabelHeight = 9;
constexpr int kEditWidth = 84;
constexpr int kEditHeight = 13;
// The OK and Cancel buttons right of the fields.
constexpr int kButtonWidth = 46;
constexpr int kButtonHeight = 15;
// The part of "Generate many profiles": its frame and rows.
constexpr int kBulkHeight = 78;

// Top of a row counted from 0: row 6 lies at 8 + 6 * 16 = 104.
constexpr int RowTop(int row) {
    return kFirstRow + row * kRowStep;
}

// A label of `labelWidth` and its edit on row `row`.
void AddRow(SDialogTemplate& t, int row, const char* label, int labelWidth, int id,
            uint32_t flags = 0) {
    const int y = RowTop(row);
    // The label is 9 units high and the edit 13, so 2 units down centres it on the edit.
    t.controls.push_back(At(DlgText(label), kLeft, y + 2, labelWidth, kLabelHeight));
    t.controls.push_back(
        At(DlgEdit(id, flags), kLeft + labelWidth + 4, y, kEditWidth, kEditHeight));
}

void AddButtons(SDialogTemplate& t, int x) {
    t.controls.push_back(At(DlgDefButton(1, "OK"), x, RowTop(0), kButtonWidth, kButtonHeight));
    // Cancel stands under OK: 8 + 15 + 4 = 27 units from the top.
    t.controls.push_back(
        At(DlgButton(2, "Cancel"), x, RowTop(0) + kButtonHeight + 4, kButtonWidth, kButtonHeight));
}

// Appends the bulk part at `top` and sets the dialog's size, overriding any size the template had.
// With top 120 and width 336 the frame runs from 4 to 332 and the height becomes 120 + 78 + 6 =
// 204.
SDialogTemplate WithBulkPart(SDialogTemplate t, int top, int width) {
    using D = CRandomizeDialogBase;
    const int right = width - 4;
    t.controls.push_back(At(DlgGroup("", -1, {}), 4, top, right - 4, kBulkHeight));
    t.controls.push_back(
        At(DlgCheck(D::kGenerateManyId, "Generate many profiles"), 10, top + 8, 120, 10));
    const int second = top + 24, third = top + 44, fourth = top + 56;
    t.controls.push_back(At(DlgText("Profiles count", D::kCountLabelId), 10, second + 2, 62, 9));
    t.controls.push_back(At(DlgEdit(D::kCountId), 76, second, 40, kEditHeight));
    t.controls.push_back(At(DlgText("Name template:", D::kNameLabelId), 130, second + 2, 62, 9));
    // The name field and the Browse button both end 6 units inside the frame: for right = 332, 196
    // + 130 and 276 + 50 both give 326.
    t.controls.push_back(At(DlgEdit(D::kNameTemplateId), 196, second, right - 202, kEditHeight));
    // The directory on a row of its own, so a long path shows whole.
    t.controls.push_back(At(DlgText("Directory path", D::kDirectoryLabelId), 10, third + 2, 62, 9));
    t.controls.push_back(At(DlgEdit(D::kDirectoryId), 10, fourth, right - 72, kEditHeight));
    t.controls.push_back(
        At(DlgButton(D::kBrowseId, "Browse..."), right - 56, fourth - 1, 50, kButtonHeight));
    t.height = top + kBulkHeight + 6;
    t.width = width;
    return t;
}

// The plain dialog's labels are the longer ones.
constexpr int kPlainLabel = 176;
constexpr int kCorrelationLabel = 144;
// For the plain label width this is 8 + 176 + 4 + 84 + 10 = 282, which makes kPlainWidth 282 + 46
// + 8 = 336.
constexpr int ButtonsLeft(int label) {
    return kLeft + label + 4 + kEditWidth + 10;
}
constexpr int kPlainWidth = ButtonsLeft(kPlainLabel) + kButtonWidth + 8;
constexpr int kPlainBulkTop = RowTop(7);
// The frame as wide as the plain dialog's, so both parts look alike.
constexpr int kCorrelationWidth = kPlainWidth;
// Two units lower than in the plain dialog because row 6 holds an edit ending at 117, not a check
// box ending at 115; the gap above the frame is 5 units in both.
constexpr int kCorrelationBulkTop = RowTop(7) + 2;

SDialogTemplate PlainTemplate() {
    using D = CRandomizeProfileDialog;
    SDialogTemplate t;
    t.caption = "Enter randomize profile parameters";
    AddRow(t, 0, "Shift from beginning for randomizing (rel.)", kPlainLabel, D::kShiftFromBeginId);
    AddRow(t, 1, "Shift from end for randomizing (rel.)", kPlainLabel, D::kShiftFromEndId);
    AddRow(t, 2, "Amount of random points per period", kPlainLabel, D::kPointsId);
    AddRow(t, 3, "Rms roughness (rel.)", kPlainLabel, D::kRmsId);
    // Disabled because the step is a result: UpdateStep writes it and nothing reads it back from
    // the field.
    AddRow(t, 4, "Step of randomization (rel.)", kPlainLabel, D::kStepId, kDlgDisabled);
    AddRow(t, 5, "Max deviation / Rms", kPlainLabel, D::kMaxDeviationId);
    t.controls.push_back(
        At(DlgCheck(D::kEffectNodesId, "Effect nodes only"), kLeft, RowTop(6) + 1, 120, 10));
    AddButtons(t, ButtonsLeft(kPlainLabel));
    return t;
}

SDialogTemplate CorrelationTemplate() {
    using D = CProfCorrLengthRandDialog;
    SDialogTemplate t;
    t.caption = "Enter randomize profile parameters";
    AddRow(t, 0, "Shift from beginning (rel.)", kCorrelationLabel, D::kShiftFromBeginId);
    AddRow(t, 1, "Shift from end (rel.)", kCorrelationLabel, D::kShiftFromEndId);
    AddRow(t, 2, "Amount of random points per period", kCorrelationLabel, D::kPointsId);
    AddRow(t, 3, "Rms roughness (rel.)", kCorrelationLabel, D::kRmsId);
    AddRow(t, 4, "Correlation length (rel.)", kCorrelationLabel, D::kCorrelationLengthId);
    AddRow(t, 5, "Max deviation / Rms", kCorrelationLabel, D::kMaxDeviationId);
    AddRow(t, 6, "Profile length (rel.)", kCorrelationLabel, D::kProfileLengthId, kDlgDisabled);
    // Placed from the right edge, 336 - 46 - 8 = 282, the same column as in the plain dialog;
    // ButtonsLeft(kCorrelationLabel) would give 250.
    AddButtons(t, kCorrelationWidth - kButtonWidth - 8);
    return t;
}

} // namespace

// ---- "Generate many profiles"

CRandomizeDialogBase::CRandomizeDialogBase(wxWindow* parent, SDialogTemplate dialog, int top,
                                           int width, int focus)
    : CEditorToolDialog(parent, WithBulkPart(std::move(dialog), top, width), std::string(), focus) {
    GetBorderProfilesFolder(m_directory);
    SetDigitsOnly(FindWindow(kCountId));
    // Bound to this box's id, so the check box of a derived dialog does not land here. The member
    // follows each click at once, without waiting for OK.
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            m_generateMany = IsFieldChecked(this, kGenerateManyId);
            EnableBulkFields(m_generateMany);
        },
        kGenerateManyId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, kBrowseId);
    if (wxWindow* edit = FindWindow(kDirectoryId))
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            // A focus event has to be skipped so that the native control also handles losing the
            // focus.
            event.Skip();
            LeaveDirectory();
        });
    if (wxWindow* edit = FindWindow(kNameTemplateId))
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            LeaveNameTemplate();
        });
}

void CRandomizeDialogBase::EnableBulkFields(bool enable) {
    // The check box itself is not in the list, as it must stay usable to switch the part on again.
    for (int id : {kCountId, kCountLabelId, kDirectoryId, kDirectoryLabelId, kNameTemplateId,
                   kNameLabelId, kBrowseId})
        EnableField(this, id, enable);
}

void CRandomizeDialogBase::Browse() {
    std::string folder = FieldText(this, kDirectoryId);
    if (!ChooseFolder(folder))
        return;
    SetFieldText(this, kDirectoryId, WithFinalSlash(folder));
}

void CRandomizeDialogBase::LeaveDirectory() {
    const std::string text = FieldText(this, kDirectoryId);
    const std::string slashed = WithFinalSlash(text);
    if (slashed != text)
        SetFieldText(this, kDirectoryId, slashed);
}

void CRandomizeDialogBase::LeaveNameTemplate() {
    // Fills in a default only for an empty field; a name the user typed stays, even when the
    // directory changes later.
    if (FieldText(this, kNameTemplateId).empty())
        SetFieldText(this, kNameTemplateId, LastFolderName(FieldText(this, kDirectoryId)));
}

void CRandomizeDialogBase::TransferBulkToWindow() {
    SetFieldChecked(this, kGenerateManyId, m_generateMany);
    SetFieldText(this, kCountId, FormatC("%d", m_count));
    SetFieldText(this, kNameTemplateId, m_nameTemplate);
    SetFieldText(this, kDirectoryId, m_directory);
    EnableBulkFields(m_generateMany);
}

// Checks the bulk fields and stores them only once nothing can refuse any more. Without "Generate
// many profiles" the texts are kept as they stand, with no slash added, no limit on the count and
// no folder check.
bool CRandomizeDialogBase::TransferBulkFromWindow() {
    const bool many = IsFieldChecked(this, kGenerateManyId);
    int count = 0;
    // Read before the check box matters, so a count that cannot be read refuses the dialog even
    // while the bulk part is off.
    if (!ReadIntegerField(this, kCountId, &count))
        return false;
    std::string name = FieldText(this, kNameTemplateId);
    std::string directory = FieldText(this, kDirectoryId);
    if (many) {
        directory = WithFinalSlash(directory);
        if (name.empty())
            name = LastFolderName(directory);
        if (count > kMaxBulkProfiles)
            count = kMaxBulkProfiles;
        // The adjusted values are shown before the question about the folder, so the user sees
        // them while answering and still has them after a refusal.
        SetFieldText(this, kDirectoryId, directory);
        SetFieldText(this, kNameTemplateId, name);
        SetFieldText(this, kCountId, FormatC("%d", count));
        if (!FolderExists(directory)) {
            SMessageBox question;
            question.text = kMissingFolderQuestion;
            question.caption = CSulcarelDoc::kCaption;
            question.icon = EMessageIcon::Question;
            question.buttons = EMessageButtons::OkCancel;
            // Any answer but OK leaves the members untouched, and no folder is made.
            if (ReportMessage(question) != EMessageAnswer::Ok)
                return false;
            // Made by someone else meanwhile is as good as made.
            if (!CreateFolderPath(directory) && !FolderExists(directory)) {
                ReportMessage(kFolderNotCreatedMessage, CSulcarelDoc::kCaption,
                              EMessageIcon::Warning);
                return false;
            }
        }
    }
    m_generateMany = many;
    m_count = count;
    m_nameTemplate = name;
    m_directory = directory;
    return true;
}

// ---- plain randomisation

CRandomizeProfileDialog::CRandomizeProfileDialog(wxWindow* parent)
    : CRandomizeDialogBase(parent, PlainTemplate(), kPlainBulkTop, kPlainWidth, kShiftFromBeginId) {
    SetDigitsOnly(FindWindow(kPointsId));
    SetDigitsOnly(FindWindow(kMaxDeviationId));
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            // The flag is updated first because ApplyEffectNodes works from the members, not from
            // the box.
            m_effectNodesOnly = IsFieldChecked(this, kEffectNodesId);
            ApplyEffectNodes();
        },
        kEffectNodesId);
    if (wxWindow* edit = FindWindow(kPointsId))
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            LeavePoints();
        });
}

void CRandomizeProfileDialog::ApplyEffectNodes() {
    EnableField(this, kEffectNodesId, m_polygonal);
    // The points field is locked only for a polygon with the box ticked. For another profile it
    // stays open, even if m_effectNodesOnly is still set from an earlier polygon.
    EnableField(this, kPointsId, !(m_polygonal && m_effectNodesOnly));
}

void CRandomizeProfileDialog::UpdateStep() {
    // The points field's text while the field exists, else the text kept.
    const std::string text =
        FindWindow(kPointsId) != nullptr ? FieldText(this, kPointsId) : m_texts.points;
    const int64_t points = ParseIntegerC(text.c_str(), nullptr);
    // One point would divide by zero, as would a period of 0; in these cases, and for 0 points,
    // the previous step stays and is shown again. Otherwise the period is split between
    // neighbouring points: 101 points and a period of 2 give 1 / 100 / 2 = 0.005.
    if (points != 0 && points != 1 && m_period != 0.0)
        m_step = 1.0 / static_cast<double>(points - 1) / m_period;
    SetFieldText(this, kStepId, FormatC("%.12f", m_step));
}

void CRandomizeProfileDialog::LeavePoints() {
    UpdateStep();
}

bool CRandomizeProfileDialog::TransferDataToWindow() {
    SetFieldText(this, kShiftFromBeginId, m_texts.shiftFromBegin);
    SetFieldText(this, kShiftFromEndId, m_texts.shiftFromEnd);
    SetFieldText(this, kPointsId, m_texts.points);
    SetFieldText(this, kRmsId, m_texts.rms);
    SetFieldText(this, kMaxDeviationId, m_texts.maxDeviation);
    // Offered for a polygon only: for another profile the box stands clear and disabled.
    SetFieldChecked(this, kEffectNodesId, m_polygonal && m_effectNodesOnly);
    ApplyEffectNodes();
    // Has to follow the filling of the points field, whose text it reads.
    UpdateStep();
    TransferBulkToWindow();
    return true;
}

bool CRandomizeProfileDialog::TransferDataFromWindow() {
    // Comes first, so a refusal in the bulk part leaves the parameter texts as they were.
    if (!TransferBulkFromWindow())
        return false;
    m_texts.shiftFromBegin = FieldText(this, kShiftFromBeginId);
    m_texts.shiftFromEnd = FieldText(this, kShiftFromEndId);
    m_texts.points = FieldText(this, kPointsId);
    m_texts.rms = FieldText(this, kRmsId);
    m_texts.maxDeviation = FieldText(this, kMaxDeviationId);
    // For another profile the box was shown clear, so reading it would lose the choice kept for
    // polygons.
    if (m_polygonal)
        m_effectNodesOnly = IsFieldChecked(this, kEffectNodesId);
    // Brings the step in line with the points text just taken, without relying on the field having
    // lost the focus.
    UpdateStep();
    return true;
}

// ---- randomisation with a correlation length

CProfCorrLengthRandDialog::CProfCorrLengthRandDialog(wxWindow* parent)
    : CRandomizeDialogBase(parent, CorrelationTemplate(), kCorrelationBulkTop, kCorrelationWidth,
                           kShiftFromBeginId) {
    SetDigitsOnly(FindWindow(kMaxDeviationId));
}

bool CProfCorrLengthRandDialog::TransferDataToWindow() {
    SetFieldText(this, kShiftFromBeginId, RealFieldText(m_values.shiftFromBegin));
    SetFieldText(this, kShiftFromEndId, RealFieldText(m_values.shiftFromEnd));
    SetFieldText(this, kPointsId, FormatC("%d", m_values.points));
    SetFieldText(this, kRmsId, RealFieldText(m_values.rms));
    SetFieldText(this, kCorrelationLengthId, RealFieldText(m_values.correlationLength));
    SetFieldText(this, kMaxDeviationId, FormatC("%d", m_values.maxDeviation));
    SetFieldText(this, kProfileLengthId, RealFieldText(m_profileLength));
    // The profile length is shown for information; TransferDataFromWindow does not read it.
    EnableField(this, kProfileLengthId, false);
    TransferBulkToWindow();
    return true;
}

bool CProfCorrLengthRandDialog::TransferDataFromWindow() {
    // The fields are read into a local copy, so a field that fails halfway leaves m_values whole.
    SCorrelationRandomizeValues v;
    // The chain stops at the first field that fails. The bulk part stands last because it may ask
    // a question and create a folder, which should happen only when all the numbers are readable;
    // after it nothing can fail, so both parts are stored together.
    if (!ReadRealField(this, kShiftFromBeginId, &v.shiftFromBegin) ||
        !ReadRealField(this, kShiftFromEndId, &v.shiftFromEnd) ||
        !ReadIntegerField(this, kPointsId, &v.points) || !ReadRealField(this, kRmsId, &v.rms) ||
        !ReadRealField(this, kCorrelationLengthId, &v.correlationLength) ||
        !ReadIntegerField(this, kMaxDeviationId, &v.maxDeviation) || !TransferBulkFromWindow())
        return false;
    m_values = v;
    return true;
}
