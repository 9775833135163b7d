#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {

// The survivors' status icons: one per survivor of the match, packed towards the end of the row
// that the template lays out for the most survivors.
class CharacterStatus : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> statusIcons;
    std::vector<Engine::UI::SpritePtr> statSp;  // 0 normal, 1 being cured, 2 unused, 3 dead
    int killCount = 0;
    // Survivors in this match (the player's survivor first); the rest of the icons hide.
    int survivorCount = 4;
    void Init();
    void SetSurvivorCount(int count);
    int shownIcons() const;
    void SetStatus(int index, int status);
    void Load(Engine::FieldReader& fields) override;

private:
    std::vector<Engine::Vector2> slots_;  // the template's icon places, taken on first use
};

}  // namespace Tovu::UI
