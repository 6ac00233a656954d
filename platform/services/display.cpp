// The display mode and the window's services: the switch is asked for before the window exists,
// and happens when the full-screen window appears; the way back hides the window first.
#include "platform/services/driver.h"
#include "platform/services/services.h"

namespace services {
namespace {
struct Modes {
    driver::Mode list[256];
    int count;
};
Modes modes;

LONG RefuseMode(int width, int height, int bits) {
    driver::Mode desktop = driver::DesktopMode();
    SetFailure("cannot switch the display to %d x %d at %d bits per pixel: the display offers no such mode "
               "(its desktop is %d x %d at %d)",
               width, height, bits, desktop.width, desktop.height, desktop.bits ? desktop.bits : B().system.depth);
    return DISP_CHANGE_BADMODE;
}

// Hidden first, so that no window is ever seen on the desktop: hiding a full-screen window gives
// the display its desktop mode back.
LONG RestoreDesktopMode() {
    B().window.fullscreenPending = false;
    if (driver::HasWindow()) driver::LeaveFullscreen();
    return DISP_CHANGE_SUCCESSFUL;
}
}  // namespace

void PlanThePicture() { B().window.plan = PlanPicture(B().window.facts); }

bool SwitchTheModeInstead() {
    FullscreenWindow& window = B().window;
    window.facts.noFramebuffers = true;
    PlanThePicture();
    if (window.plan.path == PicturePath::Refused) {
        SetFailure("cannot show a %d x %d picture: OpenGL here has no framebuffer objects, and the display offers "
                   "no such mode", window.asked.width, window.asked.height);
        return false;
    }
    return driver::SwitchMode(window.plan.mode);
}

}  // namespace services

using namespace services;

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    if (!mode) return RestoreDesktopMode();
    FullscreenWindow& window = B().window;
    if (!B().system.started) return DISP_CHANGE_FAILED;
    int width = int(mode->dmPelsWidth), height = int(mode->dmPelsHeight), bits = int(mode->dmBitsPerPel);
    modes.count = driver::DisplayModes(modes.list, int(sizeof modes.list / sizeof modes.list[0]));
    window.facts = PictureFacts{PictureWanted(), B().system.keepsOutputSize, modes.list, modes.count, MonitorSize(),
                                {width, height}, bits, false, false, {0, 0}};
    PlanThePicture();
    if (window.plan.path == PicturePath::Refused) return RefuseMode(width, height, bits);
    RememberPointerBeforeTheSwitch({width, height});
    window.fullscreenPending = true;  // the switch happens when the full-screen window appears
    if (driver::HasWindow() && window.plan.mode.width && !driver::SetWindowMode(window.plan.mode))
        return DISP_CHANGE_FAILED;
    return DISP_CHANGE_SUCCESSFUL;
}

BOOL WINAPI DestroyWindow(HWND handle) {
    if (!IsOurWindow(handle)) return FALSE;
    B().window.created = false;
    driver::DestroyWindow();
    ApplyCursorState();
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND handle, int showCommand) {
    if (!IsOurWindow(handle) || !driver::HasWindow()) return FALSE;
    bool wasVisible = driver::WindowShown();
    driver::ShowWindow(showCommand != SW_HIDE);
    ApplyCursorState();
    return wasVisible;
}

BOOL WINAPI SetForegroundWindow(HWND handle) {
    if (!IsOurWindow(handle) || !driver::HasWindow()) return FALSE;
    driver::RaiseWindow();
    return TRUE;
}

HWND WINAPI SetFocus(HWND handle) {
    if (!IsOurWindow(handle) || !driver::HasWindow()) return nullptr;
    driver::FocusWindow();
    return handle;
}
