/*
 * Checks how a tutorial script in JSON becomes per-level stages, both for the shipped script and
 * for faulty text. Parsing does not stop at a bad entry: it records a problem for it and goes on,
 * so one Tutorial carries the usable stages and the list of what was wrong. Looking up a level
 * that has no stage gives a plain one with level 0 and default values, so callers need no null
 * check. The tests compare problems as formatted text, which pins the file name, key path and
 * wording.
 */
#include "config/Tutorial.h"

#include <gtest/gtest.h>

#include <set>

#include "config/ConfigMan.h"
#include "config/TableValidator.h"

namespace Tovu::Config {
namespace {

// Formats the problems into a set, so a comparison ignores the order in which they were found.
// Equal messages collapse into one, so a problem reported twice looks the same as one reported
// once.
std::set<std::string> Problems(const Tutorial& t) {
    std::set<std::string> out;
    for (const TableProblem& p : t.problems())
        out.insert(TableValidator::Format(p));
    return out;
}

TEST(Tutorial, TheShippedScriptTeachesTheFirstLevelsAndThenStops) {
    ConfigMan config;
    const Tutorial& script = config.TutorialScript();
    // Comparing with an empty set, rather than testing a flag, makes a failure print the offending
    // messages.
    EXPECT_EQ(Problems(script), std::set<std::string>{});

    const TutorialStage& first = config.TutorialFor(1);
    EXPECT_EQ(first.survivors, 1);
    EXPECT_FALSE(first.hitman);
    EXPECT_FALSE(first.homeAtLaunch);
    EXPECT_TRUE(first.claimStartsNext);
    EXPECT_EQ(first.GuideStep("firstTouch"), 1);
    EXPECT_EQ(first.Event("hudOpens"), "Tutorial-Level1-Ready");
    // A moment without an event reads as an empty string, not as an error.
    EXPECT_EQ(first.Event("failPage"), "");

    EXPECT_FALSE(config.TutorialFor(2).hitmanAttacks);
    EXPECT_EQ(config.TutorialFor(2).guidePicture, "survivor");
    EXPECT_EQ(config.TutorialFor(3).guidePicture, "hitman");
    EXPECT_TRUE(config.TutorialFor(3).homeAtLaunch && config.TutorialFor(3).matchAtLaunch);
    EXPECT_FALSE(config.TutorialFor(4).loseWayHome);
    EXPECT_EQ(config.TutorialFor(3).homeGuide, "start");
    EXPECT_EQ(config.TutorialFor(4).homeGuide, "rankBox");
    EXPECT_EQ(config.TutorialFor(4).Event("startButton"), "Tutorial-Level4-ClickStartGame");

    // Past the script: a plain match, whatever the level.
    for (int level : {5, 30, 1000}) {
        // Level 0 marks the fallback stage: stages in the script name real levels from 1 up, so 0
        // cannot be mistaken for one of them.
        const TutorialStage& plain = config.TutorialFor(level);
        EXPECT_EQ(plain.level, 0) << level;
        EXPECT_TRUE(plain.hitman && plain.hitmanAttacks && plain.homeAtLaunch && plain.loseWayHome);
        EXPECT_FALSE(plain.matchAtLaunch || plain.tutorialClaim || plain.boxArrows);
        EXPECT_EQ(plain.survivors, 0);
        EXPECT_EQ(plain.homeGuide, "");
        EXPECT_TRUE(plain.guideSteps.empty() && plain.events.empty());
    }
}

TEST(Tutorial, EveryBrokenEntryIsNamedByItsKeyAndTheRestIsKept) {
    // Seven faults sit in the first entry, one in each of the other four and one at the top level,
    // twelve in all. Several share one entry to prove that the first fault does not hide the later
    // ones.
    const Tutorial t = Tutorial::Parse(R"({
      "levels": [
        {"level": 1, "survivors": 9, "hitman": "no", "guidePicture": "cat",
         "guideSteps": {"firstTuch": 1, "firstKey": 0},
         "events": {"winPage": "", "escape": "Tutorial-Level1-Escape"}, "colour": 3},
        {"survivors": 2},
        {"level": 1, "boxArrows": true},
        "three",
        {"level": 2, "spawnsInOrder": true, "homeGuide": "shop"}
      ],
      "version": 2
    })",
                                       "data/Tutorial.json");
    // The index in a path is the position in the array, counted from 0, not the level: the entry
    // for level 2 is levels[4].
    EXPECT_EQ(Problems(t), (std::set<std::string>{
                               "data/Tutorial.json:0:levels[0].survivors: expected a whole number "
                               "from 1 to 5",
                               "data/Tutorial.json:0:levels[0].hitman: expected true or false",
                               "data/Tutorial.json:0:levels[0].guidePicture: expected "
                               "\"survivor\", \"hitman\" or \"\"",
                               "data/Tutorial.json:0:levels[0].guideSteps.firstTuch: unknown "
                               "moment (known: firstTouch, firstKey, gatesOpen, huntStarts)",
                               "data/Tutorial.json:0:levels[0].guideSteps.firstKey: expected a "
                               "whole number from 1",
                               "data/Tutorial.json:0:levels[0].events.winPage: expected an event "
                               "name",
                               "data/Tutorial.json:0:levels[0].colour: unknown key",
                               "data/Tutorial.json:0:levels[1].level: missing: every stage names "
                               "its level",
                               "data/Tutorial.json:0:levels[2].level: level 1 has a stage already",
                               "data/Tutorial.json:0:levels[3]: expected an object",
                               "data/Tutorial.json:0:levels[4].homeGuide: expected \"start\", "
                               "\"rankBox\" or \"\"",
                               "data/Tutorial.json:0:version: unknown key",
                           }));
    // The broken values keep their plain defaults; the good ones stand.
    const TutorialStage& first = t.ForLevel(1);
    // 9 is outside 1 to 5, so the default 0 stays; it is not clamped to 5.
    EXPECT_EQ(first.survivors, 0);
    // The string "no" is not a boolean, so it does not switch the hitman off.
    EXPECT_TRUE(first.hitman);
    EXPECT_EQ(first.guidePicture, "");
    EXPECT_FALSE(first.boxArrows) << "the duplicate stage is left out";
    // Steps count from 1, so 0 means that the moment has no step. The refused value 0 for firstKey
    // therefore reads like an absent one.
    EXPECT_EQ(first.GuideStep("firstKey"), 0);
    EXPECT_EQ(first.Event("escape"), "Tutorial-Level1-Escape");
    EXPECT_TRUE(t.ForLevel(2).spawnsInOrder);
    // Levels 1 and 2 remain. The entry without a level, the duplicate and the bare string add no
    // stage, while the bad homeGuide costs level 2 only that value.
    EXPECT_EQ(t.stages().size(), 2u);
}

TEST(Tutorial, TextThatIsNoScriptLeavesEveryLevelPlain) {
    // Cut-off JSON, a top-level array and an object without "levels" each give exactly one
    // problem, with no follow-up errors for the missing stages.
    for (const char* text : {"{\"levels\": [", "[1, 2]", "{\"stages\": []}"}) {
        const Tutorial t = Tutorial::Parse(text, "data/Tutorial.json");
        ASSERT_EQ(t.problems().size(), 1u) << text;
        EXPECT_TRUE(t.stages().empty());
        EXPECT_EQ(t.ForLevel(1).level, 0);
    }
    // Missing() yields a Tutorial that holds the problem itself. The problem concerns the whole
    // file, so its key path is empty and two colons meet after the 0.
    EXPECT_EQ(
        TableValidator::Format(Tutorial::Missing("data/Tutorial.json", "no file").problems()[0]),
        "data/Tutorial.json:0:: the tutorial script is missing: no file");
}

}  // namespace
}  // namespace Tovu::Config
