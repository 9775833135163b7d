#pragma once
#include "core/BusComponent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Tovu::UI {

// A key flying from the opened box to its slot on the key bar.
class KeyItem : public BusComponent {
public:
    float flyOutTime = 0.25f, flyTime = 0.6f;
    float minFlyOutDistance = 60, maxFlyOutDistance = 120;
    Engine::Vector3 startSize{1.4f, 1.4f, 1}, endSize{0.8f, 0.8f, 1};
    Engine::Ref<Engine::UI::RectTransform> layoutRect;
    Engine::Ref<Engine::Tween> _sequence;
    // `from` in reference units (anchored position), `to` a world position.
    void Init(const Engine::Vector3& from, const Engine::Vector3& to, Engine::Transform& parent);
    void OnComplete();
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}
};

}  // namespace Tovu::UI
