// What the SDL2-backed services share between their files; private to this backend, its entry,
// its tests and the frame benchmark. platform/README.md maps the files.
#pragma once

#ifndef TOLVAREN_SDL_BACKEND
#error "platform/drivers/sdl2/sdl2_driver.h is private to the SDL backend: include platform/platform.h"
#endif

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/platform.h"
#include "platform/services/services.h"

namespace sdl2 {
using namespace services;

// Whether SDL 2 is sdl2-compat over SDL 3 here.
bool UnderSdl3();

// ---------------------------------------------------------------------------------------------
// State shared between the service files; each file keeps the rest of its state to itself.
// ---------------------------------------------------------------------------------------------
constexpr int kRawSources = 128;

// What the SDL window adds to the services' window.
struct SdlWindow {
    SDL_Window* sdl;
    bool fullscreen;  // asked for: SDL 3 counts a hidden window's full screen only once it is shown
    bool onWayland;   // SDL's video runs on Wayland natively
    int display;      // the program's: as the start chose it, or the first
    bool relock;      // relative mode is to be asked for again at the first motion (pointer.cpp)
    driver::KeptPixels pixels;  // the drawable's size, for its size in points
    driver::Motion lost;        // what SDL dropped of the motion, handed on with the next taken
    bool rawSource[kRawSources];  // under sdl2-compat: devices whose raw motion the driver takes whole
};
SdlWindow& W();

void GiveWindowItsIcon(SDL_Window* window);  // window_icon.cpp

// Where a user asks SDL 2 for a window system; SDL 3's SDL_VIDEO_DRIVER comes first, as in the
// SDL3 driver, and the start hands what was asked to SDL.
constexpr const char* kVideoDriverSetting = "SDL_VIDEODRIVER";

// The desktop entry's ID, which the window gives as its Wayland app_id and X11 class, so that
// desktops match the running program to its menu entry.
constexpr const char* kDesktopEntryId = "org.tolvaren.Tolvaren";

// The pointer (pointer.cpp) asks the compositor again for relative motion at the first motion
// after it was asked for.
void RelockPointer();
// Whether a motion is a pointing device's: under sdl2-compat, SDL 3 also reports as motion of its
// system pointer (number 0) where the pointer stands in the window, as it enters it and while
// relative mode waits for the window's focus, which moves no device.
bool IsDeviceMotion(const SDL_MouseMotionEvent& motion);

// Motion that SDL dropped, handed on with the next that the driver takes (pointer.cpp).
void CarryMotion(double dx, double dy);

// X11 only (x11_display.cpp): SDL's connection and window handed to x11/, whose errors end the
// program and on which the rest of x11/ works; nothing on any other window system.
void RememberX11Window(SDL_Window* window);
// Wayland only (wayland_display.cpp): SDL_ShowWindow, kept from waiting for good under SDL 3.
void ShowWithWakeUps(SDL_Window* window);

}  // namespace sdl2
