// The driver's events from SDL's: keys by position and by what they stand for under the layout
// active at their press, motion, window state and requests to close.
#include <utility>

#include "platform/drivers/sdl3/sdl3_driver.h"
#include "platform/services/driver.h"
#include "platform/x11/keyboard.h"

namespace sdl3 {
namespace {
driver::Motion lost;  // what SDL dropped of the motion, handed on with the next it reports

// SDL names a key that types no character by its position.
int SymbolOf(SDL_Keycode key) {
    return key & SDLK_SCANCODE_MASK ? driver::NamedKeyAt(int(key & ~SDLK_SCANCODE_MASK)) : int(key);
}

// What SDL names the key at a position, without modifiers: the letter, not its capital.
int NamedAt(int position) { return SymbolOf(SDL_GetKeyFromScancode(SDL_Scancode(position), SDL_KMOD_NONE, true)); }

bool Key(const SDL_KeyboardEvent& key, driver::Event* event) {
    if (key.scancode <= SDL_SCANCODE_UNKNOWN || key.scancode >= driver::kPositions) return false;
    if (key.down && !key.repeat) x11::ReadLayout(key.scancode);
    int position = int(key.scancode);
    event->kind = driver::EventKind::Key;
    event->key = driver::KeyUnderLayout(key.down, key.repeat, (key.mod & SDL_KMOD_ALT) != 0, position,
                                        NamedAt(position), x11::SymbolAt, NamedAt);
    return true;
}

// Window state and requests to close, by SDL's event type.
bool WindowEvent(const SDL_Event& sdl, driver::Event* event) {
    using Kind = driver::EventKind;
    static const std::pair<Uint32, Kind> kinds[] = {
        {SDL_EVENT_QUIT, Kind::Close},
        {SDL_EVENT_WINDOW_CLOSE_REQUESTED, Kind::Close},
        {SDL_EVENT_WINDOW_MINIMIZED, Kind::Minimised},
        {SDL_EVENT_WINDOW_HIDDEN, Kind::Minimised},
        {SDL_EVENT_WINDOW_RESTORED, Kind::Restored},
        {SDL_EVENT_WINDOW_SHOWN, Kind::Restored},
        {SDL_EVENT_WINDOW_FOCUS_GAINED, Kind::FocusGained},
        {SDL_EVENT_WINDOW_FOCUS_LOST, Kind::FocusLost},
        {SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED, Kind::Resized},
        {SDL_EVENT_WINDOW_MOVED, Kind::Moved},
    };
    for (const auto& [type, kind] : kinds) {
        if (sdl.type != type) continue;
        event->kind = kind;
        if (kind == Kind::Resized) event->width = sdl.window.data1, event->height = sdl.window.data2;
        if (kind == Kind::Moved) event->x = sdl.window.data1, event->y = sdl.window.data2;
        return true;
    }
    return false;
}

bool ChangesPixelDensity(Uint32 type) {
    return type == SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED || type == SDL_EVENT_WINDOW_DISPLAY_CHANGED ||
           type == SDL_EVENT_WINDOW_DISPLAY_SCALE_CHANGED || type == SDL_EVENT_DISPLAY_CURRENT_MODE_CHANGED;
}

bool Translate(const SDL_Event& sdl, driver::Event* event) {
    *event = driver::Event{};
    event->time = unsigned(sdl.common.timestamp / 1000000);  // SDL counts nanoseconds from its start
    if (sdl.type == SDL_EVENT_KEY_DOWN || sdl.type == SDL_EVENT_KEY_UP) return Key(sdl.key, event);
    if (sdl.type == SDL_EVENT_MOUSE_ADDED) LockLatePointer();
    if (ChangesPixelDensity(sdl.type)) W().pixels.stale = true;
    if (sdl.type != SDL_EVENT_MOUSE_MOTION) return WindowEvent(sdl, event);
    if (!IsDeviceMotion(sdl.motion)) return false;
    event->kind = driver::EventKind::Motion;
    event->dx = sdl.motion.xrel;
    event->dy = sdl.motion.yrel;
    return true;
}
}  // namespace

void ForgetEvents() { lost = driver::Motion{}; }

void CarryMotion(double dx, double dy) {
    lost.dx += dx;
    lost.dy += dy;
}

}  // namespace sdl3

using namespace sdl3;

bool driver::PollEvent(driver::Event* event) {
    for (SDL_Event sdl; SDL_PollEvent(&sdl);)
        if (Translate(sdl, event)) return true;
    return false;
}

int driver::TakeMotion(driver::Motion* motions, int most) {
    SDL_PumpEvents();
    SDL_Event taken[64];
    int count = SDL_PeepEvents(taken, most < 64 ? most : 64, SDL_GETEVENT, SDL_EVENT_MOUSE_MOTION, SDL_EVENT_MOUSE_MOTION);
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (IsDeviceMotion(taken[i].motion)) motions[kept++] = {taken[i].motion.xrel, taken[i].motion.yrel};
    return driver::HandOnLost(&lost, motions, kept, most);  // where SDL may have reported no motion at all
}
