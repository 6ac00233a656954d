// X11 only: the raw motion of XInput 2 that SDL 2 and SDL 3 before 3.4 turn into whole pixels
// (parse_valuators in src/video/x11/SDL_x11xinput2.c casts each value to int; SDL 3.4.0 reads the
// values whole, libsdl-org/SDL commit 67e5130). Xwayland 23 and later hand a window in an emulated
// mode motion shrunk to that mode: on GNOME 48 a pixel of a 1920 x 1080 output is 0.45 of a pixel
// of the window's 864 x 486 mode, and every slow motion was lost whole.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace x11 {

// The part of a raw motion event that the library dropped from its motion, in the window's pixels,
// for an event the library takes as motion (relative mode on, over the focused window); false
// where it dropped nothing. SDL before 2.28 grabs the pointer in relative mode so that each raw
// event comes twice, and drops every event alike to the one before it (the same time and whole
// pixels), the second of two real ones in the same millisecond too (libsdl-org/SDL commit
// 711a458, "x11: Fix duplicate Xinput2 event reception", in 2.28.0): `echoed` counts those.
bool LostRawMotion(const XGenericEventCookie& cookie, bool echoed, double* dx, double* dy);
// The same of a raw event of a device whose axes move relatively.
bool LostOfRawEvent(const XIRawEvent& raw, bool echoed, double* dx, double* dy);
// The whole of a raw motion event of a device whose axes move relatively, with the device that
// made it (the library's number for the mouse), for a library that hands its motion on only in
// whole pixels and keeps the rest to itself (sdl2-compat, which asks SDL 3 for whole pixels).
bool WholeRawMotion(const XGenericEventCookie& cookie, double* dx, double* dy, int* source);

}  // namespace x11
