#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Tovu::UI {

// The count-in before play: three numbers and the start sign over a flash, then OnGameReady
// (4 s). While it runs it stands just above the player's head on screen, or under his feet when
// the HUD's top bar leaves no room above.
class ReadyCountDown : public Engine::Component {
public:
    float headHeight = 2.0f;  // world units from the player's feet to the top of his head
    float gap = 12;           // UI units between the player and the digits
    float clearTop = 200;     // UI units at the top of the screen kept for the HUD's bar
    static constexpr float kSeconds = 4;
    // Degrees an element turns while it shrinks away.
    static constexpr float kExitTurn = 45;
    std::vector<Engine::Ref<Engine::GameObject>> elements;  // four elements, then the flash
    Engine::Ref<Engine::Tween> sequence;
    void Init();
    bool running() const { return sequence && sequence->isActive(); }
    void Load(Engine::FieldReader& fields) override;
    void LateUpdate() override;

private:
    void StandByThePlayer();
};

}  // namespace Tovu::UI
