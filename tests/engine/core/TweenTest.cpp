/*
 * Runs tweens on a World in steps of 1/60 s and compares transforms, callbacks and the number of
 * active tweens at chosen times. Factories on Tweens start a tween and return a reference for
 * chained settings; World::Step then moves it forward. Finished or killed tweens are removed, so a
 * reference to one must not be used later, and a Ref serves to observe that it is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {
constexpr float kDt = 1.0f / 60;
void Advance(World& w, float seconds) {
    // Adding 0.5 rounds to the nearest whole step. Without it, a quotient just under 30 for half a
    // second would be cut to 29.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
        w.Step(kDt);
}
}  // namespace

TEST(Tween, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number from 0, so it relies on consecutive values, and an ease placed
    // after InOutBounce would not be visited.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-4) << e;
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-4) << e;
    }
    EXPECT_NEAR(Evaluate(Ease::Linear, 0.25f), 0.25f, 1e-6);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "back overshoots";
}

TEST(Tween, MoveReachesTargetWithDelayLoopsAndCompletion) {
    World world;
    auto& go = world.CreateObject("A");
    int completed = 0;
    Tweens::Move(go.transform(), {10, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { ++completed; });
    Advance(world, 0.5f);
    EXPECT_NEAR(go.transform().position().x, 0, 1e-4) << "nothing moves during the delay";
    Advance(world, 0.5f);
    // One second has passed, half of it delay, so the linear move is halfway: 5 of 10. A single
    // frame covers about 0.17, which the tolerance of 0.2 allows for.
    EXPECT_NEAR(go.transform().position().x, 5, 0.2f);
    // Brings the total to 1.6 s, past the end at 1.5 s, so the exact target is expected.
    Advance(world, 0.6f);
    EXPECT_FLOAT_EQ(go.transform().position().x, 10);
    EXPECT_EQ(completed, 1);

    auto& b = world.CreateObject("B");
    // Each lap lasts 0.5 s: the first goes up to y = 4 and the second returns to 0, so the tween
    // ends after 1 s.
    Tween& yoyo = Tweens::LocalMove(b.transform(), {0, 4, 0}, 0.5f).SetLoops(2, LoopType::Yoyo);
    Ref<Tween> handle(&yoyo);
    Advance(world, 0.5f);
    EXPECT_NEAR(b.transform().localPosition().y, 4, 0.05f);
    Advance(world, 0.6f);
    EXPECT_FLOAT_EQ(b.transform().localPosition().y, 0) << "a yoyo of two laps ends where it began";
    EXPECT_FALSE(handle) << "finished tweens go away";
}

TEST(Tween, KillByTargetAndDestroyedTargetIsNeverTouched) {
    World world;
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    bool completed = false;
    Tweens::Scale(a.transform(), 3.0f, 1.0f).OnComplete([&] { completed = true; });
    Tweens::Move(a.transform(), {1, 1, 1}, 1.0f);
    Advance(world, 0.2f);
    // The count covers both the scale and the move, though Kill is given the object and the tweens
    // were made on its transform.
    EXPECT_EQ(Tweens::Kill(a), 2);
    Vector3 frozen = a.transform().localScale();
    Advance(world, 1.0f);
    EXPECT_EQ(a.transform().localScale(), frozen);
    // A plain kill leaves the values where they are and does not call OnComplete.
    EXPECT_FALSE(completed);

    Tweens::Scale(a.transform(), 2.0f, 1.0f).OnComplete([&] { completed = true; });
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_EQ(a.transform().localScale(), Vector3(2, 2, 2))
        << "kill with complete jumps to the end";
    EXPECT_TRUE(completed);

    int updates = 0;
    Tweens::Move(b.transform(), {5, 0, 0}, 1.0f).OnUpdate([&] { ++updates; });
    Advance(world, 0.1f);
    int before = updates;
    world.Destroy(b);
    Advance(world, 0.5f);  // ASan would catch a write into the freed transform
    // One more update is tolerated after Destroy, but no further ones.
    EXPECT_LE(updates, before + 1);
    EXPECT_EQ(Tweens::Manager().activeCount(), 0);
}

TEST(Tween, SequenceAppendsJoinsInsertsAndCallsBackInOrder) {
    World world;
    auto& go = world.CreateObject("A");
    std::vector<std::string> log;
    auto& s = Tweens::Sequence();
    s.Append(Tweens::LocalMove(go.transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(go.transform(), 2.0f, 0.5f))
        .AppendCallback([&] { log.push_back("mid"); })
        .AppendInterval(0.25f)
        .Append(Tweens::LocalMove(go.transform(), {1, 3, 0}, 0.5f))
        .InsertCallback(0.1f, [&] { log.push_back("early"); })
        .OnComplete([&] { log.push_back("done"); });
    // Move 0 to 0.5 s, interval to 0.75 s, second move to 1.25 s. The joined scale runs alongside
    // the first move, and callbacks take no time.
    EXPECT_FLOAT_EQ(s.duration(), 1.25f);
    Advance(world, 0.5f);
    EXPECT_NEAR(go.transform().localPosition().x, 1, 0.05f);
    EXPECT_NEAR(go.transform().localScale().x, 2, 0.05f);
    Advance(world, 0.9f);
    EXPECT_EQ(go.transform().localPosition(), Vector3(1, 3, 0));
    // "early" was added last but is placed at 0.1 s, ahead of "mid" at 0.5 s; the order follows
    // time, not the order of the calls.
    EXPECT_EQ(log, (std::vector<std::string>{"early", "mid", "done"}));
    EXPECT_EQ(Tweens::Manager().activeCount(), 0);
}

TEST(Tween, PunchAndShakeReturnToStartAndUnscaledRunsWhilePaused) {
    World world;
    auto& go = world.CreateObject("A");
    go.transform().SetLocalScale({1, 1, 1});
    Tweens::PunchScale(go.transform(), {0.5f, 0.5f, 0.5f}, 0.4f);
    Tweens::ShakePosition(go.transform(), 0.4f, 2.0f);
    Advance(world, 0.1f);
    EXPECT_NE(go.transform().localScale(), Vector3(1, 1, 1));
    // The total is now 0.5 s, beyond the 0.4 s of both effects, and the start values must be
    // restored exactly.
    Advance(world, 0.4f);
    EXPECT_EQ(go.transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(go.transform().localPosition(), Vector3(0, 0, 0));

    // With the scale at 0, only the tween marked by SetUpdate(true) advances. It finishes its 0.5
    // s within the 0.6 s stepped, while the 0.1 s delayed call stays pending.
    Time::SetTimeScale(0);
    float v = 0;
    Tweens::FloatFromTo(
        0, 1, [&](float x) { v = x; }, 0.5f)
        .SetUpdate(true);
    bool scaledRan = false;
    Tweens::DelayedCall(0.1f, [&] { scaledRan = true; });
    Advance(world, 0.6f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(scaledRan);
}
