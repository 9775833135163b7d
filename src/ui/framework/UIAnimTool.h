#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Graphic;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Tovu::UI {

// The animations the views share. Each tween is bound to what it moves, so killing the tweens
// of that object stops it.
struct UIAnimTool {
    // The looping attention shake of a button: stops the animation in `sequence` and the
    // button's other animations, resets its scale, then after `delay` seconds punches its
    // scale by 0.2 over 1 s and rests 2 s, forever. The loop is stored back into `sequence`
    // so the caller can stop it.
    static void ButtonShake(Engine::Ref<Engine::Tween>& sequence, Engine::Transform& button,
                            int delay);

    static Engine::Tween& ScaleTo(Engine::GameObject& go, float scale, float seconds);
    // A scale punch of 0.2 over 1 s with 10 vibrations.
    static Engine::Tween& Punch(Engine::GameObject& go);
    // A turn about the screen axis by `degrees` from the current angle, or to angle `to`.
    static Engine::Tween& SpinZ(Engine::Transform& t, float degrees, float seconds);
    static Engine::Tween& RotateZTo(Engine::Transform& t, float to, float seconds);
    static Engine::Tween& Fade(Engine::UI::Graphic& g, float alpha, float seconds);
    static Engine::Tween& FillTo(Engine::UI::Image& img, float fill, float seconds);
    // A number text counting from `from` to `to`.
    static Engine::Tween& CountText(Engine::UI::Text& text, int from, int to, float seconds);

    // The opening every result view shares: the panel grows in, then its title, then the title
    // and both edges punch together. Returns when the punches start, for what plays alongside.
    static float AppendOpening(Engine::TweenSequence& s, Engine::GameObject* panelRoot,
                               Engine::GameObject* titleText, Engine::GameObject* rightEdge,
                               Engine::GameObject* leftEdge);
};

}  // namespace Tovu::UI
