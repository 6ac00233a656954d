// What the frame benchmark's files share: the run being measured, the simulated vertical sync
// and the latency probe, which the present hook (frame_hooks.cpp) writes into.
#pragma once

#include <atomic>
#include <chrono>
#include <vector>

namespace bench {

constexpr int kWarmup = 60;  // frames before measuring
constexpr int kMeasured = 600;
constexpr int kInputs = 100;  // of each kind, for the latency
constexpr double kRefreshMs = 1000.0 / 60;
constexpr int kFramesAMinute = 3600;  // at 60 Hz

using Clock = std::chrono::steady_clock;
inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What one run gathers; the allocation hooks and the present hook write into it.
struct Run {
    bool counting = false;
    bool endsByItself = true;  // Escape is pushed after the measured frames
    int frames = kWarmup + kMeasured;  // the last measured
    void (*everyMinute)(int frame) = nullptr;  // called at each 3600th frame
    long allocations = 0;
    int presents = 0;
    Clock::time_point started, firstPresent, escapePushed, ended, lastPresent;
    double cpuAtStart = 0, cpuAtEnd = 0;
    long allocationsAtStart = 0, allocationsAtEnd = 0;
    std::vector<double> intervalsMs;
    std::vector<long> refreshes;  // under the simulated vertical sync: which refresh each present took
};
extern Run run;

// The simulated driver: its present returns at the next refresh of a display of this period.
struct Vsync {
    double periodMs = 0;  // 0: off
    Clock::time_point epoch;
};
extern Vsync vsync;

// Latency: an injector thread sends inputs on a connection of its own; the present hook reads two
// pixels of the frame about to be presented to see when they show.
enum class Input { Key, Mouse };
enum Phase { kSettled, kSent, kShown, kUndone };

struct Latency {
    bool on = false;
    Input input = Input::Key;
    std::atomic<int> phase{kSettled};
    std::atomic<bool> started{false};
    Clock::time_point sentAt;  // written before phase becomes kSent
    std::vector<double> ms;
};
extern Latency latency;

extern char renderer[128];  // as the reference loop's OpenGL names it

// Of the SDL the build uses (sdl2/ or sdl3/): the reference, that SDL and OpenGL straight
// (reference_loop.cpp), named as the tables show it; SDL's version; and SDL's present hook
// (sdl_hooks.cpp), which brackets the real present with these two and can push an Escape.
void ReferenceLoop(bool paced);
extern const char* const kReferenceName;
// What both bare loops draw (reference_scene.cpp): the view set once, the scene each frame, and
// the wait to the next refresh where paced.
void SetUpReferenceView();
void DrawReferenceScene(bool crouched, float yaw);
void WaitOutTheRefresh(Clock::time_point* next);
void DescribeSdl(char* text, int size);
bool BeforeSwap();  // whether the frame about to be presented shows the input in hand
void AfterSwap(bool shows);
void PushEscape();

// Input through XTest (x11_input_injection.cpp): 100 inputs of a kind at random moments, each
// undone once it shows, then Escape; or, for the soak, every key the walk takes and motion to and
// fro until the run has ended. Prepare before any other X call.
void PrepareInputInjection();
void Inject(Input input);
void InjectAllAlong(const std::atomic<bool>* ended);

}  // namespace bench
