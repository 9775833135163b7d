/*
 * Keeps a ring of markers in step with the unopened boxes. Init destroys old markers, asks the
 * match controller for the transforms and builds a marker for each box; Update asks again and
 * moves or drops markers. Entry 0 of targets_ is the centre, so the marker at index i belongs to
 * entry i + 1. OnClose stops the updates and destroys the markers.
 */
#include "ui/match/GameRadarSurvivor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "match/GamePlayComp.h"
#include "ui/match/RadarMath.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

void GameRadarSurvivor::Load(Engine::FieldReader& f) {
    ReadObj(f, "boxIcon", boxIcon);
    ReadObj(f, "viewRange", viewRange);
    ReadObj(f, "Bg", Bg);
}

void GameRadarSurvivor::ClearMarkers() {
    for (auto& m : itemList)
        if (m)
            Engine::Destroy(*m);
    itemList.clear();
}

void GameRadarSurvivor::TurnCone() {
    if (viewRange && !targets_.empty() && targets_[0])
        RadarMath::TurnCone(viewRange->transform(), *targets_[0]);
}

void GameRadarSurvivor::Init() {
    ClearMarkers();
    isStart = true;
    // Emptied by hand because the query is skipped without a match controller, and transforms from
    // an earlier run must not be used then.
    targets_.clear();
    if (GamePlayComp* game = GamePlayComp::Instance())
        game->queries.BoxTriggerMap(targets_);
    if (boxIcon && Bg && !targets_.empty()) {
        const Engine::Vector3 centre = targets_[0]->position();
        for (std::size_t i = 1; i < targets_.size(); ++i) {
            Engine::GameObject* m = Engine::Instantiate(*boxIcon, &Bg->transform());
            if (!m)
                continue;
            m->SetActive(true);
            m->transform().SetLocalScale(
                {RadarMath::kMarkerScale, RadarMath::kMarkerScale, RadarMath::kMarkerScale});
            RadarMath::Place(m->transform(), centre, targets_[i]->position());
            itemList.emplace_back(m);
        }
    }
    TurnCone();
    gameObject().SetActive(true);
}

void GameRadarSurvivor::Update() {
    if (!isStart)
        return;
    GamePlayComp* game = GamePlayComp::Instance();
    if (!game)
        return;
    game->queries.BoxTriggerMap(targets_);
    if (targets_.empty())
        return;
    const std::size_t n = targets_.size() - 1;
    const std::size_t m = itemList.size();
    // Update can remove markers but not build them; more boxes than markers needs a new Init, so
    // nothing is placed.
    if (m < n) {
        Engine::Log::Error("宝箱数量错误:{} {}", n, m);
        return;
    }
    // With 5 markers and 3 boxes, two go. The markers are copies of one template and the rest are
    // placed again below, so it does not matter which.
    if (m > n) {
        // Boxes opened since the last frame: drop as many markers from the front.
        for (std::size_t i = 0; i < m - n; ++i)
            if (itemList[i])
                Engine::Destroy(*itemList[i]);
        itemList.erase(itemList.begin(), itemList.begin() + static_cast<std::ptrdiff_t>(m - n));
    }
    const Engine::Vector3 centre = targets_[0]->position();
    for (std::size_t i = 0; i < n; ++i)
        if (itemList[i])
            RadarMath::Place(itemList[i]->transform(), centre, targets_[i + 1]->position());
    TurnCone();
}

void GameRadarSurvivor::OnClose() {
    gameObject().SetActive(false);
    isStart = false;
    ClearMarkers();
}

}  // namespace Tovu::UI
