/*
 * Checks how long a hero trial lasts on each side, both while the game runs and across a restart.
 * The Trials fixture counts OnGetTryCharacter messages in ends_, which goes up at a start as well
 * as at an end. The tests move time on with Pass, and after Restart the saved start time decides
 * what is left of the 1800 seconds.
 */
#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "core/MsgDispatcher.h"
#include "db/PropertiesHelper.h"

using namespace Tovu::DB;
using std::chrono::seconds;
using Tovu::GameClock;

namespace {

class Trials : public DbTest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        Tovu::MsgDispatcher::Register(Tovu::MsgType::OnGetTryCharacter, handler_);
    }
    void TearDown() override {
        Tovu::MsgDispatcher::UnRegister(Tovu::MsgType::OnGetTryCharacter, handler_);
        ProgressTest::TearDown();
    }
    int ends_ = 0;
    // The closure holds this, so TearDown must unregister it before the fixture goes away. As a
    // member, the same handler serves both calls.
    Tovu::MsgHandler handler_ =
        Tovu::MsgHandler::Closure([this](const Tovu::Payload&) { ++ends_; });
};

}  // namespace

TEST_F(Trials, ATrialEndsAfterThirtyMinutesWhileTheGameRuns) {
    GameDataMan& m = Model();
    m.StartTrial(false, 4);
    EXPECT_EQ(ends_, 1) << "starting announces it too";
    EXPECT_EQ(m.TrialSecondsLeft(false), 1800);
    Pass(1799);
    EXPECT_EQ(m.survivorTry.heroId, 4);
    EXPECT_EQ(m.TrialSecondsLeft(false), 1);
    Pass(2);
    EXPECT_EQ(m.survivorTry.heroId, 0);
    EXPECT_EQ(m.survivorTryTimer, -1);
    EXPECT_EQ(ends_, 2);
    Restart();
    EXPECT_EQ(Model().survivorTry.heroId, 0);
}

TEST_F(Trials, ATrialSurvivesARestartByItsStartTime) {
    struct Case {
        int startedAgo;
        bool runningAfterLoad;
        int endsAfter;  // seconds after load, when running
    } cases[] = {{1750, true, 50}, {1801, false, 0}, {1800, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startedAgo);
        // The record is written after Restart and before Model, so the load finds it. A trial
        // begun 1750 seconds ago has 50 left: it still runs after 49 more and is over one second
        // later. At exactly 1800 it still loads, then ends on the next second.
        Restart();
        PropertiesHelper::Instance().SetValue(
            PropertiesHelper::KeyTryHitman,
            Records::ToJson(HeroTryInfo(3, GameClock::UnixSeconds() - c.startedAgo)));
        GameDataMan& m = Model();
        EXPECT_EQ(m.hitManTry.heroId != 0, c.runningAfterLoad);
        EXPECT_EQ(m.hitManTryTimer != -1, c.runningAfterLoad);
        if (!c.runningAfterLoad)
            continue;
        int before = ends_;
        if (c.endsAfter > 0) {
            Pass(c.endsAfter - 1);
            EXPECT_EQ(m.hitManTry.heroId, 3);
        }
        Pass(1);
        EXPECT_EQ(m.hitManTry.heroId, 0);
        EXPECT_EQ(ends_, before + 1);
        EXPECT_EQ(PropertiesHelper::Instance().GetValue(PropertiesHelper::KeyTryHitman),
                  R"({"heroId":0,"getTime":0})");
    }
}

TEST_F(Trials, BothSidesRunIndependently) {
    GameDataMan& m = Model();
    m.StartTrial(true, 2);
    Pass(600);
    m.StartTrial(false, 5);
    int survivorTimer = m.survivorTryTimer;
    std::int64_t survivorStart = m.survivorTry.getTime;
    // The hitman trial is now 1801 seconds old and over. The survivor one began 600 seconds later,
    // so it has used 1201 and has 599 left.
    Pass(1201);
    EXPECT_EQ(m.hitManTry.heroId, 0);
    EXPECT_EQ(m.survivorTry.heroId, 5);
    EXPECT_EQ(m.survivorTry.getTime, survivorStart);
    EXPECT_EQ(m.survivorTryTimer, survivorTimer) << "the other side's timer is untouched";
    EXPECT_EQ(m.TrialSecondsLeft(false), 600 - 1);
    Restart();
    EXPECT_EQ(Model().hitManTry.heroId, 0);
    EXPECT_EQ(Model().survivorTry.heroId, 5);
    Pass(600);
    EXPECT_EQ(Model().survivorTry.heroId, 0);
}
