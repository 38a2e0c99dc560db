// CLvxRichTextView: the text report view (template 155, view 10 of the right pane), which the
// results tab shows for a result's "Text reports": one of three plain-text reports (far field,
// near field, input) of the step chosen in the view's own step tree, read-only in 8.5-point
// "Courier New". The report shown is the one saved in the results folder when there is one,
// else a temporary one written afresh ("report<slot + 1>.tmp").
//
//   report 1196 (the reference window)  | 1214 "Report type", 1213, 1216 "Report file", 1215
//                                       | 1210 "Save" 1211 "Delete" 1212 "Export to XLS..."
//                                       | step tree 1209 (moves right, grows in height)
//
// "Save" and "Delete" tell the other running instances (window message 32814), whose views
// then rebuild what they show.
#pragma once

#include "gui/shell/form_view_ex.h"

#include <wx/font.h>

#include <functional>
#include <memory>
#include <string>

class CLvxScanstepTree;
class CLvxTaskParams;
class CPrintMargins;
class CStepOutParams;
class wxChoice;
class wxTextCtrl;

class CLvxRichTextView : public CFormViewEx {
public:
    static constexpr int kTemplateId = 155;
    static constexpr int kViewId = 10;
    enum EControl {
        kReport = 1196,
        kTypeLabel = 1214,
        kType = 1213,
        kFileLabel = 1216,
        kFileName = 1215,
        kSave = 1210,
        kDelete = 1211,
        kExport = 1212,
        kStepTree = 1209,
        kNotes = 1269,
        kTemp = 1226,
    };
    // Report files changed in some instance.
    static constexpr int kReportFilesChanged = 32814;
    using FResultsSource = std::function<CLvxTaskParams*()>;

    explicit CLvxRichTextView(wxWindow* parent, FResultsSource results = {});
    ~CLvxRichTextView() override;

    void OnInitialUpdateSafe() override;
    bool CanPrint() const override { return true; }
    void InitPrintPages(wxPrintDialogData& info) override;

    CLvxTaskParams* GetResults() const;
    CLvxScanstepTree* GetStepTree() const { return m_tree; }
    wxTextCtrl* GetReport() const { return m_report; }
    int GetReportType() const { return m_type; }
    // The step shown (the pair's record for a 2D scanning); null without one.
    CStepOutParams* GetStepResult() const;
    // The saved file name of the report type for the step shown (empty without one).
    std::string GetSavedName() const;

    void SetReportTypeItem(int item);
    void BuildReport();
    void OnSave();
    void OnDelete();
    void OnExportToSpreadsheet();
    void OnPrint();
    void OnPrintPreview();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnShow(wxShowEvent& event);
    void ClearReport();
    // Writes the full report of the type into `path`; false when it could not be written.
    bool WriteReportFile(const std::string& path, bool replace);
    void NotifyReportFilesChanged();
    CPrintMargins& Margins();

    FResultsSource m_results;
    wxTextCtrl* m_report = nullptr;
    wxTextCtrl* m_fileName = nullptr;
    wxTextCtrl* m_notes = nullptr;
    wxChoice* m_typeList = nullptr;
    CLvxScanstepTree* m_tree = nullptr;
    int m_type = 1;
    wxFont m_font;
    std::unique_ptr<CPrintMargins> m_ownMargins;
};

SDialogTemplate RichTextViewTemplate();
