/*
 * Recolours the level's shared materials to one of several colour schemes. Loading fills parallel
 * arrays, where entry i of each belongs to scheme i, and reports arrays whose lengths do not fit.
 * ResetMatColor later takes one index through all of them. Other code reaches the component by a
 * static pointer that Awake sets and OnDestroy clears.
 */
#include "effects/MaterialsManager.h"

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
    f.Read("environmentMaterial", environmentMaterial);
    f.Read("wallColors", wallColors);
    f.Read("wallBaseColors", wallBaseColors);
    f.Read("groundColors", groundColors);
    f.Read("environmentColors", environmentColors);
    f.Read("wallTopMaterial", wallTopMaterial);
    f.Read("wallTopColors", wallTopColors);
    f.Read("crateMaterial", crateMaterial);
    f.Read("crateColors", crateColors);
    const std::size_t n = wallColors.size();
    if (wallBaseColors.size() != n || groundColors.size() != n || environmentColors.size() != n)
        f.Error("wallColors", "the four colour arrays must have the same length");
    if (!wallTopColors.empty() && wallTopColors.size() != n)
        f.Error("wallTopColors", "must have one colour per scheme, as wallColors has");
    if (!crateColors.empty() && crateColors.size() != n)
        f.Error("crateColors", "must have one colour per scheme, as wallColors has");
}

void MaterialsManager::Awake() {
    _instance = this;
}

void MaterialsManager::OnDestroy() {
    // Cleared only by its current holder, so a manager destroyed after a newer one has awoken
    // leaves the newer pointer alone.
    if (_instance == this)
        _instance = nullptr;
}

int MaterialsManager::ResetMatColor(int idx) {
    const int n = SchemeCount();
    if (n == 0)
        return -1;
    if (idx < 0)
        idx = Engine::Random::Range(0, n);
    if (idx >= n) {
        Engine::Log::Error("MaterialsManager: colour scheme {} does not exist ({} schemes)", idx,
                           n);
        return -1;
    }
    const auto i = static_cast<std::size_t>(idx);
    // Skips a material without a path or without an entry for the scheme. With empty crateColors,
    // even i = 0 meets the size test, so the crates stay as they are.
    auto apply = [i](const std::string& path, const std::vector<Engine::Color>& colors) {
        if (path.empty() || i >= colors.size())
            return;
        if (auto m = Engine::Materials::Load(path))
            m->SetColor(colors[i]);
    };
    apply(wallMaterial, wallColors);
    apply(wallBaseMaterial, wallBaseColors);
    apply(groundMaterial, groundColors);
    apply(environmentMaterial, environmentColors);
    apply(wallTopMaterial, wallTopColors);
    apply(crateMaterial, crateColors);
    // A caller that passed a negative index learns here which scheme was drawn.
    return idx;
}

}  // namespace Tovu
