// The bare loop over SDL3: the same window and format as the program's, End and the mouse
// handled as the program handles them, and the scene of reference_scene.cpp.
#include <SDL3/SDL.h>

#include <cstdio>

#include "bench/bench.h"

namespace bench {

// The reference's name in the latency table; PrintLatency prints it for the row that is not the
// program's.
const char* const kReferenceName = "bare SDL3 loop";

// SDL_GetVersion packs the version into one int, and the macros split it into its three parts;
// snprintf cuts the text to `size`.
void DescribeSdl(char* text, int size) {
    int version = SDL_GetVersion();
    std::snprintf(text, size_t(size), "SDL %d.%d.%d", SDL_VERSIONNUM_MAJOR(version), SDL_VERSIONNUM_MINOR(version),
                  SDL_VERSIONNUM_MICRO(version));
}

// Runs until an Escape key-down arrives, either pushed by the present hook after the measured
// frames or sent by the injector thread after its inputs.
void ReferenceLoop(bool paced) {
    SDL_Init(SDL_INIT_VIDEO);
    // A 5-6-5 colour buffer and a 16-bit depth buffer, the program's own format, so both loops
    // draw and read back alike.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("reference", 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetSwapInterval(1);
    SDL_SetWindowRelativeMouseMode(window, true);
    SetUpReferenceView();
    // WaitOutTheRefresh adds 16667 µs to `next` each frame, so the deadlines stay fixed from here
    // and a slow frame does not push the later ones back.
    Clock::time_point next = Clock::now();
    bool crouched = false;
    float yaw = 0;
    for (bool done = false; !done;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            bool down = event.type == SDL_EVENT_KEY_DOWN;
            // End held keeps the view crouched, and its release undoes it; the present hook reads
            // row 280 to see that.
            if ((down || event.type == SDL_EVENT_KEY_UP) && event.key.key == SDLK_END) crouched = down;
            if (down && event.key.key == SDLK_ESCAPE) done = true;
            // A move of 40 px to the left (xrel -40) adds 40 × 0.05 = 2 degrees of yaw, the turn
            // the present hook looks for at row 330.
            if (event.type == SDL_EVENT_MOUSE_MOTION) yaw -= event.motion.xrel * 0.05f;
        }
        DrawReferenceScene(crouched, yaw);
        // This resolves to the hook in sdl_hooks.cpp, which reads the frame back, counts the
        // present and calls the real swap.
        SDL_GL_SwapWindow(window);
        if (paced) WaitOutTheRefresh(&next);
    }
    SDL_GL_DestroyContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace bench
