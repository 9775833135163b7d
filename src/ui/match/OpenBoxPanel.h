#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// The box-opening pointer game.
class OpenBoxPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> pointer;
    Engine::Ref<Engine::UI::Text> curOpenPercent;
    int curPercent = 0;
    Engine::Ref<Engine::Tween> sequence;
    Engine::Ref<Engine::UI::Button> stopButton;
    void Show(int percet);
    void OnBtnStopClick();
    void Hide();
    // The percent one stop at angle `a` adds.
    static int PercentFor(float angle);
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

private:
    void StartSwing();
};

}  // namespace Tovu::UI
