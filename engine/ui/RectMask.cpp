/*
 * Turns the laid-out corners of a mask's object into a clip rectangle in screen pixels measured
 * from the top left.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

ClipRect RectMask::ScreenClip() const {
    RectTransform* rt = RectOf(gameObject());
    if (!rt)
        return {};
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Corners have y up: at a height of 1080, a top edge at 900 becomes 180.
    float h = static_cast<float>(Screen::height());
    // A zero-sized mask hides everything below it rather than turning clipping off.
    return {x0, h - y1, std::max(x1 - x0, 0.0001f), std::max(y1 - y0, 0.0001f)};
}

}  // namespace Engine::UI
