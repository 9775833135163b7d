#include "config/TableValidator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "TestSupport.h"
#include "app/TablesCheck.h"
#include "engine/core/Resources.h"

namespace Tovu::Config {
namespace {

namespace fs = std::filesystem;

// The shipped tables with some replaced by a fixture folder's files, and `missing` absent.
ConfigMan Overlay(const fs::path& folder, std::set<std::string> missing = {}) {
    return ConfigMan(
        [folder, missing](std::string_view name, std::string* error) -> std::optional<std::string> {
            if (missing.count(std::string(name))) {
                if (error)
                    *error = "not shipped";
                return std::nullopt;
            }
            std::ifstream in(folder / (std::string(name) + ".csv"), std::ios::binary);
            if (!in)
                return Engine::Resources::LoadText("CSV/" + std::string(name), error);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        });
}

std::vector<std::string> Lines(const std::vector<TableProblem>& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems)
        out.push_back(TableValidator::Format(p));
    return out;
}

std::string Capture(ConfigMan& tables, int& rc) {
    std::FILE* f = std::tmpfile();
    rc = TovuApp::RunTablesCheck(tables, f);
    std::rewind(f);
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f))
        text += buf;
    std::fclose(f);
    return text;
}

TEST(TablesCheck, TheShippedTablesAreClean) {
    ConfigMan tables;
    EXPECT_EQ(Lines(TableValidator(tables).Run()), std::vector<std::string>{});
    int rc = -1;
    std::string out = Capture(tables, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out.find("tables check: 17 tables,"), std::string::npos) << out;
    EXPECT_NE(out.find("no problems"), std::string::npos);
}

// The designer's check also reads the tutorial script of the asset folder it is given.
TEST(TablesCheck, ABrokenTutorialScriptIsReportedByItsKey) {
    TestSupport::TempDir assets;
    TestSupport::WriteFile(assets.path() / "data" / "Tutorial.json",
                           R"({"levels": [{"level": 1, "hitmanAttack": false}]})");
    ConfigMan tables;
    Engine::Resources::SetRoot(assets.path());
    tables.TutorialScript();
    Engine::Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
    int rc = -1;
    const std::string out = Capture(tables, rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("data/Tutorial.json:0:levels[0].hitmanAttack: unknown key"),
              std::string::npos)
        << out;
}

TEST(TablesCheck, ABrokenFixtureIsReportedByTableLineAndColumn) {
    ConfigMan tables = Overlay(fs::path(TOVU_TEST_FIXTURES_DIR) / "tables_broken");
    auto lines = Lines(TableValidator(tables).Run());
    std::set<std::string> got(lines.begin(), lines.end());
    for (const char* expected : {
             "Level:3:Hitman: AIGroup id \"99\" does not exist",
             "Level:4:AI1: \"x\" is not a whole number",
             "Level:4:HitmanRate: 1.5 is outside 0 to 1",
             "Level:4:AI1: no AI survivor slot is filled (AI1 to AI4 are all 0)",
             "Level:5:: row has 4 fields, the table has 17 columns",
             "Level:6:level: id 5 where 4 was expected: ids run 1, 2, 3 ... in order",
             "Level:6:HitmanModel: 7 is outside 0 to 6",
             "Level:6:Shoes: Banana and Shoes are both 0: no item can be drawn",
             "AIGroup:3:Entity3: AIEntity group \"SurvMissing\" does not exist",
             "AIGroup:5:Level: 6 is outside 1 to 5",
             "DailySign:0:Day: sign-in day 6 has no row",
             "DailySign:5:Reward_Character: character code 1099 names no HitmanInfo row",
         })
        EXPECT_TRUE(got.count(expected)) << "missing: " << expected;
    // A survivor entity set given to a hitman group points at hitman behaviour rows.
    bool wrongSide = false;
    for (const auto& l : lines)
        if (l.rfind("AIEntity:", 0) == 0 &&
            l.find("AIHitmanBehavior2 id \"6\" does not exist (set \"SurvSeeker\" of AIGroup "
                   "102)") != std::string::npos)
            wrongSide = true;
    EXPECT_TRUE(wrongSide);

    int rc = -1;
    std::string out = Capture(tables, rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("Level:3:Hitman: AIGroup id \"99\" does not exist\n"), std::string::npos);
}

TEST(TablesCheck, AMissingTableAndTheReferencesIntoItAreReported) {
    ConfigMan tables = Overlay(fs::path(TOVU_TEST_FIXTURES_DIR) / "none", {"Rank"});
    auto lines = Lines(TableValidator(tables).Run());
    std::set<std::string> got(lines.begin(), lines.end());
    EXPECT_TRUE(got.count("Rank:0:: table resource is missing: not shipped"));
    EXPECT_TRUE(got.count("Rank:0:: the table has no rows"));
    EXPECT_TRUE(got.count("SurvivorInfo:5:UnlockCost: Rank id \"6\" does not exist"));
}

}  // namespace
}  // namespace Tovu::Config

namespace Tovu::Config {
namespace {

// The shape the rest of the game is built around, beyond what the check enforces.
TEST(ShippedTables, HoldTheGamesRoster) {
    ConfigMan t;
    EXPECT_EQ(t.Data<SurvivorInfo>().NumRows(), 6u);
    EXPECT_EQ(t.Data<HitmanInfo>().NumRows(), 6u);
    EXPECT_EQ(t.Data<Rank>().NumRows(), 27u);
    EXPECT_EQ(t.Data<DailySign>().NumRows(), 7u);
    EXPECT_EQ(t.Data<DailyMissonReward>().NumRows(), 5u);
    EXPECT_GE(t.Data<Level>().NumRows(), 30u);
    std::set<std::string> kinds;
    for (const auto& r : t.Data<DailyMissionEvent>().GetRowList())
        kinds.insert(r.DataType);
    for (int kind = 1; kind <= 13; ++kind)
        EXPECT_TRUE(kinds.count(std::to_string(kind))) << "no daily task counts kind " << kind;
    bool unlimited = false;
    for (const auto& r : t.Data<Achievement>().GetRowList())
        if (std::stoi(r.TotalCount) <= 0)
            unlimited = true;
    EXPECT_TRUE(unlimited);
    // Rising difficulty: the last level fields more and better bots than the first real one.
    const Level& level = t.Data<Level>();
    auto groupLevel = [&](const std::string& id) {
        return std::stoi(t.Data<AIGroup>().Find_id(id)->Level);
    };
    const auto* first = level.Find_level("4");
    const auto* last = level.GetAt(level.NumRows() - 1);
    ASSERT_TRUE(first && last);
    EXPECT_LT(groupLevel(first->Hitman), groupLevel(last->Hitman));
    EXPECT_LT(groupLevel(first->AI1), groupLevel(last->AI1));
    EXPECT_EQ(level.GetAt(0)->AI1, "0");  // the first tutorial has the player alone
}

}  // namespace
}  // namespace Tovu::Config
