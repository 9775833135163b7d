/*
 * Drives each frame in a fixed order: clear the input edges, let the backend feed events, step the
 * world, then present.
 */
#include "engine/platform/Loop.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace Engine {

float HeadlessBackend::FrameSeconds(World& world) {
    int fps = world.time().targetFrameRate;
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

std::int64_t RunLoop(World& world, Backend& backend, std::int64_t maxFrames) {
    std::int64_t frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && !world.quitRequested()) {
        Input::Instance().BeginFrame();
        // A frame refused here is neither stepped nor counted, but the quit delivery below still
        // runs.
        if (!backend.BeginFrame(world))
            break;
        world.Step(backend.FrameSeconds(world));
        backend.EndFrame(world);
        ++frames;
    }
    world.DeliverApplicationQuit();
    return frames;
}

}  // namespace Engine
