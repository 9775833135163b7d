#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tovu {

// One footprint decal: tinted, then fades out and sinks over 3 s and returns to the pool.
class FootComp : public Engine::Component {
public:
    static constexpr float kLife = 3.0f;

    Engine::Color color;

    // `texture` is a sprite resource path ("" keeps the material's own texture).
    void ChangeColor(const Engine::Color& c, std::string_view texture);

    void Update() override;

private:
    // The fade runs here rather than as a tween: footprints are laid many times a second and a
    // tween per print would allocate every time.
    bool fading_ = false;
    float elapsed_ = 0;
    float startY_ = 0;
};

}  // namespace Tovu
