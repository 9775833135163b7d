#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Engine {

class World;
class Transform;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
// The curve a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Eased progress for t in [0, 1] (back and elastic curves overshoot).
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

// A value animated over time. Made by the Tweens helpers, owned by the world's tween manager
// and handed out by reference for configuration; keep a Ref<Tween> to control it later (it
// reads as null once the tween is gone). A tween whose target object is destroyed stops
// without touching it.
class Tween : public Object {
public:
    using Apply = std::function<void(float eased, int loop)>;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops = -1 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time (UI that animates while the game is paused).
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetTarget(const Object& target);
    Tween& OnStart(std::function<void()> cb);
    Tween& OnUpdate(std::function<void()> cb);
    Tween& OnComplete(std::function<void()> cb);

    // Stops the tween; with complete = true it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && !paused_; }
    bool isComplete() const { return complete_; }
    float duration() const { return duration_; }
    // Delay plus every loop; infinite for endless loops.
    float totalDuration() const;
    int completedLoops() const { return loopIndex_; }

    // Moves the tween to `time` seconds after it was started (delay included).
    void Goto(float time);

    // For the manager and sequences.
    Tween(float duration, std::function<void()> capture, Apply apply);
    bool targetAlive() const { return !hasTarget_ || !target_.expired(); }
    bool ignoresTimeScale() const { return unscaled_; }
    void Advance(float dt);
    bool killed() const { return killed_; }
    bool inSequence = false;

protected:
    friend class TweenSequence;
    friend class TweenManager;
    virtual void Render(float localTime);
    void Finish();

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    bool unscaled_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool hasTarget_ = false;
    int loopIndex_ = 0;
    float elapsed_ = 0;
    std::weak_ptr<const void> target_;
    std::function<void()> capture_;  // reads the start value when the tween begins
    Apply apply_;
    std::function<void()> onStart_, onUpdate_, onComplete_;
};

// Tweens and callbacks placed on one timeline (append, join, insert, intervals, callbacks),
// itself a tween with loops, easing of its own time and completion.
class TweenSequence final : public Tween {
public:
    TweenSequence();
    TweenSequence& Append(Tween& t);
    // Starts with the last appended tween.
    TweenSequence& Join(Tween& t);
    TweenSequence& Insert(float atTime, Tween& t);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> cb);
    TweenSequence& InsertCallback(float atTime, std::function<void()> cb);
    void KillChildren();

private:
    void Render(float localTime) override;
    struct Item {
        float start;
        Tween* tween;  // owned by the manager, driven by this sequence
        Ref<Tween> alive;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items_;
    float lastAppendStart_ = 0;
    float lastTime_ = -1;
};

// Runs every tween of a world once per frame (after the sequences, before LateUpdate).
class TweenManager final : public System {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    int order() const override { return SystemOrder::Tweens; }
    void OnAnimate(float dt) override;
    Tween& Add(std::unique_ptr<Tween> t);
    // Kills every tween whose target is `target`; returns how many.
    int Kill(const Object& target, bool complete = false);
    void KillAll();
    int activeCount() const;
    void Update(float scaledDt, float unscaledDt);
    RandomGenerator& shakeRandom() { return shakeRandom_; }

private:
    World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    RandomGenerator shakeRandom_{12345u};  // shakes never consume the game's draws
};

// Tween factories on the current world. Durations are in seconds; positions are world
// values unless the name says Local.
namespace Tweens {
Tween& Move(Transform& t, const Vector3& to, float duration);
Tween& LocalMove(Transform& t, const Vector3& to, float duration);
Tween& Scale(Transform& t, const Vector3& to, float duration);
Tween& Scale(Transform& t, float to, float duration);
Tween& Rotate(Transform& t, const Vector3& eulerTo, float duration);
Tween& LocalRotate(Transform& t, const Vector3& eulerTo, float duration);
Tween& Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween& FloatFromTo(float from, float to, std::function<void(float)> set, float duration);
Tween& Vector(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
              const Vector3& to, float duration);
Tween& ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
               float duration);
// Springs away by `punch` and settles back, `vibrato` times per second of duration.
Tween& PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                  float elasticity = 1.0f);
Tween& PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tween& PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
// Random offsets that fade out, back to the start at the end.
Tween& ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10);
Tween& ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10);
Tween& ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10);
// A callback after `seconds`.
Tween& DelayedCall(float seconds, std::function<void()> cb, bool ignoreTimeScale = false);
TweenSequence& Sequence();

int Kill(const Object& target, bool complete = false);
void KillAll();
TweenManager& Manager();
}  // namespace Tweens

}  // namespace Engine
