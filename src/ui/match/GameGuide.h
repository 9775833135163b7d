#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace Tovu::UI {

// A picture guide of the second and third tutorial matches; dismissing it starts the clock.
class GameGuide : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> image1, image2, image3, UIRoot;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::Tween> sequence;
    void Show();
    void Hide();
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
};

}  // namespace Tovu::UI
