/*
 * Switches simple images under the root to sliced drawing when border.x is zero or more; a
 * negative value or another type leaves an image unchanged.
 */
#include "ui/match/UiRefs.h"

#include <vector>

#include "engine/ui/Image.h"

namespace Tovu::UI {

void SliceBorderedImages(Engine::GameObject& root) {
    std::vector<Engine::UI::Image*> images;
    root.GetComponentsInChildren(images, true);
    for (Engine::UI::Image* img : images)
        if (img->type == Engine::UI::Image::Type::Simple && img->border.x >= 0)
            img->type = Engine::UI::Image::Type::Sliced;
}

}  // namespace Tovu::UI
