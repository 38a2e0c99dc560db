// IOpenResult: the task result that the active document holds open, as the graph and table
// code reaches it.
//
// The graphs convert relative lengths with the result's grating period and wavelength, name
// scanning parameters and ranges from its plan, and the exports put its task header on top of
// a sheet. The open result is the results store of the active document
// (GetActiveProjectDoc()->GetTaskParams(), project_doc.h), asked for anew at every
// call, so that the graphs and tables follow the document the main frame shows; without an
// active document the period and the wavelength are 1 µm, there is no plan, and captions say
// "No scanning". A result registered here (tests register a fixture of their own) stands in
// front of the document's.
#pragma once

class CExcelFile;
class CScanParams;

class IOpenResult {
public:
    virtual ~IOpenResult() = default;
    // The "period" and the "wavelength" of the result's input, in metres.
    virtual double GetPeriod() const = 0;
    virtual double GetWavelength() const = 0;
    // The input's "type of polarization": 0 TE, 1 TM, 2 non-polarized, 3 general.
    virtual int GetPolarizationType() const = 0;
    // The result's scanning plan with the record of every computed step; never null.
    virtual CScanParams* GetScanParams() = 0;
    // The workbook task header of the result below the sheet's last used row; false when a
    // cell cannot be written.
    virtual bool WriteTaskSheetHeader(CExcelFile* file) = 0;
};

// The registered result, else the active document's store; null when there is neither. Not
// owned. Used on the interface thread only.
void SetOpenResult(IOpenResult* result);
IOpenResult* GetOpenResult();

// The period and the wavelength of the open result in micrometres; 1.0 each without one.
double GetOpenPeriodMicrometres();
double GetOpenWavelengthMicrometres();
// The plan of the open result; null without one.
CScanParams* GetOpenScanParams();
// True when there is an open result whose plan has scanning (the plan's no-scanning flag is
// clear).
bool IsOpenResultScanned();

// Registers a result for a scope and puts the previous one back.
class CScopedOpenResult {
public:
    explicit CScopedOpenResult(IOpenResult* result);
    ~CScopedOpenResult();
    CScopedOpenResult(const CScopedOpenResult&) = delete;
    CScopedOpenResult& operator=(const CScopedOpenResult&) = delete;

private:
    IOpenResult* m_previous;
};
