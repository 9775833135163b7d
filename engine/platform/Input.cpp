/*
 * Keeps held input state, derives one-frame edges from its changes, and stores the screen's
 * measurements in a separate static. BeginFrame has to run before a frame's input arrives, since
 * it wipes the events, edges and wheel sum of the frame before.
 */
#include "engine/platform/Input.h"

namespace Engine {

Input& Input::Instance() {
    static Input input;
    return input;
}

void Input::Reset() {
    *this = Input();
}

void Input::BeginFrame() {
    events_.clear();
    pressed_.fill(false);
    released_.fill(false);
    buttonsPressed_.fill(false);
    focusLost_ = false;
    wheel_ = 0;
}

void Input::SetFocused(bool focused) {
    // A second loss report while already unfocused does not raise the flag again.
    if (focused_ && !focused)
        focusLost_ = true;
    focused_ = focused;
}

void Input::PushPointer(const PointerEvent& e) {
    events_.push_back(e);
    // Finger events leave the mouse position where it was.
    if (e.pointerId == 0)
        mouse_ = e.position;
}

void Input::SetKey(Key key, bool down) {
    size_t i = Index(key);
    // Repeated downs make no new edge. A down and an up within one frame set both edges while
    // keys_ ends false, so a quick tap still shows.
    if (keys_[i] == down)
        return;
    keys_[i] = down;
    (down ? pressed_ : released_)[i] = true;
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    axes_[static_cast<size_t>(axis)] = Mathf::Clamp(value, -1.0f, 1.0f);
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
    size_t i = static_cast<size_t>(button);
    if (down && !buttons_[i])
        buttonsPressed_[i] = true;
    buttons_[i] = down;
}

namespace {
struct ScreenState {
    int width = 720;
    int height = 1280;
    Screen::Rect safe{0, 0, 720, 1280};
    bool safeSet = false;
    float dpiScale = 1.0f;
    float dpi = 160.0f;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
void Screen::SetSize(int width, int height) {
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
Screen::Rect Screen::safeArea() {
    // Until an area is set, the whole screen counts as safe and follows SetSize.
    if (S().safeSet)
        return S().safe;
    return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}
void Screen::SetSafeArea(const Rect& area) {
    S().safe = area;
    S().safeSet = true;
}
float Screen::dpiScale() {
    return S().dpiScale;
}
void Screen::SetDpiScale(float scale) {
    S().dpiScale = scale > 0 ? scale : 1.0f;
}
float Screen::dpi() {
    return S().dpi;
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi > 0 ? dpi : 160.0f;
}

}  // namespace Engine
