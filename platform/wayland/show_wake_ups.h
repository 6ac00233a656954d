// Wayland only: replies asked of the compositor while SDL waits for a window to be shown.
#pragma once

struct wl_display;

namespace wayland {

// SDL 3 shows a window that libdecor frames by waiting in poll() until the compositor's first
// configure has been handled (Wayland_ShowWindow, src/video/wayland/SDL_waylandwindow.c in 3.4;
// Debian's SDL 3.4.18 links libdecor 0.2, and frames with it on weston 16 and mutter 50). When
// another of its threads read that event off the socket first, libdecor handles it and still
// polls, with nothing more to come. While a show is under way a reply is asked for every 50 ms, so
// that such a wait ends. Start and stop come in pairs.
void StartShowWakeUps(wl_display* display);
void StopShowWakeUps();

}  // namespace wayland
