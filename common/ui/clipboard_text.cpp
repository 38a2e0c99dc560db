/*
 * Copies text to and from the clipboard, which each function holds open only while its locker
 * lives.
 */
#include "common/ui/clipboard_text.h"

#include "common/ui/wx_text.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool SetClipboardText(const std::string& text) {
    wxClipboardLocker lock;
    if (!lock)
        return false;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object, so it is not deleted here.
    return wxTheClipboard->SetData(new wxTextDataObject(ToWx(text)));
}

std::optional<std::string> GetClipboardText() {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return std::nullopt;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return std::nullopt;
    return FromWx(data.GetText());
}
