/*
 * Drives coroutine sequences with fixed World steps and checks when they resume, stop and release
 * their memory. Runner's coroutines append to marks as they pass each wait, so the order and
 * number of entries show how far a sequence has come. StartSequence takes the coroutine object and
 * returns an id, which StopSequence accepts. The last test works on the coroutine handles
 * directly, without a World.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class Runner : public Component {
public:
    // Written by all of Runner's sequences through this, so the component has to outlive any frame
    // that may still be resumed.
    std::vector<std::string> marks;
    bool flag = false;

    Sequence Scaled(double s) {
        co_await Wait(s);
        marks.push_back("scaled");
    }
    Sequence Real(double s) {
        co_await WaitRealtime(s);
        marks.push_back("real");
    }
    Sequence Steps() {
        marks.push_back("begin");
        co_await NextFrame();
        marks.push_back("frame");
        // The lambda reads flag anew at each check, so a test can release the sequence by changing
        // the member between steps.
        co_await Until([this] { return flag; });
        marks.push_back("until");
        // The parent resumes only after Child has run to its end, which puts "child-done" before
        // "after-child".
        co_await Child();
        marks.push_back("after-child");
    }
    Sequence Child() {
        marks.push_back("child");
        co_await NextFrame();
        marks.push_back("child-done");
    }
    Sequence Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    // Has no end of its own; it goes away only when it is stopped or its component is disabled or
    // destroyed.
    Sequence Forever() {
        for (;;) {
            co_await NextFrame();
            marks.push_back("tick");
        }
    }
};

constexpr float kDt = 0.1f;

// Steps first and looks afterwards, so the result is the 1-based frame in which the mark appeared,
// or -1 once limit frames have passed. The whole list is searched, so a mark left over from
// earlier would give 1.
int FramesUntil(World& w, Runner& r, const char* mark, int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
        w.Step(kDt);
        if (std::find(r.marks.begin(), r.marks.end(), mark) != r.marks.end())
            return i;
    }
    return -1;
}

}  // namespace

TEST(Sequence, WaitsCountScaledOrRealTimeUnderTimeScale) {
    struct Case {
        float scale;
        int scaledFrames;  // frames of 0.1 s until a 1 s scaled wait ends (-1: never)
    };
    // With steps of 0.1 s, scale 0.5 adds 0.05 s of scaled time per frame, so a 1 s wait takes 20
    // frames. At scale 0 no scaled time passes and the limit of 40 yields -1.
    for (Case c : {Case{1.0f, 10}, Case{0.5f, 20}, Case{0.0f, -1}}) {
        World world;
        auto& r = world.CreateObject("R").AddComponent<Runner>();
        Time::SetTimeScale(c.scale);
        r.StartSequence(r.Scaled(1.0));
        EXPECT_EQ(FramesUntil(world, r, "scaled", 40), c.scaledFrames) << "scale " << c.scale;

        World world2;
        auto& r2 = world2.CreateObject("R").AddComponent<Runner>();
        // The scale is set once the World exists and before the sequence starts, in the same order
        // as for the scaled half.
        Time::SetTimeScale(c.scale);
        r2.StartSequence(r2.Real(1.0));
        EXPECT_EQ(FramesUntil(world2, r2, "real", 40), 10) << "real time ignores scale " << c.scale;
    }
}

TEST(Sequence, RunsToFirstWaitAtOnceThenStepsNestsAndPredicates) {
    World world;
    auto& r = world.CreateObject("R").AddComponent<Runner>();
    r.StartSequence(r.Steps());
    // No step has run yet: StartSequence itself executes the body up to its first co_await.
    EXPECT_EQ(r.marks, (std::vector<std::string>{"begin"}));
    world.Step(kDt);
    EXPECT_EQ(r.marks.back(), "frame");
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(r.marks.back(), "frame") << "waits until the predicate holds";
    r.flag = true;
    // One step passes the predicate, enters Child and runs it to its own first wait, so two marks
    // are added in the same frame.
    world.Step(kDt);
    EXPECT_EQ(r.marks, (std::vector<std::string>{"begin", "frame", "until", "child"}));
    // Child's end and the parent's continuation share this step; no extra frame is lost on the way
    // back.
    world.Step(kDt);
    EXPECT_EQ(r.marks.back(), "after-child");
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST(Sequence, StopsWithItsComponentDisabledOrDestroyed) {
    World world;
    auto& go = world.CreateObject("R");
    auto& r = go.AddComponent<Runner>();
    r.StartSequence(r.Forever());
    world.Step(kDt);
    EXPECT_EQ(r.marks.size(), 1u);
    r.SetEnabled(false);
    world.Step(kDt);
    EXPECT_EQ(r.marks.size(), 1u);
    // Disabling ends the sequence instead of pausing it, so enabling the component again needs a
    // new StartSequence.
    EXPECT_EQ(world.runningSequenceCount(), 0);

    r.SetEnabled(true);
    r.StartSequence(r.Forever());
    world.Step(kDt);
    EXPECT_EQ(r.marks.size(), 2u);
    // After the following step r may no longer be used, so only the world's count is checked from
    // there on.
    world.Destroy(go);
    world.Step(kDt);
    EXPECT_EQ(world.runningSequenceCount(), 0);

    auto& inactive = world.CreateObject("I");
    auto& r2 = inactive.AddComponent<Runner>();
    inactive.SetActive(false);
    // An id of 0 means that nothing was started.
    EXPECT_EQ(r2.StartSequence(r2.Forever()), 0u) << "an inactive object cannot start one";
}

TEST(Sequence, ExceptionIsLoggedAndStopsOnlyThatSequence) {
    World world;
    LogCapture log;
    auto& r = world.CreateObject("R").AddComponent<Runner>();
    r.StartSequence(r.Throws());
    r.StartSequence(r.Forever());
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    // Forever ticks in both steps, including the one in which Throws ends with its exception.
    EXPECT_EQ(r.marks.size(), 2u);
    EXPECT_EQ(world.runningSequenceCount(), 1);
}

TEST(Sequence, StopByIdLeavesOthersRunning) {
    World world;
    auto& r = world.CreateObject("R").AddComponent<Runner>();
    SequenceId a = r.StartSequence(r.Forever());
    r.StartSequence(r.Scaled(0.25));
    r.StopSequence(a);
    // The wait of 0.25 s is not yet over after two frames (0.2 s) and ends in the third (0.3 s).
    EXPECT_EQ(FramesUntil(world, r, "scaled"), 3);
    EXPECT_EQ(std::count(r.marks.begin(), r.marks.end(), "tick"), 0);
}

TEST(Sequence, AwaitingASceneOperationKeepsItAlive) {
    World world;
    struct Loader : Component {
        bool done = false;
        long uses = 0;
        Sequence Run() {
            // The shared_ptr lives in the coroutine frame, so it survives the suspension while
            // UntilDone is given only a reference to the operation.
            std::shared_ptr<AsyncOperation> op = gameObject().world().LoadSceneAdditive("Main");
            co_await UntilDone(*op);
            uses = op.use_count();
            done = !op->failed();
        }
    };
    auto& l = world.CreateObject("L").AddComponent<Loader>();
    l.StartSequence(l.Run());
    for (int i = 0; i < 5; ++i)
        world.Step(kDt);
    EXPECT_TRUE(l.done);
    EXPECT_GE(l.uses, 1);
}

namespace {
Sequence Pause() {
    co_await NextFrame();
}
}  // namespace

// A sequence's frame is reused by the next sequence of its size once it has ended, never while
// it is alive.
TEST(SequenceFrames, AnEndedFrameIsReusedAndLiveOnesAreDistinct) {
    // Release hands the handle to the caller, who must then destroy it by hand, as happens for all
    // three here.
    Sequence::Handle first = Pause().Release();
    Sequence::Handle second = Pause().Release();
    EXPECT_NE(first.address(), second.address());
    void* ended = second.address();
    second.destroy();
    Sequence::Handle third = Pause().Release();
    // first is still alive at this point, so the only frame free for reuse is the one second gave
    // up.
    EXPECT_EQ(third.address(), ended);
    first.destroy();
    third.destroy();
}
