#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace Engine {
class Component;
class FieldReader;
class GameObject;
class Transform;
}  // namespace Engine

namespace Tovu {

// The match's pools of footprints and speed trails: a shown effect is taken from its pool (or
// made from its template) and comes back when it has faded, so a running match makes none.
// Pooled objects live under the match controller, inactive, and go with the level scene.
class EffectPools {
public:
    // Scene data of the match controller.
    const Engine::Template* footTemplate = nullptr;
    std::vector<Engine::Color> footColors;  // per character id, the last for ids beyond
    std::vector<std::string> footTextures;  // texture resource paths, likewise
    const Engine::Template* sp_speedUp = nullptr;

    std::vector<Engine::GameObject*> footPool;
    std::vector<Engine::GameObject*> speedUpPool;

    void Load(Engine::FieldReader& fields);
    // `parent` holds the pooled objects; called before any effect is shown.
    void Init(Engine::Transform& parent);

    // A footprint of `characterId` where `trans` stands.
    void ShowFoot(const Engine::Transform& trans, int characterId);
    void RecoverFoot(Engine::GameObject& foot);
    // A speed trail where `trans` stands, its particles playing.
    void ShowSpeedUp(const Engine::Transform& trans);
    void RecoverSpeedUp(Engine::GameObject& speedUp);

private:
    Engine::Transform* parent_ = nullptr;
    std::vector<Engine::Component*> particleScratch_;
};

}  // namespace Tovu
