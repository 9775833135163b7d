/*
 * Reads a light's colours and intensity from its fields, and registers it with the world's
 * RenderSystem when enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void Light::Load(FieldReader& f) {
    f.Read("color", color);
    f.Read("intensity", intensity);
    f.Read("skyColor", skyColor);
    f.Read("groundColor", groundColor);
}

void Light::OnEnable() {
    gameObject().world().GetSystem<RenderSystem>().Register(*this);
}

void Light::OnDisable() {
    // FindSystem may give null, and then there is nothing to unregister from.
    if (auto* rs = gameObject().world().FindSystem<RenderSystem>())
        rs->Unregister(*this);
}

}  // namespace Engine
