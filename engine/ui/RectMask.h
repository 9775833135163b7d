#pragma once
#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

namespace Engine::UI {

// Clips everything below it to its rectangle (the screen-aligned box around it when rotated);
// pointer hits outside it miss the clipped elements too. Scroll views put one on their viewport.
class RectMask : public Component {
public:
    ClipRect ScreenClip() const;
};

}  // namespace Engine::UI
