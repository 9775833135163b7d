#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {

// The survivors' status icons.
class CharacterStatus : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> statusIcons;
    std::vector<Engine::UI::SpritePtr> statSp;  // 0 normal, 1 being cured, 2 unused, 3 dead
    int killCount = 0;
    void Init();
    void SetStatus(int index, int status);
    void Load(Engine::FieldReader& fields) override;
};

}  // namespace Tovu::UI
