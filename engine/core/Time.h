#pragma once
#include <cstdint>

namespace Engine {

// Frame time of the current world. In the headless backend every frame lasts exactly one
// step, so "real" time is simulated too and runs are repeatable.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
// Scaled seconds since start.
float time();
double timeAsDouble();
float unscaledTime();
// Unscaled seconds since start.
float realtimeSinceStartup();
std::int64_t frameCount();
float timeScale();
void SetTimeScale(float scale);
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace Engine
