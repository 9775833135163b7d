/*
 * Forwards each time query and setting to the current world's clock, so values change with
 * whichever world is current.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine::Time {

float deltaTime() {
    return World::Current().time().deltaTime;
}
float unscaledDeltaTime() {
    return World::Current().time().unscaledDeltaTime;
}
float time() {
    // A float has 24 significant bits: past 131072 seconds it moves in steps of 1/64 second, so
    // long runs need timeAsDouble.
    return static_cast<float>(World::Current().time().time);
}
double timeAsDouble() {
    return World::Current().time().time;
}
float unscaledTime() {
    return static_cast<float>(World::Current().time().unscaledTime);
}
float realtimeSinceStartup() {
    return static_cast<float>(World::Current().time().realtime);
}
std::int64_t frameCount() {
    return World::Current().time().frameCount;
}
float timeScale() {
    return World::Current().time().timeScale;
}
void SetTimeScale(float scale) {
    // Negative scales become 0, which keeps scaled time from running backwards.
    World::Current().time().timeScale = std::max(0.0f, scale);
}
int targetFrameRate() {
    return World::Current().time().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    // Zero or a negative rate selects 60.
    World::Current().time().targetFrameRate = fps > 0 ? fps : 60;
}

}  // namespace Engine::Time
