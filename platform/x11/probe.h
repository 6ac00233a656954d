// X11 only: connects once to see that the X server is there and takes us, and reads its colour
// depth and whether it is Xwayland (Debian 12's names its outputs XWAYLAND0, XWAYLAND1, ...; later
// ones have an extension of that name), whose compositor scales an emulated mode to the output,
// and whether it emulates modes for the window alone (Xwayland 23 and later); where the pointer is
// when no output is primary. False with the failure set.
#pragma once

namespace x11 {

struct Found {
    int depth;  // the screen's colour depth
    bool xwayland;
    bool perWindowModes;  // an emulated mode is the window's alone
    // Where no output is marked primary (Xwayland marks none), the user is at the output that holds
    // the pointer: here.
    bool unmarked;
    int pointerX, pointerY;
};
bool Probe(const char* name, Found* found);

}  // namespace x11
