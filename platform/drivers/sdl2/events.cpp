// The driver's events from SDL's: keys by position and by what they stand for under the layout
// active at their press, motion, window state and requests to close.
#include "platform/services/driver.h"
#include "platform/drivers/sdl2/sdl2_driver.h"
#include "platform/x11/keyboard.h"

namespace sdl2 {
namespace {
// SDL names a key that types no character by its position.
int SymbolOf(SDL_Keycode key) { return key & SDLK_SCANCODE_MASK ? driver::NamedKeyAt(key & ~SDLK_SCANCODE_MASK) : key; }

// Passed to KeyUnderLayout as its lookup for a position's named key, reduced in the same way as
// the key of the event itself.
int NamedAt(int position) { return SymbolOf(SDL_GetKeyFromScancode(SDL_Scancode(position))); }

bool Key(const SDL_KeyboardEvent& key, driver::Event* event) {
    SDL_Scancode position = key.keysym.scancode;
    // A scancode outside SDL's table gives no event; PollEvent then moves on to the next SDL
    // event.
    if (position < 0 || position >= SDL_NUM_SCANCODES) return false;
    bool down = key.type == SDL_KEYDOWN;
    // The layout is read only on a first press, not on repeats, so the key is translated under the
    // layout active when it went down.
    if (down && !key.repeat) x11::ReadLayout(position);
    event->kind = driver::EventKind::Key;
    event->key = driver::KeyUnderLayout(down, key.repeat != 0, (key.keysym.mod & KMOD_ALT) != 0, int(position),
                                        SymbolOf(key.keysym.sym), x11::SymbolAt, NamedAt);
    return true;
}

bool Window(const SDL_WindowEvent& window, driver::Event* event) {
    // A size or display change marks the pixels stale. A size change is still reported as Resized
    // below, while a display change gives no event of its own.
    if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED || window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
        W().pixels.stale = true;
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: event->kind = driver::EventKind::Close; return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: event->kind = driver::EventKind::Minimised; return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: event->kind = driver::EventKind::Restored; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: event->kind = driver::EventKind::FocusGained; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: event->kind = driver::EventKind::FocusLost; return true;
    case SDL_WINDOWEVENT_ENTER: event->kind = driver::EventKind::PointerEntered; return true;
    case SDL_WINDOWEVENT_MOVED:
        event->kind = driver::EventKind::Moved;
        event->x = window.data1;
        event->y = window.data2;
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        event->kind = driver::EventKind::Resized;
        event->width = window.data1;
        event->height = window.data2;
        return true;
    default: return false;
    }
}

bool Translate(const SDL_Event& sdl, driver::Event* event) {
    *event = driver::Event{};
    // Translate clears the whole event first, so fields left over from an earlier, skipped event
    // never carry into this one.
    event->time = sdl.common.timestamp;
    switch (sdl.type) {
    case SDL_QUIT: event->kind = driver::EventKind::Close; return true;
    case SDL_WINDOWEVENT: return Window(sdl.window, event);
    case SDL_DISPLAYEVENT: W().pixels.stale = true; return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(sdl.key, event);
    case SDL_MOUSEMOTION:
        // The pointer is relocked on every motion, including motion that IsDeviceMotion then
        // rejects.
        RelockPointer();
        if (!IsDeviceMotion(sdl.motion)) return false;
        event->kind = driver::EventKind::Motion;
        event->dx = sdl.motion.xrel;
        event->dy = sdl.motion.yrel;
        return true;
    default: return false;
    }
}
}  // namespace

}  // namespace sdl2

using namespace sdl2;

// Events that translate to nothing are skipped, so each call returns the next event that matters,
// or false once SDL's queue is empty.
bool driver::PollEvent(driver::Event* event) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl))
        if (Translate(sdl, event)) return true;
    return false;
}


