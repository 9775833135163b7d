/*
 * Blends colours, measures angles between directions, and builds, takes apart and blends
 * rotations. Euler and ToEuler undo each other as rotations, so a change to the axis order in one
 * needs the matching change in the other. Directions too short to normalise give a zero angle or
 * the identity rotation instead of NaN.
 */
#include "engine/core/Math.h"

namespace Engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vec3::zero)
        return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(const Vector3& d) {
    // Quaternion products apply right to left, so z turns first.
    return AngleAxis(d.y, Vec3::up) * AngleAxis(d.x, Vec3::right) * AngleAxis(d.z, Vec3::forward);
}

namespace {
float Wrap360(float degrees) {
    float w = Mathf::Repeat(degrees, 360.0f);
    // Values a rounding error below a full turn become 0: 359.9996 gives 0, while -90 gives 270.
    return w >= 359.9995f ? 0.0f : w;
}
}  // namespace

Vector3 Quat::ToEuler(const Quaternion& q) {
    // Inverts R = Ry * Rx * Rz; glm matrices are column-major, so R(row, col) = m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = Mathf::Clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis, so the whole turn goes into y:
        // (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::zero)
        return Identity();
    Vector3 r = glm::cross(up, f);
    if (Vec3::SqrMagnitude(r) < 1e-10f) {
        // Looking straight along `up`: any right works; pick one that is stable.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3::right : Vec3::forward, f);
    }
    r = Vec3::Normalized(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 1e-4f)
        return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the min stops it overshooting.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Engine
