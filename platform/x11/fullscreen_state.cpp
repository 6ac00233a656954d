/*
 * Acts on the driver's window and connection remembered in errors.h, and does nothing before one
 * is remembered. One call writes the full-screen state itself, only where no window manager names
 * itself on the root; the other withdraws a mapped window and waits for its UnmapNotify.
 */
#include "platform/x11/fullscreen_state.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include "platform/x11/errors.h"

namespace x11 {
namespace {
// A window manager names its own window on the root, as the desktop's conventions ask.
bool WindowManagerRuns(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* value = nullptr;
    // One window-typed value of _NET_SUPPORTING_WM_CHECK is read; exactly one found counts as a
    // window manager, anything else as none.
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &left, &value);
    if (value) XFree(value);
    return status == Success && count == 1;
}

Bool IsUnmapOf(Display*, XEvent* event, XPointer window) {
    return event->type == UnmapNotify && event->xunmap.window == *reinterpret_cast<Window*>(window);
}
}  // namespace

bool MarkFullscreenWithoutWindowManager() {
    Display* display = DriversConnection();
    Window window = DriversWindow();
    if (!display || WindowManagerRuns(display)) return false;
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // PropModeReplace leaves the fullscreen atom as the whole state.
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&fullscreen),
                    1);
    XFlush(display);
    return true;
}

void UnmapBeforeTheModeReturns() {
    Display* display = DriversConnection();
    Window window = DriversWindow();
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state == IsUnmapped) return;
    XWithdrawWindow(display, window, DefaultScreen(display));
    XEvent unmapped;
    // Up to 100 rounds of a sync and a 2 ms sleep, about 200 ms; XCheckIfEvent never blocks, and
    // takes the matching UnmapNotify off the queue.
    for (int i = 0; i < 100 && !XCheckIfEvent(display, &unmapped, IsUnmapOf, reinterpret_cast<XPointer>(&window)); ++i) {
        XSync(display, False);
        usleep(2000);
    }
}

}  // namespace x11
