#pragma once
#include <functional>
#include <utility>

#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/AnayticsManager.h"

// What the home screen's views share: the progress model and analytics they read, and the
// small steps every view repeats.
namespace Tovu::UI::HomeUi {

inline DB::GameDataMan& Data() {
    return DB::GameDataMan::Instance();
}

inline AnayticsManager& Analytics() {
    return AnayticsManager::Instacce();
}

// Shows `sprite` at its own pixel size.
inline void ShowSprite(Engine::UI::Image* image, const Engine::UI::SpritePtr& sprite) {
    if (!image)
        return;
    image->sprite = sprite;
    image->SetNativeSize();
}

}  // namespace Tovu::UI::HomeUi
