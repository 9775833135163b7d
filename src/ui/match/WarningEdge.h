/*
 * Declares a component that looks up its own image in Awake, so fading works once that has run.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {

// The red screen-edge warning.
class WarningEdge : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> image;
    void Show();
    void Hide();
    void Awake() override;
};

}  // namespace Tovu::UI
