/*
 * A driver for the services' tests whose every function reads or writes the one global `fake`, so
 * a test sets its fields, calls the services, then checks what they recorded. Events queued by
 * Push and PushKey come back in order through PollEvent. Window, monitor and pointer calls only
 * store or return fields. With `fake.gl` set, contexts live on an off-screen surface of
 * DrawableSize's size, and Present samples that surface. Counters such as presents, puts and
 * switches let tests count the calls the services made.
 */
#include "tests/fake_driver.h"

#include <EGL/egl.h>
#include <cstddef>
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/scripted/offscreen_gl.h"

FakeDriver fake;

// Gives positions A to Z consecutive symbols from `first`: with 'a', position kQ stands for 'q'.
void Layout(int first) {
    for (int position = driver::kPositionA; position <= driver::kPositionZ; ++position)
        fake.symbols[position] = first + (position - driver::kPositionA);
}

void Push(driver::EventKind kind, int a, int b) {
    driver::Event event = {};
    event.kind = kind;
    // One event fills both pairs of fields, so the same call serves motion (dx, dy) and resizing
    // (width, height).
    event.dx = event.width = a;
    event.dy = event.height = b;
    fake.events.push_back(event);
}

void PushKey(bool down, int symbol, int position, bool alt) {
    driver::Event event = {};
    event.kind = driver::EventKind::Key;
    // Reads the layout as it stands when the key is queued, so a test calls Layout before PushKey
    // for the layout to count.
    bool otherScript = driver::TypesOtherScript([](int at) { return fake.symbols[at]; });
    event.key = {down, false, alt, position, symbol, otherScript};
    fake.events.push_back(event);
}

bool driver::PollEvent(driver::Event* event) {
    // First in, first out; on an empty queue `*event` is left untouched.
    if (fake.events.empty()) return false;
    *event = fake.events.front();
    fake.events.pop_front();
    return true;
}


bool driver::TakeFailure() {
    // Reports a failure once: the flag is cleared on reading.
    bool failed = fake.failed;
    fake.failed = false;
    return failed;
}

const char* driver::AskedWindowSystem() { return nullptr; }
driver::Bounds driver::MonitorBounds() { return fake.monitor; }
void driver::ChooseMonitor(int x, int y) {
    // Ranges are half-open, so x equal to display.x + width falls outside. Width 0 marks an unused
    // slot. Where several displays match, the last one wins, and with no match the monitor stays
    // as it was.
    for (const driver::Bounds& display : fake.displays)
        if (display.width && x >= display.x && x < display.x + display.width && y >= display.y &&
            y < display.y + display.height)
            fake.monitor = display;
}
bool driver::PointerKnown() { return true; }
void driver::GlobalPointer(int* x, int* y) { *x = fake.pointerX, *y = fake.pointerY; }
bool driver::WarpPointer(int x, int y) {
    fake.pointerX = x, fake.pointerY = y;
    return true;
}
void driver::SetRelativePointer(bool on) { fake.relative = on; }
void driver::ShowPointer(bool shown) { fake.pointerShown = shown; }
bool driver::WindowShown() { return fake.shown; }
int driver::TakeMotion(driver::Motion*, int) { return 0; }

// The display, the window and OpenGL: a window of the plan's size; without `gl` a context that
// is only a handle and no OpenGL functions, so no framebuffers and no image.
bool driver::StartVideo(const char*, const char*) { return true; }
void driver::StopVideo() {}
int driver::DisplayModes(driver::Mode* modes, int most) {
    // Never copies more than `most` modes, whatever modeCount says.
    int count = fake.modeCount < most ? fake.modeCount : most;
    for (int i = 0; i < count; ++i) modes[i] = fake.modes[i];
    return count;
}
driver::Mode driver::DesktopMode() { return {fake.monitor.width, fake.monitor.height, 24}; }
bool driver::CreateWindow(const driver::WindowPlan& plan) {
    fake.plan = plan;
    fake.windowMode = plan.mode;
    return fake.hasWindow = true;
}
void driver::DestroyWindow() { fake.hasWindow = fake.shown = false; }
bool driver::HasWindow() { return fake.hasWindow; }
bool driver::SetWindowMode(const driver::Mode& mode) {
    fake.windowMode = mode;
    return true;
}
bool driver::SwitchMode(const driver::Mode& mode) {
    ++fake.switches;
    return driver::SetWindowMode(mode);
}
void driver::LeaveFullscreen() { fake.shown = false; }
void driver::ShowWindow(bool shown) { fake.shown = shown; }
void driver::RaiseWindow() {}
void driver::FocusWindow() {}
int driver::RefreshRate() { return 60; }
void driver::DrawableSize(int* width, int* height) {
    // A size given by the compositor (nonzero width) overrides the planned window's.
    const driver::Bounds& window = fake.given.width ? fake.given : fake.plan.bounds;
    *width = window.width;
    *height = window.height;
}
void* driver::CreateContext() {
    int width = 0, height = 0;
    driver::DrawableSize(&width, &height);
    // Without `gl` every call succeeds with a handle to `fake`; with it, a failed off-screen
    // surface gives nullptr.
    return !fake.gl || offscreen::Create(width, height) ? &fake : nullptr;
}
bool driver::MakeCurrent(void* context) { return !fake.gl || offscreen::MakeCurrent(context != nullptr); }
void driver::DeleteContext(void*) {
    if (fake.gl) offscreen::Destroy();
}
void driver::SetSwapInterval(int) {}

namespace {
unsigned PixelAt(int x, int y) {
    unsigned char rgb[3] = {};
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    // Packs to 0x00RRGGBB: a pixel read as 0, 255, 0 becomes 0x00FF00.
    return unsigned(rgb[0]) << 16 | unsigned(rgb[1]) << 8 | rgb[2];
}
}  // namespace

void driver::Present() {
    // Counted before the `gl` check, so presents are counted without OpenGL too.
    ++fake.presents;
    if (!fake.gl) return;
    auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(driver::ProcAddress("glBindFramebuffer"));
    // Reads from the default framebuffer, the presented surface, rather than any framebuffer the
    // services left bound.
    bind(GL_READ_FRAMEBUFFER, 0);
    int width = 0, height = 0;
    driver::DrawableSize(&width, &height);
    fake.presentedMiddle = PixelAt(width / 2, height / 2);
    // Column 1 lies inside a side bar whenever the picture is letterboxed, so a correct present
    // reads black there.
    fake.presentedSide = PixelAt(1, height / 2);
}
void* driver::ProcAddress(const char* name) {
    return fake.gl ? reinterpret_cast<void*>(eglGetProcAddress(name)) : nullptr;
}
bool driver::HasExtension(const char*) { return false; }
bool driver::CreateImage(int width, int height, driver::Image* image) {
    if (!fake.offersImage) return false;
    // Zeroed (black) on each creation, with a row stride equal to the width.
    fake.image.assign(std::size_t(width) * std::size_t(height), 0);
    *image = {fake.image.data(), width, height, width};
    return true;
}
// Returns the incremented count converted to bool, which is true for any nonzero count.
bool driver::PutImage() { return ++fake.puts; }
void driver::DestroyImage() { fake.image.clear(); }
const char* driver::LastError() { return "fake"; }
