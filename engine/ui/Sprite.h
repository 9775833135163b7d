#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace Engine::UI {

// An image for the UI: a bitmap with its name and, for nine-slice drawing, the widths of its
// fixed borders in pixels (left, bottom, right, top). One canvas unit is one sprite pixel at
// native size.
struct Sprite {
    std::string name;
    std::shared_ptr<Bitmap> texture;
    Vector4 border{0, 0, 0, 0};

    float width() const { return texture ? static_cast<float>(texture->width) : 0.0f; }
    float height() const { return texture ? static_cast<float>(texture->height) : 0.0f; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

namespace Sprites {
// The sprite at a resource path ("UI/RankSprite/7"), decoded once and cached. A path that
// names no image gives null, logged as a warning: the image that shows it draws nothing.
SpritePtr Load(std::string_view path);
// A sprite made in code (generated icons, render targets).
SpritePtr FromBitmap(std::string name, std::shared_ptr<Bitmap> bitmap, Vector4 border = {});
void ClearCache();
}  // namespace Sprites

}  // namespace Engine::UI
