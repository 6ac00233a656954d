// What the driver does with SDL's own X connection: it hands SDL's connection and window to x11/
// (its errors, the window taken off the screen before the desktop's mode returns, the full-screen
// mark, the layout and the image), learns of the window's destruction by another program, and
// takes back what SDL 3.2 dropped of the pointer's raw motion.
#include <X11/Xlib.h>

#include "platform/drivers/sdl3/sdl3_driver.h"
#include "platform/services/driver.h"
#include "platform/x11/errors.h"
#include "platform/x11/raw_motion.h"
#include "platform/x11/shared_image.h"

namespace sdl3 {
namespace {
// SDL 3 makes no request of its window while it presents, so no error tells that another program
// destroyed it, and its next sync of it (X11_SyncWindow, src/video/x11/SDL_x11window.c in 3.2 and
// 3.4) never ends: its DestroyNotify tells. Once the driver lets go of the window, its end is no news.
bool OnX11Event(void*, XEvent* event) {
    if (event->type == DestroyNotify && W().sdl) x11::EndForDestroyedWindow(event->xdestroywindow.window);
    // SDL 3.2 takes raw motion over a focused window in relative mode, in whole pixels.
    double dx = 0, dy = 0;
    if (event->type == GenericEvent && SDL_GetVersion() < SDL_VERSIONNUM(3, 4, 0) && W().sdl &&
        SDL_GetWindowRelativeMouseMode(W().sdl) && SDL_GetKeyboardFocus() &&
        x11::LostRawMotion(event->xcookie, false, &dx, &dy))
        CarryMotion(dx, dy);
    return true;
}
}  // namespace

// SDL's connection and the window's X window, where SDL runs on X11.
void RememberX11Window(SDL_Window* window) {
    SDL_PropertiesID properties = SDL_GetWindowProperties(window);
    auto* display = static_cast<Display*>(SDL_GetPointerProperty(properties, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr));
    if (!display) return;
    x11::RememberWindow(display, Window(SDL_GetNumberProperty(properties, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0)));
    SDL_SetX11EventHook(OnX11Event, nullptr);
}

}  // namespace sdl3

bool driver::CreateImage(int width, int height, driver::Image* image) {
    return x11::CreateSharedImage(width, height, image);
}
bool driver::PutImage() { return x11::PutSharedImage(); }
void driver::DestroyImage() { x11::DestroySharedImage(); }
bool driver::TakeFailure() { return x11::TakeErrorFailure(); }
