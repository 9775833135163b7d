#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace Engine {
class Component;
class FieldReader;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Tovu {

// The match's pools of effects: footprints, speed trails and the one-off hits, falls, stuns,
// box bursts and cures. Every pool is filled when the match loads, a shown effect is taken from
// its pool (or made from its template) and comes back when it has faded, so the hunt builds no
// objects. Pooled objects live under the match controller, inactive, and go with the level scene.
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
    // Makes ahead what a busy match has alive at once, for the footprints, the speed trails
    // and each of `effects`.
    void Fill(std::initializer_list<const Engine::Template*> effects);

    // One of `effect`, active under `parent` (local origin, scale 1, its particles restarted).
    Engine::GameObject* TakeEffect(const Engine::Template* effect, Engine::Transform& parent);
    // Takes `go` back into the pool of `effect` and clears the reference.
    void ReturnEffect(const Engine::Template* effect, Engine::Ref<Engine::GameObject>& go);

    // A footprint of `characterId` where `trans` stands.
    void ShowFoot(const Engine::Transform& trans, int characterId);
    void RecoverFoot(Engine::GameObject& foot);
    // A speed trail where `trans` stands, its particles playing.
    void ShowSpeedUp(const Engine::Transform& trans);
    void RecoverSpeedUp(Engine::GameObject& speedUp);

private:
    struct EffectPool {
        const Engine::Template* effect = nullptr;
        std::vector<Engine::GameObject*> free;
    };
    EffectPool* PoolOf(const Engine::Template* effect);
    void RestartParticles(Engine::GameObject& go);

    Engine::Transform* parent_ = nullptr;
    std::vector<EffectPool> effectPools_;
    std::vector<Engine::ParticleSystem*> particleScratch_;
};

}  // namespace Tovu
