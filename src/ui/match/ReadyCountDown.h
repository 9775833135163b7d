#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Tovu::UI {

// The count-in before play: three numbers and the start sign, then OnGameReady (4 s).
class ReadyCountDown : public Engine::Component {
public:
    static constexpr float kSeconds = 4;
    // Degrees an element turns while it shrinks away.
    static constexpr float kExitTurn = 45;
    std::vector<Engine::Ref<Engine::GameObject>> elements;  // four elements, then the flash
    Engine::Ref<Engine::Tween> sequence;
    void Init();
    bool running() const { return sequence && sequence->isActive(); }
    void Load(Engine::FieldReader& fields) override;
};

}  // namespace Tovu::UI
