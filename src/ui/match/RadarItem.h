#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Tovu::UI {

// One survivor's marker on the hitman radar. Survivors are matched to markers by skin id, and
// two survivors may share one, so each frame marks the markers it has placed.
struct RadarItem {
    int id = 0;
    Engine::Ref<Engine::GameObject> item;
    bool hasSet = false;
};

}  // namespace Tovu::UI
