#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Draws a mesh at its object's transform with a material. Scene and template files:
//   { "type": "MeshRenderer", "mesh": "Capsule",
//     "material": "materials/Wall"                 // a shared material file, or
//     "material": { "_Color": "#FF8040", "shader": "Unlit" },   // one of its own
//     "color": "#FF8040",                          // shorthand: own material with this colour
//     "outline": true, "outlineColor": "#1A1A26", "outlineWidth": 3, "castShadows": true,
//     "silhouetteColor": "#4CC3FF99" }
// A dynamic mesh is made in code: SetMesh(std::make_shared<Mesh>()) and refill it each frame.
class MeshRenderer : public Component {
public:
    void Load(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // A shared primitive by name (see Mesh::Primitive); false for an unknown name.
    bool SetMesh(std::string_view primitiveName);
    // A mesh of the caller's, typically dynamic; the renderer keeps it alive.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const Mesh* mesh() const { return mesh_.get(); }
    // The renderer's own mesh to change (null when it shows a shared primitive).
    Mesh* dynamicMesh() const { return dynamic_.get(); }

    // The renderer's own material: on first use a copy of the shared one is made, so fades and
    // tints change this object only.
    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // The per-mesh outline: a hull of `outlineWidth` screen pixels in `outlineColor` behind the
    // mesh. Its opacity follows the material's "_Color" alpha.
    bool outline = false;
    Color outlineColor{0.1f, 0.1f, 0.15f, 1.0f};
    float outlineWidth = 3.0f;
    // Opaque lit meshes darken what lies behind them from the sun.
    bool castShadows = true;
    // Where something opaque hides an opaque lit mesh, it shows through in this colour (its
    // alpha the strength); alpha 0, the default, shows nothing.
    Color silhouetteColor{0, 0, 0, 0};

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Mesh> dynamic_;
    std::shared_ptr<Material> material_ = Materials::Default();
    bool ownMaterial_ = false;
};

}  // namespace Engine
