#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tovu {

// The colour schemes of a level: four shared materials (walls, wall bases, ground, environment)
// and, for each, one colour per scheme; wall tops and crates may have theirs too (optional:
// empty arrays leave those materials alone). Start-up picks the scheme of the level's Level row.
// One instance, the one of the loaded level, registered when it is created.
class MaterialsManager : public Engine::Component {
public:
    static MaterialsManager* Instance() { return _instance; }

    std::string wallMaterial;
    std::string wallBaseMaterial;
    std::string groundMaterial;
    std::string environmentMaterial;
    std::string wallTopMaterial;
    std::string crateMaterial;
    std::vector<Engine::Color> wallColors;
    std::vector<Engine::Color> wallBaseColors;
    std::vector<Engine::Color> groundColors;
    std::vector<Engine::Color> environmentColors;
    std::vector<Engine::Color> wallTopColors;
    std::vector<Engine::Color> crateColors;

    // Number of schemes (the length of the wall colour array).
    int SchemeCount() const { return static_cast<int>(wallColors.size()); }
    // Applies scheme `idx`; a negative index draws one at random. Returns the scheme applied, or
    // -1 when the index is out of range (the materials keep their colours).
    int ResetMatColor(int idx);

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static MaterialsManager* _instance;
};

}  // namespace Tovu
