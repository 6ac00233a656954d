// The driver's pointer over SDL's mouse.
#include <cmath>

#include "platform/drivers/sdl3/sdl3_driver.h"
#include "platform/services/driver.h"

namespace sdl3 {

// SDL 3 reports where its own pointer stands in the window as motion of mouse 0 too
// (SDL_GLOBAL_MOUSE_ID, src/events/SDL_mouse_c.h), as the pointer enters and while relative mode
// waits for the window's focus, which moves no device.
bool IsDeviceMotion(const SDL_MouseMotionEvent& motion) {
    return motion.which != 0 && motion.which != SDL_TOUCH_MOUSEID && motion.which != SDL_PEN_MOUSEID;
}

// SDL 3.2 asks the compositor for relative mode only as the keyboard's focus comes, and a seat
// that gains its pointer after that (a mouse plugged in or waking) is never locked: its motion
// never turns the view (GNOME 48, SDL 3.2.10). SDL 3.4 locks each seat's pointer as it comes
// (Wayland_SeatUpdatePointerGrab in src/video/wayland/SDL_waylandevents.c): there this goes.
void LockLatePointer() {
    if (!W().sdl || !W().onWayland || SDL_GetVersion() >= SDL_VERSIONNUM(3, 4, 0)) return;
    if (!SDL_GetWindowRelativeMouseMode(W().sdl)) return;
    SDL_SetWindowRelativeMouseMode(W().sdl, false);
    SDL_SetWindowRelativeMouseMode(W().sdl, true);
}

}  // namespace sdl3

using namespace sdl3;

driver::Bounds driver::MonitorBounds() {
    SDL_Rect bounds = {0, 0, 0, 0};
    SDL_GetDisplayBounds(ProgramsDisplay(), &bounds);
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

void driver::ChooseMonitor(int x, int y) {
    SDL_Point point = {x, y};
    W().display = SDL_GetDisplayForPoint(&point);
}

// A Wayland client learns where the pointer is only once it is over its window.
bool driver::PointerKnown() { return SDL_GetMouseFocus() || !W().onWayland; }

void driver::GlobalPointer(int* x, int* y) {
    float fx = 0, fy = 0;
    SDL_GetGlobalMouseState(&fx, &fy);
    *x = int(std::floor(fx));
    *y = int(std::floor(fy));
}

bool driver::WarpPointer(int x, int y) { return SDL_WarpMouseGlobal(float(x), float(y)); }
void driver::SetRelativePointer(bool on) {
    if (W().sdl) SDL_SetWindowRelativeMouseMode(W().sdl, on);
}
void driver::ShowPointer(bool shown) { shown ? SDL_ShowCursor() : SDL_HideCursor(); }
