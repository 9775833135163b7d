#include "ui/match/RadarMath.h"

#include <cmath>

namespace Tovu::UI {

Engine::Vector3 RadarMath::MarkerPosition(const Engine::Vector3& centre,
                                          const Engine::Vector3& target) {
    // The bearing on the ground: a box lower or higher than the player still sits on the ring.
    const float dx = target.x - centre.x, dz = target.z - centre.z;
    const float len = std::hypot(dx, dz);
    if (len < 1e-5f)
        return {0, 0, 0};
    return {kRing * dx / len, kRing * dz / len, 0};
}

void RadarMath::TurnCone(Engine::Transform& cone, const Engine::Transform& centre) {
    const Engine::Vector3 f = centre.forward();
    if (std::hypot(f.x, f.z) < 1e-5f)
        return;
    // A turn by a about the screen axis takes up (0, 1) to (-sin a, cos a).
    const float degrees = std::atan2(-f.x, f.z) * 57.29578f;
    cone.SetLocalEulerAngles({0, 0, degrees});
}

void RadarMath::Place(Engine::Transform& marker, const Engine::Vector3& centre,
                      const Engine::Vector3& target) {
    marker.SetLocalPosition(MarkerPosition(centre, target));
}

}  // namespace Tovu::UI
