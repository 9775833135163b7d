#pragma once
#include <cstdint>

namespace Engine {

class World;

// Where frames come from. The headless backend steps a fixed frame time with no window; the
// windowed backend pumps SDL events, renders and paces frames. The loop is the same for both.
class Backend {
public:
    virtual ~Backend() = default;
    // Handles input and window events; false when the player closed the game.
    virtual bool BeginFrame(World& world) = 0;
    // Seconds to step this frame.
    virtual float FrameSeconds(World& world) = 0;
    // Presents the frame and waits as the frame rate asks.
    virtual void EndFrame(World& /*world*/) {}
};

// Steps the world at exactly 1 / targetFrameRate seconds per frame.
class HeadlessBackend final : public Backend {
public:
    bool BeginFrame(World&) override { return true; }
    float FrameSeconds(World& world) override;
};

// Runs frames until the world asks to quit, the backend stops, or `maxFrames` frames have run
// (a negative count means no limit). Delivers OnApplicationQuit at the end; returns the number
// of frames run.
std::int64_t RunLoop(World& world, Backend& backend, std::int64_t maxFrames = -1);

}  // namespace Engine
