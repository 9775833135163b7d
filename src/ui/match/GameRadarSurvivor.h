#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Tovu::UI {

// The survivor radar: while survivor 6's skill lasts, one marker per unopened box on a ring
// around the player's survivor, and a view cone that turns with the survivor's facing.
class GameRadarSurvivor : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> boxIcon;    // marker template (an inactive child)
    Engine::Ref<Engine::GameObject> viewRange;  // the view cone
    Engine::Ref<Engine::GameObject> Bg;         // the disc the markers sit on
    bool isStart = false;
    std::vector<Engine::Ref<Engine::GameObject>> itemList;

    // Starts the radar, or rebuilds its markers when it runs.
    void Init();
    void OnClose();

    void Load(Engine::FieldReader& fields) override;
    void Update() override;

private:
    void ClearMarkers();
    void TurnCone();
    // Player's survivor, then the unopened boxes; refilled on every use.
    std::vector<Engine::Transform*> targets_;
};

}  // namespace Tovu::UI
