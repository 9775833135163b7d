#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "match/GamePlayComp.h"
#include "ui/match/RadarItem.h"

namespace Tovu::UI {

// The hitman radar: while hitman 6's skill lasts, one marker per living survivor (drawn with
// that survivor's icon) on a ring around the player's hitman, and a view cone that turns with
// the hitman's facing. A survivor that dies loses its marker; one that comes back rebuilds them.
class GameRadarHitman : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> roleIcon;   // marker template (an inactive child)
    Engine::Ref<Engine::GameObject> viewRange;  // the view cone
    Engine::Ref<Engine::GameObject> Bg;         // the disc the markers sit on
    bool isStart = false;
    std::vector<RadarItem> itemList;

    // Starts the radar, or rebuilds its markers when it runs.
    void Init();
    void OnClose();

    void Load(Engine::FieldReader& fields) override;
    void Update() override;

private:
    void ClearMarkers();
    void TurnCone();
    // The hitman, then every survivor not dead; refilled on every use.
    std::vector<IdPos> targets_;
};

}  // namespace Tovu::UI
