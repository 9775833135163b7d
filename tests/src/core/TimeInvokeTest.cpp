/*
 * Drives the timer component by stepping a world in fixed frames and noting when its callbacks
 * run. Time tasks wait for an amount of real time and frame tasks for a number of frames, and both
 * draw their ids from one sequence. The tests cover repeats, deletion and replacement, also from
 * inside callbacks, and how ids are reserved and wrap around. The last test uses no fixture,
 * because it needs a world in which no timer exists yet.
 */
#include "core/TimeInvoke.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Tovu {
namespace {

// Frames of 100 ms make the real-time arithmetic easy to read.
constexpr float kFrame = 0.1f;

class TimeInvokeTest : public testing::Test {
protected:
    TimeInvokeTest() : timer(world.CreateObject("TimeInvoke").AddComponent<TimeInvoke>()) {}
    // Steps until `seconds` of real time have passed, recording at which whole frame each
    // callback ran.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
        // float division lands just below it.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            world.Step(kFrame);
    }
    double Now() const { return world.time().realtime; }
    // Must stay declared before the timer: members are initialised in this order, and the timer is
    // created inside this world.
    Engine::World world;
    TimeInvoke& timer;
};

TEST_F(TimeInvokeTest, RepeatCountsRunThatManyTimesThenForgetTheTask) {
    std::vector<double> at;
    int id = timer.AddTimeTask([&] { at.push_back(Now()); }, 2, EPETimeUnit::Second, 3);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(&TimeInvoke::Instance(), &timer);
    Run(8);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 2.0, 1e-4);
    EXPECT_NEAR(at[1], 4.0, 1e-4);
    EXPECT_NEAR(at[2], 6.0, 1e-4);
    EXPECT_FALSE(timer.IsIdInUse(id));
    EXPECT_FALSE(timer.DeleteTimeTask(id));
}

TEST_F(TimeInvokeTest, ZeroCountRepeatsUntilDeleted) {
    int runs = 0;
    int id = timer.AddTimeTask([&] { ++runs; }, 500, EPETimeUnit::Millisecond, 0);
    Run(2.55f);
    // Runs fall at 0.5, 1.0, 1.5, 2.0 and 2.5 s; the next would be due at 3.0 s.
    EXPECT_EQ(runs, 5);
    EXPECT_TRUE(timer.DeleteTimeTask(id));
    EXPECT_FALSE(timer.IsIdInUse(id));  // a deleted id is free at once
    Run(2);
    EXPECT_EQ(runs, 5);
}

TEST_F(TimeInvokeTest, DeletingAPendingTaskStopsItAndUnknownIdsAreRefused) {
    EXPECT_FALSE(timer.DeleteTimeTask(77));
    EXPECT_FALSE(timer.DeleteFrameTask(77));
    EXPECT_FALSE(timer.ReplaceTimeTask(
        77, [] {}, 1));
    int runs = 0;
    int id = timer.AddTimeTask([&] { ++runs; }, 0);
    // Even a delay of 0 waits for the next step, so the task can still be deleted here.
    EXPECT_TRUE(timer.DeleteTimeTask(id));
    Run(1);
    EXPECT_EQ(runs, 0);
}

TEST_F(TimeInvokeTest, ReplaceKeepsTheIdAndRestartsTheWaitFromNow) {
    std::vector<double> at;
    // Records a negative time, so a run of the replaced callback could not pass for the new one.
    int id = timer.AddTimeTask([&] { at.push_back(-Now()); }, 1, EPETimeUnit::Second);
    Run(0.5f);
    EXPECT_TRUE(timer.ReplaceTimeTask(
        id, [&] { at.push_back(Now()); }, 2, 1, EPETimeUnit::Second));
    Run(3);
    ASSERT_EQ(at.size(), 1u);
    // Replaced at 0.5 s with a delay of 2 s, so the run comes at 2.5 s; the half second already
    // waited does not count.
    EXPECT_NEAR(at[0], 2.5, 1e-4);
    EXPECT_FALSE(timer.IsIdInUse(id));
}

TEST_F(TimeInvokeTest, AThrowingCallbackIsLoggedAndStopsNothingElse) {
    Engine::LogCapture log;
    int others = 0;
    int thrower = timer.AddTimeTask([] { throw std::runtime_error("trial timer broke"); }, 100);
    timer.AddTimeTask([&] { ++others; }, 100);
    timer.AddFrameTask([&] { ++others; }, 1);
    Run(0.3f);
    // One run from the time task behind the thrower and one from the frame task.
    EXPECT_EQ(others, 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "trial timer broke"));
    EXPECT_FALSE(timer.IsIdInUse(thrower));  // the one-shot that threw is still removed
}

TEST_F(TimeInvokeTest, FrameTasksCountFramesAndZeroDelayRunsInTheSameFrame) {
    std::vector<std::int64_t> at;
    timer.AddFrameTask([&] { at.push_back(timer.frames()); }, 2, 3);
    Run(0.7f);
    // A delay of 2 frames and a count of 3 give frames 2, 4 and 6; the seventh frame shows that no
    // run follows.
    EXPECT_EQ(at, (std::vector<std::int64_t>{2, 4, 6}));
    at.clear();
    // The time callback adds a frame task with delay 0, which still gets its turn within the same
    // step.
    timer.AddTimeTask([&] { timer.AddFrameTask([&] { at.push_back(timer.frames()); }, 0); }, 0);
    world.Step(kFrame);
    EXPECT_EQ(at, (std::vector<std::int64_t>{timer.frames()}));
}

TEST_F(TimeInvokeTest, AFinishedIdStaysReservedUntilTheEndOfItsFrame) {
    int reused = -1;
    int first = 0;
    first = timer.AddTimeTask([] {}, 0);
    // Runs after `first` in the same frame: the id of `first` is still taken then.
    timer.AddTimeTask(
        [&] {
            // Winds the sequence back so that the id of the finished task is the next candidate;
            // GetTid has to pass over it.
            timer.SetLastTid(first - 1);
            reused = timer.GetTid();
        },
        0);
    world.Step(kFrame);
    EXPECT_NE(reused, first);
    EXPECT_FALSE(timer.IsIdInUse(first));
}

TEST_F(TimeInvokeTest, IdsWrapToZeroSkippingIdsInUse) {
    // The highest id handed out is 2147483646, one below the int maximum; after it the sequence
    // goes on at 0.
    timer.SetLastTid(2147483645);
    EXPECT_EQ(timer.GetTid(), 2147483646);
    int zero = timer.AddFrameTask([] {}, 100);
    EXPECT_EQ(zero, 0);
    int one = timer.AddFrameTask([] {}, 100);
    EXPECT_EQ(one, 1);
    timer.SetLastTid(2147483646);
    EXPECT_EQ(timer.GetTid(), 2);  // 0 and 1 are in use
}

TEST_F(TimeInvokeTest, ABadUnitIsLoggedAndTakenAsMilliseconds) {
    Engine::LogCapture log;
    double at = -1;
    // 9 names no unit. The task is kept, and its delay of 300 counts as milliseconds, so it runs
    // at 0.3 s.
    timer.AddTimeTask([&] { at = Now(); }, 300, static_cast<EPETimeUnit>(9));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Add Task TimeUnit Type error"));
    Run(1);
    EXPECT_NEAR(at, 0.3, 1e-4);
}

TEST_F(TimeInvokeTest, RealTimeIgnoresTheTimeScaleForTheFirstRunAndScalesRepeats) {
    Engine::Time::SetTimeScale(0.5f);
    std::vector<double> at;
    timer.AddTimeTask([&] { at.push_back(Now()); }, 1, EPETimeUnit::Second, 2);
    Run(2);
    // The scale is static, so it is reset before the ASSERT, which would leave the test early on
    // failure and carry the half speed into later tests.
    Engine::Time::SetTimeScale(1);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0, 1e-4);
    // The repeat interval of 1 s is multiplied by the scale 0.5, so the second run follows 0.5 s
    // after the first.
    EXPECT_NEAR(at[1], 1.5, 1e-4);
}

TEST_F(TimeInvokeTest, ARepeatCatchesUpOncePerFrameAfterAStall) {
    std::vector<double> at;
    timer.AddTimeTask([&] { at.push_back(Now()); }, 100, EPETimeUnit::Millisecond, 0);
    world.Step(kFrame);
    world.Step(0.5f);  // a stall
    world.Step(kFrame);
    world.Step(kFrame);
    ASSERT_GE(at.size(), 4u);
    // The stall moves time from 0.1 to 0.6 s, past several due times, yet that step gives a single
    // run.
    EXPECT_NEAR(at[1], 0.6, 1e-4);
    EXPECT_NEAR(at[2], 0.7, 1e-4);
    EXPECT_NEAR(at[3], 0.8, 1e-4);
}

TEST_F(TimeInvokeTest, ACallbackMayDeleteItselfOrOthers) {
    int runs = 0;
    int other = timer.AddTimeTask([&] { ++runs; }, 0, EPETimeUnit::Millisecond, 0);
    int self = 0;
    self = timer.AddTimeTask(
        [&] {
            // The other task was added first and has run already in this frame, which makes two
            // runs. Both tasks would repeat every frame, so the second step proves the deletions.
            ++runs;
            EXPECT_TRUE(timer.DeleteTimeTask(self));
            EXPECT_TRUE(timer.DeleteTimeTask(other));
        },
        0, EPETimeUnit::Millisecond, 0);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(timer.IsIdInUse(self));
    EXPECT_FALSE(timer.IsIdInUse(other));
}

}  // namespace
}  // namespace Tovu

namespace Tovu {
namespace {

TEST(TimeInvokeInstance, IsMadeOnFirstUseInTheMainSceneWhenTheSceneHasNone) {
    Engine::World world;
    Engine::Scene& main = world.CreateScene("Main");
    Engine::Scene& level = world.CreateScene("Map1");
    world.SetActiveScene(level);
    // InstanceOrNull only looks; it does not create a timer as Instance does.
    ASSERT_EQ(TimeInvoke::InstanceOrNull(), nullptr);
    TimeInvoke& t = TimeInvoke::Instance();
    // The active scene is Map1, yet the new timer goes to Main, and creating it leaves the active
    // scene as it was.
    EXPECT_EQ(t.gameObject().scene(), &main);
    EXPECT_EQ(&world.activeScene(), &level);
    EXPECT_EQ(&TimeInvoke::Instance(), &t);
}

}  // namespace
}  // namespace Tovu
