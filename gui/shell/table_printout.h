// CTablePrintout: the print job of a table: its pages on the print rectangle of the program's
// margins, each under the page header and above the page footer that the margins switch on.
//
// A printing view prints a table in three steps, over the program's printer settings and
// margins (CProjectApp::GetPrintData, GetPrintMargins):
//
//   if (!CheckPrinterAvailable()) return;
//   CTablePrinter printer(&table, plan, in);              // owned for the print job
//   wxPrintDialogData info(printData);
//   // InitPrintPages: the layout on the printer, the page range 1 … page count
//   if (!InitTablePrintPages(printer, printData, margins, info)) return;
//   if (!PreparePrintingWithDialog(info)) return;        // CFormViewEx, dialog 1317
//   CTablePrintout printout(printer, margins);
//   PrintChosenPages(this, printout, info);
#pragma once

#include "common/ui/print_margins.h"

#include <wx/cmndata.h>
#include <wx/print.h>

#include <string>

class CPrintableTable;

class CTablePrintout : public wxPrintout {
public:
    // Neither is owned; both must outlive the printout.
    CTablePrintout(CPrintableTable& table, const CPrintMargins& margins,
                   const std::string& title = "Lumavex table");

    // The layout on the job's printer.
    void OnPreparePrinting() override;
    // Pages 1 … the page count, and no range of its own: the range chosen in the print dialog
    // is what prints.
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override;
    bool HasPage(int page) override;
    bool OnBeginDocument(int startPage, int endPage) override;
    bool OnPrintPage(int page) override;

private:
    SPrintInfo InfoOf(const SDeviceMetrics& device, int page) const;

    CPrintableTable& m_table;
    const CPrintMargins& m_margins;
    int m_fromPage = 1;
    int m_toPage = 1;
};

// One page of a laid-out table (info.currentPage) with the page header and footer that the
// margins switch on, on a device of those metrics: what the printout prints on each sheet.
bool PrintTablePage(wxDC& dc, const SDeviceMetrics& device, CPrintableTable& table,
                    const CPrintMargins& margins, const SPrintInfo& info);

// The layout of a table on the program's printer, and the page range 1 … its page count in
// `info`: what a printing view's InitPrintPages does. False, `info` untouched, when no device
// can be made for the printer.
bool InitTablePrintPages(CPrintableTable& table, const wxPrintData& printer,
                         const CPrintMargins& margins, wxPrintDialogData& info);
