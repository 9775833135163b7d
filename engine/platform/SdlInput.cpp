/*
 * Translates one SDL event at a time into calls on Input and tells the caller whether it was used,
 * ignored, a quit or a resize. Handle does the dispatch; the Map functions turn SDL codes into
 * engine enums and reject the rest. The translator keeps what single events do not carry: whether
 * the mouse button is down, which finger owns which pointer id, and which controllers are open.
 * Mouse and finger positions depend on the scale and drawable size, so these must be set before
 * such events arrive and again after a resize.
 */
#include "engine/platform/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace Engine {
namespace {

// Works on scancodes, which name physical key positions, so the W, A, S, D block stays in place on
// other keyboard layouts. On false, out is left unset and must not be read.
bool MapKey(SDL_Scancode s, Key& out) {
    switch (s) {
        case SDL_SCANCODE_W:
            out = Key::W;
            return true;
        case SDL_SCANCODE_A:
            out = Key::A;
            return true;
        case SDL_SCANCODE_S:
            out = Key::S;
            return true;
        case SDL_SCANCODE_D:
            out = Key::D;
            return true;
        case SDL_SCANCODE_UP:
            out = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            out = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            out = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            out = Key::Right;
            return true;
        case SDL_SCANCODE_SPACE:
            out = Key::Space;
            return true;
        // The main and the keypad Enter share one key.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDL_SCANCODE_ESCAPE:
            out = Key::Escape;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            out = Key::Backspace;
            return true;
        case SDL_SCANCODE_TAB:
            out = Key::Tab;
            return true;
        case SDL_SCANCODE_Q:
            out = Key::Q;
            return true;
        case SDL_SCANCODE_E:
            out = Key::E;
            return true;
        case SDL_SCANCODE_R:
            out = Key::R;
            return true;
        case SDL_SCANCODE_F:
            out = Key::F;
            return true;
        case SDL_SCANCODE_AC_BACK:
            out = Key::Back;
            return true;
        default:
            return false;
    }
}

// The analog triggers are axes in SDL as well; they land in the default branch and are ignored.
bool MapAxis(Uint8 a, GamepadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = GamepadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = GamepadAxis::RightY;
            return true;
        default:
            return false;
    }
}

// Face buttons are named by position, with SDL's A at the bottom as South. Shoulder buttons, stick
// clicks and the d-pad return false.
bool MapButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlInputTranslator::SdlInputTranslator() {
    // Zero is a possible finger id, so the array cannot start zero-filled; -1 marks each slot
    // free.
    fingers_.fill(-1);
}

SdlInputTranslator::~SdlInputTranslator() {
    for (auto& c : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
}

void SdlInputTranslator::SetScale(float x, float y) {
    // A scale of zero or less would collapse or mirror mouse positions, so it becomes 1.
    scaleX_ = x > 0 ? x : 1;
    scaleY_ = y > 0 ? y : 1;
}

void SdlInputTranslator::SetDrawableSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

int SdlInputTranslator::FingerSlot(std::int64_t fingerId, bool allocate) {
    // The whole array is searched for the finger before a free slot is considered, so a finger
    // keeps its pointer id for the length of its touch. With fingers 7 and 9 in slots 0 and 1,
    // lifting 7 leaves 9 as pointer 2, and a new finger 12 takes slot 0 as pointer 1.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == fingerId)
            return static_cast<int>(i);
    // A finger that moves or lifts without a slot was never tracked or was already cancelled.
    if (!allocate)
        return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = fingerId;
            return static_cast<int>(i);
        }
    return -1;  // more fingers than we track: the extra ones are ignored
}

void SdlInputTranslator::ReleaseAll(Input& input) {
    // Losing focus must not leave a key or a drag stuck on.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        input.SetKey(static_cast<Key>(k), false);
    // With the flag cleared, the button-up that may still follow is ignored, so a cancelled drag
    // does not also end with Up.
    if (mouseDown_) {
        input.PushPointer({0, PointerPhase::Cancel, input.mousePosition()});
        mouseDown_ = false;
    }
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] != -1) {
            // Finger positions are not stored, so this Cancel carries 0, 0 and not the place of
            // the last touch.
            input.PushPointer({static_cast<int>(i) + 1, PointerPhase::Cancel, {0, 0}});
            fingers_[i] = -1;
        }
}

SdlInputTranslator::Result SdlInputTranslator::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            ReleaseAll(input);
            input.SetFocused(false);
            return Result::Handled;
        case SDL_APP_DIDENTERFOREGROUND:
            input.SetFocused(true);
            return Result::Handled;
        case SDL_WINDOWEVENT:
            // The new size is not applied here; the old scale and drawable size stay in use until
            // the setters are called.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED)
                return Result::Resized;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                ReleaseAll(input);
                input.SetFocused(false);
                return Result::Handled;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                input.SetFocused(true);
                return Result::Handled;
            }
            return Result::Ignored;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL_TOUCH_MOUSEID marks mouse events that SDL made from a touch; the finger cases
            // below handle that touch. Right and middle buttons are ignored as well.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return Result::Ignored;
            // Window units to pixels: x = 100 with scaleX_ = 2 gives 200.
            Vector2 p{static_cast<float>(e.button.x) * scaleX_,
                      static_cast<float>(e.button.y) * scaleY_};
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The matching press was never taken, or ReleaseAll has already cancelled it.
            if (!down && !mouseDown_)
                return Result::Ignored;
            mouseDown_ = down;
            input.PushPointer({0, down ? PointerPhase::Down : PointerPhase::Up, p});
            return Result::Handled;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return Result::Ignored;
            Vector2 p{static_cast<float>(e.motion.x) * scaleX_,
                      static_cast<float>(e.motion.y) * scaleY_};
            // During a drag the move is an event, and PushPointer updates the mouse position too;
            // otherwise the position alone changes.
            if (mouseDown_) {
                input.PushPointer({0, PointerPhase::Move, p});
            } else {
                input.SetMousePosition(p);
            }
            return Result::Handled;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return Result::Ignored;
            // A flipped wheel reports the opposite sign, so y = -1 adds +1.
            input.AddWheel(static_cast<float>(
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            return Result::Handled;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            // A slot is claimed on finger down only; motion and up must find an existing one.
            int slot = FingerSlot(e.tfinger.fingerId, down);
            if (slot < 0)
                return Result::Ignored;
            // Finger positions are fractions of the window: 0.5 with width_ = 720 gives 360.
            Vector2 p{e.tfinger.x * static_cast<float>(width_),
                      e.tfinger.y * static_cast<float>(height_)};
            PointerPhase phase = down                     ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // Slot 0 becomes pointer 1, because id 0 belongs to the mouse.
            input.PushPointer({slot + 1, phase, p});
            // Frees the slot, so a later finger can reuse this pointer id.
            if (e.type == SDL_FINGERUP)
                fingers_[static_cast<std::size_t>(slot)] = -1;
            return Result::Handled;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            if (!MapKey(e.key.keysym.scancode, k))
                return Result::Ignored;
            // SDL repeats key-down while a key is held; SetKey drops the repeats.
            input.SetKey(k, e.type == SDL_KEYDOWN);
            return Result::Handled;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // In the added event, which is a device index; in the removed event it is an instance
            // id. The id is therefore fetched and stored here for the later match.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning("game controller {} not opened: {}", e.cdevice.which, SDL_GetError());
                return Result::Ignored;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            for (auto& existing : controllers_)
                if (existing.instance == id) {
                    // SDL counts opens of the same device, so this close gives back the extra open
                    // and the stored handle stays valid.
                    SDL_GameControllerClose(c);
                    return Result::Handled;
                }
            controllers_.push_back({c, id});
            input.SetGamepadConnected(true);
            return Result::Handled;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
                if (it->instance == e.cdevice.which) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
                    controllers_.erase(it);
                    // The erase invalidates the iterator, so the loop must stop here.
                    break;
                }
            // Open controllers share one gamepad state, which is reset when the last one goes.
            // Without the reset, a stick or button held at that moment would stay on.
            if (controllers_.empty()) {
                input.SetGamepadConnected(false);
                for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                    input.SetGamepadAxis(static_cast<GamepadAxis>(a), 0);
                for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                    input.SetGamepadButton(static_cast<GamepadButton>(b), false);
            }
            return Result::Handled;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            if (!MapAxis(e.caxis.axis, a))
                return Result::Ignored;
            // SDL's range is -32768 to 32767, so full negative comes out just under -1 and
            // SetGamepadAxis clamps it.
            input.SetGamepadAxis(a, static_cast<float>(e.caxis.value) / 32767.0f);
            return Result::Handled;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (!MapButton(e.cbutton.button, b))
                return Result::Ignored;
            input.SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return Result::Handled;
        }
        default:
            return Result::Ignored;
    }
}

}  // namespace Engine
