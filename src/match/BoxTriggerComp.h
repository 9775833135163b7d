#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/sequence/Sequence.h"

namespace Engine {
class Animator;
class GameObject;
class MeshRenderer;
}  // namespace Engine

namespace Tovu {

class GamePlayComp;

// A key box of the level (all of them sit under "GameScene/Scene/AllBoxes"). Its own trigger
// collider is what survivors touch; the child "key" shows the key inside, "Arrow" points at it
// in the tutorials. Opening plays once: sound, animation, key effect, GetKey, fade, gone.
class BoxTriggerComp : public Engine::Component {
public:
    bool hasKey = false;
    bool isOpen = false;
    GamePlayComp* gamePlayComp = nullptr;
    Engine::Animator* animator = nullptr;

    void SetHasKey(bool has);
    void Init(GamePlayComp& comp);
    void PlayOpenAnim(bool isPlayer);

    void Start() override;
    void Update() override;

private:
    Engine::Sequence OpenSequence(bool isPlayer);
    // Tweens "_Color" of every renderer of the box to transparent white.
    void FadeOut(float seconds);
    Engine::Ref<Engine::GameObject> effect_;
    // The fade, stepped here rather than by tweens so that opening a box builds nothing.
    std::vector<Engine::MeshRenderer*> renderers_;  // found once, when the level loads
    std::vector<Engine::Color> fadeFrom_;
    float fadeSeconds_ = 0;
    float fadeElapsed_ = 0;
    bool fading_ = false;
};

}  // namespace Tovu
