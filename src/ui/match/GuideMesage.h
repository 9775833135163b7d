/*
 * Declares a text box that fades and slides, with one stored tween that Show and Hide replace in
 * turn.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// The sliding tutorial message.
class GuideMesage : public Engine::Component {
public:
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Text> message;
    // Resting anchored position of the text, read once in Awake; each slide ends here.
    Engine::Vector2 originPos{0, 0};
    Engine::Ref<Engine::UI::RectTransform> layoutRect;
    void Show(const std::string& msg, bool isStay);
    void Hide();
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Tween> sequence_;
};

}  // namespace Tovu::UI
