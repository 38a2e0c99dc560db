// The two pages of the border view's sheet (lvx_border_dialog_view.h):
//
// CLvxBrdProfilePropertyPage, "Type of border profile" (template 113): the embedded sheet of the
// six profile pages (profile_page_host.h has the tabs) beside the "Load profile" and "Save
// profile" buttons, which read and write the current border's profile as a border profile file
// (gui/input/border_profile_files.h). Its loading exchange selects the tab of the border's type
// and hands the exchange on to the page in front; choosing another tab converts the border, as
// the page of that tab does when it is activated by the user. While a task is solved or checked
// every tab and both buttons are locked.
//
// CLvxBrdScanPropertyPage, "Scanning modifiers" (template 170): whether a scan over the period
// resizes the whole profile or only its dependent size (the border's "resizing for scanning").
//
//   auto* profile = new CLvxBrdProfilePropertyPage(sheet);
//   sheet->AddPage(profile, profile->GetCaption());
//   profile->OnInitDialog();             // the embedded sheet, once
//   profile->AttachGraphWnd(graph);      // the pictures of the pages' previews
#pragma once

#include "gui/editor/profile_page_host.h"
#include "gui/shell/lvx_property_page.h"

#include <array>
#include <string>

class CLvxCubicSplinePropertyPage;
class CLvxProfilePage;
class CLvxSectPropertyPage;
class CLvxSintraPropertyPage;
class CLvxTraPropertyPage;
class CLvxTrigPropertyPage;
class CLvxUserdefPropertyPage;
class CMainFrame;
class CProjectDoc;
class CPropertySheetGood;
class wxToggleButton;

// Templates 113 and 170.
SDialogTemplate BorderProfilePageTemplate();
SDialogTemplate BorderScanPageTemplate();

class CLvxBrdProfilePropertyPage : public CLvxPropertyPage, public IProfilePageHost {
public:
    static constexpr int kTemplateId = 113;
    static constexpr int kLoadButton = 1132;
    static constexpr int kSaveButton = 1135;
    static constexpr int kSheetPlace = 1092;
    // The buttons' images.
    static constexpr int kLoadBitmap = 159;
    static constexpr int kSaveBitmap = 160;
    static constexpr const char* kSheetHelpTopic = "The Borders Item.htm";
    // The prompts of the buttons, as tool tip and status text.
    static constexpr const char* kLoadPrompt = "Load border profile";
    static constexpr const char* kSavePrompt = "Save border profile";
    // The question before a section-dependent border takes a file's profile.
    static constexpr const char* kSectionLoadQuestion =
        "All sections that have this profile will be updated.\nContinue?";

    explicit CLvxBrdProfilePropertyPage(wxWindow* sheet);
    ~CLvxBrdProfilePropertyPage() override;

    const std::string& GetCaption() const { return m_caption; }

    // The first call builds the embedded sheet with the six pages; later calls do nothing.
    void OnInitDialog();
    // The picture of the pages' previews; the trapezoid and sine-trapezoid pages take its
    // mouse edits.
    void AttachGraphWnd(CGraphWnd* graph);

    // ---- IProfilePageHost
    void EnableSaveProfileButton() override;
    void DisableSaveProfileButton() override;
    bool IsLoadProfileButtonEnabled() const override;
    bool IsProfileHostInitialised() const override { return m_initialised; }
    CGraphWnd* GetGraphWnd() const override { return m_graph; }

    // Enabled (1): every tab and both buttons usable; otherwise every tab locked and both
    // buttons off.
    void EnableControls(bool enable) override;

    // The two commands (the buttons' clicks).
    void OnLoadProfile();
    void OnSaveProfile();

    // ---- parts, for the view and the tests
    CPropertySheetGood* GetSheet() const { return m_sheet; }
    // The page of a tab (EProfileTab; null outside them or before the sheet is built).
    CLvxProfilePage* GetPage(int tab) const;
    CLvxTraPropertyPage* GetTraPage() const { return m_tra; }
    CLvxSintraPropertyPage* GetSintraPage() const { return m_sintra; }
    CLvxUserdefPropertyPage* GetUserdefPage() const { return m_userdef; }
    CLvxTrigPropertyPage* GetTrigPage() const { return m_trig; }
    CLvxCubicSplinePropertyPage* GetCubicSplinePage() const { return m_spline; }
    CLvxSectPropertyPage* GetSectPage() const { return m_sect; }
    int GetActiveTab() const;
    wxToggleButton* GetButton(int id) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProjectDoc* Document() const;
    CMainFrame* Frame() const;
    void Activate(int tab);
    // The tab of the current border's type shown, past the locks of a task.
    void ShowTypeTab();
    void ShowStatusText(const char* text);
    void ReportFileError(const char* text);
    void OnPointerOver(int id, bool entered);
    // The embedded sheet keeps to the page's width left of the buttons.
    void OnPageSize();

    std::string m_caption;
    CPropertySheetGood* m_sheet = nullptr;
    CLvxTraPropertyPage* m_tra = nullptr;
    CLvxSintraPropertyPage* m_sintra = nullptr;
    CLvxUserdefPropertyPage* m_userdef = nullptr;
    CLvxTrigPropertyPage* m_trig = nullptr;
    CLvxCubicSplinePropertyPage* m_spline = nullptr;
    CLvxSectPropertyPage* m_sect = nullptr;
    CGraphWnd* m_graph = nullptr;
    bool m_initialised = false;
    // The frame's status bar showed a button's prompt.
    bool m_promptShown = false;
    // The distances of the buttons from the page's right edge, and of the sheet.
    int m_buttonsRightGap = 0;
    int m_sheetRightGap = 0;
};

class CLvxBrdScanPropertyPage : public CLvxPropertyPage {
public:
    static constexpr int kTemplateId = 170;
    static constexpr int kWholeProfile = 1220;
    static constexpr int kDependentOnly = 1221;

    explicit CLvxBrdScanPropertyPage(wxWindow* sheet);

    const std::string& GetCaption() const { return m_caption; }
    // The first call: initialised; every call shows the border.
    void OnInitDialog();
    bool IsInitialised() const { return m_initialised; }
    void EnableControls(bool enable) override;
    // The radios' commands: "resizing for scanning" := 1 (whole profile) or 0.
    void OnResizing(int value);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string m_caption;
    bool m_initialised = false;
};
