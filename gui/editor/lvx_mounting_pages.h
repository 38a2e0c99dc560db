// The six mounting pages of the light and optics view, one per "type of optical mounting", on
// the view's embedded sheet in this order: General (template 104), Const AD (105, the constant
// deviation), Echelle (106), Bragg (107), Blazed (108) and FixFocus (255).
//
// Each page edits a few mounting parameters of the active project's input and shares this
// machinery:
//   - brought to the front (Activate, as the sheet's page change calls it) while its mounting is
//     available and no task is under way, it makes its mounting the project's one; before the
//     view's first refresh it leaves the mounting alone;
//   - it refuses to act while its mounting is unavailable; while a task is under way its load
//     disables its controls, and the first load after the task enables them again;
//   - leaving the page (OnKillActive) and leaving one of its fields store and check the page,
//     and each change rebuilds the view's picture and order strip.
// The constant-deviation, Bragg and Fix Focus mountings share "order number" (the first two
// also "deviation angle"): each page keeps its own values in the input's mounting memory and
// puts them into the shared parameters as it is shown, so each mounting gets back what it had.
// The Echelle and Blazed pages choose a border among the input's candidates and show its
// order.
//
// The view owns the pages (as children of its sheet) and is their host.
#pragma once

#include "gui/shell/lvx_property_page.h"

#include <wx/weakref.h>

class CLvxInParams;
class CLvxParamEdit;
class CProjectDoc;
class wxChoice;
class wxSpinEvent;
class wxTextCtrl;

// What the pages need of the view that holds their sheet.
class IMountingPageHost {
public:
    // The view has not had its first refresh yet.
    virtual bool IsFirstRefresh() const = 0;
    // Set while a page stores or shows its fields, so that the view's refresh does not
    // exchange the page again meanwhile.
    virtual void SetPageExchange(bool exchanging) = 0;
    // The diffraction picture rebuilt when the input changed, and the order strip shown again.
    virtual void RefreshMountingState() = 0;
    virtual void RefreshOrderStrip() = 0;

protected:
    ~IMountingPageHost() = default;
};

class CLvxMountingPage : public CLvxPropertyPage {
public:
    // The templates' page size in dialog units.
    static constexpr int kPageWidth = 156;
    static constexpr int kPageHeight = 41;

    // `page` is the index on the sheet (EMountingPage).
    CLvxMountingPage(wxWindow* sheet, IMountingPageHost* host, int page, int templateId,
                     const SDialogTemplate& form);

    int GetPageIndex() const { return m_page; }
    // The page's "type of optical mounting".
    int GetMounting() const;
    // The page's mounting may be chosen (its flag is 1); false without a project.
    bool IsMountingAvailable() const;

    // The sheet brought the page to the front: its first time the page's own initialisation
    // (which shows its fields), then OnSetActive. Returns OnSetActive's result.
    bool Activate();
    // The page was brought to the front at least once, so its fields show the project.
    bool IsDialogInitialised() const { return m_dialogInitialised; }
    // The page is being left: the exchange of the base with the view's refresh held off.
    bool OnKillActive() override;

protected:
    // The page's own initialisation; the base shows the fields (UpdateData(false)).
    virtual void OnInitDialog();
    // Makes the mounting the page's, then shows the page (OnBaseSetActive) and refreshes the
    // view's picture and strip: the shared rule; the General page shows itself last.
    virtual bool OnSetActive();
    // What bringing the page to the front does in any case: the fields shown again, except at
    // the first time, whose initialisation showed them.
    bool OnBaseSetActive();
    // The mounting becomes the page's (the Echelle and Blazed pages rebuild their candidates
    // first). Only called while the mounting is available and not already the page's.
    virtual void SelectMounting();
    // Whether OnSetActive may change the mounting: available, no task under way.
    bool MayActivateMounting() const;

    // The active project and its input (null: none).
    CProjectDoc* Document() const;
    CLvxInParams* Input() const;
    // The main frame solves or checks a task.
    bool IsBusy() const;
    IMountingPageHost* Host() const { return m_host; }
    // The page is the one its sheet shows.
    bool IsCurrentPage() const;
    void RefreshHost();

    // A field of the page; its leaving runs OnFieldKillFocus (after the focus has moved on).
    CLvxParamEdit* Field(int id) const;
    void WatchFieldFocus(int id);
    // A field was left: with the kill-focus check on and the mounting available, the page is
    // stored and shown again with the view's refresh held off, then the view refreshes.
    void OnFieldKillFocus();

private:
    IMountingPageHost* m_host;
    int m_page;
    bool m_dialogInitialised = false;
    bool m_firstSetActive = false;
    bool m_inKillFocus = false;
};

// Template 104: the polar angle (1042).
class CLvxGeneralPropertyPage : public CLvxMountingPage {
public:
    static constexpr int kTemplateId = 104;
    static constexpr int kPolarAngle = 1042;
    CLvxGeneralPropertyPage(wxWindow* sheet, IMountingPageHost* host);
    void EnableControls(bool enable) override;

protected:
    void OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool m_initialised = false;
};

// The constant-deviation, Bragg and Fix Focus pages: an order field and a value field ("deviation
// angle", or "fix focus const."), checked together by the mounting's equation.
class CLvxOrderMountingPage : public CLvxMountingPage {
public:
    CLvxOrderMountingPage(wxWindow* sheet, IMountingPageHost* host, int page, int templateId,
                          const SDialogTemplate& form, int orderField, int valueField);
    void EnableControls(bool enable) override;
    int GetOrderField() const { return m_orderField; }
    int GetValueField() const { return m_valueField; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The mounting memory's order, unit and value of this page.
    virtual int& StoredOrder() = 0;
    virtual int& StoredUnit() = 0;
    virtual double& StoredValue() = 0;
    // The shared value parameter is "deviation angle" (false: "fix focus const.").
    virtual bool IsDeviationPage() const { return true; }
    // The exchange of the two fields in the page's order, with the mounting check.
    virtual void ExchangeFields(CDataExchange* pDX) = 0;
    // The mounting's equation has an incidence for the current "order number".
    virtual bool HasIncidence() const = 0;
    // The order spin turned: the new order only when the mounting has an incidence with it.
    void OnOrderSpin(wxSpinEvent& event);

private:
    int m_orderField;
    int m_valueField;
    bool m_initialised = false;
};

// Template 105: the constant-deviation order (1055, with a spin) and deviation angle (1054).
class CLvxLittrowPropertyPage : public CLvxOrderMountingPage {
public:
    static constexpr int kTemplateId = 105;
    static constexpr int kOrder = 1055;
    static constexpr int kDeviation = 1054;
    CLvxLittrowPropertyPage(wxWindow* sheet, IMountingPageHost* host);

protected:
    int& StoredOrder() override;
    int& StoredUnit() override;
    double& StoredValue() override;
    void ExchangeFields(CDataExchange* pDX) override;
    bool HasIncidence() const override;
};

// Template 107: the Bragg order (1047, with a spin) and deviation angle (1045).
class CLvxBraggPropertyPage : public CLvxOrderMountingPage {
public:
    static constexpr int kTemplateId = 107;
    static constexpr int kOrder = 1047;
    static constexpr int kDeviation = 1045;
    CLvxBraggPropertyPage(wxWindow* sheet, IMountingPageHost* host);

protected:
    int& StoredOrder() override;
    int& StoredUnit() override;
    double& StoredValue() override;
    void ExchangeFields(CDataExchange* pDX) override;
    bool HasIncidence() const override;
};

// Template 255: the Fix Focus order (1356) and constant (1357, no unit menu).
class CLvxFixFocusPropertyPage : public CLvxOrderMountingPage {
public:
    static constexpr int kTemplateId = 255;
    static constexpr int kOrder = 1356;
    static constexpr int kConstant = 1357;
    CLvxFixFocusPropertyPage(wxWindow* sheet, IMountingPageHost* host);

protected:
    int& StoredOrder() override;
    int& StoredUnit() override;
    double& StoredValue() override;
    bool IsDeviationPage() const override { return false; }
    void ExchangeFields(CDataExchange* pDX) override;
    bool HasIncidence() const override;
};

// The Echelle and Blazed pages: a drop-down list of the input's candidates and the read-only
// order of the one chosen.
class CLvxCandidatePage : public CLvxMountingPage {
public:
    CLvxCandidatePage(wxWindow* sheet, IMountingPageHost* host, int page, int templateId,
                      const SDialogTemplate& form, int listId, int orderId);
    void EnableControls(bool enable) override;
    wxChoice* GetList() const { return m_list; }
    wxTextCtrl* GetOrderEdit() const { return m_orderEdit; }
    int GetOrderNumber() const { return m_order; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SelectMounting() override;
    // The candidates' strings and the selection, the selection by its text, and its order.
    virtual void FillList() = 0;
    virtual bool SelectEntry(const std::string& text) = 0;
    virtual int CandidateOrder() const = 0;
    void OnSelectionChange();
    void ShowOrder();

private:
    wxChoice* m_list = nullptr;
    wxTextCtrl* m_orderEdit = nullptr;
    int m_order = 0;
};

// Template 106: the echelle borders (1012) and the echelle order (1207).
class CLvxEchellePropertyPage : public CLvxCandidatePage {
public:
    static constexpr int kTemplateId = 106;
    static constexpr int kList = 1012;
    static constexpr int kOrder = 1207;
    CLvxEchellePropertyPage(wxWindow* sheet, IMountingPageHost* host);

protected:
    void FillList() override;
    bool SelectEntry(const std::string& text) override;
    int CandidateOrder() const override;
};

// Template 108: the blazed layers (1056) and the blaze order (1208).
class CLvxResonancePropertyPage : public CLvxCandidatePage {
public:
    static constexpr int kTemplateId = 108;
    static constexpr int kList = 1056;
    static constexpr int kOrder = 1208;
    CLvxResonancePropertyPage(wxWindow* sheet, IMountingPageHost* host);

protected:
    void FillList() override;
    bool SelectEntry(const std::string& text) override;
    int CandidateOrder() const override;
};

// The page templates, for the pages and the tests.
SDialogTemplate GeneralPageTemplate();
SDialogTemplate ConstantDeviationPageTemplate();
SDialogTemplate EchellePageTemplate();
SDialogTemplate BraggPageTemplate();
SDialogTemplate BlazedPageTemplate();
SDialogTemplate FixFocusPageTemplate();
