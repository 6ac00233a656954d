// The driver's pointer over SDL's mouse.
#include "platform/services/driver.h"
#include "platform/drivers/sdl2/sdl2_driver.h"

namespace sdl2 {

// A Wayland seat may gain its pointer only after relative mode was asked for (a pointing device
// that appears later, as in a remote or headless session, or a mouse plugged in or waking). SDL
// then falls back to reading motion from the pointer's positions in the window, which the
// compositor scales with a full-screen window's picture and stops at its edges
// (SDL_SetRelativeMouseMode, src/events/SDL_mouse.c in 2.26 and 2.32): at the first motion, which
// comes once the seat has a pointer over the window, it is asked again. The pointer's entering is
// no sign: SDL already took the window for the mouse's focus when the keyboard's came first.
// SDL 3.4 (under sdl2-compat) locks it again itself; asked anew, it lost the motion meanwhile on
// mutter 50.5 and sent weston 14.0 a cursor hint that made it abort.
void RelockPointer() {
    if (!W().relock) return;
    W().relock = false;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetRelativeMouseMode(SDL_TRUE);
}

void CarryMotion(double dx, double dy) {
    W().lost.dx += dx;
    W().lost.dy += dy;
}

// SDL 2's own mouse is always number 0; motion of a device whose raw motion the driver takes whole
// goes no further.
bool IsDeviceMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which < Uint32(kRawSources) && W().rawSource[motion.which]) return false;
    return motion.which != 0 || !UnderSdl3();
}

}  // namespace sdl2

using namespace sdl2;

driver::Bounds driver::MonitorBounds() {
    SDL_Rect bounds = {0, 0, 0, 0};
    SDL_GetDisplayBounds(W().display, &bounds);
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

void driver::ChooseMonitor(int x, int y) {
    SDL_Point point = {x, y};
    int index = SDL_GetPointDisplayIndex(&point);  // SDL 2.24 and later
    W().display = index > 0 ? index : 0;
}

// A Wayland client learns where the pointer is only once it is over its window (until then SDL
// answers 0, 0).
bool driver::PointerKnown() { return SDL_GetMouseFocus() || !W().onWayland; }
void driver::GlobalPointer(int* x, int* y) { SDL_GetGlobalMouseState(x, y); }
bool driver::WarpPointer(int x, int y) { return SDL_WarpMouseGlobal(x, y) == 0; }
void driver::SetRelativePointer(bool on) {
    W().relock = on && W().onWayland && !UnderSdl3();
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}
void driver::ShowPointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

// sdl2-compat's SDL_PeepEvents allocates room for SDL 3's events at each call (src/sdl2_compat.c,
// 2.32.74 on Debian testing), a heap allocation a frame, and most frames bring no motion: it is
// asked only when there is some.
int driver::TakeMotion(driver::Motion* motions, int most) {
    SDL_PumpEvents();
    if (!SDL_HasEvent(SDL_MOUSEMOTION)) return driver::HandOnLost(&W().lost, motions, 0, most);
    SDL_Event taken[64];
    int count = SDL_PeepEvents(taken, most < 64 ? most : 64, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION), kept = 0;
    if (count > 0) RelockPointer();
    for (int i = 0; i < count; ++i)
        if (IsDeviceMotion(taken[i].motion)) motions[kept++] = {double(taken[i].motion.xrel), double(taken[i].motion.yrel)};
    return driver::HandOnLost(&W().lost, motions, kept, most);
}
