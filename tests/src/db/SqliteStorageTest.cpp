/*
 * Checks the SQLite layer from the file upwards: providing the working copy from the seed, storing
 * properties and hero levels, reading result tables, raising errors, transactions, and replacing a
 * damaged file. Most tests go through DatabaseManager and the singletons built on it, while the
 * first constructs SqliteDatabase itself to control the seed folder. Where a test has to prove
 * what is on disk, it calls Restart() between writing and reading. Setup that affects opening,
 * such as the resource root or a damaged file, has to be done before the database is first
 * reached.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <random>

#include "DbTestSupport.h"
#include "db/DatabaseFileCheck.h"
#include "db/DatabaseManager.h"
#include "db/HeroLevelDAO.h"
#include "db/PropertiesDAO.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Log.h"

using namespace Tovu::DB;
namespace fs = std::filesystem;

namespace {

class SqliteStorage : public DbTest::StorageTest {};

// Binary mode keeps the bytes as they are, with no newline translation, since the result is
// compared with damaged files byte for byte.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int CountRows(const std::string& table) {
    // A table name cannot be bound as a parameter, so it is joined into the text; pass only fixed
    // names. The count yields one row even for an empty table.
    auto t = DatabaseManager::Instance().ExecuteQuery("select count(*) as n from " + table);
    return t->Rows[0].GetInt("n").value();
}

}  // namespace

TEST_F(SqliteStorage, FirstRunCopiesSeedAndLaterRunsKeepTheirFile) {
    TestSupport::TempDir assets;
    // The seed is copied to a folder of its own because the test overwrites it further down.
    fs::copy_file(Engine::Resources::Root() / "games.db", assets.path() / "games.db");
    {
        // Lives in its own block, so it is gone before the second object below opens the same
        // file.
        SqliteDatabase db("games.db", DbFile(), assets.path());
        EXPECT_TRUE(db.CanExecute());
        EXPECT_FALSE(db.IsConnectionOpen()) << "providing the file does not open it";
        db.ExecuteUpdate("insert into properties (pkey, pvalue) values (?, ?)", {"Coin", "7"});
        EXPECT_TRUE(db.IsConnectionOpen());
    }
    // A changed seed is never looked at again once the working file exists.
    TestSupport::WriteFile(assets.path() / "games.db", "not a database");
    SqliteDatabase again("games.db", DbFile(), assets.path());
    // Finding the 7 again shows that the working file was used; the overwritten seed could not
    // have supplied it.
    auto t = again.ExecuteQuery("select pvalue from properties where pkey = ?", {"Coin"});
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Rows.size(), 1u);
    EXPECT_EQ(t->Rows[0].GetString("pvalue"), "7");
    EXPECT_FALSE(again.QuarantinedFile());
}

TEST_F(SqliteStorage, ShippedSeedHoldsBothTablesAndNoRows) {
    EXPECT_EQ(CountRows("properties"), 0);
    EXPECT_EQ(CountRows("heroLevels"), 0);
    auto t = DatabaseManager::Instance().ExecuteQuery("PRAGMA journal_mode");
    EXPECT_EQ(t->Rows[0].GetString("journal_mode"), "wal");
    // SQLite keeps this setting per connection, unlike WAL mode, which is stored in the file, so
    // it has to be read through the connection the game itself uses.
    auto sync = DatabaseManager::Instance().ExecuteQuery("PRAGMA synchronous");
    EXPECT_EQ(sync->Rows[0].GetInt("synchronous"), 2) << "FULL: a commit survives power loss";
    auto timeout = DatabaseManager::Instance().ExecuteQuery("PRAGMA busy_timeout");
    EXPECT_EQ(timeout->Rows[0].GetInt("timeout"), kBusyTimeoutMs);
}

TEST_F(SqliteStorage, MissingSeedDisablesTheLayerAndTheGameRunsOnDefaults) {
    TestSupport::TempDir emptyAssets;
    // Has to come before the first use of PropertiesHelper, since that is when the seed is looked
    // for and the error logged.
    Engine::Resources::SetRoot(emptyAssets.path());
    Engine::LogCapture log;
    PropertiesHelper& p = PropertiesHelper::Instance();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "games.db"));
    // With no database a write logs an error instead of throwing, and the reads below give their
    // empty results: no key, 0, no value, an empty map.
    p.SetValue(PropertiesHelper::KeyCoin, 50);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "DownloadManager ERROR: Can't execute the query, verify DB origin file"));
    EXPECT_FALSE(p.KeyExists(PropertiesHelper::KeyCoin));
    EXPECT_EQ(p.GetIntValue(PropertiesHelper::KeyCoin), 0);
    EXPECT_FALSE(p.GetValue(PropertiesHelper::KeyCoin));
    EXPECT_TRUE(p.GetHitmanDic().empty());
    EXPECT_FALSE(fs::exists(DbFile()));
}

TEST_F(SqliteStorage, PropertyValuesRoundTripExactly) {
    // An empty string and a null must stay different from each other. The quotes and the SQL text
    // must come back as plain data, which holds only if values are bound and not pasted into the
    // statement.
    const std::optional<std::string> values[] = {
        "plain",
        "",
        std::nullopt,
        "it's O'Brien's",
        R"({"heroId":3,"getTime":1700000000,"name":"a 'quoted' \"text\""})",
        "'); DROP TABLE properties; --",
        "监管者 求生者",
        "line\nbreak\ttab",
    };
    PropertiesHelper& p = PropertiesHelper::Instance();
    int n = 0;
    for (const auto& v : values) {
        std::string key = "k" + std::to_string(n++);
        p.SetValue(key, v);
        // True for the null value as well: a key exists once it has a row, whatever the value.
        EXPECT_TRUE(p.KeyExists(key));
        EXPECT_EQ(p.GetValue(key), v) << key;
    }
    Restart();
    n = 0;
    for (const auto& v : values)
        EXPECT_EQ(PropertiesHelper::Instance().GetValue("k" + std::to_string(n++)), v);
    // One row per value also shows that the DROP TABLE text was stored and not run.
    EXPECT_EQ(CountRows("properties"), static_cast<int>(std::size(values)));
}

TEST_F(SqliteStorage, StoringAKeyAgainUpdatesItsRowAndKeepsItsId) {
    PropertiesDAO& dao = PropertiesDAO::Instance();
    dao.UpdateOrCreateValueByKey("Coin", "1");
    dao.UpdateOrCreateValueByKey("Diamond", "2");
    auto before = dao.FindAll();
    dao.UpdateOrCreateValueByKey("Coin", "99");
    auto after = dao.FindAll();
    ASSERT_EQ(after.size(), 2u);
    // The row must be updated in place; deleting and inserting it anew would give it another id.
    EXPECT_EQ(after[0].Id, before[0].Id);
    EXPECT_EQ(after[0].Value, "99");
    EXPECT_EQ(after[1].ToString(), "[PropertyEntity: Id=2, Key=Diamond, Value=2]");

    // The default form inserts only when missing.
    EXPECT_EQ(dao.FindValueByKey("Coin", "5"), "99");
    EXPECT_EQ(dao.FindValueByKey("Fresh", "5"), "5");
    // Without a default it still finds "5", because the call before stored it.
    EXPECT_EQ(dao.FindValueByKey("Fresh"), "5");
    // Coin, Diamond and Fresh hold ids 1 to 3, so this row gets 4, written back into the entity
    // passed in.
    PropertyEntity created;
    created.Key = "Counted";
    dao.CreateEntity(created);
    EXPECT_EQ(created.Id, 4) << "the id comes back from sqlite_sequence";

    dao.DeleteByKey("Fresh");
    dao.RemoveKey("Counted");
    EXPECT_FALSE(dao.KeyExists("Fresh"));
    EXPECT_FALSE(dao.KeyExists("Counted"));
    EXPECT_EQ(dao.CountAll(), 2);
}

TEST_F(SqliteStorage, HeroRowsUseTypeTimesThousandPlusHeroId) {
    // Both rows use hero id 3, so only the type keeps them apart: 1 * 1000 + 3 = 1003 and 2 * 1000
    // + 3 = 2003.
    struct Case {
        int type, heroId, expectedId;
    } cases[] = {{HeroLevelEntity::TypeHitman, 3, 1003}, {HeroLevelEntity::TypeSurvivor, 3, 2003}};
    HeroLevelDAO& dao = HeroLevelDAO::Instance();
    for (const Case& c : cases) {
        HeroLevelEntity e(c.type, c.heroId, 1, 2);
        dao.CreateOrUpdate(e);
        EXPECT_EQ(e.Id, c.expectedId) << "heroLevels counts no ids, so the computed one stays";
        // A new object with the same type and hero id computes the same row id, so this updates
        // the row instead of adding one.
        HeroLevelEntity again(c.type, c.heroId, 4, 5);
        dao.CreateOrUpdate(again);
        auto found = dao.FindByPrimaryKey(c.expectedId);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Type, c.type);
        EXPECT_EQ(found->HeroId, c.heroId);
        EXPECT_EQ(found->Level1, 4);
        EXPECT_EQ(found->Level2, 5);
        EXPECT_EQ(dao.GetLevelEntity(c.heroId, c.type).Level2, 5);
    }
    EXPECT_EQ(dao.CountAll(), 2);
    // A missing row gives an entity with the computed id and zero levels, but asking for it stores
    // nothing, as the lookup by key confirms.
    HeroLevelEntity unsaved = dao.GetLevelEntity(9, HeroLevelEntity::TypeHitman);
    EXPECT_EQ(unsaved.Id, 1009);
    EXPECT_EQ(unsaved.Level1, 0);
    EXPECT_FALSE(dao.FindByPrimaryKey(1009));
    dao.DeleteEntity(1003);
    EXPECT_EQ(dao.CountAll(), 1);
}

TEST_F(SqliteStorage, ResultTablesAndRows) {
    DatabaseManager& m = DatabaseManager::Instance();
    PropertiesDAO::Instance();
    auto empty = m.ExecuteQuery("select * from properties where pkey = ?", {"none"});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Rows.empty());
    // The column names are there even when no row matched.
    EXPECT_EQ(empty->Columns, (std::vector<std::string>{"id", "pkey", "pvalue"}));

    // One column for each kind of value SQLite can hold, plus a bound REAL to show the rounding of
    // parameters.
    auto t = m.ExecuteQuery("select 7 as i, 2.5 as d, 'x' as s, x'0102' as b, NULL as n, ? as r",
                            {1.23456789});
    ASSERT_EQ(t->Rows.size(), 1u);
    const DataRow& row = (*t)[0];
    EXPECT_EQ(std::get<std::int32_t>(row["i"]), 7);
    EXPECT_EQ(std::get<double>(row["d"]), 2.5);
    EXPECT_EQ(std::get<std::string>(row["s"]), "x");
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(row["b"]), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(row.IsNull("n"));
    EXPECT_EQ(std::get<double>(row["r"]), 1.2346) << "REAL parameters keep four decimals";
    // An unknown column reads as null and does not throw, so a misspelt name looks just like an
    // empty value.
    EXPECT_TRUE(row.IsNull("no such column"));
    EXPECT_FALSE(row.GetString("no such column"));

    // An integer beyond 32 bits is read whole, never as its low half (2^40 would read as 0).
    auto wide = m.ExecuteQuery("select 1099511627776 as big, -4294967291 as neg, 5 as small");
    const DataRow& w = (*wide)[0];
    EXPECT_EQ(w.GetInt64("big"), std::int64_t{1} << 40);
    EXPECT_FALSE(w.GetInt("big")) << "no 32-bit value stands for it";
    EXPECT_EQ(w.GetString("big"), "1099511627776");
    EXPECT_EQ(w.GetInt64("neg"), -4294967291);
    EXPECT_EQ(std::get<std::int32_t>(w["small"]), 5);

    DataTable manual;
    manual.Columns = {"a", "b"};
    // One value for two columns: a row that does not match the columns is refused.
    EXPECT_THROW(manual.AddRow({std::int32_t{1}}), std::out_of_range);
}

TEST_F(SqliteStorage, FailuresRaiseWithCodeAndText) {
    DatabaseManager& m = DatabaseManager::Instance();
    PropertiesDAO::Instance().UpdateOrCreateValueByKey("Coin", "1");
    try {
        m.ExecuteQuery("selec nothing");
        // Reached only when the statement did not throw; FAIL then ends the test.
        FAIL();
    } catch (const SqliteException& e) {
        EXPECT_EQ(e.ErrorCode(), SQLITE_ERROR);
        EXPECT_NE(std::string(e.what()).find("FullQuery=|selec nothing|"), std::string::npos);
    }
    try {
        m.ExecuteUpdate("insert into properties (pkey, pvalue) values (?, ?)", {"Coin", "2"});
        FAIL();
    } catch (const SqliteException& e) {
        // The extended code holds the basic one in its low byte: 2067 = 8 * 256 + 19, where 19 is
        // the general constraint error. The message has to carry both.
        EXPECT_EQ(e.ErrorCode(), SQLITE_CONSTRAINT_UNIQUE);
        EXPECT_NE(std::string(e.what()).find("Could not execute SQL statement.(19) ErrorCode:2067"),
                  std::string::npos);
        EXPECT_NE(std::string(e.what()).find("(ErrorCode:2067)"), std::string::npos);
    }
    // A read that fails while stepping is an error, not a short result.
    EXPECT_THROW(m.ExecuteQuery("select abs(?) as v", {std::int64_t{INT64_MIN}}), SqliteException);
    // The refused insert left the first value alone, and the connection still works after three
    // errors.
    EXPECT_EQ(PropertiesDAO::Instance().FindValueByKey("Coin"), "1");
}

TEST_F(SqliteStorage, TransactionsLandWholeOrNotAtAll) {
    PropertiesHelper& p = PropertiesHelper::Instance();
    DatabaseManager& m = DatabaseManager::Instance();
    p.SetValue("a", 1);
    EXPECT_THROW(m.RunInTransaction([&] {
        p.SetValue("a", 2);
        m.RunInTransaction([&] { p.SetValue("b", 2); });  // nested: joins the outer one
        throw std::runtime_error("crash in the middle");
    }),
                 std::runtime_error);
    // The inner call had finished without error, yet its write is gone too, because only the
    // outermost transaction commits.
    EXPECT_EQ(p.GetIntValue("a"), 1);
    EXPECT_FALSE(p.KeyExists("b"));
    // If the throw left the depth above 0, the next transaction would be taken for a nested one.
    EXPECT_EQ(m.Database().TransactionDepth(), 0);

    // A failing part that is caught inside still spoils the whole save.
    EXPECT_THROW(m.RunInTransaction([&] {
        p.SetValue("a", 3);
        try {
            m.RunInTransaction([&] { m.ExecuteUpdate("insert into nowhere values (1)"); });
        } catch (const SqliteException&) {
        }
    }),
                 SqliteException);
    EXPECT_EQ(p.GetIntValue("a"), 1);

    m.RunInTransaction([&] {
        p.SetValue("a", 4);
        p.SetValue("b", 4);
    });
    Restart();
    EXPECT_EQ(PropertiesHelper::Instance().GetIntValue("a"), 4);
    EXPECT_EQ(PropertiesHelper::Instance().GetIntValue("b"), 4);
}

// A damaged games.db is moved aside with its bytes intact and the game starts on a fresh seed.
TEST_F(SqliteStorage, DamagedFileIsQuarantinedAndReplacedFromTheSeed) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    auto randomBytes = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s)
            c = static_cast<char>(rng());
        return s;
    };
    // A populated database, to cut in half.
    {
        PropertiesHelper& p = PropertiesHelper::Instance();
        // 400 values of 200 characters make about 80000 bytes, enough for many pages, so that
        // cutting the file in half really loses content.
        for (int i = 0; i < 400; ++i)
            p.SetValue("key" + std::to_string(i), std::string(200, 'x'));
        // Closes the database before the file is read; in WAL mode recent rows may otherwise still
        // be only in the -wal file.
        Restart();
    }
    std::string populated = ReadAll(DbFile());
    ASSERT_GT(populated.size(), 40000u);
    // The bad header begins with the text of a real one and continues at random, so looking at
    // that text alone would not find the damage.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random bytes", randomBytes(8192)},
        {"truncated", populated.substr(0, populated.size() / 2)},
        {"bad header", "SQLite format 3" + randomBytes(4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Clears the files set aside by the previous case, after Restart() has let go of the
        // database.
        for (auto& e : fs::directory_iterator(DataDir()))
            fs::remove_all(e.path());
        TestSupport::WriteFile(DbFile(), c.bytes);
        // SQLite looks for these two files by name beside the database, so leftovers from the
        // damaged file must not be applied to the new copy.
        TestSupport::WriteFile(fs::path(DbFile().string() + "-wal"), randomBytes(100));
        TestSupport::WriteFile(fs::path(DbFile().string() + "-shm"), randomBytes(100));

        Engine::LogCapture log;
        // Fetching the database is what examines the file and sets it aside, so the damage and the
        // log capture have to come first.
        SqliteDatabase& db = DatabaseManager::Instance().Database();
        ASSERT_TRUE(db.QuarantinedFile());
        fs::path aside = *db.QuarantinedFile();
        EXPECT_EQ(aside.parent_path(), DataDir());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check; what follows the prefix is left open.
        EXPECT_EQ(aside.filename().string().rfind("games.db.corrupt-", 0), 0u) << aside;
        EXPECT_EQ(ReadAll(aside), c.bytes) << "the damaged bytes are kept for inspection";
        EXPECT_FALSE(fs::exists(DbFile().string() + "-wal"))
            << "no stale log beside the fresh copy";
        // A single error entry must name both the original path and the new one; two entries with
        // one path each do not count.
        bool namesBoth = false;
        for (auto& e : log.entries())
            if (e.level == Engine::LogLevel::Error &&
                e.message.find(DbFile().string()) != std::string::npos &&
                e.message.find(aside.string()) != std::string::npos)
                namesBoth = true;
        EXPECT_TRUE(namesBoth);

        PropertiesHelper& p = PropertiesHelper::Instance();
        EXPECT_FALSE(p.KeyExists("key1"));
        p.SetValue("Coin", 3);
        auto check = DatabaseManager::Instance().ExecuteQuery("PRAGMA integrity_check");
        EXPECT_EQ(check->Rows[0].GetString("integrity_check"), "ok");
        Restart();
        EXPECT_EQ(PropertiesHelper::Instance().GetIntValue("Coin"), 3);
        // The replacement is accepted at the next start, and the earlier quarantine is not
        // reported again.
        EXPECT_FALSE(DatabaseManager::Instance().Database().QuarantinedFile());
    }
}
