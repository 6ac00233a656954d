// The seam between the Windows services (platform/services/) and a window system's library: what
// a driver gives the services, in types of its own, never the library's. One driver stands behind
// it in a build (drivers/sdl3/ or drivers/sdl2/ on Linux); the services' unit tests put a fake one
// there. Calls marked "Optional" serve only some window systems: a driver without one gives the
// default named beside it.
#pragma once

namespace driver {

// The window system the user asked the library for by its own setting, or null: read before the
// start, which otherwise chooses from the displays that the environment names.
const char* AskedWindowSystem();
// The library's video on the window system chosen: `library` is the library's name for it (what
// the user asked for, where they did); `where` names the display for the user's messages ("" for
// another system). False with the failure set. The window system's errors are caught from the
// start until the stop has closed the library's connection.
bool StartVideo(const char* library, const char* where);
void StopVideo();

// Key positions are USB HID keyboard usages (A is 4, Z is 29), whatever the layout.
constexpr int kPositionA = 4;
constexpr int kPositionZ = 29;
constexpr int kPositions = 512;

// What a key stands for: a Unicode code point (letters in lower case; Escape 0x1B, Return 0x0D,
// Tab 0x09, Backspace 0x08, Delete 0x7F, Space 0x20), one of these, or kNoSymbol.
enum Symbol : int {
    kNoSymbol = 0,
    kUp = 0x110000,
    kDown,
    kLeft,
    kRight,
    kEnd,
    kHome,
    kPageUp,
    kPageDown,
    kInsert,
    kPause,
    kShift,
    kControl,
    kAlt,
    kF1,
    kF12 = kF1 + 11,
};

// From U+0370 on: Greek, Cyrillic, Hebrew, Arabic and the other scripts that are not Latin.
inline bool IsOtherScript(int symbol) { return symbol >= 0x370 && symbol < kUp; }
// Whether a layout, by what each position stands for in it, types another script on the letter block.
template <typename SymbolAt>
bool TypesOtherScript(SymbolAt symbolAt) {
    for (int position = kPositionA; position <= kPositionZ; ++position)
        if (IsOtherScript(symbolAt(position))) return true;
    return false;
}

struct Key {
    bool down;
    bool repeat;  // a press the keyboard repeats while the key is held
    bool alt;     // with Alt held
    int position;
    int symbol;  // under the layout active at this event
    // The layout active at this event types another script than Latin on some key of the letter
    // block (A to Z), so that letters go by their US positions there.
    bool otherScript;
};

// What a key that types no character stands for, by its position (Up, End, F1, Shift, ...), or
// kNoSymbol: for a library that names such keys by their positions, as SDL does.
int NamedKeyAt(int position);

// A key's record under the layout active at the event: what `layoutAt` says a position stands for
// (x11::SymbolAt where the library does not follow the X11 layout), or else what the library
// names it: `named` for this key, `namedAt` for the others.
template <typename LayoutAt, typename NamedAt>
Key KeyUnderLayout(bool down, bool repeat, bool alt, int position, int named, LayoutAt layoutAt, NamedAt namedAt) {
    auto under = [&](int at, int library) {
        int symbol = layoutAt(at);
        return symbol != kNoSymbol ? symbol : library;
    };
    bool otherScript = TypesOtherScript([&](int at) { return under(at, namedAt(at)); });
    return {down, repeat, alt, position, under(position, named), otherScript};
}

enum class EventKind {
    Key,
    Motion,          // relative: dx, dy in the window's pixels, fractions included
    Minimised,       // or hidden
    Restored,        // or shown
    FocusGained,
    FocusLost,
    Resized,         // the window's client area: width, height
    PointerEntered,  // optional: never sent
    Moved,           // the window's top-left corner now at x, y of the screen; optional: never sent
    Close,           // the window, or the whole program, is asked to close
};

struct Event {
    EventKind kind;
    unsigned time;  // milliseconds since the driver started
    Key key;
    double dx, dy;
    int width, height;
    int x, y;
};

// The next event, false at once when none waits. Never blocks.
bool PollEvent(Event* event);

// The window system failed the running program (its window destroyed, its connection refused a
// request): true once, with the failure's reason set. Optional: false.
bool TakeFailure();

// The program's monitor (the first display: on X11 the primary output, unless the start chose
// another) in the screen's positions.
struct Bounds {
    int x, y, width, height;
};
Bounds MonitorBounds();
// The program's monitor is from now on the display that holds this point of the screen, where one
// does. Optional: the first display stays the program's.
void ChooseMonitor(int x, int y);

// The pointer, in the screen's positions. Known is false where the window system tells a client
// nothing of the pointer until it is over its window (Wayland), and the position is then no news;
// optional: true.
bool PointerKnown();
void GlobalPointer(int* x, int* y);
bool WarpPointer(int x, int y);
void SetRelativePointer(bool on);  // motion events from the device, with the pointer held in place
void ShowPointer(bool shown);
bool WindowShown();
// Up to `most` of the motions that have arrived since the last poll (what the window system has
// sent included), taken from the queue ahead of other events: how many. In the window's pixels,
// fractions of a pixel as the window system gives them.
struct Motion {
    double dx, dy;
};
int TakeMotion(Motion* motions, int most);
// For a driver that takes back motion its library dropped: what it holds goes after the `kept`
// motions taken, where there is room and anything to hand on; how many there are then.
inline int HandOnLost(Motion* lost, Motion* motions, int kept, int most) {
    if (kept >= most || (lost->dx == 0 && lost->dy == 0)) return kept;
    motions[kept] = *lost;
    *lost = Motion{};
    return kept + 1;
}

// The program's monitor's display modes, up to `most` of them: how many. Bits is 0 where the
// driver cannot tell. Under a compositor some are emulated: it scales them to the output.
struct Mode {
    int width, height, bits;
};
int DisplayModes(Mode* modes, int most);
Mode DesktopMode();

// The one window, made hidden, borderless from its creation and with OpenGL in this pixel format:
// not full screen, full screen in a switched mode, or full screen over the desktop as it is.
enum class Fullscreen { No, SwitchedMode, OverTheDesktop };
struct WindowPlan {
    const char* title;
    Bounds bounds;
    Fullscreen fullscreen;
    Mode mode;  // for a switched mode
    int red, green, blue, depth;
    bool doubleBuffer;
};
bool CreateWindow(const WindowPlan& plan);
void DestroyWindow();  // the window system's late errors of a window being destroyed count
bool HasWindow();
bool SetWindowMode(const Mode& mode);  // the mode a full-screen window switches to: one of the list
bool SwitchMode(const Mode& mode);     // the window full screen in this mode, now
// Hidden and out of full screen, and on X11 unmapped first, so that no frame of a window at the
// program's size ever shows on the desktop before its mode returns.
void LeaveFullscreen();
void ShowWindow(bool shown);
void RaiseWindow();
void FocusWindow();
int RefreshRate();  // of the window's display mode; optional: 0, unknown

// OpenGL on the window.
void* CreateContext();
bool MakeCurrent(void* context);  // null releases the current one
void DeleteContext(void* context);
void SetSwapInterval(int interval);
void Present();
void* ProcAddress(const char* name);
bool HasExtension(const char* name);
void DrawableSize(int* width, int* height);

// The drawable's size as a driver last asked its library, for the window's size in points: the
// cursor reads it every frame, and asking can cost the library heap allocations. `ask` is asked
// again only where the size in points changed or the density may have (`stale`: a new window, or
// the library's word of a changed density or display).
struct KeptPixels {
    int pointsWidth, pointsHeight, width, height;
    bool stale;
};
template <typename Ask>
void PixelsFor(KeptPixels* kept, int pointsWidth, int pointsHeight, Ask ask, int* width, int* height) {
    if (kept->stale || pointsWidth != kept->pointsWidth || pointsHeight != kept->pointsHeight) {
        ask(&kept->width, &kept->height);
        *kept = {pointsWidth, pointsHeight, kept->width, kept->height, false};
    }
    *width = kept->width;
    *height = kept->height;
}

// A picture shown without OpenGL, where the window system can (X11's shared memory): an image of
// this size, its pixels 0x00RRGGBB words in rows top first, black until written, put onto the
// window whole in place of OpenGL's present. Optional: false (no image), and the picture goes
// through OpenGL.
struct Image {
    unsigned* pixels;
    int width, height, stride;  // the stride in words
};
bool CreateImage(int width, int height, Image* image);
bool PutImage();  // returns once the window system has read it
void DestroyImage();

const char* LastError();  // the library's words on its last failure

}  // namespace driver
