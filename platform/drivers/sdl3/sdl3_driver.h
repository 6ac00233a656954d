// What the SDL3 driver's files share; private to this driver, its tests and the benchmark.
// platform/README.md maps the files.
#pragma once

#ifndef TOLVAREN_SDL_BACKEND
#error "platform/drivers/sdl3/sdl3_driver.h is private to the SDL backend: include platform/platform.h"
#endif

#include <SDL3/SDL.h>

#include "platform/platform.h"
#include "platform/services/services.h"

namespace sdl3 {
using namespace services;

// The one window.
struct SdlWindow {
    SDL_Window* sdl;
    bool fullscreen;        // asked for: SDL counts a hidden window's full screen only once it is shown
    bool onWayland;         // SDL's video runs on Wayland natively
    SDL_DisplayID display;  // the program's, where the start chose one
    driver::KeptPixels pixels;  // the drawable's size, for its size in points
};
SdlWindow& W();
SDL_DisplayID ProgramsDisplay();  // as chosen, or the first display: on X11 the primary output

// Where a user asks SDL for a window system: SDL 3's name; SDL 2's, SDL_VIDEODRIVER, counts too.
constexpr const char* kVideoDriverSetting = "SDL_VIDEO_DRIVER";

// The desktop entry's ID, which the window gives as its Wayland app_id and X11 class, so that
// desktops match the running program to its menu entry.
constexpr const char* kDesktopEntryId = "org.tolvaren.Tolvaren";

// Only a pointing device's motion counts (pointer.cpp). SDL 3 locks the pointer again itself when
// a seat gains one late (from 3.4; LockLatePointer asks 3.2 to); asking it to lock anew as the
// pointer enters made weston 14.0 (Debian 13) abort.
bool IsDeviceMotion(const SDL_MouseMotionEvent& motion);
void LockLatePointer();  // a pointer the seat gained while relative mode was on
void ForgetEvents();  // events.cpp forgets what SDL dropped of the motion
void CarryMotion(double dx, double dy);  // motion SDL dropped, handed on with the next taken

// X11 only (x11_display.cpp): SDL's connection and window handed to x11/, whose errors end the
// program and on which the rest of x11/ works; nothing on any other window system.
void RememberX11Window(SDL_Window* window);

// Wayland only (wayland_display.cpp): SDL_ShowWindow, kept from waiting for good.
void ShowWithWakeUps(SDL_Window* window);

}  // namespace sdl3
