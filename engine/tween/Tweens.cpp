// The tween factories: value tweens over getters and setters, transform shorthands, punch and
// shake, delayed calls and sequences.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Engine {
namespace {

// These operators let the LerpU overloads and ValueTween use one formula for colors too; alpha is
// treated like the other channels.
Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}

// Unclamped, so back and elastic curves overshoot.
float LerpU(float a, float b, float t) {
    // From 0 to 10, an eased value of 1.1 gives 11.
    return a + (b - a) * t;
}
Vector3 LerpU(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
Color LerpU(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}
Quaternion LerpU(const Quaternion& a, const Quaternion& b, float t) {
    // slerp takes the shorter way round, so a turn from 0 to 270 degrees goes 90 degrees
    // backwards. Normalizing removes the rounding error that would otherwise distort the rotation.
    return glm::normalize(glm::slerp(a, b, t));
}

// Goes from the value read when the tween starts to `to`.
template <class V>
class ValueTween final : public Tween {
public:
    // The base gets null functions because the real ones need this object's own fields. They hold
    // its address, so the tween must stay where it was built; AddTween keeps it on the heap.
    ValueTween(float duration, std::function<V()> get, std::function<void(const V&)> set, V to)
        : Tween(duration, nullptr, nullptr), get_(std::move(get)), set_(std::move(set)), to_(to) {
        capture_ = [this] { from_ = get_(); };
        apply_ = [this](float eased, int laps) {
            V v = LerpU(from_, to_, eased);
            // Incremental loops shift the value by the full distance per finished lap: from 0 to
            // 10, half way through lap index 2, gives 5 + 20 = 25. Scaling and adding quaternions
            // doesn't add up turns, so rotations simply repeat each lap.
            if constexpr (!std::is_same_v<V, Quaternion>) {
                if (laps > 0)
                    v = v + (to_ - from_) * static_cast<float>(laps);
            }
            set_(v);
        };
    }

private:
    std::function<V()> get_;
    std::function<void(const V&)> set_;
    V from_{};
    V to_;
};

// Springs away from the start value and settles back onto it.
class PunchTween final : public Tween {
public:
    PunchTween(float duration, std::function<Vector3()> get,
               std::function<void(const Vector3&)> set, Vector3 punch, int vibrato,
               float elasticity)
        : Tween(duration, nullptr, nullptr), get_(std::move(get)), set_(std::move(set)) {
        // The sine and the fade already shape the motion, so progress goes in unbent.
        ease_ = Ease::Linear;
        capture_ = [this] { from_ = get_(); };
        apply_ = [this, punch, vibrato, elasticity](float p, int) {
            // Makes vibrato half-waves over the whole duration, swinging along punch and against
            // it in turn. With vibrato 10 and elasticity 0.5, p = 0.05 gives 0.95 of punch and p =
            // 0.15 gives -0.425 of it. Zero or negative vibrato counts as 1.
            float wave = std::sin(p * Mathf::PI * static_cast<float>(std::max(1, vibrato)));
            // Elasticity scales the swings against punch alone: 0 removes them and 1 leaves them
            // at full size.
            if (wave < 0)
                wave *= Mathf::Clamp01(elasticity);
            set_(p >= 1.0f ? from_ : from_ + punch * wave * (1.0f - p));
        };
    }

private:
    std::function<Vector3()> get_;
    std::function<void(const Vector3&)> set_;
    Vector3 from_{0, 0, 0};
};

// Random offsets around the start value, fading out, exactly back at the end.
class ShakeTween final : public Tween {
public:
    // The whole path is drawn here, not during playback, so every loop repeats the same shake and
    // the generator's draws depend on the order in which shakes are created.
    ShakeTween(float duration, std::function<Vector3()> get,
               std::function<void(const Vector3&)> set, float strength, int vibrato,
               RandomGenerator& rng)
        : Tween(duration, nullptr, nullptr), get_(std::move(get)), set_(std::move(set)) {
        ease_ = Ease::Linear;
        // vibrato is steps per second: 10 over 0.5 seconds gives 5 steps and 6 points. The minimum
        // of 2 leaves at least one random point between the two zero ends.
        int steps = std::max(
            2, static_cast<int>(std::ceil(static_cast<float>(vibrato) * std::max(duration, 0.1f))));
        points_.reserve(static_cast<size_t>(steps) + 1);
        points_.push_back({0, 0, 0});
        for (int i = 1; i < steps; ++i) {
            // With 5 steps the inner points fade through 0.8, 0.6, 0.4 and 0.2.
            float fade = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
            // Braces fix the order of the three draws, so the same generator state gives the same
            // offsets; normalizing then leaves just the direction random.
            Vector3 d{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
            points_.push_back(Vec3::Normalized(d) * strength * fade);
        }
        points_.push_back({0, 0, 0});
        capture_ = [this] { from_ = get_(); };
        apply_ = [this](float p, int) {
            float x = p * static_cast<float>(points_.size() - 1);
            // With 6 points, p = 0.5 gives x = 2.5, half way between points 2 and 3. At p = 1, x
            // is 5 and the index is capped at 4, so points_[i + 1] stays in range and the result
            // is the final zero offset.
            size_t i = std::min(points_.size() - 2, static_cast<size_t>(x));
            float f = x - static_cast<float>(i);
            set_(from_ + LerpU(points_[i], points_[i + 1], f));
        };
    }

private:
    std::function<Vector3()> get_;
    std::function<void(const Vector3&)> set_;
    std::vector<Vector3> points_;
    Vector3 from_{0, 0, 0};
};

// Returns the concrete type, and takes the reference before the pointer is moved away; the object
// itself doesn't move. A null target leaves the tween without a lifetime check.
template <class T>
T& AddTween(std::unique_ptr<T> t, const Object* target) {
    T& ref = *t;
    if (target)
        ref.SetTarget(*target);
    Tweens::Manager().Add(std::move(t));
    return ref;
}

// Callers name V explicitly, because it can't be deduced from a lambda passed as a std::function.
template <class V>
Tween& MakeValue(const Object* target, std::function<V()> get, std::function<void(const V&)> set,
                 const V& to, float duration) {
    return AddTween(std::make_unique<ValueTween<V>>(duration, std::move(get), std::move(set), to),
                    target);
}

}  // namespace

// Looks up the current world on each call, so creating and killing act on whichever world is
// current at that moment.
TweenManager& Tweens::Manager() {
    return World::Current().GetSystem<TweenManager>();
}

// The lambdas hold the transform by reference. Making its GameObject the target is what protects
// them, as the tween checks that target before each step and stops once it is gone.
Tween& Tweens::Move(Transform& t, const Vector3& to, float duration) {
    return MakeValue<Vector3>(
        &t.gameObject(), [&t] { return t.position(); },
        [&t](const Vector3& v) { t.SetPosition(v); }, to, duration);
}

Tween& Tweens::LocalMove(Transform& t, const Vector3& to, float duration) {
    return MakeValue<Vector3>(
        &t.gameObject(), [&t] { return t.localPosition(); },
        [&t](const Vector3& v) { t.SetLocalPosition(v); }, to, duration);
}

Tween& Tweens::Scale(Transform& t, const Vector3& to, float duration) {
    return MakeValue<Vector3>(
        &t.gameObject(), [&t] { return t.localScale(); },
        [&t](const Vector3& v) { t.SetLocalScale(v); }, to, duration);
}

Tween& Tweens::Scale(Transform& t, float to, float duration) {
    return Scale(t, Vector3(to, to, to), duration);
}

// The angles become one quaternion up front, so the turn follows the shortest arc and extra full
// turns in eulerTo are lost.
Tween& Tweens::Rotate(Transform& t, const Vector3& eulerTo, float duration) {
    return MakeValue<Quaternion>(
        &t.gameObject(), [&t] { return t.rotation(); },
        [&t](const Quaternion& q) { t.SetRotation(q); }, Quat::Euler(eulerTo), duration);
}

Tween& Tweens::LocalRotate(Transform& t, const Vector3& eulerTo, float duration) {
    return MakeValue<Quaternion>(
        &t.gameObject(), [&t] { return t.localRotation(); },
        [&t](const Quaternion& q) { t.SetLocalRotation(q); }, Quat::Euler(eulerTo), duration);
}

// Has no target, so whatever get and set refer to must outlive the tween unless the caller adds
// SetTarget. The wrapper lambda adapts set to the const reference that ValueTween expects.
Tween& Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to,
                     float duration) {
    return MakeValue<float>(
        nullptr, std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, duration);
}

Tween& Tweens::FloatFromTo(float from, float to, std::function<void(float)> set, float duration) {
    // The getter returns a constant, so the start is fixed now instead of being read when the
    // tween begins.
    return Float([from] { return from; }, std::move(set), to, duration);
}

Tween& Tweens::Vector(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                      const Vector3& to, float duration) {
    return MakeValue<Vector3>(nullptr, std::move(get), std::move(set), to, duration);
}

Tween& Tweens::ColorTo(std::function<Color()> get, std::function<void(const Color&)> set,
                       const Color& to, float duration) {
    return MakeValue<Color>(nullptr, std::move(get), std::move(set), to, duration);
}

Tween& Tweens::PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato,
                          float elasticity) {
    return AddTween(std::make_unique<PunchTween>(
                        duration, [&t] { return t.localScale(); },
                        [&t](const Vector3& v) { t.SetLocalScale(v); }, punch, vibrato, elasticity),
                    &t.gameObject());
}

// Each step writes start plus offset, not a change to the current position, so of two tweens on
// the same local position the one that runs later in the frame wins.
Tween& Tweens::PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato,
                             float elasticity) {
    return AddTween(
        std::make_unique<PunchTween>(
            duration, [&t] { return t.localPosition(); },
            [&t](const Vector3& v) { t.SetLocalPosition(v); }, punch, vibrato, elasticity),
        &t.gameObject());
}

// Works on Euler angles per axis, since a punch is added to a vector and not blended as a
// rotation.
Tween& Tweens::PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato,
                             float elasticity) {
    return AddTween(
        std::make_unique<PunchTween>(
            duration, [&t] { return t.localEulerAngles(); },
            [&t](const Vector3& v) { t.SetLocalEulerAngles(v); }, punch, vibrato, elasticity),
        &t.gameObject());
}

Tween& Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato) {
    return AddTween(std::make_unique<ShakeTween>(
                        duration, [&t] { return t.localPosition(); },
                        [&t](const Vector3& v) { t.SetLocalPosition(v); }, strength, vibrato,
                        Manager().shakeRandom()),
                    &t.gameObject());
}

Tween& Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato) {
    return AddTween(std::make_unique<ShakeTween>(
                        duration, [&t] { return t.localScale(); },
                        [&t](const Vector3& v) { t.SetLocalScale(v); }, strength, vibrato,
                        Manager().shakeRandom()),
                    &t.gameObject());
}

Tween& Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato) {
    return AddTween(std::make_unique<ShakeTween>(
                        duration, [&t] { return t.localEulerAngles(); },
                        [&t](const Vector3& v) { t.SetLocalEulerAngles(v); }, strength, vibrato,
                        Manager().shakeRandom()),
                    &t.gameObject());
}

// An empty tween whose duration is the wait and whose OnComplete is the call. Zero or negative
// seconds fire on the manager's next update. It has no target, so killing by object doesn't reach
// it unless SetTarget is called on the result.
Tween& Tweens::DelayedCall(float seconds, std::function<void()> cb, bool ignoreTimeScale) {
    auto t = std::make_unique<Tween>(seconds, nullptr, nullptr);
    t->OnComplete(std::move(cb)).SetUpdate(ignoreTimeScale).SetEase(Ease::Linear);
    return Manager().Add(std::move(t));
}

// Fill the sequence before the manager next updates: while empty its length is 0, so its first
// step would finish and remove it.
TweenSequence& Tweens::Sequence() {
    auto s = std::make_unique<TweenSequence>();
    TweenSequence& ref = *s;
    Manager().Add(std::move(s));
    return ref;
}

// The transform factories register the GameObject as target, so pass that and not the Transform.
int Tweens::Kill(const Object& target, bool complete) {
    return Manager().Kill(target, complete);
}

void Tweens::KillAll() {
    Manager().KillAll();
}

}  // namespace Engine
