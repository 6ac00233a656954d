// SDL3's present, which every OpenGL frame of both loops passes, and the Escape that ends a run.
#include <SDL3/SDL.h>
#include <dlfcn.h>

#include "bench/bench.h"

namespace bench {
void PushEscape() {
    SDL_Event event = {};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.down = true;
    event.key.key = SDLK_ESCAPE;
    event.key.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&event);
}
}  // namespace bench

extern "C" bool SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = bool (*)(SDL_Window*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    bool shows = bench::BeforeSwap();
    bool presented = real(window);
    bench::AfterSwap(shows);
    return presented;
}
