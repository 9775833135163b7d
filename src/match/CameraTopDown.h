#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tovu {

class GamePlayComp;

// The match camera rig: follows the player's character from above during the hunt (10 % of the
// way per frame, after every Update); in other states only the controller's glides move it.
class CameraTopDown : public Engine::Component {
public:
    CameraTopDown();

    bool init = false;
    Engine::Ref<Engine::GameObject> player;
    Engine::Vector3 offsetPos;
    GamePlayComp* gamePlayComp = nullptr;
    Engine::Vector3 winLoseOffset;
    Engine::Vector3 survivorOffset;

    void Init(Engine::GameObject& character, GamePlayComp& controller);
    Engine::Vector3 CameraTransfromTo(const Engine::Transform& t) const;
    Engine::Vector3 CameraWinLoseTransfromTo(const Engine::Transform& t) const;
    Engine::Vector3 SurvivorCameraTransfromTo(const Engine::Transform& t) const;

    void LateUpdate() override;
};

}  // namespace Tovu
