// The services' start and stop, step by step, with the driver's video as one step.
#include "platform/posix/start.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/end_requests.h"
#include "platform/posix/instance_mark.h"
#include "platform/wayland/compositor.h"
#include "platform/x11/mode_watcher.h"
#include "platform/x11/probe.h"

namespace posix {
namespace {
using services::B;
using services::System;
using services::WindowSystem;

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] ? value : nullptr;
}

// glibc raises its threshold for mapping a block to the size of each mapped block freed (mallopt(3)).
// Under SDL 3 (3.2.10 and 3.4.18, Debian 13 and testing) a block of about 516 kB is freed and taken
// again as frames go, and once above the threshold it landed on the heap above others: resident
// memory rose twice by 516 kB with the heap in use unchanged, where SDL 2.26 stayed flat. A fixed
// threshold, glibc's default, keeps such blocks mapped and the resident memory flat.
void KeepLargeBlocksMapped() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

bool ProbeX11(System* system, x11::Found* found) {
    if (!x11::Probe(system->name, found)) return false;
    system->depth = found->depth;
    system->composited = found->xwayland;
    return true;
}
}  // namespace

WindowSystemChoice ChooseWindowSystem(const char* asked, const char* x11, const char* wayland) {
    if (!asked && x11) return {WindowSystem::X11, x11, "x11", nullptr};
    if (!asked && wayland) return {WindowSystem::Wayland, wayland, "wayland", nullptr};
    if (!asked)
        return {WindowSystem::Other, "", nullptr,
                "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    if (std::strcmp(asked, "x11") == 0)
        return {WindowSystem::X11, x11 ? x11 : "", nullptr,
                x11 ? nullptr : "no X display to open the window on: DISPLAY is not set"};
    if (std::strcmp(asked, "wayland") == 0)
        return {WindowSystem::Wayland, wayland ? wayland : "wayland-0", nullptr, nullptr};
    return {WindowSystem::Other, "", nullptr, nullptr};
}

// Each step is undone by the step of the same number in Stop.
bool Start() {
    System& system = B().system;
    if (system.started) return true;
    KeepLargeBlocksMapped();  // for the process's life
    // 1. The window system, once.
    const char* asked = driver::AskedWindowSystem();
    WindowSystemChoice choice = ChooseWindowSystem(asked, Env("DISPLAY"), Env("WAYLAND_DISPLAY"));
    if (choice.refusal) {
        services::SetFailure("%s", choice.refusal);
        return false;
    }
    system = System{true, choice.kind, {}, 0, false, choice.kind == WindowSystem::Wayland, {0, 0}, false, {0, 0}};
    std::snprintf(system.name, sizeof system.name, "%s", choice.name);
    x11::Found found = {};
    bool ok = (system.kind != WindowSystem::X11 || ProbeX11(&system, &found)) &&  // 2. the X server takes us
              (!system.name[0] || MarkTheOnlyInstance(system.name));              // 3. the one-instance mark
    if (ok) {
        x11::WatchDesktop();  // 4. the watcher, before threads start
        CatchEndRequests();   // 5. requests to end
        ok = driver::StartVideo(choice.driver ? choice.driver : asked, choice.name);  // 6. the driver's video
    }
    if (!ok) {
        Stop();
        return false;
    }
    // Once the library has reached the compositor: whatever libwayland says of a failure is its to say.
    system.keepsOutputSize = system.kind == WindowSystem::Wayland && wayland::IsWlroots(system.name);
    // The user is at the primary output, or where none is marked, at the one with the pointer:
    // there a compositor puts a new full-screen window.
    if (found.unmarked) driver::ChooseMonitor(found.pointerX, found.pointerY);
    driver::Bounds monitor = driver::MonitorBounds();
    if (system.kind == WindowSystem::X11) system.origin = {monitor.x, monitor.y};
    // The pointer's positions keep the output's size while an emulated mode is the window's alone:
    // the monitor's, as it is before any switch; the X screen spans every output.
    if (found.perWindowModes) system.screen = {monitor.width, monitor.height};
    return true;
}

// The library gives the display its desktop mode back as its video ends, if it has not already.
void Stop() {
    System& system = B().system;
    if (!system.started) return;
    driver::StopVideo();        // 6.
    ReleaseEndRequests();       // 5.
    x11::StopWatching(true);    // 4. the desktop is back
    ReleaseInstanceMark();      // 3.
    services::ForgetCursor();   // 1. the services' state
    services::ForgetMessages();
    system.started = false;
}

}  // namespace posix
