/*
 * Turns joystick events into movement of the player's character. The touch handlers only record
 * whether a finger is down and which way it pulls, and switch the animation; Update does the
 * moving through the nav mesh agent. Init supplies the character and speed, with the survivor
 * taking precedence if both are set. Listening to the joystick can begin late or be renewed, so
 * Update retries Subscribe until it holds a live one.
 */
#include "match/MoveComp.h"

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/JoyBtn.h"
#include "match/Parameters.h"
#include "match/SurvivorComp.h"

namespace Tovu {

void MoveComp::Init(SurvivorComp* survivor, HitmanComp* hitman, float baseSpeed) {
    survivorComp = survivor;
    hitmanComp = hitman;
    // Worked out once here, so a later change of the AIMoveSpeed parameter does not reach a
    // character already set up.
    moveSpeed = baseSpeed * Parameters::Get().AIMoveSpeed;
}

void MoveComp::Start() {
    navMeshAgent = gameObject().GetComponentInChildren<Engine::NavMeshAgent>(true);
    Subscribe();
}

void MoveComp::OnDestroy() {
    Unsubscribe();
}

void MoveComp::Subscribe() {
    if (subscribed_ && !joystick_)
        subscribed_ = false;  // the joystick went away; a new one may come
    JoyBtn* joy = JoyBtn::Instance();
    if (!joy || subscribed_)
        return;
    // The listeners hold a checked reference, not a bare this, so an event arriving after the
    // component is gone does nothing.
    Engine::Ref<MoveComp> self(this);
    downId_ = joy->onTouchDown.AddListener([self] {
        if (self)
            self->OnTouchDown();
    });
    moveId_ = joy->onTouchMove.AddListener([self](Engine::Vector4 v) {
        if (self)
            self->OnTouchMove(v);
    });
    upId_ = joy->onTouchUp.AddListener([self] {
        if (self)
            self->OnTouchUp();
    });
    joystick_ = joy;
    subscribed_ = true;
}

void MoveComp::Unsubscribe() {
    if (!subscribed_)
        return;
    // The stick may have gone first, taking its listener lists with it; then only the flag needs
    // clearing.
    if (JoyBtn* joy = joystick_.get()) {
        joy->onTouchDown.RemoveListener(downId_);
        joy->onTouchMove.RemoveListener(moveId_);
        joy->onTouchUp.RemoveListener(upId_);
    }
    subscribed_ = false;
}

void MoveComp::OnTouchDown() {
    // Recorded even while movement is stopped, so a finger still down when the stop is lifted
    // moves the character at once.
    inMove = true;
    if (isStopMove)
        return;
    if (survivorComp) {
        // A survivor busy curing keeps its animation; Run here and Idle on release would cut it
        // off.
        if (survivorComp->survivorState != SurvivorState::START_CURE)
            survivorComp->PlayAnim("Run");
    } else if (hitmanComp) {
        hitmanComp->PlayAnim("Run");
    }
    GamePlayComp* gp = GamePlayComp::Instance();
    if (gp)
        gp->ShowGuideArrow(false);
    if (isFrist) {
        isFrist = false;
        if (gp)
            gp->GuideMoment("firstTouch");
    }
}

void MoveComp::OnTouchMove(const Engine::Vector4& move) {
    // Only the direction of the handle counts: every pull moves at the character's speed.
    moveDirection = Engine::Vec3::Normalized({move.z, 0, move.w});
}

void MoveComp::OnTouchUp() {
    inMove = false;
    if (isStopMove)
        return;
    if (survivorComp) {
        if (survivorComp->survivorState != SurvivorState::START_CURE)
            survivorComp->PlayAnim("Idle");
    } else if (hitmanComp) {
        hitmanComp->PlayAnim("Idle");
    }
    // Clears leftover physics velocity so the character does not slide on after release.
    if (auto* body = gameObject().GetComponentInChildren<Engine::Rigidbody>(true))
        body->ZeroVelocity();
}

void MoveComp::Update() {
    // The match HUD, and its joystick, may come after the character: listen once it is there.
    if (!subscribed_ || !joystick_)
        Subscribe();
    if (isStopMove || !inMove || !navMeshAgent || !navMeshAgent->isActiveAndEnabled())
        return;
    // Scaling by frame time keeps the speed independent of the frame rate: 0.02 seconds at speed 5
    // is a step of 0.1.
    navMeshAgent->Move(moveDirection * (Engine::Time::deltaTime() * moveSpeed));
    // A near-zero direction gives no heading to look along, so the character keeps its last one.
    if (Engine::Vec3::SqrMagnitude(moveDirection) > 1e-8f)
        transform().SetRotation(Engine::Quat::LookRotation(moveDirection));
    if (GamePlayComp* gp = GamePlayComp::Instance())
        gp->ShowGuideArrow(false);
    MsgDispatcher::Send(MsgType::HideGuideGesture);
}

}  // namespace Tovu
