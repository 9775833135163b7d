/*
 * Carries out the survivor's B2 states and holds two position helpers, one of which the hitman's
 * gate handle shares. SurvivorAIComp switches to a handle and then, for a gate, box or cure,
 * passes it the object, which sets the destination. Update then watches for arrival, a lost target
 * or the hitman's distance, and usually ends by calling ChangeToB1State. An escape through the
 * gate ends differently, by setting isWin, which stops the AI's Tick.
 */
#include "ai/SurvivorStateHandles.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Tovu {

using Engine::Vector3;

// Copies the positions of the direct children of the named group. The list is emptied first, so a
// door without that group yields an empty list and never the points of an earlier door.
void AIChildPositions(Engine::GameObject& door, const char* childName, std::vector<Vector3>& out) {
    out.clear();
    Engine::Transform* group = door.transform().Find(childName);
    if (!group)
        return;
    for (Engine::Transform* child : group->children())
        out.push_back(child->position());
}

// Height is ignored so that a target above or below the bot can still count as reached: (0, 5, 0)
// and (3, 0, 4) are 5 apart.
float AIFlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// B2 DoorWander

void SurvivorHandleB2DoorWander::Enter() {
    targetPos = Vector3(0, 0, 0);
    delay = DELAY;
}

void SurvivorHandleB2DoorWander::InitDoorComp(Engine::GameObject& door) {
    doorComp = &door;
    AIChildPositions(door, "Wander", wanderList);
    if (wanderList.empty())
        return;  // a gate without wander points: stay where the bot is
    randIdx = Engine::Random::Range(0, static_cast<int>(wanderList.size()));
    targetPos = wanderList[static_cast<std::size_t>(randIdx)];
    ai->Resume();
    ai->SetDestination(targetPos);
}

void SurvivorHandleB2DoorWander::Update(float delta) {
    // The delay runs only while the bot stands still, so walking time is not part of the rest.
    if (!gameComp->IsMoveEnd())
        return;
    delay -= delta;
    if (delay < 0) {
        delay = DELAY;
        if (wanderList.empty())
            return;
        randIdx = Engine::Random::Range(0, static_cast<int>(wanderList.size()));
        targetPos = wanderList[static_cast<std::size_t>(randIdx)];
        ai->Resume();
        ai->SetDestination(targetPos);
    }
}

void SurvivorHandleB2DoorWander::Exit() {
    targetPos = Vector3(0, 0, 0);
    delay = DELAY;
}

// B2 DoorEscape

void SurvivorHandleB2DoorEscape::Enter() {
    targetPos = Vector3(0, 0, 0);
}

void SurvivorHandleB2DoorEscape::InitDoorComp(Engine::GameObject& door) {
    doorComp = &door;
    AIChildPositions(door, "Exit", targetList);
    if (targetList.empty())
        return;
    targetPos = targetList[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(targetList.size())))];
    ai->Resume();
    ai->SetDestination(targetPos);
}

void SurvivorHandleB2DoorEscape::Update(float) {
    // The list is checked because with no exit points targetPos stays at the origin, and a bot
    // passing there would count as escaped.
    if (!targetList.empty() && AIFlatDistance(ai->position(), targetPos) < 0.2f)
        ai->isWin = true;
}

void SurvivorHandleB2DoorEscape::Exit() {
    targetPos = Vector3(0, 0, 0);
}

// B2 BoxTrigger

void SurvivorHandleB2BoxTrigger::InitBoxTriggerComp(Engine::GameObject& box) {
    boxTriggerComp = &box;
    isMoving = true;
    ai->Resume();
    ai->SetDestination(box.transform().position());
}

void SurvivorHandleB2BoxTrigger::Update(float) {
    if (!isMoving)
        return;
    Engine::GameObject* box = boxTriggerComp.get();
    if (!box) {  // the box went away while the bot walked to it
        isMoving = false;
        ai->ChangeToB1State();
        return;
    }
    // The end of the walk also counts as arrival, so a bot whose path stops short of 1.2 units
    // still opens the box and does not wait there for good.
    if (AIFlatDistance(ai->position(), box->transform().position()) < 1.2f ||
        gameComp->IsMoveEnd()) {
        isMoving = false;
        gameComp->PlayOpenAnim(*box);
        gameComp->AddOwnKey();
        ai->ChangeToB1State();
    }
}

// B2 SurvivorCure

void SurvivorHandleB2SurvivorCure::Enter() {
    targetPos = Vector3(0, 0, 0);
    inMoving = true;
}

void SurvivorHandleB2SurvivorCure::InitSurvivorComp(Engine::GameObject& fallen) {
    survivorComp = &fallen;
    // The position is taken once. Arrival is measured against this point, even if the fallen
    // survivor is moved later.
    targetPos = fallen.transform().position();
    ai->Resume();
    ai->SetDestination(targetPos);
    inMoving = true;
}

void SurvivorHandleB2SurvivorCure::Update(float) {
    if (!inMoving)
        return;
    Engine::GameObject* fallen = survivorComp.get();
    if (!fallen) {
        inMoving = false;
        ai->ChangeToB1State();
        return;
    }
    if (AIFlatDistance(ai->position(), targetPos) < 0.3f) {
        inMoving = false;
        // Asked on arrival, since another survivor may have begun the cure during the walk.
        if (gameComp->HasCurer(*fallen)) {
            ai->ChangeToB1State();
            return;
        }
        // From here inMoving is false and this handle does nothing more; a later state change
        // takes the bot out of the cure.
        gameComp->SetSurvivorState(AIStates::kSurvivorStartCure);
        gameComp->StartCure(*fallen);
        gameComp->StartBeCure(*fallen);
    }
}

void SurvivorHandleB2SurvivorCure::Exit() {
    targetPos = Vector3(0, 0, 0);
    inMoving = false;
}

// B2 OtherReturn

void SurvivorHandleB2OtherReturn::Update(float) {
    ai->ChangeToB1State();
}

// B2 HitmanEscape

void SurvivorHandleB2HitmanEscape::Enter() {
    ChangeTarget();
}

// Picks a point one view radius away, up to 120 degrees either side of the direction straight away
// from the hitman. With the hitman at the origin, the bot at (5, 0, 0), an offset of -30 and a
// view radius of 10, theta is 90, phi is 60 degrees and the target is about (13.7, 0, 5).
void SurvivorHandleB2HitmanEscape::ChangeTarget() {
    const Vector3 pos = ai->position();
    const Vector3 d =
        Engine::Vec3::Normalized(Engine::Vec3::Flat(pos - gameComp->HitmanPosition()));
    // Signed angle about the up axis from (0, 0, 1) to d.
    const float theta = std::atan2(d.x, d.z) * 57.29578f;
    // The integer upper bound is exclusive, so 121 allows an offset of 120. The last factor turns
    // degrees into radians for sin and cos.
    const float phi = (theta + static_cast<float>(Engine::Random::Range(-120, 121))) * 0.01745329f;
    const float r = ai->viewRadius();
    ai->Resume();
    ai->SetDestination(Vector3(pos.x + r * std::sin(phi), 0, pos.z + r * std::cos(phi)));
}

void SurvivorHandleB2HitmanEscape::Update(float) {
    // HasHitman is tested first, so the position is not asked for when there is no hitman.
    if (!gameComp->HasHitman() ||
        Engine::Vec3::Distance(ai->position(), gameComp->HitmanPosition()) > ai->viewRadius()) {
        ai->ChangeToB1State();
    } else if (gameComp->IsMoveEnd()) {
        ChangeTarget();
    }
}

// B2 HitmanProvoke

void SurvivorHandleB2HitmanProvoke::Enter() {
    // Heads for where the hitman stands now; the destination is not updated as he moves.
    ai->Resume();
    ai->SetDestination(gameComp->HitmanPosition());
}

void SurvivorHandleB2HitmanProvoke::Update(float) {
    if (!gameComp->HasHitman()) {
        ai->Stop();
        ai->ChangeToB1State();
        return;
    }
    const float d = Engine::Vec3::Distance(ai->position(), gameComp->HitmanPosition());
    // With a view radius of 10 the bot halts once it is closer than 6 and stays in this state.
    // Between that and the hitman's scan radius it keeps walking, and beyond the scan radius it
    // gives up.
    if (d < 0.6f * ai->viewRadius()) {
        ai->Stop();
    } else if (d > gameComp->HitmanScanRadius()) {
        ai->Stop();
        ai->ChangeToB1State();
    }
}

// B2 HitmanReturn: registered for completeness; 108 is handled inside ChangeToB2HitmanState.

void SurvivorHandleB2HitmanReturn::Update(float) {
    ai->ChangeToB1State();
}

}  // namespace Tovu
