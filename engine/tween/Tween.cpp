/*
 * Turns frame time into eased values. The manager hands each live top-level tween its time step,
 * Advance adds it up, and Goto takes off the delay, runs the one-time start and calls Render,
 * which works out loop and progress for the apply function. A sequence overrides Render to send
 * its own time to its children through Goto, so the manager skips them. Ending a tween just sets
 * killed_; the object stays allocated until the manager sweeps flagged tweens at the end of
 * Update, which lets callbacks kill tweens while they run.
 */
#include "engine/tween/Tween.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.0f, 1.0f);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart:
            return E::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart:
            return E::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuint:
            return E::quinticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuint:
            return E::quinticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo:
            // The usual exponential curve, 2^(10(t-1)), is still about 0.001 at t = 0, so the
            // endpoint is pinned to start exactly on the start value.
            return t <= 0 ? 0.0f : E::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo:
            return t >= 1 ? 1.0f : E::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo:
            return t <= 0 ? 0.0f : t >= 1 ? 1.0f : E::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc:
            return E::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc:
            return E::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic:
            return t <= 0 ? 0.0f : t >= 1 ? 1.0f : E::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic:
            return t <= 0 ? 0.0f : t >= 1 ? 1.0f : E::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic:
            return t <= 0 ? 0.0f : t >= 1 ? 1.0f : E::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack:
            return E::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack:
            return E::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce:
            return E::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, 0.0f, 1.0f);
    }
    // Reached for a value outside the enum, which then behaves as linear.
    return t;
}

// ---------------------------------------------------------------- Tween

Tween::Tween(float duration, std::function<void()> capture, Apply apply)
    : duration_(std::max(0.0f, duration)), capture_(std::move(capture)), apply_(std::move(apply)) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Negative counts become -1 and 0 becomes 1, so the rest of the code can test the sign alone
    // for endless tweens.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    unscaled_ = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetTarget(const Object& target) {
    target_ = target.Lifeline();
    // An empty weak pointer and an expired one look the same, so this flag tells "never had a
    // target" from "target is gone".
    hasTarget_ = true;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> cb) {
    onStart_ = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> cb) {
    onUpdate_ = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> cb) {
    onComplete_ = std::move(cb);
    return *this;
}

float Tween::totalDuration() const {
    if (loops_ < 0)
        return Mathf::Infinity;
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
    return delay_ + duration_ * static_cast<float>(loops_);
}

// An endless tween has no end to jump to, and a dead target must not be written, so both get a
// plain kill even with complete set. Finish flags a top-level tween itself but leaves a sequence
// child alive, hence the flag set at the end.
void Tween::Kill(bool complete) {
    if (killed_)
        return;
    if (complete && loops_ >= 0 && targetAlive()) {
        Goto(totalDuration());
        if (killed_)
            return;
    }
    killed_ = true;
}

// With duration 2 and 3 loops, local time 5 gives loop 2 and p = (5 - 4) / 2 = 0.5. At time 6 the
// floor gives 3, so the loop is capped at 2 and p becomes 1 instead of wrapping to 0. A zero
// duration goes straight to the end of the last loop.
void Tween::Render(float localTime) {
    int loop = 0;
    float p = 1.0f;
    if (duration_ > 0) {
        loop = static_cast<int>(std::floor(localTime / duration_));
        if (loops_ >= 0)
            loop = std::min(loop, loops_ - 1);
        p = Mathf::Clamp01((localTime - static_cast<float>(loop) * duration_) / duration_);
    } else if (loops_ >= 0) {
        loop = loops_ - 1;
    }
    loopIndex_ = loop;
    // Odd laps run backwards, so a yoyo with an even loop count ends on its start value.
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1)
        p = 1.0f - p;
    if (apply_)
        apply_(Evaluate(ease_, p), loopType_ == LoopType::Incremental ? loop : 0);
}

void Tween::Finish() {
    complete_ = true;
    loopIndex_ = loops_;
    // A sequence child stays alive after finishing, because its sequence may still send it to an
    // earlier time.
    if (!inSequence)
        killed_ = true;
    if (onComplete_)
        onComplete_();
}

void Tween::Goto(float time) {
    if (killed_ || !targetAlive()) {
        killed_ = true;
        return;
    }
    // Nothing is captured during the delay, so the start value is the one in place when the motion
    // begins.
    if (time < delay_)
        return;
    if (!started_) {
        // Set before the callbacks, so a Goto made from inside them can't run the start twice.
        started_ = true;
        if (capture_)
            capture_();
        if (onStart_)
            onStart_();
        if (killed_)
            return;
    }
    float local = time - delay_;
    bool done = loops_ >= 0 && local >= duration_ * static_cast<float>(loops_);
    // A sequence keeps calling Goto on children that are past their end. This stops them from
    // writing their end value every frame and repeating OnComplete.
    if (done && complete_)
        return;
    // The last frame usually overshoots, so time is cut to the exact end: 6.3 on three 2-second
    // loops renders at 6.
    Render(done ? duration_ * static_cast<float>(loops_) : local);
    if (onUpdate_)
        onUpdate_();
    if (done)
        Finish();
}

void Tween::Advance(float dt) {
    if (killed_ || paused_)
        return;
    if (!targetAlive()) {
        killed_ = true;
        return;
    }
    elapsed_ += dt;
    Goto(elapsed_);
}

// ---------------------------------------------------------------- TweenSequence

TweenSequence::TweenSequence() : Tween(0, nullptr, nullptr) {
    // The default curve would bend the timeline and shift every child's timing.
    ease_ = Ease::Linear;
}

// The child must already belong to the manager, since the item holds no ownership. An endless
// child counts as one loop, or the sequence's length would be infinite. A 1-second tween with
// delay 0.5 inserted at 2 stretches the sequence to at least 3.5.
TweenSequence& TweenSequence::Insert(float atTime, Tween& t) {
    t.inSequence = true;
    float length = t.loops_ < 0 ? t.delay_ + t.duration_ : t.totalDuration();
    items_.push_back({std::max(0.0f, atTime), &t, Ref<Tween>(&t), nullptr});
    duration_ = std::max(duration_, std::max(0.0f, atTime) + length);
    return *this;
}

TweenSequence& TweenSequence::Append(Tween& t) {
    // Remembers the old end for Join: after appending 2 seconds and then 1 second, a joined tween
    // starts at 2.
    lastAppendStart_ = duration_;
    return Insert(duration_, t);
}

TweenSequence& TweenSequence::Join(Tween& t) {
    return Insert(lastAppendStart_, t);
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // Leaves lastAppendStart_ alone, so a later Join still lines up with the last tween and not
    // with the gap.
    duration_ += std::max(0.0f, seconds);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    seconds = std::max(0.0f, seconds);
    for (auto& i : items_)
        i.start += seconds;
    lastAppendStart_ += seconds;
    duration_ += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> cb) {
    return InsertCallback(duration_, std::move(cb));
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> cb) {
    items_.push_back({std::max(0.0f, atTime), nullptr, {}, std::move(cb)});
    duration_ = std::max(duration_, atTime);
    return *this;
}

// Sets the flag directly, so no child jumps to its end or calls OnComplete.
void TweenSequence::KillChildren() {
    for (auto& i : items_)
        if (Tween* child = i.alive.get())
            child->killed_ = true;
}

void TweenSequence::Render(float localTime) {
    int loop = 0;
    float p = 1.0f;
    if (duration_ > 0) {
        loop = static_cast<int>(std::floor(localTime / duration_));
        if (loops_ >= 0)
            loop = std::min(loop, loops_ - 1);
        p = Mathf::Clamp01((localTime - static_cast<float>(loop) * duration_) / duration_);
    }
    if (loop != loopIndex_) {
        // A new lap: callbacks fire again.
        for (auto& i : items_)
            i.fired = false;
        loopIndex_ = loop;
        lastTime_ = -1;
    }
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1)
        p = 1.0f - p;
    float t = Evaluate(ease_, p) * duration_;
    for (auto& i : items_) {
        if (i.tween) {
            Tween* child = i.alive.get();
            if (!child || child->killed_)
                continue;
            // A child not yet reached is left alone so it doesn't capture its start value early.
            // One that has started still gets time 0 when the timeline moves back before it, which
            // returns it to its beginning.
            if (t >= i.start || child->started_)
                child->Goto(std::max(0.0f, t - i.start));
        } else if (!i.fired && t >= i.start && i.callback) {
            i.fired = true;
            i.callback();
        }
    }
    lastTime_ = t;
}

// ---------------------------------------------------------------- TweenManager

TweenManager::TweenManager(World& world) : world_(world) {
    tweens_.reserve(256);
}

TweenManager::~TweenManager() = default;

Tween& TweenManager::Add(std::unique_ptr<Tween> t) {
    Tween& ref = *t;
    tweens_.push_back(std::move(t));
    return ref;
}

void TweenManager::OnAnimate(float /*dt*/) {
    Update(world_.time().deltaTime, world_.time().unscaledDeltaTime);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // Callbacks may add tweens and make the vector reallocate, so the loop uses an index and
    // rereads the size. Tweens added this way get their first step in the same pass.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed() || t->inSequence)
            continue;
        t->Advance(t->ignoresTimeScale() ? unscaledDt : scaledDt);
    }
    // A finished or killed sequence takes its tweens with it.
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i]->killed())
            if (auto* seq = dynamic_cast<TweenSequence*>(tweens_[i].get()))
                seq->KillChildren();
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->killed(); });
}

int TweenManager::Kill(const Object& target, bool complete) {
    auto life = target.Lifeline().lock();
    int n = 0;
    // Completing a tween can run callbacks that add more, so this loop also goes by index.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed() || !t->hasTarget_)
            continue;
        if (t->target_.lock() == life) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_)
        t->Kill(false);
}

// Paused tweens, sequences and their children all count: a sequence of three tweens gives 4.
int TweenManager::activeCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const std::unique_ptr<Tween>& t) { return !t->killed(); }));
}

}  // namespace Engine
