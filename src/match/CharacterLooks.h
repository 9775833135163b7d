#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class GameObject;
class Mesh;
class Template;
class Transform;
}  // namespace Engine

namespace Tovu::Looks {

// The animator of `root` or its children, or null.
Engine::Animator* FindAnimator(Engine::GameObject& root);
// Cross-fades an animator (if any) to `state`.
void CrossFade(Engine::Animator* animator, std::string_view state, float seconds);

// An effect made from `effect` at `where` under `parent`, scaled evenly by `scale`.
Engine::GameObject* SpawnAt(const Engine::Template* effect, const Engine::Vector3& where,
                            float scale, Engine::Transform* parent);
// Destroys the effect `ref` holds, if it is still there, and lets go of it.
void DestroyEffect(Engine::Ref<Engine::GameObject>& ref);

// Over every renderer of `root` and its children (inactive ones too).
void SetRenderersEnabled(Engine::GameObject& root, bool on);
void SetOutline(Engine::GameObject& root, bool on);
// Stops the colour fades started here on those renderers.
void KillFades(Engine::GameObject& root);
// Tweens the opacity of "_Color" to `alpha` over `seconds`, keeping each material's tint.
void FadeAlpha(Engine::GameObject& root, float alpha, float seconds);
void SetAlpha(Engine::GameObject& root, float alpha);
// Every renderer of `object`: "_Emission", "_Color" and, unless `texture` is empty, the sprite
// at that path as "_MainTex".
void Tint(Engine::GameObject& object, const Engine::Color& emission, const Engine::Color& color,
          std::string_view texture);
// "_Emission" of the renderer on `object` itself.
void SetEmission(Engine::GameObject& object, const Engine::Color& color);
// Restarts every particle effect of `root`.
void RestartParticles(Engine::GameObject& root);

// The hitman's cone: a dynamic mesh shown by the renderer on `object`.
class DynamicMesh {
public:
    DynamicMesh();
    ~DynamicMesh();
    DynamicMesh(const DynamicMesh&) = delete;
    DynamicMesh& operator=(const DynamicMesh&) = delete;

    // Hands the mesh to the renderer on `object` (one is added when it has none).
    void Attach(Engine::GameObject& object);
    // Copies into the mesh's storage and computes its normals (no allocation once the sizes are
    // settled).
    void Upload(const std::vector<Engine::Vector3>& vertices,
                const std::vector<std::uint32_t>& triangles,
                const std::vector<Engine::Vector2>& uvs);
    const Engine::Mesh* mesh() const;

private:
    std::shared_ptr<Engine::Mesh> mesh_;
    std::vector<Engine::Vector3> normals_;
};

}  // namespace Tovu::Looks
