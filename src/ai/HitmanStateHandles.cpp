/*
 * Carries out the hitman's B2 states once HitmanAIComp has picked one. The gate and box handles
 * choose a new point after a walk ends, the chase re-aims on a countdown, and the two return
 * handles go straight back to B1. Gate, box and chase must be given their object after Enter,
 * which clears it.
 */
#include "ai/HitmanStateHandles.h"

#include <cmath>

#include "ai/SurvivorStateHandles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Tovu {

using Engine::Vector3;

void HitmanHandleB2DoorWander::Enter() {
    doorComp.reset();
    targetPos = Vector3(0, 0, 0);
    delay = DELAY;
}

void HitmanHandleB2DoorWander::InitDoorComp(Engine::GameObject& door) {
    doorComp = &door;
    randIdx = 0;
    AIChildPositions(door, "Wander", wanderList);
    if (wanderList.empty())
        return;  // a gate without wander points: stay where the hitman is
    targetPos = wanderList[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(wanderList.size())))];
    gameComp->StopMove(false);
    ai->SetDestination(targetPos);
}

void HitmanHandleB2DoorWander::Update(float delta) {
    if (!gameComp->IsMoveEnd())
        return;
    // Counted only while the hitman stands still, so DELAY is the rest between two walks and not
    // the time from one choice to the next.
    delay -= delta;
    if (delay < 0) {
        delay = DELAY;
        if (wanderList.empty())
            return;
        targetPos = wanderList[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(wanderList.size())))];
        gameComp->StopMove(false);
        ai->SetDestination(targetPos);
    }
}

void HitmanHandleB2DoorWander::Exit() {
    Enter();
}

void HitmanHandleB2BoxWander::Enter() {
    boxTriggerComp.reset();
}

void HitmanHandleB2BoxWander::Update(float) {
    if (gameComp->IsMoveEnd())
        MoveWander();
}

void HitmanHandleB2BoxWander::Exit() {
    boxTriggerComp.reset();
}

void HitmanHandleB2BoxWander::MoveWander() {
    Engine::GameObject* box = boxTriggerComp.get();
    if (!box)
        return;
    // A random distance and a random heading in radians give a point on the ring round the box.
    // With r 3 and heading 1.57 the target is about (b.x + 3, 0, b.z).
    const float r = Engine::Random::Range(BOX_MIN_RADIUS, BOX_MAX_RADIUS);
    const float heading = Engine::Random::value() * 6.2831853f;
    const Vector3 b = box->transform().position();
    gameComp->StopMove(false);
    ai->SetDestination(Vector3(b.x + r * std::sin(heading), 0, b.z + r * std::cos(heading)));
}

void HitmanHandleB2OtherReturn::Update(float) {
    ai->ChangeToB1State();
}

void HitmanHandleB2SurvivorChase::Enter() {
    survivorComp.reset();
}

void HitmanHandleB2SurvivorChase::Update(float delta) {
    randomTimer -= delta;
    Engine::GameObject* s = survivorComp.get();
    // Tested before the countdown: a survivor that is gone or beyond the view radius ends the
    // chase, while one exactly at the radius is still followed.
    if (!s ||
        Engine::Vec3::Distance(s->transform().position(), ai->position()) > ai->viewRadius()) {
        ai->ChangeToB1State();
    } else if (randomTimer < 0) {
        randomTimer = Engine::Random::Range(1.0f, 2.0f);
        ChangeTarget();
    }
}

void HitmanHandleB2SurvivorChase::Exit() {
    survivorComp.reset();
}

void HitmanHandleB2SurvivorChase::ChangeTarget() {
    if (Engine::GameObject* s = survivorComp.get()) {
        gameComp->StopMove(false);
        ai->SetDestination(s->transform().position());
    }
}

void HitmanHandleB2SurvivorReturn::Update(float) {
    ai->ChangeToB1State();
}

}  // namespace Tovu
