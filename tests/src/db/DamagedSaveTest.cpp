// Saves that are odd, extreme, foreign or out of reach: each loads or is refused with a message
// naming what is wrong, nothing aborts, and no healthy file is ever moved aside.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>

#include "OtherProcess.h"
#include "ProgressTestSupport.h"
#include "core/Saturate.h"
#include "db/HeroLevelDAO.h"
#include "db/PropertiesDAO.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Log.h"

using namespace Tovu::DB;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which the comparisons of a file before and after need.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a file of its own connection (the game's is closed meanwhile).
void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Creates the file if it is missing, which FreshFile relies on. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Names of the files in the folder that were moved aside, recognised by ".corrupt-" in the name;
// an empty result means the save stayed in place.
std::vector<std::string> SetAside(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

class DamagedSave : public DbTest::ProgressTest {
protected:
    // An empty folder holding only `sql` as its games.db.
    void FreshFile(const std::string& sql) {
        // The storage layer has to let go of its file before the folder is emptied, or it would go
        // on with a deleted one.
        Restart();
        for (const auto& e : fs::directory_iterator(DataDir()))
            fs::remove_all(e.path());
        Exec(DbFile(), sql);
    }
    PropertiesHelper& P() { return PropertiesHelper::Instance(); }
};

// Both tables in the shape the game accepts. A case below cuts this text at the first backquoted
// CREATE TABLE, which keeps properties and drops heroLevels, so that only the second table is
// wrong.
const char* const kGoodTables =
    "CREATE TABLE 'properties' ('id' INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE, 'pkey' "
    "TEXT NOT NULL UNIQUE, 'pvalue' TEXT);"
    "CREATE TABLE `heroLevels` (`id` INTEGER NOT NULL PRIMARY KEY, `type` INTEGER NOT NULL "
    "DEFAULT 1, `heroId` INTEGER NOT NULL, `level1` INTEGER NOT NULL DEFAULT 0, `level2` INTEGER "
    "NOT NULL DEFAULT 0);";

}  // namespace

// Tables of another shape (an older or foreign file) are moved aside like a corrupt file, with a
// message naming the table and both column lists, and a fresh save takes their place.
TEST_F(DamagedSave, TablesOfAnotherShapeAreSetAsideAndAFreshSaveIsMade) {
    // Each case spoils one table: renamed columns, one column too many, or a right name with
    // another declared type. The table member is the name the error message has to give.
    struct Case {
        const char* name;
        std::string sql;
        const char* table;
    } cases[] = {
        {"properties with other columns",
         "CREATE TABLE properties (id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
         "INSERT INTO properties VALUES (1, 'Coin', '500');",
         "properties"},
        {"properties with an extra column",
         "CREATE TABLE properties (id INTEGER PRIMARY KEY AUTOINCREMENT, pkey TEXT, pvalue TEXT, "
         "note TEXT);",
         "properties"},
        {"pvalue declared as a number",
         "CREATE TABLE properties (id INTEGER PRIMARY KEY AUTOINCREMENT, pkey TEXT, pvalue REAL);",
         "properties"},
        {"heroLevels with other columns",
         std::string(kGoodTables).substr(0, std::string(kGoodTables).find("CREATE TABLE `")) +
             "CREATE TABLE heroLevels (id INTEGER PRIMARY KEY, hero INTEGER, lvl INTEGER);"
             "INSERT INTO heroLevels VALUES (1003, 3, 4);",
         "heroLevels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFile(c.sql);
        // Read while the game has not opened the file yet, so this is the foreign content
        // untouched.
        const std::string before = ReadAll(DbFile());
        // The capture starts before Model(), since the file is opened and judged during that call.
        Engine::LogCapture log;
        GameDataMan& m = Model();
        auto aside = DatabaseManager::Instance().Database().QuarantinedFile();
        ASSERT_TRUE(aside);
        EXPECT_EQ(ReadAll(*aside), before) << "the foreign file is kept as it was";
        // One single error entry has to hold the verdict, the table and the path of the moved
        // file; the parts spread over several entries would not do.
        bool named = false;
        for (const auto& e : log.entries())
            named |= e.level == Engine::LogLevel::Error &&
                     e.message.find("is not a save of this game") != std::string::npos &&
                     e.message.find(std::string("table ") + c.table) != std::string::npos &&
                     e.message.find(aside->string()) != std::string::npos;
        EXPECT_TRUE(named);
        // The first case stores 500 coins under other column names, and none of them may reach the
        // fresh save.
        EXPECT_EQ(m.coin, 0);
        // A match is played and read back after a restart to show that the replacement file really
        // stores. The count of one moved file then proves that the second start did not reject the
        // fresh save as well.
        m.GameEnd(true, false, 2, 0, 0);
        Restart();
        EXPECT_EQ(Model().gameWin, 1);
        EXPECT_FALSE(DatabaseManager::Instance().Database().QuarantinedFile());
        EXPECT_EQ(SetAside(DataDir()).size(), 1u);
    }
}

// A sound file with numbers no game could have written loads with each one clamped to its
// meaning and one warning per value; the file stays where it is and the game plays on without
// a single overflow (the sanitizer build would stop at the first).
TEST_F(DamagedSave, ExtremeNumbersAreClampedOnLoadAndPlayOnWithoutOverflow) {
    // The first start creates the tables and default records that the following lines overwrite.
    Model();
    // The largest unsigned 64-bit number, which fits neither int nor a signed 64-bit integer, so
    // reading it has to saturate before the range check can clamp it.
    const std::string big = "18446744073709551615";
    for (const char* key :
         {PropertiesHelper::KeyStartGameCount, PropertiesHelper::KeyGameWin,
          PropertiesHelper::KeyHitmanWin, PropertiesHelper::KeyHitmanLose,
          PropertiesHelper::KeySurvivorWin, PropertiesHelper::KeySurvivorLose,
          PropertiesHelper::KeyKeyNum, PropertiesHelper::KeyKillNum, PropertiesHelper::KeyRescue,
          PropertiesHelper::KeySignCount, PropertiesHelper::KeyRankStar})
        P().SetValue(key, INT_MAX);
    P().SetValue(PropertiesHelper::KeyGameCount, -4);
    P().SetValue(PropertiesHelper::KeyCoin, -5);
    P().SetValue(PropertiesHelper::KeyDiamond, big);
    P().SetValue(PropertiesHelper::KeyCurSurvivorId, -5);
    P().SetValue(PropertiesHelper::KeyCurHitmanId, 99);
    // Two unusable trials: one names a character the tables do not hold, the other starts so far
    // back that subtracting it from the present time would overflow a signed 64-bit integer. Both
    // must load as no trial, heroId 0.
    P().SetValue(PropertiesHelper::KeyTrySurvivor, R"({"heroId":77,"getTime":1})");
    P().SetValue(PropertiesHelper::KeyTryHitman, R"({"heroId":2,"getTime":-9223372036854775807})");
    DailyTaskInfo daily = Model().dailyTaskInfo;
    std::string dailyJson = Records::ToJson(daily);
    // The lengths 9 and 7 cover the searched texts exactly, digit included. Only the first match
    // is replaced, so the damage is in the first task, which the warning calls entry 1.
    dailyJson.replace(dailyJson.find("\"count\":0"), 9, "\"count\":" + big);
    dailyJson.replace(dailyJson.find("\"get\":0"), 7, "\"get\":5");
    P().SetValue(PropertiesHelper::KeyDailyTaskInfo, dailyJson);
    AchievementTaskInfo ach = Model().achievementTaskInfo;
    for (TaskInfo& t : ach.achievementTaskInfos)
        t.get = t.count = INT_MAX;
    P().SetValue(PropertiesHelper::KeyAchievementTaskInfo, Records::ToJson(ach));
    // Closes the game's connection before Exec opens the file with its own.
    Restart();
    // Row ids are 1000 times the type plus the character id, with type 1 for hitmen and 2 for
    // survivors. Row 1003 is hitman 3 with a level too big for int and a negative one; row 2099 is
    // a survivor that does not exist.
    Exec(DbFile(),
         "INSERT OR REPLACE INTO heroLevels VALUES (1003, 1, 3, 1099511627776, -7);"
         "INSERT OR REPLACE INTO heroLevels VALUES (2099, 2, 99, 1, 1);");

    Engine::LogCapture log;
    GameDataMan& m = Model();
    EXPECT_TRUE(SetAside(DataDir()).empty()) << "a sound file is never moved";
    // INT_MAX comes down to the cap, while the negative counts further on go up to 0: clamping
    // works towards the nearer end.
    EXPECT_EQ(m.gameWin, Tovu::kCountCap);
    EXPECT_EQ(m.startGameCount, Tovu::kCountCap);
    EXPECT_EQ(m.gameCount, 0);
    EXPECT_EQ(m.coin, 0);
    EXPECT_EQ(m.diamond, Tovu::kCountCap);
    EXPECT_EQ(m.curSurvivorId, 1);
    EXPECT_EQ(m.curHitmanId, 1);
    EXPECT_EQ(m.survivorTry.heroId, 0);
    EXPECT_EQ(m.hitManTry.heroId, 0) << "started before 1970 - 292 billion years: long over";
    // 1099511627776 becomes 5 and -7 becomes 1, so the character is kept with mended levels,
    // whereas the unknown survivor 99 is dropped.
    EXPECT_EQ(m.hitmanDic.at(3), HeroLevelInfo(5, 1));
    EXPECT_FALSE(m.survivorDic.count(99));
    EXPECT_EQ(m.rankStar, 3) << "rank 1 needs 3 stars";
    EXPECT_EQ(m.dailyTaskInfo.dailyTaskInfos[0].count, Tovu::kCountCap);
    EXPECT_EQ(m.dailyTaskInfo.dailyTaskInfos[0].get, 1);
    for (const char* expected : {
             "Saved value of \"GameWin\" is 2147483647, outside 0 to 999999999; using 999999999",
             "Saved value of \"GameCount\" is -4, outside 0 to 999999999; using 0",
             "Saved value of \"Coin\" is -5, outside 0 to 999999999; using 0",
             "Saved value of \"Diamond\" is 18446744073709551615, outside 0 to 999999999; using "
             "999999999",
             "Saved value of \"CurSurvivorId\" is -5, which the SurvivorInfo table does not hold; "
             "using 1",
             "Saved value of \"CurHitmanId\" is 99, which the HitmanInfo table does not hold; "
             "using 1",
             "Saved level1 of hitman 3 (heroLevels row 1003) is 1099511627776, outside 1 to 5; "
             "using 5",
             "Saved level2 of hitman 3 (heroLevels row 1003) is -7, outside 1 to 5; using 1",
             "Saved heroLevels row 2099 is survivor 99, which the SurvivorInfo table does not hold",
             "Saved value of \"DailyTaskInfo\" (entry 1, count) is 18446744073709551615, outside 0 "
             "to 999999999; using 999999999",
             "Saved value of \"RankStar\" is 2147483647, outside 0 to 3; using 3",
         })
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, expected)) << expected;
    // Odd values are warnings only; an error here would mean the file itself was refused.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);

    // Everything that adds to a counter, a balance or a stage holds at the cap.
    m.GameEnd(true, true, 4, 4, 4);
    m.GameEnd(true, false, 4, 0, 1);
    m.GameEnd(false, false, 0, 0, 0);
    m.CountUpgradeBought();
    m.CountVideoRequested();
    m.CountOwnedCharacters();
    for (const TaskInfo& t : m.achievementTaskInfo.achievementTaskInfos) {
        m.ClaimAchievement(t.index);
        m.AchievementTarget(t.index);
    }
    // Put at the cap first, so that the experience added by a claim has no room left.
    m.dailyTaskInfo.dailyXP = Tovu::kCountCap;
    for (const TaskInfo& t : m.dailyTaskInfo.dailyTaskInfos)
        m.ClaimDailyTask(t.index, {});
    for (int box = 0; box < 5; ++box)
        m.OpenDailyBox(box);
    m.Sign(true);
    m.TrialSecondsLeft(true);
    EXPECT_EQ(m.gameWin, Tovu::kCountCap);
    // The saved -4 was loaded as 0, so the three matches above give exactly 3: counters below the
    // cap still count.
    EXPECT_EQ(m.gameCount, 3);
    EXPECT_EQ(m.diamond, Tovu::kCountCap);
    EXPECT_GE(m.coin, 0);

    // Emptied so that the count below covers the second load alone.
    log.Clear();
    Restart();
    EXPECT_EQ(Model().gameWin, Tovu::kCountCap);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "mended for good";
}

// Locked, read-only, unreadable: the file is reported as what is wrong with it and left exactly
// as it is, and the layer stores nothing rather than write beside it.
TEST_F(DamagedSave, AFileOutOfReachIsReportedAndNeverMoved) {
    // The table definitions a SqliteDatabase is given to judge the file by.
    const std::vector<std::string> schema = {PropertiesDAO::kCreateTableSql,
                                             HeroLevelDAO::kCreateTableSql};
    Model().coin = 321;
    Model().SaveMoney();
    Restart();
    // Taken after the restart has closed the connection; each refusal below is compared with these
    // bytes.
    const std::string healthy = ReadAll(DbFile());
    const fs::path assets = Engine::Resources::Root();
    // Opens the file with a SqliteDatabase of its own, apart from the singleton, and returns state
    // and message in one string such as "2|text", the form RunUnprivileged passes back.
    auto verdict = [&] {
        SqliteDatabase db("games.db", DbFile(), assets, schema);
        return std::to_string(static_cast<int>(db.State())) + "|" + db.Problem();
    };
    const std::string unavailable =
        std::to_string(static_cast<int>(SqliteDatabase::FileState::Unavailable)) + "|";

    {
        DbTest::ForeignLock lock(DbFile());
        ASSERT_TRUE(lock.holding());
        std::string v = verdict();
        // rfind from position 0 finds the text only at the very start, so this checks that the
        // state comes first and is Unavailable.
        EXPECT_EQ(v.rfind(unavailable, 0), 0u) << v;
        EXPECT_NE(v.find("locked by another program"), std::string::npos) << v;
    }
    // fileMode counts only where withFile is true; without a file the folder's mode alone decides,
    // as the seed cannot be copied into it.
    struct Case {
        const char* name;
        mode_t fileMode, folderMode;
        bool withFile;
        const char* says;
    } cases[] = {
        {"read-only file", 0444, 0777, true, "read-only"},
        {"read-only folder", 0644, 0555, true, "is not writable (Permission denied)"},
        {"read-only folder on a first run", 0644, 0555, false, "Could not copy the seed database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file has to leave before the folder becomes read-only, since a rename needs write
        // access to the folder.
        if (!c.withFile)
            fs::rename(DbFile(), DataDir().parent_path() / (DataDir().filename().string() + ".db"));
        else
            chmod(DbFile().c_str(), c.fileMode);
        chmod(DataDir().c_str(), c.folderMode);
        // Root ignores permission bits, so the check runs unprivileged or the modes set above
        // would stop nothing.
        std::string v = DbTest::RunUnprivileged(verdict);
        // Writable again before the expectations, because putting the file back needs it.
        chmod(DataDir().c_str(), 0755);
        EXPECT_EQ(v.rfind(unavailable, 0), 0u) << v;
        EXPECT_NE(v.find(c.says), std::string::npos) << v;
        if (!c.withFile) {
            EXPECT_NE(v.find("Permission denied"), std::string::npos) << "the real errno: " << v;
            EXPECT_FALSE(fs::exists(DbFile()));
            fs::rename(DataDir().parent_path() / (DataDir().filename().string() + ".db"), DbFile());
        }
        chmod(DbFile().c_str(), 0644);
        EXPECT_EQ(ReadAll(DbFile()), healthy);
        EXPECT_TRUE(SetAside(DataDir()).empty());
    }

    // A folder where the file should be is not the game's to move either.
    const fs::path elsewhere = DataDir().parent_path() / (DataDir().filename().string() + ".db");
    fs::rename(DbFile(), elsewhere);
    fs::create_directory(DbFile());
    std::string v = verdict();
    EXPECT_NE(v.find("not a regular file"), std::string::npos) << v;
    // Removes only an empty directory and throws otherwise, so it also shows that nothing was
    // written into it.
    fs::remove(DbFile());
    fs::rename(elsewhere, DbFile());

    Restart();
    EXPECT_EQ(Model().coin, 321) << "the save survived every refusal";
}

// Another program holding the file when a match ends: the result stays in the model, the failure
// is logged with what is waiting, and it is stored as soon as the file is free again: by the
// retry a few seconds on, or by the next save, or at quit.
TEST_F(DamagedSave, AMatchResultThatCannotBeSavedIsKeptAndStoredWhenTheFileIsFree) {
    GameDataMan& m = Model();
    m.coin = 40;
    m.SaveMoney();
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "the retry" : "the next save");
        DatabaseManager::Instance().Close();  // no connection may cross the fork
        Engine::LogCapture log;
        {
            // The lock lasts to the end of this block; the expectations inside see the failed save
            // and those after it the recovery.
            DbTest::ForeignLock lock(DbFile());
            ASSERT_TRUE(lock.holding());
            m.GameEnd(true, false, 3, 0, 1);
            // Only the first round starts a further match, which is why the start count at the end
            // is 1. It also shows that a new match can begin while the last result is still
            // unsaved.
            if (way == 0)
                m.GameStart();
            EXPECT_TRUE(m.HasUnsavedProgress());
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Could not save the progress"));
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                                     "The result of this match (won as the survivor) is not "
                                     "stored yet"));
        }
        // The first round lets six seconds of game time pass and calls no save itself, leaving the
        // work to the retry. The second saves something else, which has to carry the waiting
        // result along.
        if (way == 0)
            Pass(6);
        else
            m.SaveCurSelectCharacter();
        EXPECT_FALSE(m.HasUnsavedProgress());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "stored now"));
    }
    // Two wins with 3 keys each give 2 matches, 2 wins and 6 keys: a result whose save was tried
    // more than once is booked only once, and the 40 coins are untouched.
    Restart();
    EXPECT_EQ(Model().gameCount, 2);
    EXPECT_EQ(Model().gameWin, 2);
    EXPECT_EQ(Model().keyNum, 6);
    EXPECT_EQ(Model().startGameCount, 1);
    EXPECT_EQ(Model().coin, 40);
}
