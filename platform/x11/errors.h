// X11 only: the one owner of Xlib's error handlers while the program runs. Errors of the driver's
// connection end the program with 1 instead of hanging it; another connection's are left to the
// handler that was there before. A lost connection ends the process at once (the watcher gives
// the desktop its mode back).
#pragma once

#include <X11/Xlib.h>

namespace x11 {

void CatchErrors();    // once the library has set its own handlers
void ReleaseErrors();  // once its connection has closed; what it left in place stays
// The driver's connection and window, once it has one: before that, any connection is its. The
// rest of x11/ works on these, so that a driver hands its library's handles over once.
void RememberWindow(Display* display, Window window);
Display* DriversConnection();  // null until a window is remembered, and on any other window system
Window DriversWindow();
// Before the library closes its connection: what it asked of a window that another program had
// destroyed fails when Xlib next reads the connection, which must still reach our handler, not the
// one the library puts back as its video ends; and the layout read on it is forgotten.
void BeforeClosing();
// Another program destroyed the driver's window, as its DestroyNotify tells, for a library that
// makes no request of it that would fail and keeps asking after it inside its own event loop: the
// program ends at once with 1, as when the connection is lost.
void EndForDestroyedWindow(Window window);
bool TakeErrorFailure();  // once, with the failure set
// The server's RandR codes (the same on every connection to it), told by the start's probe: an
// output, CRTC or mode a library asks after as a monitor goes away is gone by the time the server
// answers, which is no failure of the program's.
void KnowRandr(int majorOpcode, int firstError);

// Errors while `during` runs on `display` are kept from the handler and answered: true when
// none came (the shared image's attach, which a remote server refuses).
bool RunsWithoutErrors(Display* display, void (*during)(Display*));

}  // namespace x11
