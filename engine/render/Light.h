#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// The scene's sun: light travels along the object's forward direction. The first enabled
// light lights the scene; without one the render system's default lighting applies.
//   { "type": "Light", "color": "#FFF4E0", "intensity": 0.5,
//     "skyColor": "#C8DCF0", "groundColor": "#6E6478" }   // ambient from above and below
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.5f;
    Color skyColor{0.58f, 0.6f, 0.66f, 1.0f};
    Color groundColor{0.34f, 0.31f, 0.36f, 1.0f};

    void Load(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
