#pragma once
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Tovu {

// The ring under the hitman that lights up while a skill is charged or running.
class HitmanCircleComp : public Engine::Component {
public:
    // The spinning ring; its child "CircleS" unless the template names another.
    Engine::GameObject* circleS = nullptr;

    void ShowCircleS(bool show);

    void Load(Engine::FieldReader& fields) override;
    void Start() override;
};

}  // namespace Tovu
