#include "gui/shell/command_forwarding.h"

#include "gui/shell/lvx_command_ids.h"

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

bool SendCommandTo(wxWindow* target, int commandId, wxObject* sender) {
    if (target == nullptr)
        return false;
    wxCommandEvent command(wxEVT_MENU, WxIdOfResource(commandId));
    command.SetEventObject(sender);
    return target->GetEventHandler()->ProcessEventLocally(command);
}

void PostCommandTo(wxWindow* target, int commandId, wxWindow* sender) {
    if (target == nullptr)
        return;
    wxWeakRef<wxWindow> from(sender);
    // Queued on the target: its pending calls go with it when it is destroyed first.
    target->CallAfter([target, commandId, from] { SendCommandTo(target, commandId, from.get()); });
}
