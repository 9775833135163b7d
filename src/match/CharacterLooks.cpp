#include "match/CharacterLooks.h"

#include <vector>

#if __has_include("engine/render/MeshRenderer.h")
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace Tovu::Looks {

namespace {
// Per-call scratch; character looks change on events, not every frame, so a small vector is fine.
std::vector<Engine::MeshRenderer*>& Renderers(Engine::GameObject& root) {
    static std::vector<Engine::MeshRenderer*> list;
    list.clear();
    root.GetComponentsInChildren(list, true);
    return list;
}
}  // namespace

Engine::Animator* FindAnimator(Engine::GameObject& root) {
    return root.GetComponentInChildren<Engine::Animator>(true);
}

void CrossFade(Engine::Animator* animator, std::string_view state, float seconds) {
    if (animator)
        animator->CrossFade(state, seconds);
}

void SetRenderersEnabled(Engine::GameObject& root, bool on) {
    for (Engine::MeshRenderer* r : Renderers(root))
        r->SetEnabled(on);
}

void SetOutline(Engine::GameObject& root, bool on) {
    for (Engine::MeshRenderer* r : Renderers(root))
        r->outline = on;
}

void KillFades(Engine::GameObject& root) {
    for (Engine::MeshRenderer* r : Renderers(root))
        Engine::Tweens::Manager().Kill(*r);
}

void FadeAlpha(Engine::GameObject& root, float alpha, float seconds) {
    for (Engine::MeshRenderer* r : Renderers(root)) {
        Engine::Tweens::Manager().Kill(*r);
        Engine::Ref<Engine::MeshRenderer> ref(r);
        Engine::Tweens::Float([ref] { return ref ? ref->material().color().a : 0.0f; },
                              [ref](float a) {
                                  if (!ref)
                                      return;
                                  Engine::Color c = ref->material().color();
                                  c.a = a;
                                  ref->material().SetColor(c);
                              },
                              alpha, seconds)
            .SetTarget(*r);
    }
}

void SetAlpha(Engine::GameObject& root, float alpha) {
    for (Engine::MeshRenderer* r : Renderers(root)) {
        Engine::Color c = r->material().color();
        c.a = alpha;
        r->material().SetColor(c);
    }
}

void Tint(Engine::GameObject& object, const Engine::Color& emission, const Engine::Color& color,
          std::string_view texture) {
    auto* r = object.GetComponent<Engine::MeshRenderer>();
    if (!r)
        return;
    Engine::Material& m = r->material();
    m.SetColor("_Emission", emission);
    m.SetColor("_Color", color);
    if (!texture.empty())
        if (auto tex = Engine::Materials::LoadTexture(texture))
            m.SetTexture("_MainTex", std::move(tex));
}

void SetEmission(Engine::GameObject& object, const Engine::Color& color) {
    if (auto* r = object.GetComponent<Engine::MeshRenderer>())
        r->material().SetColor("_Emission", color);
}

void RestartParticles(Engine::GameObject& root) {
    static std::vector<Engine::ParticleSystem*> list;
    list.clear();
    root.GetComponentsInChildren(list, true);
    for (Engine::ParticleSystem* p : list)
        p->Play();
}

DynamicMesh::DynamicMesh() : mesh_(std::make_shared<Engine::Mesh>()) {
    mesh_->doubleSided = true;
}
DynamicMesh::~DynamicMesh() = default;

void DynamicMesh::Attach(Engine::GameObject& object) {
    auto* r = object.GetComponent<Engine::MeshRenderer>();
    if (!r)
        r = &object.AddComponent<Engine::MeshRenderer>();
    r->SetMesh(mesh_);
}

void DynamicMesh::Upload(const std::vector<Engine::Vector3>& vertices,
                         const std::vector<std::uint32_t>& triangles,
                         const std::vector<Engine::Vector2>& uvs) {
    mesh_->SetVertices(vertices);
    mesh_->SetTriangles(triangles);
    mesh_->SetUVs(uvs);
    mesh_->RecalculateNormals();
}

const Engine::Mesh* DynamicMesh::mesh() const {
    return mesh_.get();
}

}  // namespace Tovu::Looks

#else
// The renderer and the animator have not joined the engine yet: characters keep their rules and
// state, and nothing is drawn. This branch goes away when engine/render lands.
#include "engine/core/GameObject.h"

namespace Tovu::Looks {
Engine::Animator* FindAnimator(Engine::GameObject&) {
    return nullptr;
}
void CrossFade(Engine::Animator*, std::string_view, float) {}
void SetRenderersEnabled(Engine::GameObject&, bool) {}
void SetOutline(Engine::GameObject&, bool) {}
void KillFades(Engine::GameObject&) {}
void FadeAlpha(Engine::GameObject&, float, float) {}
void SetAlpha(Engine::GameObject&, float) {}
void Tint(Engine::GameObject&, const Engine::Color&, const Engine::Color&, std::string_view) {}
void SetEmission(Engine::GameObject&, const Engine::Color&) {}
void RestartParticles(Engine::GameObject&) {}
DynamicMesh::DynamicMesh() = default;
DynamicMesh::~DynamicMesh() = default;
void DynamicMesh::Attach(Engine::GameObject&) {}
void DynamicMesh::Upload(const std::vector<Engine::Vector3>&, const std::vector<std::uint32_t>&,
                         const std::vector<Engine::Vector2>&) {}
const Engine::Mesh* DynamicMesh::mesh() const {
    return nullptr;
}
}  // namespace Tovu::Looks
#endif
