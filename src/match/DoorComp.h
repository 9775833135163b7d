#pragma once
#include "engine/core/Component.h"

namespace Tovu {

// A gate of the level. Its child "Model" is the door leaf (a collider that blocks the way out);
// "Wander" holds points the AI strolls to near the gate and "Exit" points beyond it.
class DoorComp : public Engine::Component {
public:
    // Lowers the leaf 2.5 units over 1.5 s, then hides it (the way out opens).
    void OpenDoor();
};

}  // namespace Tovu
