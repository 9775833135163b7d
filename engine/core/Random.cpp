/*
 * Turns raw 32-bit generator output into ranged integers, floats and points. The free functions
 * forward to the current world's generator, so they share one sequence and each draw shifts the
 * ones after it.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace Engine {

// bound must not be zero. The limit is 2^32 mod bound: for 6 it is 4, so draws 0 to 3 are retried
// and the 4294967292 left divide evenly by 6.
std::uint32_t RandomGenerator::Below(std::uint32_t bound) {
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;
    for (;;) {
        std::uint32_t r = NextUInt();
        if (r >= limit)
            return r % bound;
    }
}

int RandomGenerator::Range(int a, int b) {
    if (a == b)
        return a;
    if (b > a) {
        // Subtracts in 64 bits because the distance between two ints can exceed an int.
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
    }
    // Range(5, 2) has span 3 and gives 3, 4 or 5.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
    return static_cast<int>(b + 1 + static_cast<std::int64_t>(Below(span)));
}

float RandomGenerator::value() {
    // 24 random bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float a, float b) {
    if (a > b)
        std::swap(a, b);
    return a + (b - a) * value();
}

// Retries points from the square, so the number of draws used varies.
Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

void Random::InitState(std::uint32_t seed) {
    World::Current().random().InitState(seed);
}
int Random::Range(int a, int b) {
    return World::Current().random().Range(a, b);
}
float Random::Range(float a, float b) {
    return World::Current().random().Range(a, b);
}
float Random::value() {
    return World::Current().random().value();
}
Vector2 Random::insideUnitCircle() {
    return World::Current().random().insideUnitCircle();
}

}  // namespace Engine
