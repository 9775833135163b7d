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

// The match camera rig: follows the player's character from above during the hunt (after every
// Update); in other states only the controller's glides move it. The follow closes the same
// share of the distance per second at any frame rate. Throughout the match it tells the
// renderer where the player stands, so walls between the camera and him open up.
//
// Template fields (defaults in brackets): "offsetPos" [0, 10, -8] the follow offset, "pitch"
// [55] degrees the camera looks down during the hunt, "followSharpness" [6.32] per second (the
// share closed in a second is 1 - e^-sharpness: 6.32 is 10 % per frame at 60 frames per
// second), "winLoseOffset" [0, 4, -3.7], "survivorOffset" [0, 2.4, -3.9].
class CameraTopDown : public Engine::Component {
public:
    CameraTopDown();

    bool init = false;
    Engine::Ref<Engine::GameObject> player;
    Engine::Vector3 offsetPos;
    GamePlayComp* gamePlayComp = nullptr;
    Engine::Vector3 winLoseOffset;
    Engine::Vector3 survivorOffset;
    float pitch = 55;
    float followSharpness = 6.32f;

    void Init(Engine::GameObject& character, GamePlayComp& controller);
    Engine::Vector3 CameraTransfromTo(const Engine::Transform& t) const;
    Engine::Vector3 CameraWinLoseTransfromTo(const Engine::Transform& t) const;
    Engine::Vector3 SurvivorCameraTransfromTo(const Engine::Transform& t) const;

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace Tovu
