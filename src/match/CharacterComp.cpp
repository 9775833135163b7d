/*
 * Caches the parts of a character object, hands its speed to whatever moves it, and borrows
 * effects from the match controller's pools. The agent and the player's input hold copies of the
 * speed, so the shoes code calls UpdateSpeed each time it changes addMoveSpeed. PickShoes and
 * StepShoes work as a pair: one adds the bonus and starts a timer, the other counts it down and
 * takes the bonus off.
 */
#include "match/CharacterComp.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "match/CharacterLooks.h"
#include "match/GamePlayComp.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"

namespace Tovu {

void CharacterComp::Awake() {
    Engine::GameObject& go = gameObject();
    navMeshAgent = go.GetComponentInChildren<Engine::NavMeshAgent>(true);
    animator = Looks::FindAnimator(go);
    rigidBody = go.GetComponentInChildren<Engine::Rigidbody>(true);
    if (Engine::Transform* c = transform().Find("Cylinder"))
        cylinder = &c->gameObject();
    if (Engine::Transform* m = transform().Find("Model"))
        model_ = &m->gameObject();
    lastPos = transform().position();
}

GamePlayComp* CharacterComp::Controller() const {
    return gamePlayComp ? gamePlayComp : GamePlayComp::Instance();
}

Engine::GameObject* CharacterComp::TakeEffect(EffectField effect, Engine::Transform& parent) const {
    GamePlayComp* gp = Controller();
    // The member pointer picks the template out of whichever controller was found, and that
    // template is also the key of the pool.
    return gp ? gp->pools.TakeEffect(gp->*effect, parent) : nullptr;
}

void CharacterComp::ReturnEffect(EffectField effect, Engine::Ref<Engine::GameObject>& ref) const {
    if (GamePlayComp* gp = Controller())
        gp->pools.ReturnEffect(gp->*effect, ref);
    else
        Looks::DestroyEffect(ref);
}

void CharacterComp::UpdateSpeed() {
    float speed = (moveBaseSpeed + addMoveSpeed) * Parameters::Get().AIMoveSpeed;
    if (navMeshAgent)
        navMeshAgent->speed = speed;
    if (!isAI && moveComp)
        moveComp->moveSpeed = speed;
}

void CharacterComp::StopMove(bool stop) {
    if (navMeshAgent && navMeshAgent->enabled())
        navMeshAgent->isStopped = stop;
}

void CharacterComp::SetInputFrozen(bool frozen) {
    if (isAI)
        return;
    // Awake does not fetch this component, so it is looked up at the first need and kept.
    if (!moveComp)
        moveComp = GetComponent<MoveComp>();
    if (moveComp)
        moveComp->isStopMove = frozen;
}

void CharacterComp::ZeroDrift() {
    if (rigidBody)
        rigidBody->ZeroVelocity();
}

void CharacterComp::PickShoes() {
    const Parameters& p = Parameters::Get();
    if (!inShoesAddSpeed) {
        // The setting is a percentage: 20 adds 0.2 to the sum, and a second pair leaves it at 0.2.
        addMoveSpeed += p.shoesAddSpeed / 100.0f;
        UpdateSpeed();
    }
    inShoesAddSpeed = true;
    shoesAddSpeedTimer = p.shoesAddSpeedTime;
}

void CharacterComp::StepShoes(float dt) {
    if (!inShoesAddSpeed)
        return;
    shoesAddSpeedTimer -= dt;
    if (shoesAddSpeedTimer < 0) {
        inShoesAddSpeed = false;
        // Takes off the same share PickShoes added; the clamp stops rounding from leaving a small
        // negative bonus.
        addMoveSpeed = std::max(0.0f, addMoveSpeed - Parameters::Get().shoesAddSpeed / 100.0f);
        UpdateSpeed();
    }
}

}  // namespace Tovu
