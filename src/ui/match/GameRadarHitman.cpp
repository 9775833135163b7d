/*
 * Keeps a radar centred on the first target of the survivor map, with one marker for each of the
 * others. Init builds the markers from a template icon, and Update moves them every frame,
 * matching them to targets by skin id. A shortage of markers leads to a full rebuild, while
 * leftover ones are removed singly. OnClose destroys them, so the radar needs Init before it runs
 * again.
 */
#include "ui/match/GameRadarHitman.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/match/RadarMath.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

void GameRadarHitman::Load(Engine::FieldReader& f) {
    ReadObj(f, "roleIcon", roleIcon);
    ReadObj(f, "viewRange", viewRange);
    ReadObj(f, "Bg", Bg);
}

void GameRadarHitman::ClearMarkers() {
    for (RadarItem& r : itemList)
        if (r.item)
            Engine::Destroy(*r.item);
    itemList.clear();
}

void GameRadarHitman::TurnCone() {
    if (viewRange && !targets_.empty() && targets_[0].pos)
        RadarMath::TurnCone(viewRange->transform(), *targets_[0].pos);
}

void GameRadarHitman::Init() {
    ClearMarkers();
    isStart = true;
    // Cleared first, so that without a running game the list is empty and no markers are made.
    targets_.clear();
    if (GamePlayComp* game = GamePlayComp::Instance())
        game->queries.SurvivorMap(targets_);
    if (roleIcon && Bg && !targets_.empty()) {
        const Engine::Vector3 centre = targets_[0].pos->position();
        // Starts at 1 because target 0 is the centre and has no marker of its own.
        for (std::size_t i = 1; i < targets_.size(); ++i) {
            Engine::GameObject* m = Engine::Instantiate(*roleIcon, &Bg->transform());
            if (!m)
                continue;
            m->SetActive(true);
            m->transform().SetLocalScale(
                {RadarMath::kMarkerScale, RadarMath::kMarkerScale, RadarMath::kMarkerScale});
            if (auto* img = m->GetComponent<Engine::UI::Image>()) {
                img->sprite = UIResourcesTool::GetRadarSurvivorIcon(targets_[i].skinId);
                img->SetNativeSize();
            }
            RadarMath::Place(m->transform(), centre, targets_[i].pos->position());
            itemList.push_back({targets_[i].skinId, m, false});
        }
    }
    TurnCone();
    gameObject().SetActive(true);
}

void GameRadarHitman::Update() {
    if (!isStart)
        return;
    GamePlayComp* game = GamePlayComp::Instance();
    if (!game)
        return;
    game->queries.SurvivorMap(targets_);
    if (targets_.empty())
        return;
    // The centre is not counted: 4 targets need 3 markers. The empty list has already returned, so
    // the unsigned subtraction cannot wrap.
    if (itemList.size() < targets_.size() - 1) {
        Init();  // a survivor came back
        return;
    }
    const Engine::Vector3 centre = targets_[0].pos->position();
    for (std::size_t i = 1; i < targets_.size(); ++i) {
        RadarItem* found = nullptr;
        // A marker already taken this frame is passed over, so two survivors with the same skin id
        // get a marker each: the first takes the first match, the second the next.
        for (RadarItem& r : itemList)
            if (r.id == targets_[i].skinId && !r.hasSet) {
                found = &r;
                break;
            }
        if (!found) {
            Engine::Log::Error("id不在列表中：{}", targets_[i].skinId);
            for (RadarItem& r : itemList)
                r.hasSet = false;  // this frame's marks must not carry into the next
            return;
        }
        if (found->item)
            RadarMath::Place(found->item->transform(), centre, targets_[i].pos->position());
        found->hasSet = true;
    }
    // Unmarked items stand for survivors no longer in the list (down).
    for (std::size_t i = itemList.size(); i-- > 0;) {
        // The walk runs backwards because erasing shifts only the later items, which have been
        // visited. Kept items lose their mark here, ready for the next frame's matching.
        if (itemList[i].hasSet) {
            itemList[i].hasSet = false;
            continue;
        }
        if (itemList[i].item)
            Engine::Destroy(*itemList[i].item);
        itemList.erase(itemList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    TurnCone();
}

void GameRadarHitman::OnClose() {
    gameObject().SetActive(false);
    // Stops Update from rebuilding the markers that are destroyed next.
    isStart = false;
    ClearMarkers();
}

}  // namespace Tovu::UI
