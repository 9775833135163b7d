/*
 * Declares the handles behind the hitman's B2 states, one class for each. HitmanAIComp fills in
 * the target fields right after switching state, so they are public.
 */
#pragma once
#include <vector>

#include "ai/HitmanAIComp.h"
#include "engine/core/Object.h"

namespace Tovu {

// Prowls between the wander points of a seen gate.
class HitmanHandleB2DoorWander final : public IHitmanStateHandle {
public:
    // Rest in seconds between two walks.
    static constexpr float DELAY = 2.0f;
    void Enter() override;
    void Update(float delta) override;
    void Exit() override;
    void InitDoorComp(Engine::GameObject& door);
    Engine::Ref<Engine::GameObject> doorComp;
    int randIdx = 0;
    std::vector<Engine::Vector3> wanderList;
    Engine::Vector3 targetPos{0, 0, 0};
    float delay = DELAY;
};

// Circles a seen closed box at 2 to 5 units.
class HitmanHandleB2BoxWander final : public IHitmanStateHandle {
public:
    static constexpr float BOX_MAX_RADIUS = 5;
    static constexpr float BOX_MIN_RADIUS = 2;
    void Enter() override;
    void Update(float delta) override;
    void Exit() override;
    void MoveWander();
    // Set after Enter. While it is empty, MoveWander chooses no destination.
    Engine::Ref<Engine::GameObject> boxTriggerComp;
};

// Lasts a single update, which returns the hitman to B1 and so restarts both countdowns.
class HitmanHandleB2OtherReturn final : public IHitmanStateHandle {
public:
    void Update(float delta) override;
};

// Follows a seen survivor, re-aiming every 1 to 2 seconds.
class HitmanHandleB2SurvivorChase final : public IHitmanStateHandle {
public:
    void Enter() override;
    void Update(float delta) override;
    void Exit() override;
    void ChangeTarget();
    Engine::Ref<Engine::GameObject> survivorComp;
    // Countdown to the next re-aim, drawn afresh from 1 to 2 when a chase begins.
    float randomTimer = 1;
};

// Gives up on a seen survivor: the B1 change restarts the enemy countdown, which holds off the
// next search.
class HitmanHandleB2SurvivorReturn final : public IHitmanStateHandle {
public:
    void Update(float delta) override;
};

}  // namespace Tovu
