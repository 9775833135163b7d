#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tovu {

// The level colour scheme: four shared materials (walls, wall bases, ground, environment) and
// one colour array for each. A scheme is one index into the four arrays. A component of the
// persistent main scene; the materials and colours are scene data.
class MaterialsManager : public Engine::Component {
public:
    static MaterialsManager* Instance() { return _instance; }

    std::string wallMaterial = "materials/Wall";
    std::string wallBaseMaterial = "materials/WallBase";
    std::string groundMaterial = "materials/Ground";
    std::string envMaterial = "materials/Environment";
    std::vector<Engine::Color> wallColors;
    std::vector<Engine::Color> wallBaseColors;
    std::vector<Engine::Color> groundColors;
    std::vector<Engine::Color> envColors;

    // Applies scheme `colorIdx`; a negative index draws one at random from the wall colours.
    // Returns the index applied (-1 when there is no scheme).
    int ResetMatColor(int colorIdx);
    int lastColorIdx() const { return lastColorIdx_; }

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    int lastColorIdx_ = -1;
    static MaterialsManager* _instance;
};

}  // namespace Tovu
