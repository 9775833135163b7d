/*
 * Moves the camera rig after the player during the hunt and reports the player's position to the
 * renderer. Init must supply the character and the controller first; until then LateUpdate only
 * clears the see-through point. The other position helpers just compute targets for callers and
 * move nothing.
 */
#include "match/CameraTopDown.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "match/GamePlayComp.h"

namespace Tovu {

namespace {
// The middle of a character's body: what the walls open around.
constexpr float kBodyHeight = 0.8f;
}  // namespace

CameraTopDown::CameraTopDown()
    : offsetPos(0, 10, -8), winLoseOffset(0, 4, -3.7f), survivorOffset(0, 2.4f, -3.9f) {}

void CameraTopDown::Load(Engine::FieldReader& f) {
    f.Read("offsetPos", offsetPos);
    f.Read("winLoseOffset", winLoseOffset);
    f.Read("survivorOffset", survivorOffset);
    f.Read("pitch", pitch);
    f.Read("followSharpness", followSharpness);
    // Written as a negation so that NaN is rejected too. Zero would freeze the follow, and a
    // negative value would push the camera away from its target.
    if (!(followSharpness > 0)) {
        f.Error("followSharpness", "must be above 0 (per second)");
        followSharpness = 6.32f;
    }
}

void CameraTopDown::Awake() {
    // The rig starts looking down as it will during the hunt.
    transform().SetEulerAngles({pitch, 0, 0});
}

void CameraTopDown::Init(Engine::GameObject& character, GamePlayComp& controller) {
    player = &character;
    gamePlayComp = &controller;
    init = true;
}

// The offset is added along the world axes, so the target's own rotation does not swing the camera
// around.
Engine::Vector3 CameraTopDown::CameraTransfromTo(const Engine::Transform& t) const {
    return t.position() + offsetPos;
}

Engine::Vector3 CameraTopDown::CameraWinLoseTransfromTo(const Engine::Transform& t) const {
    return t.position() + winLoseOffset;
}

Engine::Vector3 CameraTopDown::SurvivorCameraTransfromTo(const Engine::Transform& t) const {
    return t.position() + survivorOffset;
}

void CameraTopDown::LateUpdate() {
    Engine::GameObject* p = player.get();
    auto& render = gameObject().world().GetSystem<Engine::RenderSystem>();
    if (init && p) {
        const Engine::Vector3 body = p->transform().position() + Engine::Vector3(0, kBodyHeight, 0);
        render.SetSeeThrough(&body, 1);
    } else {
        // Without a character the point is cleared, so walls do not stay open around an old
        // position.
        render.SetSeeThrough(nullptr, 0);
    }
    // Comes after the see-through update, which has to run in the other states as well.
    if (!init || !gamePlayComp || gamePlayComp->gameState != GamePlayComp::STATE::HUNTER)
        return;
    transform().SetEulerAngles({pitch, 0, 0});
    if (p) {
        // Exponential smoothing: the same share of the way per second at any frame rate.
        const float k = 1.0f - std::exp(-followSharpness * Engine::Time::deltaTime());
        // With the default sharpness, a frame of 1/60 second closes about 10 % of the gap and one
        // of 1/30 about 19 %, the same as two short frames (1 - 0.9 * 0.9).
        const Engine::Vector3 to = p->transform().position() + offsetPos;
        const Engine::Vector3 from = transform().position();
        transform().SetPosition(from + (to - from) * k);
    }
}

void CameraTopDown::OnDisable() {
    // Once disabled, the rig no longer refreshes the point, so the last one is removed here,
    // provided the render system is found.
    if (auto* render = gameObject().world().FindSystem<Engine::RenderSystem>())
        render->SetSeeThrough(nullptr, 0);
}

}  // namespace Tovu
