/*
 * Recolours four shared materials from one scheme index. Load fills the paths and colour arrays
 * from scene fields, Awake publishes the instance, and ResetMatColor applies the index to each
 * material in turn.
 */
#include "core/MaterialsManager.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"

namespace Tovu {

MaterialsManager* MaterialsManager::_instance = nullptr;

void MaterialsManager::Load(Engine::FieldReader& f) {
    f.Read("wallMaterial", wallMaterial);
    f.Read("wallBaseMaterial", wallBaseMaterial);
    f.Read("groundMaterial", groundMaterial);
    f.Read("envMaterial", envMaterial);
    f.Read("wallColors", wallColors);
    f.Read("wallBaseColors", wallBaseColors);
    f.Read("groundColors", groundColors);
    f.Read("envColors", envColors);
}

void MaterialsManager::Awake() {
    _instance = this;
}

void MaterialsManager::OnDestroy() {
    // Another instance may have taken the pointer in its own Awake; only the current holder clears
    // it.
    if (_instance == this)
        _instance = nullptr;
}

int MaterialsManager::ResetMatColor(int colorIdx) {
    // Wall colours decide whether a scheme exists: without them nothing is applied, even if other
    // arrays have entries, and the last index is kept.
    if (wallColors.empty())
        return -1;
    if (colorIdx < 0)
        colorIdx = Engine::Random::Range(0, static_cast<int>(wallColors.size()));
    // The index is captured after any random draw, so the four materials share one scheme. Each is
    // handled separately: with 6 wall colours and 4 ground colours, index 5 tints the walls but
    // only logs a warning for the ground.
    const auto apply = [colorIdx](const std::string& path,
                                  const std::vector<Engine::Color>& colors) {
        if (colors.empty())
            return;
        if (colorIdx >= static_cast<int>(colors.size())) {
            Engine::Log::Warning("colour scheme {} is beyond the {} colours of {}", colorIdx,
                                 colors.size(), path);
            return;
        }
        std::string error;
        if (auto material = Engine::Materials::Load(path, &error))
            material->SetColor(colors[static_cast<std::size_t>(colorIdx)]);
        else
            Engine::Log::Warning("colour scheme: {}", error);
    };
    apply(wallMaterial, wallColors);
    apply(wallBaseMaterial, wallBaseColors);
    apply(groundMaterial, groundColors);
    apply(envMaterial, envColors);
    lastColorIdx_ = colorIdx;
    return colorIdx;
}

}  // namespace Tovu
