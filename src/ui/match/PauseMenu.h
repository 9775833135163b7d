#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Tovu::UI {

// The small overlay a paused match shows: resume, and the music and sound switches (kept in
// the preference store by the sound manager). The HUD stops and restarts the game time.
class PauseMenu : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> resumeBtn;
    Engine::Ref<Engine::UI::Toggle> musicToggle, soundToggle;
    std::function<void()> onResume;

    // Shows the overlay with the switches as they are stored.
    void Open();
    void Close();
    bool isOpen() const;

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;
};

}  // namespace Tovu::UI
