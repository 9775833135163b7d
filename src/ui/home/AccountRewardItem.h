#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Tovu::UI {

// A flying reward token (a coin, a diamond, a star, a point of task experience): it bursts out
// from where it was won a little way in a random direction, then flies to its counter while it
// shrinks, and is gone. Positions are world values of the UI (screen pixels, y up).
// Template fields: "flyOutTime", "flyTime", "minFlyOutDistance", "maxFlyOutDistance",
// "startSize", "endSize".
class AccountRewardItem : public Engine::Component {
public:
    float flyOutTime = 0.25f;
    float flyTime = 0.6f;
    float minFlyOutDistance = 40;
    float maxFlyOutDistance = 110;
    Engine::Vector3 startSize{1, 1, 1};
    Engine::Vector3 endSize{0.6f, 0.6f, 0.6f};
    Engine::Ref<Engine::Tween> _sequence;

    // Puts the token under `parent` at `from` and sends it to `to`.
    void Init(const Engine::Vector3& from, const Engine::Vector3& to, Engine::Transform& parent);
    void OnComplete();

    // A new token made from `prototype` (an inactive template object), flying as Init says;
    // null when the prototype has no token component.
    static AccountRewardItem* Launch(Engine::GameObject& prototype, const Engine::Vector3& from,
                                     const Engine::Vector3& to, Engine::Transform& parent);

    void Load(Engine::FieldReader& fields) override;
};

}  // namespace Tovu::UI
