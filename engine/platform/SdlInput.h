#pragma once
#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace Engine {

class Input;

// Turns SDL events into Input calls: the mouse and fingers become pointer events in drawable
// pixels (top-left origin), keys and game-controller sticks and buttons become held state.
// Touch events that SDL also reports as a mouse are taken once, as touch.
class SdlInputTranslator {
public:
    SdlInputTranslator();
    ~SdlInputTranslator();
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    // Window units to drawable pixels (mouse positions arrive in window units), and the
    // drawable size (finger positions arrive as 0..1 of the window).
    void SetScale(float pixelsPerUnitX, float pixelsPerUnitY);
    void SetDrawableSize(int width, int height);

    enum class Result : std::uint8_t { Handled, Ignored, Quit, Resized };
    Result Handle(const SDL_Event& e, Input& input);

    int openControllers() const { return static_cast<int>(controllers_.size()); }

private:
    int FingerSlot(std::int64_t fingerId, bool allocate);
    void ReleaseAll(Input& input);
    float scaleX_ = 1, scaleY_ = 1;
    int width_ = 1, height_ = 1;
    bool mouseDown_ = false;
    // Pointer id k + 1 belongs to SDL finger fingers_[k]; -1 marks a free slot.
    std::array<std::int64_t, 10> fingers_;
    struct Controller {
        void* handle;  // SDL_GameController*
        std::int32_t instance;
    };
    std::vector<Controller> controllers_;
};

}  // namespace Engine
