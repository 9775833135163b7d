// --level, --side and --at for runs that show the game: the first match is the one asked for,
// whether the launch rules start it or the script must.
#include "app/CommandLine.h"
#include "app/MatchScript.h"
#include "src/flow/FlowFixture.h"

using TovuApp::MatchScript;

namespace {

class MatchScriptTest : public FlowTest::FlowTest {
protected:
    static TovuApp::Options Ask(std::vector<std::string> args) {
        std::string error;
        auto o = TovuApp::ParseCommandLine(args, error);
        EXPECT_TRUE(o) << error;
        return o.value_or(TovuApp::Options{});
    }
    // Launches the main scene and runs the script after each frame until a level is set up.
    void Play(MatchScript& script) {
        script.BeforeLaunch();
        Launch();
        script.AfterFrame(world_);
        for (int i = 0; i < 240 && RecordingMatch().empty(); ++i) {
            Step();
            script.AfterFrame(world_);
        }
    }
    static std::string RecordingMatch() {
        for (const std::string& c : ::FlowTest::RecordingMatch::calls)
            if (c.rfind("GameSceneStart", 0) == 0)
                return c;
        return {};
    }
};

}  // namespace

struct FirstMatch {
    std::vector<std::string> args;
    const char* map;
    int startType;
};

class MatchScriptFirstMatch : public MatchScriptTest,
                              public ::testing::WithParamInterface<FirstMatch> {};

TEST_P(MatchScriptFirstMatch, IsAtTheLevelAndOnTheSideAsked) {
    const FirstMatch& c = GetParam();
    MatchScript script(Ask(c.args));
    Play(script);
    EXPECT_EQ(RecordingMatch(), c.map);
    EXPECT_EQ(::FlowTest::RecordingMatch::lastParams.startType, c.startType);
    EXPECT_EQ(Model().gameWin, std::stoi(c.args[1]) - 1);
}

// Level 7 starts from the home screen; level 3 by the launch rules (two wins), which would have
// drawn the side from the table.
INSTANTIATE_TEST_SUITE_P(
    Levels, MatchScriptFirstMatch,
    ::testing::Values(FirstMatch{{"--level", "7", "--side", "hitman"}, "GameSceneStart Map1", 2},
                      FirstMatch{{"--level", "3", "--side", "survivor"}, "GameSceneStart Map1", 1},
                      FirstMatch{{"--level", "1"}, "GameSceneStart Tutorial", 0}));

TEST_F(MatchScriptTest, MomentsAreWatchedAndImpossibleRequestsRefused) {
    std::string error;
    EXPECT_FALSE(MatchScript(Ask({"--level", "1", "--side", "hitman"})).Validate(error));
    EXPECT_NE(error.find("level 1 has no hitman"), std::string::npos) << error;
    EXPECT_TRUE(MatchScript(Ask({"--level", "2", "--side", "hitman"})).Validate(error));

    MatchScript countIn(Ask({"--level", "5", "--at", "countin"}));
    EXPECT_TRUE(countIn.waitsForMoment());
    EXPECT_STREQ(countIn.momentName(), "countin");
    Play(countIn);
    for (int i = 0; i < 120 && !countIn.reached(); ++i) {
        Step();
        countIn.AfterFrame(world_);
    }
    EXPECT_TRUE(countIn.reached());

    std::string parseError;
    EXPECT_FALSE(TovuApp::ParseCommandLine({"--at", "dusk"}, parseError));
    EXPECT_NE(parseError.find("\"dusk\" is not one of countin"), std::string::npos) << parseError;
}
