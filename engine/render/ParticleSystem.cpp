/*
 * Runs small particle effects on the CPU. Load reads and checks the settings, Awake seeds the
 * random stream and may start playing, and Simulate then emits, moves and removes particles frame
 * by frame. Emission goes through Emit, which respects maxParticles. Size and colour are not
 * stored per frame but worked out from a particle's age when asked for.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void ParticleSystem::Load(FieldReader& f) {
    std::string s;
    if (f.Read("shape", s)) {
        if (s == "Puff") {
            shape = Shape::Puff;
        } else if (s == "Star") {
            shape = Shape::Star;
        } else if (s == "Ring") {
            shape = Shape::Ring;
            // Only a default: "align" is read afterwards, so an explicit value still wins.
            align = Align::Ground;
        } else {
            f.Error("shape", "\"" + s + "\" is not Puff, Star or Ring");
        }
    }
    if (f.Read("align", s)) {
        if (s == "Camera") {
            align = Align::Camera;
        } else if (s == "Ground") {
            align = Align::Ground;
        } else {
            f.Error("align", "\"" + s + "\" is not Camera or Ground");
        }
    }
    f.Read("burst", burst);
    f.Read("rate", rate);
    f.Read("duration", duration);
    f.Read("loop", loop);
    f.Read("playOnAwake", playOnAwake);
    f.Read("worldSpace", worldSpace);
    f.Read("lifetime", lifetime);
    f.Read("speed", speed);
    f.Read("size", size);
    f.Read("endSize", endSize);
    f.Read("spread", spread);
    f.Read("radius", radius);
    f.Read("gravity", gravity);
    f.Read("drag", drag);
    f.Read("spin", spin);
    f.Read("orbit", orbit);
    f.Read("color", color);
    if (!f.Read("color2", color2))
        color2 = color;
    f.Read("endAlpha", endAlpha);
    f.Read("additive", additive);
    f.Read("maxParticles", maxParticles);
    if (maxParticles < 1 || maxParticles > 4096) {
        f.Error("maxParticles", "must lie between 1 and 4096");
        maxParticles = std::clamp(maxParticles, 1, 4096);
    }
    // CurrentSize and CurrentColor divide by a lifetime drawn from this range, so zero must not
    // get through. The whole range is replaced, not just the bad end.
    if (lifetime.x <= 0 || lifetime.y < lifetime.x) {
        f.Error("lifetime", "needs 0 < min <= max");
        lifetime = {0.5f, 0.9f};
    }
}

void ParticleSystem::Awake() {
    // Each effect gets its own stream, varied by object so copies do not move in lockstep.
    static std::uint32_t counter = 0;
    // An odd multiplier maps different counts to different 32-bit values, so seeds do not repeat
    // until the counter wraps. They depend on the order in which effects awake.
    rng_ = 0x9E3779B9u ^ (++counter * 0x85EBCA6Bu);
    particles_.reserve(static_cast<std::size_t>(std::max(1, maxParticles)));
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnEnable() {
    gameObject().world().GetSystem<RenderSystem>().Register(*this);
}

void ParticleSystem::OnDisable() {
    if (auto* rs = gameObject().world().FindSystem<RenderSystem>())
        rs->Unregister(*this);
}

float ParticleSystem::Rand() {
    // xorshift32: tiny, allocation-free and good enough for sparkles.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest result
    // is 16777215 / 16777216, so 1 is not reached.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    particles_.clear();
    elapsed_ = 0;
    emitCarry_ = 0;
    playing_ = true;
    Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear)
        particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const bool world = worldSpace;
    Matrix4x4 toWorld = world ? transform().localToWorldMatrix() : Matrix4x4(1.0f);
    Quaternion rot = world ? transform().rotation() : Quat::Identity();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // A direction within `spread` degrees of up, uniform over the cap of the sphere.
        float cosMax = std::cos(Mathf::Clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad);
        // Equal steps in height cover equal areas of a sphere, so cy is drawn evenly between
        // cosMax and 1. A spread of 90 gives heights from 0 to 1, and 180 gives -1 to 1.
        float cy = 1 - Rand() * (1 - cosMax);
        float sy = std::sqrt(std::max(0.0f, 1 - cy * cy));
        float phi = Rand() * 2 * Mathf::PI;
        Vector3 dir{sy * std::cos(phi), cy, sy * std::sin(phi)};
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner circle holds a quarter of the area.
        float rr = radius * std::sqrt(Rand());
        float ra = Rand() * 2 * Mathf::PI;
        Vector3 pos{rr * std::cos(ra), 0, rr * std::sin(ra)};
        p.position = world ? Vector3(toWorld * Vector4(pos, 1)) : pos;
        p.velocity = (world ? rot * dir : dir) * Range(speed);
        p.lifetime = Range(lifetime);
        p.size = Range(size);
        p.rotation = Rand() * 360;
        p.spinSpeed = spin * (Rand() < 0.5f ? -1.0f : 1.0f);
        p.color = Color::Lerp(color, color2, Rand());
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0)
        return;
    if (playing_) {
        elapsed_ += dt;
        if (rate > 0) {
            // Carries fractions between frames: at rate 20 and dt 0.016 each frame adds 0.32, so
            // the fourth reaches 1.28, emits one and keeps 0.28.
            emitCarry_ += rate * dt;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (elapsed_ >= duration) {
            if (loop) {
                elapsed_ = 0;
                if (rate <= 0)
                    Emit(burst);
            } else {
                playing_ = false;
            }
        }
    }
    // With drag 4 and dt 0.1 the velocity keeps 0.6 of its value. The floor at zero stops a long
    // frame from reversing it.
    float slow = std::max(0.0f, 1 - drag * dt);
    float orbitStep = orbit * dt * Mathf::Deg2Rad;
    float oc = std::cos(orbitStep), os = std::sin(orbitStep);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= slow;
        p.position += p.velocity * dt;
        if (orbitStep != 0) {
            // Both old coordinates are saved because the second line still needs x after the first
            // has overwritten it.
            float x = p.position.x, z = p.position.z;
            p.position.x = x * oc + z * os;
            p.position.z = -x * os + z * oc;
        }
        p.rotation += p.spinSpeed * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float t = Mathf::Clamp01(p.age / p.lifetime);
    // endSize is a factor, not a size: a particle of 0.5 with endSize 1.6 ends at 0.8.
    return p.size * Mathf::LerpUnclamped(1.0f, endSize, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    float t = Mathf::Clamp01(p.age / p.lifetime);
    Color c = p.color;
    // A quick fade-in keeps bursts from popping, then the alpha eases towards endAlpha.
    float in = Mathf::Clamp01(p.age / 0.06f);
    // Squaring t holds the alpha up early on: halfway through life, with endAlpha 0, it is still
    // 0.75 of the particle's own alpha.
    c.a *= in * Mathf::LerpUnclamped(1.0f, endAlpha, t * t);
    return c;
}

}  // namespace Engine
