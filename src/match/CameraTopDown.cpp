#include "match/CameraTopDown.h"

#include "engine/core/GameObject.h"
#include "match/GamePlayComp.h"

namespace Tovu {

CameraTopDown::CameraTopDown()
    : offsetPos(0, 10, -8), winLoseOffset(0, 4, -3.7f), survivorOffset(0, 2.4f, -3.9f) {}

void CameraTopDown::Init(Engine::GameObject& character, GamePlayComp& controller) {
    player = &character;
    gamePlayComp = &controller;
    init = true;
}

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
    if (!init || !gamePlayComp || gamePlayComp->gameState != GamePlayComp::STATE::HUNTER)
        return;
    transform().SetEulerAngles({55, 0, 0});
    if (Engine::GameObject* p = player.get()) {
        // A fixed 10 % of the way each frame: the follow is frame-rate dependent by design.
        Engine::Vector3 to = p->transform().position() + offsetPos;
        Engine::Vector3 from = transform().position();
        transform().SetPosition(from + (to - from) * 0.1f);
    }
}

}  // namespace Tovu
