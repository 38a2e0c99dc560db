// An open result for the graph tests: a grating period, a wavelength, a type of polarization
// and a scanning plan of the test's own, registered for the fixture's life.
#pragma once

#include "gui/core/open_result.h"
#include "model/scan_params.h"

class CFixtureOpenResult : public IOpenResult {
public:
    // period and wavelength in metres.
    CFixtureOpenResult(double period = 1e-6, double wavelength = 1e-6)
        : period(period), wavelength(wavelength), m_scope(this) {}

    double GetPeriod() const override { return period; }
    double GetWavelength() const override { return wavelength; }
    int GetPolarizationType() const override { return polarizationType; }
    CScanParams* GetScanParams() override { return &plan; }
    bool WriteTaskSheetHeader(CExcelFile*) override { return headerWorks; }

    double period;
    double wavelength;
    int polarizationType = 0;
    bool headerWorks = true;
    CScanParams plan;

private:
    CScopedOpenResult m_scope;
};
