// Commands handed on to one window as the same command, with the sender as the event's object
// (the frame, when the frame forwards). The receiver alone handles it: a command it leaves does
// not rise to its parents, so a command forwarded down never comes back up to the window that
// forwarded it.
//
//   PostCommandTo(frame->GetRightPane(), 32779, frame);   // the picture tool, at the next turn
#pragma once

class wxObject;
class wxWindow;

// Handles the command (a resource id) in `target` now; true when a handler of the target took
// it.
bool SendCommandTo(wxWindow* target, int commandId, wxObject* sender);
// The same at the next turn of the loop, when the target still exists then (a sender that has
// gone by then is given as null).
void PostCommandTo(wxWindow* target, int commandId, wxWindow* sender);
