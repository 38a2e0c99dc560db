/*
 * Turns the zero result of a plan call into an error box, using the text the plan holds at that
 * moment, so call it before another failing plan call replaces that text.
 */
#include "gui/core/scan_params_error.h"

#include "common/message_reporter.h"
#include "model/scan_params.h"

#include <cstring>
#include <string>

void ReportScanParamsError(const CScanParams* plan, int result) {
    if (result != 0 || plan == nullptr)
        return;
    const char* text = Scan_GetErrorText(plan);
    if (text == nullptr || *text == 0 || std::strcmp(text, "Item already exists") == 0)
        return;
    SMessageBox box;
    box.text = std::string("Scanning parameters error:\n") + text;
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Error;
    box.buttons = EMessageButtons::Ok;
    box.owner = EMessageOwner::None;
    ReportMessage(box);
}
