/*
 * Loads sprites by resource path through a shared cache, and wraps bitmaps made in code as sprites
 * that stay outside it.
 */
#include "engine/ui/Sprite.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/BitmapIO.h"

namespace Engine::UI {

namespace {
// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, SpritePtr, std::less<>>& Cache() {
    static std::map<std::string, SpritePtr, std::less<>> cache;
    return cache;
}
}  // namespace

SpritePtr Sprites::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    SpritePtr result;
    std::string error;
    if (auto file = Resources::SpritePath(path, &error)) {
        if (auto bitmap = LoadBitmap(*file, &error)) {
            auto s = std::make_shared<Sprite>();
            // The name is the part after the last slash: "UI/RankSprite/7" becomes "7".
            auto slash = path.rfind('/');
            s->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
            s->texture = std::make_shared<Bitmap>(std::move(*bitmap));
            result = std::move(s);
        }
    }
    if (!result)
        Log::Warning("sprite \"{}\" not found: {}", path, error);
    // Misses are cached too, so a missing icon is reported once and not searched every frame.
    cache.emplace(std::string(path), result);
    return result;
}

SpritePtr Sprites::FromBitmap(std::string name, std::shared_ptr<Bitmap> bitmap, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(bitmap);
    s->border = border;
    return s;
}

// Sprites still held elsewhere stay alive through their shared pointers. The next Load of a path
// searches again, including paths that failed before.
void Sprites::ClearCache() {
    Cache().clear();
}

}  // namespace Engine::UI
