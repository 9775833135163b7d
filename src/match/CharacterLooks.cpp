/*
 * Changes how a character or effect looks: animation, renderer colours, opacity, outline,
 * particles, and a mesh rebuilt at run time. The calls that cover a whole object gather its
 * renderers into one shared list and walk it, while fades are tweens tied to each renderer so that
 * they can be stopped later. DynamicMesh owns a mesh that Attach gives to a renderer and Upload
 * refills.
 */
#include "match/CharacterLooks.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"

namespace Tovu::Looks {

Engine::Animator* FindAnimator(Engine::GameObject& root) {
    return root.GetComponentInChildren<Engine::Animator>(true);
}

void CrossFade(Engine::Animator* animator, std::string_view state, float seconds) {
    if (animator)
        animator->CrossFade(state, seconds);
}

Engine::GameObject* SpawnAt(const Engine::Template* effect, const Engine::Vector3& where,
                            float scale, Engine::Transform* parent) {
    if (!effect)
        return nullptr;
    Engine::GameObject* go = Engine::Instantiate(*effect, parent, where, Engine::Quat::Identity());
    if (go)
        go->transform().SetLocalScale(Engine::Vector3(scale));
    return go;
}

void DestroyEffect(Engine::Ref<Engine::GameObject>& ref) {
    // The object may have been destroyed while the reference was held, so both are checked; the
    // reference is cleared in either case.
    if (ref && !ref->isDestroyed())
        Engine::Destroy(*ref);
    ref.reset();
}

}  // namespace Tovu::Looks

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace Tovu::Looks {

namespace {
// Per-call scratch; character looks change on events, not every frame, so a small vector is fine.
std::vector<Engine::MeshRenderer*>& Renderers(Engine::GameObject& root) {
    // One list serves every call, so the returned reference holds its contents only until the next
    // call. A loop over it must not call anything that gathers renderers again, or the list
    // changes under the loop.
    static std::vector<Engine::MeshRenderer*> list;
    list.clear();
    root.GetComponentsInChildren(list, true);
    return list;
}
}  // namespace

void SetRenderersEnabled(Engine::GameObject& root, bool on) {
    for (Engine::MeshRenderer* r : Renderers(root))
        r->SetEnabled(on);
}

void SetOutline(Engine::GameObject& root, bool on) {
    for (Engine::MeshRenderer* r : Renderers(root))
        r->outline = on;
}

void KillFades(Engine::GameObject& root) {
    // Finds the tweens by their target, which FadeAlpha sets to the renderer.
    for (Engine::MeshRenderer* r : Renderers(root))
        Engine::Tweens::Manager().Kill(*r);
}

void FadeAlpha(Engine::GameObject& root, float alpha, float seconds) {
    for (Engine::MeshRenderer* r : Renderers(root)) {
        // An older fade would go on writing its own opacity to the same material, so it is stopped
        // before the new one starts.
        Engine::Tweens::Manager().Kill(*r);
        // The tween outlives this call and the renderer may not. Both callbacks hold a Ref and
        // test it: the getter then reads 0 and the setter does nothing.
        Engine::Ref<Engine::MeshRenderer> ref(r);
        Engine::Tweens::Float([ref] { return ref ? ref->material().color().a : 0.0f; },
                              [ref](float a) {
                                  if (!ref)
                                      return;
                                  // The colour is read again at each step and only its alpha
                                  // replaced, so a tint applied during the fade is kept.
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
    std::shared_ptr<const Engine::Bitmap> tex;
    // Loaded once, before the loop, and shared by all the renderers. With an empty path `tex`
    // stays null and each material keeps the texture it has.
    if (!texture.empty())
        tex = Engine::Materials::LoadTexture(texture);
    for (Engine::MeshRenderer* r : Renderers(object)) {
        Engine::Material& m = r->material();
        m.SetColor("_Emission", emission);
        m.SetColor("_Color", color);
        if (tex)
            m.SetTexture("_MainTex", tex);
    }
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
    // Both faces are drawn, so the winding of the triangles does not decide whether they show.
    mesh_->doubleSided = true;
}
DynamicMesh::~DynamicMesh() = default;

void DynamicMesh::Attach(Engine::GameObject& object) {
    auto* r = object.GetComponent<Engine::MeshRenderer>();
    if (!r)
        r = &object.AddComponent<Engine::MeshRenderer>();
    // The renderer gets the shared mesh itself, so one Attach is enough and later Uploads refill
    // the same mesh.
    r->SetMesh(mesh_);
}

void DynamicMesh::Upload(const std::vector<Engine::Vector3>& vertices,
                         const std::vector<std::uint32_t>& triangles,
                         const std::vector<Engine::Vector2>& uvs) {
    // Normals are summed here into a kept buffer: the mesh's own welding pass builds a map on
    // every call, and the cone is refilled every frame.
    normals_.assign(vertices.size(), Engine::Vector3(0));
    // Stops at the last complete triangle: with 7 indices it runs for i = 0 and 3 and ignores the
    // seventh.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // An index beyond the vertices would read and write out of bounds here, so such a triangle
        // adds nothing to the normals.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        // Left unnormalised, so larger triangles weigh more in the sum. Corners (0,0,0), (0,0,1),
        // (1,0,0) give (0,1,0); the opposite winding gives (0,-1,0), which is flipped up.
        Engine::Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (n.y < 0)
            n = -n;  // seen from above, whichever way the fan winds
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Engine::Vector3& n : normals_) {
        n = Engine::Vec3::Normalized(n);
        // A vertex that no triangle used has a zero sum and no direction of its own, so it points
        // up.
        if (n == Engine::Vec3::zero)
            n = Engine::Vec3::up;
    }
    mesh_->SetVertices(vertices);
    mesh_->SetTriangles(triangles);
    mesh_->SetUVs(uvs);
    mesh_->SetNormals(normals_);
}

const Engine::Mesh* DynamicMesh::mesh() const {
    return mesh_.get();
}

}  // namespace Tovu::Looks
