#include "app/Windowed.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Inspect.h"
#include "app/MatchScript.h"
#include "autoplay/BotPilot.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Loop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Bitmap.h"
#include "engine/render/BitmapIO.h"
#include "engine/render/RenderSystem.h"

namespace TovuApp {
namespace {

constexpr std::int64_t kDrawnBeforeShot = 3;

// The frame loop of a run that shows the game: the engine's loop with the match script after
// every frame and, in a screenshot run with --autoplay, the bot's finger on the joystick.
// Runs until the world or the backend stops, `maxFrames` have run (negative: no limit) or
// `done` says so; returns the frames run.
template <class Done>
std::int64_t RunFrames(Engine::World& world, Engine::Backend& backend, MatchScript& script,
                       Tovu::Autoplay::BotPilot* pilot, std::int64_t maxFrames, Done done) {
    std::int64_t frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && !world.quitRequested()) {
        Engine::Input::Instance().BeginFrame();
        if (!backend.BeginFrame(world))
            break;
        if (pilot)
            pilot->Drive(world);
        world.Step(backend.FrameSeconds(world));
        backend.EndFrame(world);
        ++frames;
        script.AfterFrame(world);
        if (done(frames))
            break;
    }
    world.DeliverApplicationQuit();
    return frames;
}

bool ScriptFits(const MatchScript& script) {
    std::string error;
    if (script.Validate(error))
        return true;
    std::fprintf(stderr, "tovu: %s\n", error.c_str());
    return false;
}

}  // namespace

int RunWindowed(const Options& o) {
    MatchScript script(o);
    if (!ScriptFits(script))
        return 2;
    Engine::Application::SetHeadless(false);
    std::string error;
    // The window is made before the world so the world (and its GL objects) goes first.
    auto window = Engine::Window::Create({}, &error);
    if (!window) {
        std::fprintf(stderr, "tovu: cannot open a window (%s); run `tovu --headless`\n",
                     error.c_str());
        return 1;
    }
    Engine::WindowedBackend backend(*window);
    Engine::World world;
    if (o.seed)
        world.random().InitState(*o.seed);
    script.BeforeLaunch();
    const Inspection inspection(o);
    inspection.Attach(world, false);
    auto load = world.LoadSceneAdditive("Main");
    RunFrames(world, backend, script, nullptr, o.frames, [](std::int64_t) { return false; });
    inspection.Finish(stdout);
    if (!backend.graphicsError().empty()) {
        std::fprintf(stderr, "tovu: the renderer could not start: %s\n",
                     backend.graphicsError().c_str());
        return 1;
    }
    return load->failed() ? 1 : 0;
}

int RunScreenshot(const Options& o) {
    MatchScript script(o);
    if (!ScriptFits(script))
        return 2;
    // Off screen always: no display is needed and nothing appears on one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::Application::SetHeadless(true);
    std::string error;
    Engine::WindowOptions wo;
    wo.hidden = true;
    wo.fitToDisplay = false;
    auto window = Engine::Window::Create(wo, &error);
    if (!window) {
        std::fprintf(stderr, "tovu: cannot render off screen: %s\n", error.c_str());
        return 1;
    }
    Engine::WindowedBackend backend(*window, {.fixedStep = true});
    // Without a moment, frame N of the run; with one, N frames after it (at most ten minutes
    // of game are played waiting for it).
    const std::int64_t frames = o.frames > 0 ? o.frames : 1;
    const std::int64_t limit = script.waitsForMoment() ? frames + 60 * 600 : frames;
    Engine::Bitmap shot;
    if (!script.waitsForMoment())
        backend.CaptureFrame(frames, &shot);
    std::unique_ptr<Tovu::Autoplay::BotPilot> pilot;
    if (o.autoplay)
        pilot = std::make_unique<Tovu::Autoplay::BotPilot>();
    {
        Engine::World world;
        if (o.seed)
            world.random().InitState(*o.seed);
        script.BeforeLaunch();
        const Inspection inspection(o);
        inspection.Attach(world, false);
        auto load = world.LoadSceneAdditive("Main");
        // Only the last frames before the kept one are drawn: the game itself runs the same
        // with or without pictures, and the software rasteriser is slow.
        auto& render = world.GetSystem<Engine::RenderSystem>();
        std::int64_t keep = script.waitsForMoment() ? -1 : frames;
        render.drawFrames = keep >= 0 && keep <= kDrawnBeforeShot;
        std::int64_t ran =
            RunFrames(world, backend, script, pilot.get(), limit, [&](std::int64_t done) {
                if (keep < 0 && script.reached()) {
                    keep = done + frames;
                    backend.CaptureFrame(keep, &shot);
                }
                render.drawFrames = keep >= 0 && keep - done <= kDrawnBeforeShot;
                return backend.captured() || script.missed();
            });
        inspection.Finish(stdout);
        if (load->failed())
            return 1;
        if (!backend.graphicsError().empty()) {
            std::fprintf(stderr, "tovu: the renderer could not start: %s\n",
                         backend.graphicsError().c_str());
            return 1;
        }
        if (script.missed()) {
            std::fprintf(stderr, "tovu: the match ended without the %s view; no screenshot\n",
                         script.momentName());
            return 3;
        }
        if (!backend.captured()) {
            if (script.waitsForMoment())
                std::fprintf(stderr, "tovu: no %s moment came in %lld frames; no screenshot\n",
                             script.momentName(), static_cast<long long>(ran));
            else
                std::fprintf(stderr,
                             "tovu: the game stopped after %lld of %lld frames; no screenshot\n",
                             static_cast<long long>(ran), static_cast<long long>(frames));
            return 1;
        }
    }
    if (!Engine::SavePng(shot, o.screenshot, &error)) {
        std::fprintf(stderr, "tovu: screenshot not saved: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(o.uiTree ? stderr : stdout, "saved frame %lld (%d x %d) to %s\n",
                 static_cast<long long>(frames), shot.width, shot.height, o.screenshot.c_str());
    return 0;
}

}  // namespace TovuApp
