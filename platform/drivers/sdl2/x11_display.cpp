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
// in src/video/x11/SDL_x11events.c); none of them goes on into the queue. It takes raw motion over
// its window in relative mode, in whole pixels.
int OnX11Event(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    SDL_version linked;
    SDL_GetVersion(&linked);
    bool echoed = linked.major == 2 && linked.minor < 28;
    double dx = 0, dy = 0;
    if (x.type == GenericEvent && SDL_GetRelativeMouseMode() && x11::LostRawMotion(x.xcookie, echoed, &dx, &dy))
        CarryMotion(dx, dy);
    return 0;
}
}  // namespace

void RememberX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x11::RememberWindow(info.info.x11.display, info.info.x11.window);
    if (UnderSdl3()) return;  // SDL 3.4 reads raw motion whole
    SDL_SetEventFilter(OnX11Event, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

}  // namespace sdl2

bool driver::CreateImage(int width, int height, driver::Image* image) { return x11::CreateSharedImage(width, height, image); }
bool driver::PutImage() { return x11::PutSharedImage(); }
void driver::DestroyImage() { x11::DestroySharedImage(); }
bool driver::TakeFailure() { return x11::TakeErrorFailure(); }
