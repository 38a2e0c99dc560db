/*
 * Turns failures caught around an operation into one modal style of error box. The two exception
 * reporters only prefix the exception's text and hand it to the common box builder, which passes
 * the filled box to the message reporter.
 */
#include "gui/input/report_exception.h"

#include "common/message_reporter.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"

#include <string>

void ReportInputError(const std::string& text) {
    SMessageBox box;
    box.text = text;
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Error;
    box.buttons = EMessageButtons::Ok;
    box.defaultButton = EMessageAnswer::Ok;
    // The handlers that report run from views, pages and the document alike; the box belongs
    // to none of their windows.
    box.owner = EMessageOwner::None;
    ReportMessage(box);
}

void ReportKernelException(const CLvxException& e) {
    ReportInputError(std::string("LVX Kernel ERROR:\n") + e.GetMessage());
}

void ReportMemException(const CMemException& e) {
    ReportInputError(std::string("Memory manager reports:\n") + e.GetMessage());
}

// Exceptions of other types pass through to the caller. Whatever the body changed before it threw
// stays changed, since nothing is rolled back here.
bool RunReported(const std::function<void()>& body) {
    try {
        body();
    } catch (const CLvxException& e) {
        ReportKernelException(e);
        return false;
    } catch (const CMemException& e) {
        ReportMemException(e);
        return false;
    }
    return true;
}
