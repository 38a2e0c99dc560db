// The data exchange between the input views' fields and the project's input, without the
// toolkit.
//
// A view or page stores its fields into the project (saving) or shows the project in its fields
// (loading) by running its exchange routine on a CDataExchange. The routine exchanges one field
// after another; the first field that fails ends the exchange (CDataExchange::Fail) and gets the
// focus back, so the person can mend the text where it is wrong.
//
// Three sides, each an interface here:
// - IParamEditField: one labelled numeric edit with its unit caption, unit menu and spin (the
//   shell's CLvxParamEdit implements it; tests use a fake that keeps its state in members).
// - CDataExchange: the exchange of one view or page; it knows the direction, finds a field by
//   its control id and gives the failed field the focus (the shell's view and page bases derive
//   from it).
// - IParamExchangeDocument: what the exchange needs of the project document besides its input:
//   the title and whether its views are still receiving their first update after a load.
//
//   bool CMyView::UpdateData(bool save) {
//       CMyExchange dx(this, save);              // derived from CDataExchange
//       return RunDataExchange(dx, [&](CDataExchange* pDX) { DoDataExchange(pDX); });
//   }
//   void CMyView::DoDataExchange(CDataExchange* pDX) {
//       DDX_ParamEdit(pDX, 1024, doc);           // gui/input/param_exchange.h
//       ReportParamExchangeError(pDX);           // fails the exchange on a bad text
//       ...
//   }
#pragma once

#include "gui/input/input_document.h"

#include <functional>
#include <string>

// One parameter edit field: an edit with an optional unit caption and unit menu, and an optional
// spin. Every call is valid on any field; a part the field does not have ignores it.
class IParamEditField {
public:
    virtual ~IParamEditField() = default;

    // The edit's text, as typed.
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    // The unit caption's text ("" without a caption). The unit "1/wavelength" is shown, and
    // returned, as "1/l".
    virtual std::string GetUnitText() const = 0;
    // Shows the unit of that name in the caption when it is a unit of the field's menu (null
    // empties the caption; any other name leaves the caption as it was).
    virtual void SetUnitCaption(const char* unitName) = 0;
    // Checks the unit menu's item of the unit in the caption and unchecks the others.
    virtual void UpdateUnitChecks() = 0;
    // Moves the spin to a position (nothing without a spin).
    virtual void SetSpinPos(int position) = 0;
    // The edit accepts typing (true) or is read-only, its text still selectable (false).
    virtual void SetEditable(bool editable) = 0;
};

// The exchange of one view or page, in one direction.
class CDataExchange {
public:
    // Thrown by Fail to end the exchange routine; RunDataExchange (or the view's UpdateData)
    // catches it. It carries nothing: the failed control is recorded on the exchange.
    struct SFailure {};

    explicit CDataExchange(bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate) {}
    virtual ~CDataExchange() = default;
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    // True while storing the fields into the project, false while showing the project.
    bool IsSaving() const { return m_bSaveAndValidate; }

    // The field of a control id, which becomes the prepared control: a Fail that follows gives
    // it the focus. Null when the view has no parameter edit field of that id (the prepared
    // control is then that id all the same).
    IParamEditField* PrepareParamEdit(int controlId);
    // The field of a control id without preparing it (null: none); for reading a neighbour.
    IParamEditField* GetParamEdit(int controlId) { return FindParamEdit(controlId); }
    // The control prepared last (0: none yet).
    int GetPreparedControl() const { return m_prepared; }

    // Records the prepared control as the failed one, hands it the focus (OnFail) and ends the
    // exchange routine by throwing SFailure.
    [[noreturn]] void Fail();
    bool HasFailed() const { return m_failed; }
    // The control that failed (0: none).
    int GetFailedControl() const { return m_failedControl; }

protected:
    // The view's parameter edit field of that id; null when it has none.
    virtual IParamEditField* FindParamEdit(int controlId) = 0;
    // The exchange failed on that control (0: none prepared): give it the focus and select
    // its text. Must not throw.
    virtual void OnFail(int controlId) = 0;

private:
    bool m_bSaveAndValidate;
    bool m_failed = false;
    int m_prepared = 0;
    int m_failedControl = 0;
};

// Runs an exchange routine on dx; false when it failed (the failed control then has the
// focus). Only SFailure is caught: the exchange routines of this library let no other
// exception out.
bool RunDataExchange(CDataExchange& dx, const std::function<void(CDataExchange*)>& routine);

// The project document as the exchange sees it: its input and modified flag (IInputDocument),
// its title, and its loading state.
class IParamExchangeDocument : public virtual IInputDocument {
public:
    // The document's title as the frame shows it (a file name with or without its extension,
    // or the name of a new project).
    virtual std::string GetTitle() const = 0;
    // True from the start of reading a project file until every view has finished its first
    // update; the exchange then passes false to SetModifiedFlag, so showing a just-opened
    // project does not mark it modified.
    virtual bool IsLoading() const = 0;
};
