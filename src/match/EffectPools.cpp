/*
 * Lends out effect objects and takes them back for reuse. Load reads the templates, Init must then
 * set the parent before anything is filled or shown, and Fill makes objects ahead of need.
 * Footprints and speed trails have a pool each, while other effects share a list of pools keyed by
 * template. Taking pops a free object or builds one; returning switches it off and puts it back in
 * its list, so an object in use is in no pool.
 */
#include "match/EffectPools.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "match/FootComp.h"
#include "match/SpeedUpComp.h"
#include "match/TemplateFields.h"

namespace Tovu {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

void EffectPools::Load(Engine::FieldReader& f) {
    footTemplate = LoadTemplateField(f, "footTemplate");
    f.Read("footColors", footColors);
    f.Read("footTextures", footTextures);
    sp_speedUp = LoadTemplateField(f, "sp_speedUp");
}

void EffectPools::Init(Transform& parent) {
    parent_ = &parent;
    // PoolOf returns pointers into this vector, and growth would move its entries. The room makes
    // growth rare, and the pointers are used within one call and not stored.
    effectPools_.reserve(16);
}

namespace {

// An object of a pool kept under `parent`, active: the last one handed back, or a new one.
GameObject* TakePooled(std::vector<GameObject*>& pool, const Engine::Template* tmpl,
                       Transform& parent) {
    GameObject* go = nullptr;
    if (!pool.empty()) {
        go = pool.back();
        pool.pop_back();
    } else if (tmpl) {
        go = Engine::Instantiate(*tmpl, &parent);
    }
    if (!go)
        return nullptr;
    // An object handed back may have hung elsewhere, so its parent is set on every take, new or
    // reused.
    go->transform().SetParent(&parent);
    go->SetActive(true);
    return go;
}

// Pooled objects stay under the controller (inactive), so they go with the level scene.
void ReturnPooled(std::vector<GameObject*>& pool, GameObject& go) {
    go.SetActive(false);
    // An object returned twice would be listed twice and later lent to two users at once, so a
    // second return is ignored.
    if (std::find(pool.begin(), pool.end(), &go) == pool.end())
        pool.push_back(&go);
}

// Made ahead, inactive under the controller.
void FillPool(std::vector<GameObject*>& pool, const Engine::Template* tmpl, Transform& home,
              std::size_t count) {
    // Room for twice the prefill, so objects built beyond it can come back without a reallocation:
    // 48 footprints reserve 96 places.
    pool.reserve(std::max(pool.capacity(), 2 * count));
    // Counts the free objects already there, so filling again only tops the pool up. A null
    // template makes nothing.
    while (tmpl && pool.size() < count) {
        GameObject* go = Engine::Instantiate(*tmpl, &home);
        if (!go)
            return;
        go->SetActive(false);
        pool.push_back(go);
    }
}

}  // namespace

void EffectPools::Fill(std::initializer_list<const Engine::Template*> effects) {
    // As many as a busy match has alive at once: the footprints of five walkers, the trails of
    // the fast ones, one hit, fall or cure per survivor.
    FillPool(footPool, footTemplate, *parent_, 48);
    FillPool(speedUpPool, sp_speedUp, *parent_, 12);
    for (const Engine::Template* effect : effects) {
        if (EffectPool* pool = PoolOf(effect))
            FillPool(pool->free, effect, *parent_, 4);
    }
    particleScratch_.reserve(16);
}

EffectPools::EffectPool* EffectPools::PoolOf(const Engine::Template* effect) {
    if (!effect)
        return nullptr;
    // Pools are matched by the address of the template; one not met before gets an empty pool, and
    // null gets none.
    for (EffectPool& p : effectPools_)
        if (p.effect == effect)
            return &p;
    effectPools_.push_back({effect, {}});
    return &effectPools_.back();
}

void EffectPools::RestartParticles(GameObject& go) {
    particleScratch_.clear();
    go.GetComponentsInChildren(particleScratch_, true);
    for (Engine::ParticleSystem* p : particleScratch_)
        p->Play();
}

GameObject* EffectPools::TakeEffect(const Engine::Template* effect, Transform& parent) {
    EffectPool* pool = PoolOf(effect);
    if (!pool)
        return nullptr;
    GameObject* go = TakePooled(pool->free, effect, parent);
    if (!go)
        return nullptr;
    // A reused object still has the place, turn and size of its last use, so all three are reset
    // before the particles start.
    go->transform().SetLocalPosition(Vector3(0));
    go->transform().SetLocalRotation(Engine::Quat::Identity());
    go->transform().SetLocalScale(Vector3(1));
    RestartParticles(*go);
    return go;
}

void EffectPools::ReturnEffect(const Engine::Template* effect, Engine::Ref<GameObject>& go) {
    EffectPool* pool = PoolOf(effect);
    if (go && !go->isDestroyed()) {
        if (pool) {
            // Moved off the character before it is pooled; as a child it would be destroyed along
            // with that character.
            go->transform().SetParent(parent_, false);
            ReturnPooled(pool->free, *go);
        } else {
            Engine::Destroy(*go);
        }
    }
    go.reset();
}

void EffectPools::ShowFoot(const Transform& trans, int characterId) {
    GameObject* foot = TakePooled(footPool, footTemplate, *parent_);
    if (!foot)
        return;
    const Vector3 p = trans.position();
    const Vector3 e = trans.eulerAngles();
    // The pitch of 90 degrees lays the print flat, and the fixed height of 0.15 ignores how high
    // the walker stands.
    foot->transform().SetPositionAndRotation({p.x, 0.15f, p.z}, Engine::Quat::Euler(90, e.y, e.z));
    if (auto* fc = foot->GetComponent<FootComp>()) {
        // Ids count from 1. With two colours, id 3 gives index 2, which is cut to 1, the last; id
        // 0 gives 0.
        const int i = std::max(0, characterId - 1);
        const Engine::Color color =
            footColors.empty() ? Engine::Color::White()
                               : footColors[std::min<std::size_t>(i, footColors.size() - 1)];
        const std::string_view texture =
            footTextures.empty() ? std::string_view()
                                 : footTextures[std::min<std::size_t>(i, footTextures.size() - 1)];
        // Comes after the placement because ChangeColor records the current height as the start of
        // the sinking.
        fc->ChangeColor(color, texture);
    }
}

void EffectPools::RecoverFoot(GameObject& foot) {
    ReturnPooled(footPool, foot);
}

void EffectPools::ShowSpeedUp(const Transform& trans) {
    GameObject* fx = TakePooled(speedUpPool, sp_speedUp, *parent_);
    if (!fx)
        return;
    fx->transform().SetPositionAndRotation(trans.position() + Vector3(0, 0.15f, 0),
                                           Engine::Quat::Identity());
    if (auto* s = fx->GetComponent<SpeedUpComp>())
        s->DelayRecover();
    RestartParticles(*fx);
}

void EffectPools::RecoverSpeedUp(GameObject& speedUp) {
    ReturnPooled(speedUpPool, speedUp);
}

}  // namespace Tovu
