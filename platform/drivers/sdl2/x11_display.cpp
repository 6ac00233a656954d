// What the driver does with SDL's own X connection: it hands SDL's connection and window to x11/
// (its errors, the window taken off the screen before the desktop's mode returns, the full-screen
// mark, the layout and the image), and takes back what SDL 2 dropped of the pointer's raw motion.
#include <SDL_syswm.h>

#include "platform/drivers/sdl2/sdl2_driver.h"
#include "platform/x11/errors.h"
#include "platform/x11/raw_motion.h"
#include "platform/x11/shared_image.h"

namespace sdl2 {
namespace {
// SDL 2 hands the X events out only as it reports them, the event data in hand (X11_HandleGenericEvent
// in src/video/x11/SDL_x11events.c; sdl2-compat from SDL 3's X11 event hook); none of them goes on
// into the queue. SDL 2 takes raw motion over its window in relative mode in whole pixels: the driver
// takes what it dropped. sdl2-compat asks SDL 3 for whole pixels (SDL_MOUSE_INTEGER_MODE) and keeps
// the rest, up to a pixel of the window (2.2 of a 1920 x 1080 output's in an 864 x 486 mode): the
// driver takes the raw motion whole instead, in place of SDL's from the same device.
int OnX11Event(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type != GenericEvent || !SDL_GetRelativeMouseMode()) return 0;
    double dx = 0, dy = 0;
    int source = 0;
    if (UnderSdl3()) {
        if (!SDL_GetKeyboardFocus() || !x11::WholeRawMotion(x.xcookie, &dx, &dy, &source)) return 0;
        if (source >= 0 && source < kRawSources) W().rawSource[source] = true;
        CarryMotion(dx, dy);
        return 0;
    }
    SDL_version linked;
    SDL_GetVersion(&linked);
    if (x11::LostRawMotion(x.xcookie, linked.minor < 28, &dx, &dy)) CarryMotion(dx, dy);
    return 0;
}
}  // namespace

void RememberX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x11::RememberWindow(info.info.x11.display, info.info.x11.window);
    SDL_SetEventFilter(OnX11Event, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

}  // namespace sdl2

bool driver::CreateImage(int width, int height, driver::Image* image) { return x11::CreateSharedImage(width, height, image); }
bool driver::PutImage() { return x11::PutSharedImage(); }
void driver::DestroyImage() { x11::DestroySharedImage(); }
bool driver::TakeFailure() { return x11::TakeErrorFailure(); }
