#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/Loop.h"
#include "engine/platform/SdlInput.h"

namespace Engine {

class Window;
struct Bitmap;

// Frames from a real window: pumps SDL events into Input, keeps Screen in step with the
// drawable size, lets the render system draw through the window's GL context, presents, and
// paces frames to Time::targetFrameRate (vsync does most of it; a sleep covers a target below
// the display rate or a driver without vsync).
class WindowedBackend final : public Backend {
public:
    struct Options {
        // Steps exactly 1 / targetFrameRate per frame and never waits: screenshots and other
        // off-screen runs come out the same every time, as fast as the machine draws.
        bool fixedStep = false;
    };
    explicit WindowedBackend(Window& window);
    WindowedBackend(Window& window, Options options);
    ~WindowedBackend() override;

    bool BeginFrame(World& world) override;
    float FrameSeconds(World& world) override;
    void EndFrame(World& world) override;

    // Copies the picture of frame `frameNumber` (1 = the first frame this backend runs) into
    // `out` before it is presented.
    void CaptureFrame(std::int64_t frameNumber, Bitmap* out);
    bool captured() const { return captured_; }
    // Why the renderer could not start, when it could not.
    const std::string& graphicsError() const { return graphicsError_; }

private:
    void SyncScreen();
    Window& window_;
    Options options_;
    SdlInputTranslator translator_;
    World* attached_ = nullptr;
    std::string graphicsError_;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t nextDeadline_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t captureFrame_ = -1;
    Bitmap* captureOut_ = nullptr;
    bool captured_ = false;
    static inline bool firstFrameLogged_ = false;  // once per process
};

}  // namespace Engine
