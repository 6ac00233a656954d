// SDL2's present, which every OpenGL frame of both loops passes, and the Escape that ends a run.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <dlfcn.h>

#include "bench/bench.h"

namespace bench {
void PushEscape() {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&event);
}
}  // namespace bench

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    bool shows = bench::BeforeSwap();
    real(window);
    bench::AfterSwap(shows);
}
