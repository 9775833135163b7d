#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// Simple effects for the effect templates: a burst or a stream of soft puffs, stars or rings
// that move, grow, spin and fade. Scene and template files (every field optional):
//   { "type": "ParticleSystem", "shape": "Puff" | "Star" | "Ring",
//     "align": "Camera" | "Ground",         // billboards, or flat on the ground (rings)
//     "burst": 12, "rate": 0,               // particles at start, then per second
//     "duration": 1, "loop": false, "playOnAwake": true, "worldSpace": false,
//     "lifetime": [0.5, 0.9], "speed": [1, 2], "size": [0.3, 0.5], "endSize": 1.6,
//     "spread": 180,                        // degrees around local up (180 = every direction)
//     "radius": 0,                          // emitted from a disc of this radius
//     "gravity": 0, "drag": 0, "spin": 0,   // m/s² downwards, 1/s slowdown, degrees/s
//     "orbit": 0,                           // degrees/s around local up (dizzy stars)
//     "color": "#FFFFFF", "color2": "#FFFFFF", "endAlpha": 0, "additive": false,
//     "maxParticles": 64 }
// A particle's colour is picked between color and color2; its alpha falls to endAlpha.
// Particles draw their own random numbers, so effects never disturb the game's generator.
// playOnAwake starts the effect with the fields as loaded; an effect set up in code after
// AddComponent calls Play() once its fields are set.
class ParticleSystem : public Component {
public:
    enum class Shape : std::uint8_t { Puff, Star, Ring };
    enum class Align : std::uint8_t { Camera, Ground };

    struct Particle {
        Vector3 position{0};  // local to the emitter unless worldSpace
        Vector3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 0.3f;
        float rotation = 0;  // degrees
        float spinSpeed = 0;
        Color color;
    };

    Shape shape = Shape::Puff;
    Align align = Align::Camera;
    int burst = 10;
    float rate = 0;
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool worldSpace = false;
    Vector2 lifetime{0.5f, 0.9f};
    Vector2 speed{1.0f, 2.0f};
    Vector2 size{0.3f, 0.5f};
    float endSize = 1.6f;
    float spread = 180;
    float radius = 0;
    float gravity = 0;
    float drag = 0;
    float spin = 0;
    float orbit = 0;
    Color color = Color::White();
    Color color2 = Color::White();
    float endAlpha = 0;
    bool additive = false;
    int maxParticles = 64;

    void Load(FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts (or restarts) the effect: clears what is alive and emits the burst.
    void Play();
    // Stops emitting; living particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emitting (within its duration, or looping).
    bool isPlaying() const { return playing_; }
    // Emitting or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    void Emit(int count);
    // Advances by `dt` seconds; the render system calls it once a frame.
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    // Size and opacity of a particle now.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

private:
    float Rand();  // [0, 1)
    float Range(const Vector2& r) { return r.x + (r.y - r.x) * Rand(); }
    std::vector<Particle> particles_;
    std::uint32_t rng_ = 0x9E3779B9u;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
};

}  // namespace Engine
