#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// The scene's sun: light travels along the object's forward direction. The first enabled
// light lights the scene; without one the render system's default lighting applies.
//   { "type": "Light", "color": "#FFF4E0", "intensity": 1.0,
//     "skyColor": "#C8DCF0", "groundColor": "#6E6478" }   // ambient from above and below
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.9f;
    Color skyColor{0.62f, 0.68f, 0.78f, 1.0f};
    Color groundColor{0.36f, 0.33f, 0.40f, 1.0f};

    void Load(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
