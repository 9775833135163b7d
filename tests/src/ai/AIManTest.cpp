/*
 * Checks how AIMan turns config tables into the bots of one level. The fixture tests build small
 * CSV tables as text, pass them through a ConfigMan loader and read the roster fields that
 * InitLevelAI fills. Tests of random choices seed the world's generator first, then either repeat
 * the draws on a second generator or sweep many seeds. RandomSurvivorAIInfo hands out the filled
 * slots in rotation, and AIEntityRow picks one row of a set by gate and chase state. The last test
 * runs the shared instance over the shipped tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ai/AIMan.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Tovu {
namespace {

using Config::ConfigMan;

// The level rows in the tests are bare numbers in this column order. In AI1 to AI4 and Hitman the
// value is an AIGroup id, and 0 in an AI column leaves that slot empty. A model of 0 asks for a
// random one.
const char* kLevelHeader =
    "level,Hitman,AI1,AI2,AI3,AI4,MapName,SurvivorRate,HitmanRate,HitmanModel,SurvivorModel1,"
    "SurvivorModel2,SurvivorModel3,SurvivorModel4,Banana,Shoes,ColorIdx\n";

std::string InfoRows(const char* header, int n) {
    std::string text = header;
    // Ids run from 1 to n, which sets the range of random models; the other columns are filler.
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + ",N,N,I,M,D,S,x,x,cost,0,100\n";
    return text;
}

// Groups 1..5 each name five one-row entity sets "G<g>E<k>" so a slot's data shows which
// group and which column it came from.
std::map<std::string, std::string> Tables(std::string levelRows) {
    std::string groups = "id,Entity1,Entity2,Entity3,Entity4,Entity5,Level\n";
    std::string entities = "id,group,Property,Behavior1,Behavior2,DoorOpen,Chased\n";
    int id = 1;
    for (int g = 1; g <= 5; ++g) {
        groups += std::to_string(g);
        for (int k = 1; k <= 5; ++k) {
            const std::string set = "G" + std::to_string(g) + "E" + std::to_string(k);
            groups += "," + set;
            // Each set gets one row for the gate shut and one for it open, so a lookup with Chased
            // 0 finds a row in both cases. Ids run on across sets: G1E1 has 1 and 2, G2E1 has 11
            // and 12.
            entities += std::to_string(id++) + "," + set + ",1,1,1,0,0\n";
            entities += std::to_string(id++) + "," + set + ",1,1,1,1,0\n";
        }
        // The level is ten times the group id, so a level of "30" in a roster can only come from
        // group 3.
        groups += "," + std::to_string(10 * g) + "\n";
    }
    return {
        {"Level", kLevelHeader + levelRows},
        {"AIGroup", groups},
        {"AIEntity", entities},
        {"HitmanInfo",
         InfoRows("Id,NameEN,NameCN,Icon,Model,Des,Des_Skill,Icon_Skin,Rare,ObtainType,"
                  "UnlockCost,AttackValue\n",
                  6)},
        {"SurvivorInfo",
         InfoRows("Id,NameEN,NameCN,Icon,Model,Des,Des_Skill,Icon_Skin,Rare,ObtainType,"
                  "UnlockCost,Health\n",
                  6)},
    };
}

ConfigMan FromTexts(std::map<std::string, std::string> texts) {
    // The lambda takes over the map, so the loader still has its texts after FromTexts returns.
    return ConfigMan([texts = std::move(texts)](std::string_view name,
                                                std::string*) -> std::optional<std::string> {
        auto it = texts.find(std::string(name));
        if (it == texts.end())  // the rest as shipped
            return Engine::Resources::LoadText("CSV/" + std::string(name));
        return it->second;
    });
}

struct RosterFixture : ::testing::Test {
    // InitLevelAI draws from this world's generator, which is why tests seed it just before the
    // call.
    Engine::World world;
};

TEST_F(RosterFixture, FilledSlotsOnlyInSlotOrder) {
    // Slots 1 and 3 name groups 3 and 5, and slots 2 and 4 are 0. The hitman uses group 1 with
    // model 2.
    ConfigMan config = FromTexts(Tables("1,1,3,0,5,0,Map1,0,0,2,4,0,6,0,1,1,0\n"));
    AIMan roster(config);
    roster.LoadAIConfig();
    world.random().InitState(7);
    roster.InitLevelAI(1);

    // The roster arrays are packed: the bot of slot 3 sits at index 1, with no gap for the empty
    // slot 2.
    ASSERT_EQ(roster.survivorCount, 2);
    ASSERT_EQ(roster.aiEntityRows.size(), 2u);
    ASSERT_EQ(roster.aiSurvivorSkinArr.size(), 2u);
    ASSERT_EQ(roster.aiSurvivorLevelArr.size(), 2u);
    EXPECT_EQ(roster.aiSurvivorLevelArr[0], "30");
    EXPECT_EQ(roster.aiSurvivorLevelArr[1], "50");
    EXPECT_EQ(roster.aiSurvivorSkinArr[0], "4");  // slot 1's model
    EXPECT_EQ(roster.aiSurvivorSkinArr[1], "6");  // slot 3's model
    ASSERT_EQ(roster.aiEntityRows[0].size(), 2u);
    // Only the group part is compared, as the entity column after it is drawn at random.
    EXPECT_EQ(roster.aiEntityRows[0][0]->group.substr(0, 3), "G3E");
    EXPECT_EQ(roster.aiEntityRows[1][0]->group.substr(0, 3), "G5E");
    EXPECT_EQ(roster.aiHitmanLevel, "10");
    EXPECT_EQ(roster.aiHitmanSkin, "2");
    ASSERT_EQ(roster.hitManEntityRows.size(), 2u);
    EXPECT_EQ(roster.hitManEntityRows[0]->group.substr(0, 3), "G1E");
}

TEST_F(RosterFixture, DrawsHappenInStepOrder) {
    // Hitman model random, slot 1 model fixed, slot 2 model random.
    ConfigMan config = FromTexts(Tables("4,2,1,4,0,0,Map1,0,0,0,3,0,0,0,1,1,0\n"));
    AIMan roster(config);
    roster.LoadAIConfig();
    world.random().InitState(1234);
    roster.InitLevelAI(4);

    // A second generator with the same seed repeats the draws one by one. The upper bound is
    // exclusive, so Range(1, 6) picks one of five columns and Range(1, 7) one of six models. Slot
    // 1 has a fixed model and takes no model draw; one draw more or less would shift all that
    // follow.
    Engine::RandomGenerator expect(1234);
    const int hitK = expect.Range(1, 6);
    const int hitSkin = expect.Range(1, 7);
    const int slot1K = expect.Range(1, 6);
    const int slot2K = expect.Range(1, 6);
    const int slot2Skin = expect.Range(1, 7);
    // The rotation start comes last and covers the two filled slots, 0 and 1.
    const int rot = expect.Range(0, 2);

    EXPECT_EQ(roster.hitManEntityRows[0]->group, "G2E" + std::to_string(hitK));
    EXPECT_EQ(roster.aiHitmanSkin, std::to_string(hitSkin));
    EXPECT_EQ(roster.aiEntityRows[0][0]->group, "G1E" + std::to_string(slot1K));
    EXPECT_EQ(roster.aiSurvivorSkinArr[0], "3");
    EXPECT_EQ(roster.aiEntityRows[1][0]->group, "G4E" + std::to_string(slot2K));
    EXPECT_EQ(roster.aiSurvivorSkinArr[1], std::to_string(slot2Skin));
    EXPECT_EQ(roster.aiEntityRandIdx, rot);
}

TEST_F(RosterFixture, RandomModelsAndEntityColumnsCoverTheirWholeRange) {
    ConfigMan config = FromTexts(Tables("1,1,2,0,0,0,Map1,0,0,0,0,0,0,0,1,1,0\n"));
    AIMan roster(config);
    roster.LoadAIConfig();
    std::set<std::string> hitSkins, survSkins, columns;
    // The seeds are fixed, so the outcome repeats from run to run. With 400 of them, a value
    // missing from a set points to a wrong range and not to bad luck.
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        world.random().InitState(seed);
        roster.InitLevelAI(1);
        hitSkins.insert(roster.aiHitmanSkin);
        survSkins.insert(roster.aiSurvivorSkinArr.at(0));
        columns.insert(roster.hitManEntityRows.at(0)->group);
    }
    EXPECT_EQ(hitSkins, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(survSkins, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(columns, (std::set<std::string>{"G1E1", "G1E2", "G1E3", "G1E4", "G1E5"}));
}

TEST_F(RosterFixture, RotationStartsOneAfterTheDrawnSlot) {
    ConfigMan config = FromTexts(Tables("1,1,1,2,3,4,Map1,0,0,1,1,2,3,4,1,1,0\n"));
    AIMan roster(config);
    roster.InitLevelAI(1);
    ASSERT_EQ(roster.survivorCount, 4);
    // Set after InitLevelAI, which draws its own value for this field. The index moves on before
    // it is used, so 2 makes index 3 the first one handed out, and the next step wraps to 0.
    roster.aiEntityRandIdx = 2;
    std::vector<std::string> skins;
    for (int i = 0; i < 4; ++i) {
        SurvivorAIInfo info = roster.RandomSurvivorAIInfo();
        skins.push_back(info.skinId);
        // Models 1 to 4 were given to slots 1 to 4 in order, so the skin id less one is the slot's
        // index in the roster arrays.
        EXPECT_EQ(info.level, roster.aiSurvivorLevelArr[std::stoul(info.skinId) - 1]);
        EXPECT_EQ(info.entityRows, roster.aiEntityRows[std::stoul(info.skinId) - 1]);
    }
    // Slots 3, 0, 1, 2 (0-based) carry skins 4, 1, 2, 3.
    EXPECT_EQ(skins, (std::vector<std::string>{"4", "1", "2", "3"}));
}

TEST_F(RosterFixture, LevelBeyondTheTableUsesTheLastRow) {
    ConfigMan config = FromTexts(
        Tables("1,1,1,0,0,0,Map1,0,0,1,1,0,0,0,1,1,0\n2,3,1,2,0,0,Map2,0,0,5,2,3,0,0,1,1,0\n"));
    AIMan roster(config);
    // The table has two rows, so level 10 falls back to the second: hitman group 3 gives level
    // "30", and its model is 5.
    roster.InitLevelAI(10);
    EXPECT_EQ(roster.survivorCount, 2);
    EXPECT_EQ(roster.aiHitmanSkin, "5");
    EXPECT_EQ(roster.aiHitmanLevel, "30");
    roster.InitLevelAI(1);  // every per-match field is rewritten
    EXPECT_EQ(roster.survivorCount, 1);
    // Comparing the whole vector also shows that nothing is left over from the two-survivor level.
    EXPECT_EQ(roster.aiSurvivorSkinArr, (std::vector<std::string>{"1"}));
    EXPECT_EQ(roster.aiHitmanSkin, "1");
}

TEST_F(RosterFixture, BrokenDataIsReportedAndLeavesTheSlotEmpty) {
    // Slot 1 names a missing group, slot 2 is not a number, slot 3 is fine.
    ConfigMan config = FromTexts(Tables("1,9,77,x,2,0,Map1,0,0,1,1,1,1,1,1,1,0\n"));
    AIMan roster(config);
    // Must exist before InitLevelAI, which logs the faults this test looks for.
    Engine::LogCapture log;
    roster.InitLevelAI(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AIGroup \"77\" does not exist"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "column AI2: \"x\" is not a whole number"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "column Hitman: AIGroup \"9\""));
    // Only slot 3, with group 2, survives; a fault in one slot does not stop the later ones.
    EXPECT_EQ(roster.survivorCount, 1);
    EXPECT_TRUE(roster.hitManEntityRows.empty());

    // No slot at all: a request still gets an identity, and the fault is logged.
    ConfigMan empty = FromTexts(Tables("1,1,0,0,0,0,Map1,0,0,1,1,1,1,1,1,1,0\n"));
    AIMan none(empty);
    none.InitLevelAI(1);
    // Drops what InitLevelAI may have logged, so the count below covers the request alone.
    log.Clear();
    SurvivorAIInfo info = none.RandomSurvivorAIInfo();
    EXPECT_EQ(info.skinId, "1");
    EXPECT_TRUE(info.entityRows.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST(AIEntityRow, FirstMatchingRowInListOrder) {
    Config::AIEntity t;
    t.Load(
        "id,group,Property,Behavior1,Behavior2,DoorOpen,Chased\n"
        "1,g,1,1,1,1,0\n"
        "2,g,1,1,1,0,1\n"
        "3,g,1,1,1,0,0\n"
        "4,g,1,1,1,0,0\n");
    AIEntityRowList rows = t.FindAll_group("g");
    // Rows 3 and 4 both have the gate shut and no chase; the earlier one in the list wins.
    EXPECT_EQ(AIMan::AIEntityRow(rows, 0, 0), rows[2]);
    EXPECT_EQ(AIMan::AIEntityRow(rows, 1, 0), rows[0]);
    EXPECT_EQ(AIMan::AIEntityRow(rows, 0, 1), rows[1]);
    // Both flags must match: no row has the gate open and a chase, so there is no near match. An
    // empty list gives null as well.
    EXPECT_EQ(AIMan::AIEntityRow(rows, 1, 1), nullptr);
    EXPECT_EQ(AIMan::AIEntityRow({}, 0, 0), nullptr);
}

TEST(ShippedRoster, EveryLevelHasBotsWithRowsForBothGateStates) {
    Engine::World world;
    AIMan& roster = AIMan::Instance();
    roster.LoadAIConfig();
    const auto& levels = roster.config().Data<Config::Level>();
    ASSERT_GT(levels.NumRows(), 2u);
    Engine::LogCapture log;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        world.random().InitState(seed);
        for (std::size_t i = 0; i < levels.NumRows(); ++i) {
            // Levels are asked for by row position, counted from 1.
            roster.InitLevelAI(static_cast<int>(i) + 1);
            for (int door = 0; door <= 1; ++door) {
                ASSERT_NE(AIMan::AIEntityRow(roster.hitManEntityRows, door, 0), nullptr);
                for (const auto& set : roster.aiEntityRows)
                    ASSERT_NE(AIMan::AIEntityRow(set, door, 0), nullptr);
            }
            // The first row may have no survivors; its loop over entity sets then passes without
            // checking anything.
            if (i >= 1) {
                EXPECT_GE(roster.survivorCount, 1) << "level " << i + 1;
            }
        }
    }
    // One capture spans all seeds and levels, so a single error in any of them fails the test.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Tovu
