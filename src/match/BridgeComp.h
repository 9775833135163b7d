#pragma once
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Tovu {

// A see-saw bridge: the deck tilts towards one end (state 1 or 2) and a blocker closes the end
// that is up. Survivors flip it through the child triggers "bridgeTrigger1" and "bridgeTrigger2".
class BridgeComp : public Engine::Component {
public:
    Engine::GameObject* deck1 = nullptr;
    Engine::GameObject* deck2 = nullptr;
    Engine::GameObject* obstacle1 = nullptr;
    Engine::GameObject* obstacle2 = nullptr;
    Engine::GameObject* deck = nullptr;
    Engine::GameObject* ground = nullptr;
    int state = 1;

    void ChangeState(int s);
    // Index 2 flips state 1 to 2, index 1 flips state 2 to 1; anything else is ignored.
    void OnBridgeTrigger(int index);

    void Load(Engine::FieldReader& fields) override;
    void Start() override;
};

}  // namespace Tovu
