// What the driver does with SDL's own X connection: it hands SDL's connection and window to x11/
// (its errors, the window taken off the screen before the desktop's mode returns, the full-screen
// mark, the layout and the image).
#include <SDL_syswm.h>

#include "platform/drivers/sdl2/sdl2_driver.h"
#include "platform/x11/errors.h"
#include "platform/x11/shared_image.h"

namespace sdl2 {

void RememberX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        x11::RememberWindow(info.info.x11.display, info.info.x11.window);
}

}  // namespace sdl2

bool driver::CreateImage(int width, int height, driver::Image* image) { return x11::CreateSharedImage(width, height, image); }
bool driver::PutImage() { return x11::PutSharedImage(); }
void driver::DestroyImage() { x11::DestroySharedImage(); }
bool driver::TakeFailure() { return x11::TakeErrorFailure(); }
