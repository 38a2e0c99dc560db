#include "editors/common/ui/editor_picture_print.h"

#include "common/ui/print_dialog.h"
#include "common/ui/single_page_print.h"
#include "common/ui/wx_text.h"

#include <wx/dc.h>

#include <ctime>

void PreparePictureMargins(CPrintMargins& margins, const char* program,
                           const std::string& frameTitle) {
    if (margins.GetHeader())
        margins.SetTitles(program, frameTitle.c_str());
    if (margins.GetFooter())
        margins.SetDate(std::time(nullptr));
}

bool AskSinglePagePrint(wxWindow* parent, wxPrintDialogData& data) {
    SetSinglePagePrintJob(data);
    CPrintDlgGood dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetPrintDialogData();
    return true;
}

SPrintRect PrintPicturePage(wxDC& dc, const SDeviceMetrics& device, const CPrintMargins& margins,
                            const FDrawPicture& draw) {
    SPrintInfo info;
    info.drawRect = DrawRectOf(device);
    info.fromPage = 1;
    info.toPage = 1;
    info.currentPage = 1;
    const SPrintRect rect = margins.GetPrintRect(device, info);
    if (draw)
        draw(dc, rect.ToWx(), wxSize(device.pixelsPerInchX, device.pixelsPerInchY));
    if (margins.GetHeader())
        margins.PrintHeader(dc, device, info);
    if (margins.GetFooter())
        margins.PrintFooter(dc, device, info);
    return rect;
}

CEditorPicturePrintout::CEditorPicturePrintout(const CPrintMargins& margins, FDrawPicture draw,
                                               const std::string& title)
    : wxPrintout(ToWx(title)), m_margins(margins), m_draw(std::move(draw)) {}

void CEditorPicturePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    // The range chosen in the print dialog is what prints (PrintChosenPages).
    *minPage = 1;
    *maxPage = 1;
    *pageFrom = 0;
    *pageTo = 0;
}

bool CEditorPicturePrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr || page != 1)
        return false;
    PrintPicturePage(*dc, MetricsOfPrintout(*this), m_margins, m_draw);
    return true;
}
