/*
 * Splits a frame into three calls: BeginFrame attaches the world's render system and drains SDL
 * events, FrameSeconds gives the time step, and EndFrame captures, presents and waits. SyncScreen
 * copies the window's sizes into Screen and the input translator, so drawing and pointer positions
 * share one pixel grid. Two timers run apart: lastCounter_ measures the time between frames,
 * nextDeadline_ decides how long to wait.
 */
#include "engine/platform/WindowedBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"

namespace Engine {
namespace {

// About when the process started: static initialisation runs just after the program loads.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

}  // namespace

WindowedBackend::WindowedBackend(Window& window) : WindowedBackend(window, Options{}) {}

WindowedBackend::WindowedBackend(Window& window, Options options)
    : window_(window), options_(options) {
    SyncScreen();
}

WindowedBackend::~WindowedBackend() = default;

void WindowedBackend::SyncScreen() {
    int w = window_.drawableWidth(), h = window_.drawableHeight();
    float sx = static_cast<float>(w) / static_cast<float>(window_.windowWidth());
    float sy = static_cast<float>(h) / static_cast<float>(window_.windowHeight());
    if (Screen::width() != w || Screen::height() != h)
        Screen::SetSize(w, h);
    Screen::SetDpiScale(sx);
    translator_.SetScale(sx, sy);
    translator_.SetDrawableSize(w, h);
}

bool WindowedBackend::BeginFrame(World& world) {
    // Runs once per world, not per frame. attached_ is set only after AttachGraphics succeeds, so
    // a failed start is tried again on the next call.
    if (attached_ != &world) {
        SyncScreen();
        Screen::SetDpi(window_.displayDpi());
        if (!world.GetSystem<RenderSystem>().AttachGraphics(&graphicsError_))
            return false;
        attached_ = &world;
    }
    Input& input = Input::Instance();
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
        auto r = translator_.Handle(e, input);
        if (r == SdlInputTranslator::Result::Quit)
            quit = true;
        if (r == SdlInputTranslator::Result::Resized)
            SyncScreen();
    }
    return !quit;
}

float WindowedBackend::FrameSeconds(World& world) {
    int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60;
    float fixed = 1.0f / static_cast<float>(fps);
    std::uint64_t now = SDL_GetPerformanceCounter();
    float seconds = fixed;
    // The first call has no earlier reading and returns the nominal step, such as 1/60 s. Ticks
    // are subtracted as integers and divided as doubles, because a raw counter would lose
    // precision in a float.
    if (!options_.fixedStep && lastCounter_ != 0)
        seconds = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                     static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    return seconds;
}

void WindowedBackend::EndFrame(World& world) {
    ++frames_;
    // Read before Swap, since the back buffer's contents are undefined after presenting.
    if (captureOut_ && frames_ == captureFrame_) {
        auto* rs = world.FindSystem<RenderSystem>();
        captured_ = rs && rs->ReadPixels(*captureOut_);
    }
    window_.Swap();
    if (frames_ == 1 && !firstFrameLogged_) {
        // Launch time as a player waits it (and as the launch benchmark reads it from the log).
        firstFrameLogged_ = true;
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  kProcessStart);
        Log::Info("first frame presented {:.1f} ms after start", ms.count());
    }
    if (options_.fixedStep)
        return;

    // Pace to the target frame rate: vsync blocks in Swap at the display rate; sleeping to a
    // deadline covers a lower target or a missing vsync without drifting.
    int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60;
    // The slack of 1 lets a 60 fps target count as met on a 61 Hz display. Clearing the deadline
    // makes pacing start afresh if the target drops later.
    if (window_.vsync() && fps >= window_.refreshRate() - 1) {
        nextDeadline_ = 0;
        return;
    }
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t period = freq / static_cast<std::uint64_t>(fps);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (nextDeadline_ == 0 || now > nextDeadline_ + period)
        nextDeadline_ = now;  // fell behind
    nextDeadline_ += period;
    while (true) {
        now = SDL_GetPerformanceCounter();
        if (now >= nextDeadline_)
            break;
        // Sleeps one millisecond short because SDL_Delay may overshoot, then yields until the
        // deadline: with 9.6 ms left, ms is 9 and it sleeps 8.
        std::uint64_t ms = (nextDeadline_ - now) * 1000 / freq;
        if (ms > 1) {
            SDL_Delay(static_cast<Uint32>(ms - 1));
        } else {
            SDL_Delay(0);
        }
    }
}

// `out` must stay alive until that frame's EndFrame. A new request replaces the last one, and a
// frame number already passed is never captured.
void WindowedBackend::CaptureFrame(std::int64_t frameNumber, Bitmap* out) {
    captureFrame_ = frameNumber;
    captureOut_ = out;
    captured_ = false;
}

}  // namespace Engine
