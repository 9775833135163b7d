#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace Engine {

// The one seedable generator of a world. Same seed, same draws, on every machine: the draws
// are computed here rather than by the standard library's distributions.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 5489u) : engine_(seed) {}
    void InitState(std::uint32_t seed) { engine_.seed(seed); }

    // Integer in [a, b); returns a when b equals a (and one of (b, a] when b is below a).
    int Range(int a, int b);
    // Float in [a, b], both ends included.
    float Range(float a, float b);
    // Float in [0, 1], both ends included.
    float value();
    // A point inside the unit circle (x, y).
    Vector2 insideUnitCircle();
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound)
    std::mt19937 engine_;
};

// Draws from the current world's generator.
namespace Random {
void InitState(std::uint32_t seed);
int Range(int a, int b);
float Range(float a, float b);
float value();
Vector2 insideUnitCircle();
}  // namespace Random

}  // namespace Engine
