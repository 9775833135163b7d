#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/CharacterHooks.h"

namespace Tovu::UI {

// Where a world point shows on the screen: pixels from the bottom left, z the distance in
// front of the main camera. False when there is no camera to ask.
bool WorldToScreenPoint(const Engine::Vector3& world, Engine::Vector3& screen);

// The parts every world-following item shares: the node it follows and its placement.
class FollowItem : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _holder;
    Engine::UI::RectTransform* layoutRect = nullptr;
    float fixedHeight = 1280;
    float fixedWidth = 720;

protected:
    void Awake() override;
    // Picks the reference resolution for the current screen.
    void ChooseReference();
    // Moves to the holder's screen position in reference units; false when the holder is gone.
    bool Follow();
    bool Place(Engine::Vector2 referencePoint);
    bool placed = false;  // Follow moved the item this frame
};

// The health bar over a survivor: the current life at once, and a trailing fill that catches
// up with it over three seconds per full bar, after which an empty bar fades out.
// Template fields: "fill", "fillDelay" (objects with Images), "size" (scale of the "Bar"),
// "hpDelayTime", "raise" (how far above the character's feet the bar sits on a tall screen, in
// reference units: it goes with the match camera's framing).
class HpBar : public FollowItem, public IHpBar {
public:
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void LateUpdate() override;

    void Init(Engine::GameObject* holder, float hp);
    // Takes `hurt` life (a negative amount heals), never below 0 or above the maximum.
    void LoseHp(float hurt) override;
    // The survivor shows and hides its own bar.
    void SetVisible(bool visible) override;
    void RecycleSelf();

    Engine::Vector3 size{1, 1, 1};
    float hpDelayTime = 3;
    float raise = 175;
    Engine::Ref<Engine::UI::Image> fill, fillDelay;
    Engine::GameObject* canvas = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    Engine::Transform* root = nullptr;
    float lifeAmount = 0, curLife = 0, width = 0;
    bool isActive = false;
    Engine::Ref<Engine::Tween> sequenceDelay;

private:
    void TrailEnded();
};

// An emoji bubble over a character, gone three seconds after it was shown.
// Template field: "emoji" (object with the Image).
class EmojiItem : public FollowItem {
public:
    void Load(Engine::FieldReader& fields) override;
    void LateUpdate() override;
    void Init(Engine::GameObject* holder, Engine::UI::SpritePtr sprite);
    void RecycleSelf();

    Engine::Ref<Engine::UI::Image> emoji;
    float timer = 0;
    bool isActive = false;
};

// An exclamation mark that pops up over a character and wobbles.
class Exclamation : public FollowItem {
public:
    void Awake() override;
    void LateUpdate() override;
    void Init(Engine::GameObject* holder);
    void RecycleSelf();

    Engine::GameObject* canvas = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    Engine::Transform* root = nullptr;
    float width = 0;
    bool isActive = false;
};

// The tutorial's bobbing pointer over a target.
class GuidePointer : public FollowItem {
public:
    void Awake() override;
    void LateUpdate() override;
    void Init(Engine::GameObject* holder);
    void RecycleSelf();

    Engine::Transform* root = nullptr;
    bool isActive = false;
};

}  // namespace Tovu::UI
