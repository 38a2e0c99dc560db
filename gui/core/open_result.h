// IOpenResult: the task result that the active document holds open, as the graph and table
// code reaches it.
//
// The graphs convert relative lengths with the result's grating period and wavelength, name
// scanning parameters and ranges from its plan, and the exports put its task header on top of
// a sheet. The shared view operations register the active document's results store here; with
// none registered ("no active document") the period and the wavelength are 1 µm, there is no
// plan, and captions say "No scanning". Tests register a fixture of their own.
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

// The open result (null: no active document); not owned. Used on the interface thread only.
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
