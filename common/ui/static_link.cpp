/*
 * Turns a click into a request to the desktop's viewer and shows success in the text's colour.
 * OnLeftDown calls OpenNow, which runs the control's own action or settles the link and passes it
 * to the current opener. Opener and beep are shared by all controls of the process, so one mutex
 * guards both their replacement and their reading.
 */
#include "common/ui/static_link.h"

#include "common/string_resources.h"
#include "common/ui/wx_text.h"
#include "platform/desktop_open.h"

#include <wx/utils.h>

#include <filesystem>
#include <mutex>

namespace {

std::mutex g_hooksMutex;

CStaticLink::FOpener& Opener() {
    static CStaticLink::FOpener opener = OpenLink;
    return opener;
}

CStaticLink::FBeep& Beep() {
    static CStaticLink::FBeep beep = [] { wxBell(); };
    return beep;
}

} // namespace

bool OpenLink(const std::string& link) {
    if (link.empty())
        return false;
    if (platform::IsViewerUrl(link))
        return platform::OpenWithDesktopViewer(link);
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(link, error);
    if (error || !std::filesystem::exists(file, error))
        return false; // the viewer would start and fail where nobody sees it
    return platform::OpenWithDesktopViewer(platform::FileUrl(file.lexically_normal().string()));
}

const wxColour CStaticLink::kUnvisitedColour(0, 0, 255);
const wxColour CStaticLink::kVisitedColour(128, 0, 128);

CStaticLink::FOpener CStaticLink::SetOpener(FOpener opener) {
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    FOpener previous = Opener();
    // An empty function brings the default back, so OpenNow can call the stored one unchecked.
    Opener() = opener ? std::move(opener) : FOpener(OpenLink);
    return previous;
}

CStaticLink::FBeep CStaticLink::SetBeep(FBeep beep) {
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    FBeep previous = Beep();
    Beep() = beep ? std::move(beep) : FBeep([] { wxBell(); });
    return previous;
}

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxGenericStaticText(parent, id, label, pos, size, style) {
    SetFont(GetFont().Underlined());
    SetForegroundColour(m_colour);
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_LEFT_DOWN, &CStaticLink::OnLeftDown, this);
}

bool CStaticLink::OpenNow() {
    if (m_action)
        return m_action();
    // The link found here is kept, so a label changed later no longer affects it.
    if (m_link.empty() && !LoadStringResource(GetId(), m_link))
        m_link = FromWx(GetLabelText());
    if (m_link.empty())
        return false;
    FOpener opener;
    FBeep beep;
    {
        // The hooks are copied so that they run unlocked: an opener calling SetOpener would
        // otherwise lock this non-recursive mutex twice.
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        opener = Opener();
        beep = Beep();
    }
    if (!opener(m_link)) {
        beep();
        return false;
    }
    m_colour = kVisitedColour;
    SetForegroundColour(m_colour);
    Refresh();
    return true;
}

void CStaticLink::OnLeftDown(wxMouseEvent&) {
    OpenNow();
}
