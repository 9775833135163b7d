#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

// A mouse button or a finger, in screen pixels with the origin at the top left, y down.
struct PointerEvent {
    int pointerId = 0;  // 0 for the mouse, 1.. for fingers
    PointerPhase phase = PointerPhase::Down;
    Vector2 position{0, 0};
};

enum class Key : std::uint8_t {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Q,
    E,
    R,
    F,
    Back,  // the Android Back key (AC Back)
    Count
};

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, Count };
enum class GamepadButton : std::uint8_t { South, East, West, North, Start, Back, Count };

// This frame's input, fed by the windowed backend from SDL or, headless, by scripts, tests and
// the bot pilot through exactly the same calls. Held state persists; events and the
// pressed/released edges last one frame (BeginFrame clears them).
class Input {
public:
    static Input& Instance();
    // Drops all held state and events (tests start clean).
    void Reset();
    // Called by the loop before each frame; events pushed after it belong to that frame.
    void BeginFrame();

    void PushPointer(const PointerEvent& e);
    void SetKey(Key key, bool down);
    void SetGamepadAxis(GamepadAxis axis, float value);  // -1..1, y down positive as SDL
    void SetGamepadButton(GamepadButton button, bool down);
    void AddWheel(float delta) { wheel_ += delta; }
    // Moves the mouse without an event (hover while no button is held).
    void SetMousePosition(const Vector2& p) { mouse_ = p; }
    void SetGamepadConnected(bool connected) { gamepad_ = connected; }
    // The window gained or lost the keyboard focus (the app went to the background on a phone).
    void SetFocused(bool focused);

    const std::vector<PointerEvent>& pointerEvents() const { return events_; }
    Vector2 mousePosition() const { return mouse_; }
    bool GetKey(Key key) const { return keys_[Index(key)]; }
    bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
    bool GetKeyUp(Key key) const { return released_[Index(key)]; }
    float GetAxis(GamepadAxis axis) const { return axes_[static_cast<size_t>(axis)]; }
    bool GetButton(GamepadButton b) const { return buttons_[static_cast<size_t>(b)]; }
    bool GetButtonDown(GamepadButton b) const { return buttonsPressed_[static_cast<size_t>(b)]; }
    bool gamepadConnected() const { return gamepad_; }
    bool focused() const { return focused_; }
    // The focus went away during this frame.
    bool focusLost() const { return focusLost_; }
    float wheel() const { return wheel_; }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    std::vector<PointerEvent> events_;
    Vector2 mouse_{0, 0};
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{}, pressed_{}, released_{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons_{}, buttonsPressed_{};
    bool gamepad_ = false;
    bool focused_ = true, focusLost_ = false;
    float wheel_ = 0;
};

// The size of the screen (window drawable, in pixels) and its safe area. Headless it is the
// portrait phone size 720 x 1280 unless a test or the command line sets another.
namespace Screen {
int width();
int height();
void SetSize(int width, int height);
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};
// The part of the screen not covered by notches or rounded corners (top-left origin).
Rect safeArea();
void SetSafeArea(const Rect& area);
// Drawable pixels per window unit (2 on a typical high-DPI desktop).
float dpiScale();
void SetDpiScale(float scale);
// Dots per inch of the display (160 headless, a phone's baseline).
float dpi();
void SetDpi(float dpi);
}  // namespace Screen

}  // namespace Engine
