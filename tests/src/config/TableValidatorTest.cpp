#include "config/TableValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // The closure copies the folder and the set because ConfigMan keeps it after this function's
    // arguments are gone. For each name the missing set is asked first, then the folder, then the
    // shipped assets, so a fixture folder needs only the tables it changes.
    return ConfigMan(
        [folder, missing](std::string_view name, std::string* error) -> std::optional<std::string> {
            if (missing.count(std::string(name))) {
                // This text ends up in the report, after "table resource is missing: ".
                if (error)
                    *error = "not shipped";
                return std::nullopt;
            }
            // Binary mode keeps line ends and stray bytes as they are in the file, so line and
            // byte positions in the reports fit it.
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

// Runs the check with a temporary file as its output and returns what was printed, with the exit
// status in rc. The rewind is needed between writing and reading the same stream. Lines longer
// than the buffer arrive in pieces and are joined again by the appending.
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
    // The check returns 0 or 1, so a start value of -1 cannot pass for a result.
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
    // The order matters here. The root points at the temporary folder only while the script is
    // loaded, and tables keeps that broken script. With the root back in place, the check reads
    // the CSV tables from the shipped assets and reports only the script as broken. Left
    // unrestored, the root would also lead later tests to the temporary folder.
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
    // The line number and column are left open: the text must start with "AIEntity:" and contain
    // the message somewhere after that.
    for (const auto& l : lines)
        if (l.rfind("AIEntity:", 0) == 0 &&
            l.find("AIHitmanBehavior2 id \"6\" does not exist (set \"SurvSeeker\" of AIGroup "
                   "102)") != std::string::npos)
            wrongSide = true;
    EXPECT_TRUE(wrongSide);

    int rc = -1;
    // The same tables go through the printed check, which must show the same problem on a line of
    // its own and return 1.
    std::string out = Capture(tables, rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("Level:3:Hitman: AIGroup id \"99\" does not exist\n"), std::string::npos);
}

TEST(TablesCheck, AMissingTableAndTheReferencesIntoItAreReported) {
    // Rank is refused before any folder is looked at. One missing table shows up three ways: as a
    // missing resource, as a table without rows, and as a broken reference from each row that
    // names one of its ids, such as the "6" in SurvivorInfo.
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
    // The kinds are collected as text, so the numbers 1 to 13 are turned into strings for the
    // lookup. A cell written as "03" would not count as kind 3.
    for (const auto& r : t.Data<DailyMissionEvent>().GetRowList())
        kinds.insert(r.DataType);
    for (int kind = 1; kind <= 13; ++kind)
        EXPECT_TRUE(kinds.count(std::to_string(kind))) << "no daily task counts kind " << kind;
    bool unlimited = false;
    // A total of zero or less marks an achievement without a last stage, and at least one such row
    // must exist. Cells are text, and std::stoi throws on one that does not start with a number,
    // which fails the test.
    for (const auto& r : t.Data<Achievement>().GetRowList())
        if (std::stoi(r.TotalCount) <= 0)
            unlimited = true;
    EXPECT_TRUE(unlimited);
    // Rising difficulty: the last level fields more and better bots than the first real one.
    const Level& level = t.Data<Level>();
    // The result of Find_id is used without a null check, so the id must exist in AIGroup. An AI
    // slot of "0" means no bot and must not be passed in.
    auto groupLevel = [&](const std::string& id) {
        return std::stoi(t.Data<AIGroup>().Find_id(id)->Level);
    };
    // Level 4 is looked up by its id and the last level by its position, so adding levels at the
    // end needs no change here. Both pointers are checked before the comparisons use them.
    const auto* first = level.Find_level("4");
    const auto* last = level.GetAt(level.NumRows() - 1);
    ASSERT_TRUE(first && last);
    EXPECT_LT(groupLevel(first->Hitman), groupLevel(last->Hitman));
    EXPECT_LT(groupLevel(first->AI1), groupLevel(last->AI1));
    EXPECT_EQ(level.GetAt(0)->AI1, "0");  // the first tutorial has the player alone
}

}  // namespace
}  // namespace Tovu::Config

namespace Tovu::Config {
namespace {

// A line end at the close of the text adds no empty line, while blank lines in between are kept:
// "a\n\nb\n" gives "a", "" and "b". A CR before the LF stays in its line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each line gets an LF, the last one too, so splitting a text that ends in LF and joining it again
// gives the same text.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// A shipped table with one change (the shipped tables hold no quotes, so a comma splits cells).
struct Edit {
    std::string table;
    // Receives the whole table with the header at index 0, so line n of the file is lines[n - 1].
    std::function<void(std::vector<std::string>& lines)> apply;
};

Edit SetCell(std::string table, int line, std::string column, std::string value) {
    return {table, [=](std::vector<std::string>& lines) {
                auto cells = [](const std::string& l) {
                    std::vector<std::string> out;
                    std::size_t s = 0, e;
                    while ((e = l.find(',', s)) != std::string::npos) {
                        out.push_back(l.substr(s, e - s));
                        s = e + 1;
                    }
                    // What follows the last comma is a cell too, even when empty: n commas give n
                    // + 1 cells, so a trailing empty column survives the edit.
                    out.push_back(l.substr(s));
                    return out;
                };
                auto header = cells(lines[0]);
                auto row = cells(lines[static_cast<std::size_t>(line - 1)]);
                auto k = std::find(header.begin(), header.end(), column) - header.begin();
                // For a column the header lacks, k equals the number of header cells. In a row of
                // that same length, at() then throws, so a misspelt column name fails the test
                // instead of leaving the table unchanged.
                row.at(static_cast<std::size_t>(k)) = value;
                std::string joined;
                for (std::size_t i = 0; i < row.size(); ++i)
                    joined += (i ? "," : "") + row[i];
                lines[static_cast<std::size_t>(line - 1)] = joined;
            }};
}

Edit Append(std::string table, int line, std::string text) {
    return {table, [=](std::vector<std::string>& lines) {
                lines[static_cast<std::size_t>(line - 1)] += text;
            }};
}

// Each fault the game cannot live with, in one table of its own, named by table:line:column.
TEST(TablesCheck, EachFaultIsNamedByTableLineAndColumn) {
    // Several values sit just past a 32-bit limit of 2147483647. 1500000000 fits by itself but not
    // doubled. 2147483640 fits, but the row's other weights add 30. The achievement target comes
    // to 3 + 9 × 300000000 = 2700000003. 4294967296 is 2^32, which would turn into 0 if cut down
    // to 32 bits.
    struct Case {
        // In the UTF-8 edits the byte position counts from 1 within the field. The first character
        // of the name takes three bytes, so the 0xFF after it is byte 4. The description holds two
        // bytes of a three-byte character, and the report names its first byte. An opening quote
        // without an end is reported where it stands, not at the end of the file.
        Edit edit;
        // Compared with the whole formatted line, so a change to the wording of a message must be
        // made here as well.
        const char* expected;
    } cases[] = {
        {SetCell("Level", 4, "MapName", "Map9"),
         "Level:4:MapName: level scene \"Map9\" does not exist (no scenes/Map9.json in the "
         "assets)"},
        {SetCell("HitmanInfo", 3, "Model", "Hitman9"),
         "HitmanInfo:3:Model: showcase model \"Hitman9\" does not exist (no UI/UIMod/Hitman9.json "
         "in the assets)"},
        {SetCell("Rank", 5, "Image", "rank_99"),
         "Rank:5:Image: badge image \"rank_99\" does not exist (no UI/RankSprite/rank_99.png in "
         "the assets)"},
        {SetCell("DailyMissionEvent", 3, "Condition", "4294967296"),
         "DailyMissionEvent:3:Condition: 4294967296 does not fit the 32-bit integer the game "
         "reads"},
        {SetCell("Rank", 2, "RewardCoins", "99999999999999999999"),
         "Rank:2:RewardCoins: 99999999999999999999 does not fit the 32-bit integer the game "
         "reads"},
        {SetCell("DailySign", 2, "Reward_Coins", "1500000000"),
         "DailySign:2:Reward_Coins: Reward_Coins doubled comes to 3000000000, which does not fit "
         "the game's 32-bit integer"},
        {SetCell("Achievement", 3, "PerAdd", "300000000"),
         "Achievement:3:PerAdd: the last stage's target, BaseAdd + (TotalCount - 1) × PerAdd "
         "comes to 2700000003, which does not fit the game's 32-bit integer"},
        {SetCell("AIHitmanBehavior1", 2, "Wander", "2147483640"),
         "AIHitmanBehavior1:2:Wander: the sum of the row's weights comes to 2147483670, which "
         "does not fit the game's 32-bit integer"},
        {SetCell("SurvivorLevel", 2, "SpeedCost", "-5"),
         "SurvivorLevel:2:SpeedCost: -5 is below 0"},
        {Append("Rank", 1, ",Extra"),
         "Rank:1:Extra: header has 19 columns, the table has 18: column 19 (\"Extra\") is never "
         "read"},
        {Append("DailySign", 3, ",7"),
         "DailySign:3:: row has 5 fields, the table has 4 columns: a stray comma?"},
        {SetCell("SurvivorInfo", 3, "NameCN", "豆\xff豆"),
         "SurvivorInfo:3:NameCN: invalid UTF-8 at byte 4 of field 3"},
        {SetCell("SurvivorInfo", 2, "Des", "\xe5\x9d"),
         "SurvivorInfo:2:Des: invalid UTF-8 at byte 1 of field 6"},
        {SetCell("Level", 6, "MapName", "\"Map1"),
         "Level:6:MapName: a quoted field opens here and is never closed: the rest of the file "
         "was read into it"},
        {SetCell("DailySign", 8, "Reward_Character", "\"0"),
         "DailySign:8:Reward_Character: a quoted field opens here and is never closed: the rest "
         "of the file was read into it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string error;
        auto shipped = Engine::Resources::LoadText("CSV/" + c.edit.table, &error);
        ASSERT_TRUE(shipped) << error;
        std::vector<std::string> lines = SplitLines(*shipped);
        c.edit.apply(lines);
        const std::string edited = Join(lines);
        // The source captures by reference, which works because the edited text and the case
        // outlive tables within this pass of the loop. Other tables come from the shipped assets,
        // so references between tables still resolve.
        ConfigMan tables([&](std::string_view name, std::string* e) -> std::optional<std::string> {
            if (name == c.edit.table)
                return edited;
            return Engine::Resources::LoadText("CSV/" + std::string(name), e);
        });
        auto got = Lines(TableValidator(tables).Run());
        // The expected line only has to be among the problems, since one edit can set off several:
        // an unclosed quote swallows the rows after it, and the checks on those rows then fail as
        // well.
        EXPECT_NE(std::find(got.begin(), got.end(), c.expected), got.end())
            << "got:\n"
            << ::testing::PrintToString(got);
    }
}

}  // namespace
}  // namespace Tovu::Config
