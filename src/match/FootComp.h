#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tovu {

// One footprint decal: tinted, then fades out and sinks over 3 s and returns to the pool.
class FootComp : public Engine::Component {
public:
    Engine::Color color;

    // `texture` is a sprite resource path ("" keeps the material's own texture).
    void ChangeColor(const Engine::Color& c, std::string_view texture);
};

}  // namespace Tovu
