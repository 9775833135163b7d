#pragma once
#include "engine/core/Component.h"

namespace Engine::UI {

// Opacity and interaction switch for a whole subtree: alpha multiplies into every graphic
// below; with interactable off, widgets below do not react and pointer hits pass through them
// to whatever lies underneath, as they do with blocksRaycasts off.
// Template fields: "alpha", "interactable", "blocksRaycasts".
class CanvasGroup : public Component {
public:
    void Load(FieldReader& fields) override;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// True when no enabled CanvasGroup at or above `go` turns interaction off.
bool GroupsAllowInteraction(const GameObject& go);

}  // namespace Engine::UI
