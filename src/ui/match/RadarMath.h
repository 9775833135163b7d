#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Tovu::UI {

// What the two radars share: markers sit on a ring at the bearing of their target on the
// ground plane, and the view cone turns with the facing.
struct RadarMath {
    static constexpr float kRing = 45;
    static constexpr float kMarkerScale = 0.34f;

    // Where a marker for `target` sits on the disc around `centre` ((0, 45) straight along
    // +z). A target on the centre itself sits in the middle.
    static Engine::Vector3 MarkerPosition(const Engine::Vector3& centre,
                                          const Engine::Vector3& target);
    // Turns `cone` so that its up direction is the ground-plane facing of `centre`.
    static void TurnCone(Engine::Transform& cone, const Engine::Transform& centre);
    // Places `marker` on the disc toward `target`.
    static void Place(Engine::Transform& marker, const Engine::Vector3& centre,
                      const Engine::Vector3& target);
};

}  // namespace Tovu::UI
