/*
 * Connects an object's mesh and material settings to the render system, with which it is
 * registered while enabled. The material starts out shared; the first call to material() swaps in
 * a private copy, and ownMaterial_ records which of the two is held.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void MeshRenderer::Load(FieldReader& f) {
    std::string meshName;
    if (f.Read("mesh", meshName) && !SetMesh(meshName))
        f.Error("mesh", "\"" + meshName +
                            "\" is not a primitive (Cube, Box, Sphere, Capsule, Cylinder, Cone, "
                            "Disc, Quad, Plane)");
    if (f.Has("material")) {
        const Json& m = f.json()["material"];
        if (m.is_string()) {
            std::string error;
            if (auto shared = Materials::Load(m.get<std::string>(), &error)) {
                SetSharedMaterial(std::move(shared));
            } else {
                f.Error("material", error);
            }
        } else if (m.is_object()) {
            material_ = Material::FromJson(m, f.where());
            ownMaterial_ = true;
        } else {
            f.Error("material", "is a material path or an object of properties");
        }
    }
    Color c;
    // Must come after the material block: material() copies whatever is set by then, and a later
    // SetSharedMaterial would discard the tint.
    if (f.Read("color", c))
        material().SetColor(c);
    f.Read("outline", outline);
    f.Read("outlineColor", outlineColor);
    f.Read("outlineWidth", outlineWidth);
    f.Read("castShadows", castShadows);
    f.Read("silhouetteColor", silhouetteColor);
}

void MeshRenderer::OnEnable() {
    gameObject().world().GetSystem<RenderSystem>().Register(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* rs = gameObject().world().FindSystem<RenderSystem>())
        rs->Unregister(*this);
}

bool MeshRenderer::SetMesh(std::string_view primitiveName) {
    auto m = Mesh::Primitive(primitiveName);
    if (!m)
        return false;
    mesh_ = std::move(m);
    // Without this, dynamicMesh() would still return the previous mesh, which is no longer the one
    // shown.
    dynamic_.reset();
    return true;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    dynamic_ = std::move(mesh);
    mesh_ = dynamic_;
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    // material() dereferences this pointer unchecked, so null is replaced by the default material.
    material_ = m ? std::move(m) : Materials::Default();
    // If the flag stayed true, the next material() call would skip the copy and change the shared
    // material for its other users.
    ownMaterial_ = false;
}

}  // namespace Engine
