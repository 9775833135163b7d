/*
 * Checks how CSV text becomes typed table rows and how ConfigMan loads, keeps and serves the
 * tables. A table's Load binds cells to fields by position, keeps the rows it can use and records
 * a problem with a line number for what it finds wrong; lookups then compare cells as text.
 * ConfigMan gets its text from a source function, which most tests here replace with strings in
 * memory. Where a test checks the log, the LogCapture is created before the load that writes to
 * it.
 */
#include <gtest/gtest.h>

#include <map>

#include "config/ConfigMan.h"
#include "engine/core/Log.h"

namespace Tovu::Config {
namespace {

// A registry fed from strings, so each test states its own tables.
ConfigMan FromTexts(std::map<std::string, std::string> texts) {
    // The map moves into the closure, so the source stays valid after this function returns. A
    // source reports a missing table by returning nullopt and, if the caller passed an error
    // pointer, filling in the reason; an empty string would instead mean a table that exists
    // without text.
    return ConfigMan([texts = std::move(texts)](std::string_view name,
                                                std::string* error) -> std::optional<std::string> {
        auto it = texts.find(std::string(name));
        if (it == texts.end()) {
            if (error)
                *error = "no such text";
            return std::nullopt;
        }
        return it->second;
    });
}

TEST(ConfigTable, LoadsRowsByPositionAndLooksThemUp) {
    DailySign t;
    t.Load(
        "Day,Reward_Coins,Reward_Diamond,Reward_Character\n"
        "1,100,0,0\n"
        "2,150,5,0,extra,fields\n"
        "3,100,0,1002\n");
    ASSERT_TRUE(t.IsLoaded());
    ASSERT_EQ(t.NumRows(), 3u);
    EXPECT_EQ(t.GetAt(1)->Reward_Diamond, "5");  // extra fields dropped
    EXPECT_EQ(t.GetAt(3), nullptr);              // one past the end
    ASSERT_NE(t.Find_Day("3"), nullptr);
    EXPECT_EQ(t.Find_Day("3")->Reward_Character, "1002");
    EXPECT_EQ(t.Find_Day("03"), nullptr);  // exact text, not a number
    EXPECT_EQ(t.Find_Day("4"), nullptr);
    auto hundred = t.FindAll_Reward_Coins("100");
    ASSERT_EQ(hundred.size(), 2u);
    EXPECT_EQ(hundred[0]->Day, "1");
    EXPECT_EQ(hundred[1]->Day, "3");
    EXPECT_TRUE(t.FindAll_Reward_Coins("7").empty());
    // Comparing addresses shows that the list is handed out by reference and not built anew at
    // each call.
    EXPECT_EQ(&t.GetRowList(), &t.GetRowList());
    // The row loads all the same, but the check names it: a stray comma shifts cells.
    ASSERT_EQ(t.problems().size(), 1u);
    EXPECT_EQ(t.problems()[0].line, 3);
    // Cell maps a column name to the matching field inside the given row and returns its address,
    // or null for a name the table lacks.
    EXPECT_EQ(DailySign::Cell(*t.GetAt(0), "Reward_Coins"), &t.GetAt(0)->Reward_Coins);
    EXPECT_EQ(DailySign::Cell(*t.GetAt(0), "Nope"), nullptr);
}

TEST(ConfigTable, EmptyKeyMatchesOnlyEmptyCells) {
    AIProperty t;
    // The first data row begins with a comma, so its id is an empty string. An empty key is
    // compared like other text: it finds this row and does not act as a wildcard.
    t.Load("id,viewRadius,enemy1,target1,enemy2,target2\n,1,1,1,1,1\n2,1,1,1,1,1\n");
    auto* row = t.Find_id("");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row, t.GetAt(0));
    EXPECT_EQ(t.FindAll_id("").size(), 1u);
}

TEST(ConfigTable, HeaderOnlyGivesNoRowsAndReloadReplaces) {
    DailySign t;
    t.Load("Day,Reward_Coins,Reward_Diamond,Reward_Character\n1,1,1,0\n");
    ASSERT_EQ(t.NumRows(), 1u);
    // A second Load drops the earlier rows. A header alone still counts as loaded, so IsLoaded
    // does not promise that GetAt(0) is non-null.
    t.Load("Day,Reward_Coins,Reward_Diamond,Reward_Character\n");
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.NumRows(), 0u);
    EXPECT_EQ(t.GetAt(0), nullptr);
}

TEST(ConfigTable, ShortRowsAndBlankLinesAreReportedWithTheirLineAndLeftOut) {
    Engine::LogCapture log;
    DailySign t;
    t.Load(
        "Day,Reward_Coins,Reward_Diamond,Reward_Character\n"
        "1,100,0,0\n"
        "\n"
        "2,150\n"
        "3,200,0,0\n",
        "CSV/DailySign");
    ASSERT_EQ(t.NumRows(), 2u);
    EXPECT_EQ(t.GetAt(1)->Day, "3");
    ASSERT_EQ(t.problems().size(), 2u);
    EXPECT_EQ(t.problems()[0].resource, "CSV/DailySign");
    EXPECT_EQ(t.problems()[0].line, 3);
    EXPECT_EQ(t.problems()[1].line, 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CSV/DailySign:3: blank line"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CSV/DailySign:4: row has 2 fields"));
}

TEST(ConfigTable, LineNumbersCountPhysicalLinesOfQuotedFields) {
    DailySign t;
    t.Load(
        "Day,Reward_Coins,Reward_Diamond,Reward_Character\n"
        "\"1\n\",1,1,0\n"
        "2,1\n");
    ASSERT_EQ(t.problems().size(), 1u);
    EXPECT_EQ(t.problems()[0].line, 4);
    EXPECT_EQ(t.GetAt(0)->Day, "1\r\n");
}

TEST(ConfigTable, AReorderedHeaderIsReportedButBindsByPosition) {
    DailySign t;
    // Swapping two names puts both header cells in the wrong place, hence two problems. The data
    // still goes by position, so Day receives 100.
    t.Load("Reward_Coins,Day,Reward_Diamond,Reward_Character\n100,1,0,0\n", "CSV/DailySign");
    ASSERT_EQ(t.NumRows(), 1u);
    EXPECT_EQ(t.GetAt(0)->Day, "100");
    ASSERT_EQ(t.problems().size(), 2u);
    EXPECT_EQ(t.problems()[0].column, "Day");
    EXPECT_EQ(t.problems()[0].line, 1);
}

TEST(ConfigMan, LoadsLazilyOnceAndKeepsTheTable) {
    ConfigMan man = FromTexts({{"DailySign",
                                "Day,Reward_Coins,Reward_Diamond,Reward_Character\n"
                                "1,100,0,0\n"}});
    EXPECT_FALSE(man.IsCached("DailySign"));
    // The first request loads the table. Callers may hold on to the reference, since later
    // requests return the same object.
    DailySign& first = man.Data<DailySign>();
    EXPECT_TRUE(man.IsCached("DailySign"));
    EXPECT_EQ(&man.Data<DailySign>(), &first);
    EXPECT_EQ(first.NumRows(), 1u);
}

TEST(ConfigMan, AMissingResourceGivesAnEmptyTableAndAReport) {
    Engine::LogCapture log;
    ConfigMan man = FromTexts({});
    Rank& rank = man.Data<Rank>();
    EXPECT_EQ(rank.NumRows(), 0u);
    EXPECT_EQ(rank.Find_id("1"), nullptr);
    ASSERT_EQ(man.LoadProblems("Rank").size(), 1u);
    EXPECT_EQ(man.LoadProblems("Rank")[0].resource, "CSV/Rank");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CSV/Rank:0: table resource is missing"));
}

TEST(ConfigMan, CurrentLevelFollowsWinsAndFallsBackToTheLastRow) {
    std::string level =
        "level,Hitman,AI1,AI2,AI3,AI4,MapName,SurvivorRate,HitmanRate,HitmanModel,SurvivorModel1,"
        "SurvivorModel2,SurvivorModel3,SurvivorModel4,Banana,Shoes,ColorIdx\n";
    for (int i = 1; i <= 5; ++i)
        level +=
            std::to_string(i) + ",101,1,0,0,0,Map" + std::to_string(i) + ",1,0,1,1,1,1,1,1,1,0\n";
    ConfigMan man = FromTexts({{"Level", level}});
    // The win count serves as a row index that stops at the last row: 2 wins give index 2, Map3,
    // while 5 and 9 wins both give Map5, the last of five rows.
    struct {
        int wins;
        const char* map;
    } cases[] = {{0, "Map1"}, {2, "Map3"}, {4, "Map5"}, {5, "Map5"}, {9, "Map5"}};
    for (auto c : cases) {
        man.SetWinCount(c.wins);
        ASSERT_NE(man.GetCurLevelInfo(), nullptr);
        EXPECT_EQ(man.GetCurLevelInfo()->MapName, c.map) << c.wins << " wins";
    }
    int wins = 1;
    // The source takes over from the 9 wins set last in the loop, and it is asked again at each
    // lookup, so changing the variable is enough to move the level. It captures by reference, so
    // the variable must outlive the lookups.
    man.SetWinCountSource([&] { return wins; });
    EXPECT_EQ(man.GetCurLevelInfo()->MapName, "Map2");
    wins = 3;
    EXPECT_EQ(man.GetCurLevelInfo()->MapName, "Map4");
}

TEST(ConfigMan, PreloadsTheEightAITablesFromTheShippedData) {
    // Without a source function, ConfigMan reads the shipped tables. Rank is not among those
    // preloaded and must still be uncached at the check below.
    ConfigMan man;
    man.LoadAllConfig();
    for (const char* name : {"Level", "AIGroup", "AIEntity", "AIProperty", "AIHitmanBehavior1",
                             "AIHitmanBehavior2", "AISurvivorBehavior1", "AISurvivorBehavior2"})
        EXPECT_TRUE(man.IsCached(name)) << name;
    EXPECT_FALSE(man.IsCached("Rank"));
    EXPECT_GE(man.Data<Level>().NumRows(), 30u);
    // The shipped tables load without a single problem.
    for (std::string_view name : kAllTableNames)
        EXPECT_TRUE(man.LoadProblems(name).empty());
}

}  // namespace
}  // namespace Tovu::Config
