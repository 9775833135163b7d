#pragma once
#include <vector>

#include "ai/SurvivorAIComp.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace Tovu {

// Loiters between the wander points of a seen gate while the gates are shut.
class SurvivorHandleB2DoorWander final : public ISurvivorStateHandle {
public:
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

// Runs out through a seen open gate.
class SurvivorHandleB2DoorEscape final : public ISurvivorStateHandle {
public:
    void Enter() override;
    void Update(float delta) override;
    void Exit() override;
    void InitDoorComp(Engine::GameObject& door);
    Engine::Ref<Engine::GameObject> doorComp;
    std::vector<Engine::Vector3> targetList;
    Engine::Vector3 targetPos{0, 0, 0};
};

// Walks to a seen closed box and opens it.
class SurvivorHandleB2BoxTrigger final : public ISurvivorStateHandle {
public:
    void Update(float delta) override;
    void InitBoxTriggerComp(Engine::GameObject& box);
    Engine::Ref<Engine::GameObject> boxTriggerComp;
    bool isMoving = false;
};

// Walks to a fallen team-mate and cures it.
class SurvivorHandleB2SurvivorCure final : public ISurvivorStateHandle {
public:
    void Enter() override;
    void Update(float delta) override;
    void Exit() override;
    void InitSurvivorComp(Engine::GameObject& fallen);
    Engine::Ref<Engine::GameObject> survivorComp;
    Engine::Vector3 targetPos{0, 0, 0};
    bool inMoving = false;
};

// Goes straight back to calm behaviour.
class SurvivorHandleB2OtherReturn final : public ISurvivorStateHandle {
public:
    void Update(float delta) override;
};

// Runs away from the hitman, within 120 degrees either side of straight away.
class SurvivorHandleB2HitmanEscape final : public ISurvivorStateHandle {
public:
    void Enter() override;
    void Update(float delta) override;
    void ChangeTarget();
};

// Walks up to the hitman and stands near it.
class SurvivorHandleB2HitmanProvoke final : public ISurvivorStateHandle {
public:
    void Enter() override;
    void Update(float delta) override;
};

class SurvivorHandleB2HitmanReturn final : public ISurvivorStateHandle {
public:
    void Update(float delta) override;
};

// The positions of the children of `door`'s child `childName` ("Wander", "Exit").
void AIChildPositions(Engine::GameObject& door, const char* childName,
                      std::vector<Engine::Vector3>& out);
// Distance on the ground plane: arrival checks ignore the small height differences between a
// character standing on the mesh and a point placed at height 0.
float AIFlatDistance(const Engine::Vector3& a, const Engine::Vector3& b);

}  // namespace Tovu
