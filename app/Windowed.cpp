#include "app/Windowed.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/Inspect.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Loop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Bitmap.h"
#include "engine/render/BitmapIO.h"

namespace TovuApp {

int RunWindowed(const Options& o) {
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
    const Inspection inspection(o);
    inspection.Attach(world, false);
    auto load = world.LoadSceneAdditive("Main");
    Engine::RunLoop(world, backend, o.frames);
    inspection.Finish(stdout);
    if (!backend.graphicsError().empty()) {
        std::fprintf(stderr, "tovu: the renderer could not start: %s\n",
                     backend.graphicsError().c_str());
        return 1;
    }
    return load->failed() ? 1 : 0;
}

int RunScreenshot(const Options& o) {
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
    std::int64_t frames = o.frames > 0 ? o.frames : 1;
    Engine::Bitmap shot;
    backend.CaptureFrame(frames, &shot);
    {
        Engine::World world;
        if (o.seed)
            world.random().InitState(*o.seed);
        const Inspection inspection(o);
        inspection.Attach(world, false);
        auto load = world.LoadSceneAdditive("Main");
        std::int64_t ran = Engine::RunLoop(world, backend, frames);
        inspection.Finish(stdout);
        if (load->failed())
            return 1;
        if (!backend.graphicsError().empty()) {
            std::fprintf(stderr, "tovu: the renderer could not start: %s\n",
                         backend.graphicsError().c_str());
            return 1;
        }
        if (ran < frames || !backend.captured()) {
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
