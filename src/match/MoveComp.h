#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class NavMeshAgent;
}

namespace Tovu {

class SurvivorComp;
class HitmanComp;
class JoyBtn;

// Turns the joystick's three events into movement of the one character the player controls:
// direction from the handle offset, speed fixed by the character, walls stop it (the move goes
// over the navigation mesh).
class MoveComp : public Engine::Component {
public:
    Engine::Vector3 moveDirection{0, 0, 0};
    bool inMove = false;
    float moveSpeed = 1;
    bool isStopMove = false;
    Engine::NavMeshAgent* navMeshAgent = nullptr;
    SurvivorComp* survivorComp = nullptr;
    HitmanComp* hitmanComp = nullptr;
    bool isFrist = true;

    // moveSpeed = baseSpeed × AIMoveSpeed.
    void Init(SurvivorComp* survivor, HitmanComp* hitman, float baseSpeed);

    // The joystick's events: touch down, touch move (x, y finger movement; z, w handle offset
    // from the centre), touch up.
    void OnTouchDown();
    void OnTouchMove(const Engine::Vector4& move);
    void OnTouchUp();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    bool subscribed_ = false;
    Engine::Ref<JoyBtn> joystick_;
    int downId_ = 0, moveId_ = 0, upId_ = 0;
};

}  // namespace Tovu
