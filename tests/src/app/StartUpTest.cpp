// The game as a player starts it: separate processes on one data folder, and the refusals when
// the folder, the save or the tables cannot be used.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "TestSupport.h"
#include "app/StartUp.h"
#include "src/db/OtherProcess.h"

// POSIX leaves this declaration to the program. Start hands it to posix_spawn so the child gets
// the test's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A child process and the files that receive its output. pid stays -1 when the spawn failed, which
// Wait takes as nothing to wait for.
struct Started {
    pid_t pid = -1;
    fs::path out, err;
};

struct Ended {
    int code = -1;  // exit status, or -1 when a signal ended it
    std::string out, err;
};

// Reads the bytes unchanged, which lets the tests compare a whole save before and after a run. A
// file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the game with `args`, its output going to files under `logs`.
Started Start(const std::vector<std::string>& args, const fs::path& logs, int n) {
    Started s;
    s.out = logs / ("out" + std::to_string(n));
    s.err = logs / ("err" + std::to_string(n));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, s.out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, s.err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The list is complete before pointers into it are taken below, since a later insert could
    // move the strings. The first entry is the program's own name, as argv expects.
    std::vector<std::string> all = {TOVU_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // posix_spawn returns an error number on failure and may leave the pid unspecified, so it is
    // reset to the value Wait recognises.
    if (posix_spawn(&s.pid, TOVU_BINARY, &actions, nullptr, argv.data(), environ) != 0)
        s.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return s;
}

// Blocks until the child ends and only then reads its files, so the output is complete. A failed
// spawn or a death by signal leaves code at -1, which no normal exit status can equal.
Ended Wait(const Started& s) {
    Ended e;
    int status = 0;
    if (s.pid > 0 && waitpid(s.pid, &status, 0) == s.pid && WIFEXITED(status))
        e.code = WEXITSTATUS(status);
    e.out = ReadAll(s.out);
    e.err = ReadAll(s.err);
    return e;
}

// Every run uses number 0, so a second run on the same logs folder truncates the first one's
// files. That does no harm, as Ended already holds their contents.
Ended RunGame(const std::vector<std::string>& args, const fs::path& logs) {
    return Wait(Start(args, logs, 0));
}

// Looks up one property in a save without going through the game's database code. The result is
// empty when the file cannot be opened or the key has no row. Opening read-only keeps the check
// from creating a missing save.
std::optional<std::string> Stored(const fs::path& db, const char* key) {
    sqlite3* c = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(c, "select pvalue from properties where pkey = ?", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // into value first.
        if (sqlite3_step(s) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(c);
    return value;
}

// A save that has seen five matches, made from the shipped seed.
void SeedSave(const fs::path& folder) {
    fs::copy_file(fs::path(TOVU_TEST_ASSETS_DIR) / "games.db", folder / "games.db");
    sqlite3* c = nullptr;
    sqlite3_open(fs::path(folder / "games.db").c_str(), &c);
    sqlite3_exec(c, "insert into properties (pkey, pvalue) values ('GameCount', '5')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(c);
}

}  // namespace

TEST(StartUp, OfFourGamesStartedTogetherOnOneFolderOnePlaysAndThreeSayItIsInUse) {
    TestSupport::TempDir data, logs;
    SeedSave(data.path());
    std::vector<Started> games;
    // All four are started before any is waited for, so they compete for the folder; waiting
    // inside this loop would run them one after another. Each has its own number n, which keeps
    // their output files apart.
    for (int n = 0; n < 4; ++n)
        games.push_back(Start({"--headless", "--autoplay", "--matches", "2", "--seed",
                               std::to_string(n + 1), "--data-dir", data.path().string()},
                              logs.path(), n));
    int played = 0, refused = 0;
    const std::regex inUse("^tovu: the data folder " + data.path().string() +
                           // The pid is missing when the holder has not written it yet.
                           " is in use by another Tovu( \\(process [0-9]+\\))?; .*--data-dir\n$");
    for (const Started& g : games) {
        Ended e = Wait(g);
        if (e.code == 0) {
            ++played;
            EXPECT_NE(e.out.find("2 matches"), std::string::npos) << e.out;
            // Results and warnings only: no line for every key, advert load or animation.
            EXPECT_EQ(e.err.find("] [info] "), std::string::npos) << e.err;
        } else {
            ++refused;
            EXPECT_EQ(e.code, TovuApp::ExitCode::kDataFolderInUse) << e.err;
            EXPECT_TRUE(std::regex_match(e.err, inUse)) << "one line and nothing else: " << e.err;
            EXPECT_EQ(e.out, "");
        }
    }
    // Which game wins the folder is left to the scheduler, so only the totals are checked.
    EXPECT_EQ(played, 1);
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(Stored(data.path() / "games.db", "GameCount"), "7") << "both matches, on top of 5";
}

TEST(StartUp, AFolderOrSaveThatCannotBeUsedIsRefusedAndLeftAsItIs) {
    TestSupport::TempDir data, logs;
    SeedSave(data.path());
    const fs::path db = data.path() / "games.db";
    const std::string before = ReadAll(db);
    const std::vector<std::string> play = {"--headless", "--frames", "5", "--data-dir",
                                           data.path().string()};
    {
        // The enclosing block limits how long the lock is held: the last run in this test has to
        // succeed on the same save.
        DbTest::ForeignLock lock(db);
        ASSERT_TRUE(lock.holding());
        Ended e = RunGame(play, logs.path());
        EXPECT_EQ(e.code, TovuApp::ExitCode::kSaveUnavailable);
        EXPECT_NE(e.err.find("tovu: The save " + db.string() +
                             " cannot be used now: it is locked by another program"),
                  std::string::npos)
            << e.err;
    }
    EXPECT_EQ(ReadAll(db), before);

    // Takes write permission from the folder, leaving it readable. Root ignores permission bits,
    // so the run below has to be made as an ordinary user.
    chmod(data.path().c_str(), 0555);
    const fs::path anyone = logs.path() / "anyone";
    fs::create_directory(anyone);
    // create_directory's permissions are narrowed by the umask, so the mode is set explicitly; the
    // unprivileged run must create its output files here.
    chmod(anyone.c_str(), 0777);
    std::string refusal = DbTest::RunUnprivileged([&] {
        Ended e = RunGame(play, anyone);
        // Exit code and message travel back as one string: the code, a space, then stderr. The
        // check below matches the code with its space at position 0, so a longer number starting
        // with the same digits would not pass.
        return std::to_string(e.code) + " " + e.err;
    });
    // Write permission returns before the checks, for the final run and for removing the temporary
    // folder.
    chmod(data.path().c_str(), 0755);
    EXPECT_EQ(refusal.rfind(std::to_string(TovuApp::ExitCode::kSaveUnavailable) + " ", 0), 0u)
        << refusal;
    // Said of the lock file, or of the save when this user may still write the lock file.
    EXPECT_NE(refusal.find(data.path().string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("Permission denied"), std::string::npos) << refusal;
    EXPECT_EQ(ReadAll(db), before);

    // The same arguments now succeed, which shows the refusals came from the lock and the
    // permissions and left the save usable.
    Ended fine = RunGame(play, logs.path());
    EXPECT_EQ(fine.code, 0) << fine.err;
}

TEST(StartUp, TheGameDoesNotStartOnTablesThatFailTheCheck) {
    TestSupport::TempDir assets, data, logs;
    // The test overwrites one table and deletes another, so it works on its own copy of the
    // assets.
    fs::copy(TOVU_TEST_ASSETS_DIR, assets.path(), fs::copy_options::recursive);
    fs::copy_file(fs::path(TOVU_TEST_FIXTURES_DIR) / "tables_broken" / "Level.csv",
                  assets.path() / "CSV" / "Level.csv", fs::copy_options::overwrite_existing);
    Ended check = RunGame({"tables", "check", "--assets", assets.path().string()}, logs.path());
    EXPECT_EQ(check.code, 1);
    Ended game = RunGame({"--headless", "--frames", "5", "--assets", assets.path().string(),
                          "--data-dir", data.path().string()},
                         logs.path());
    EXPECT_EQ(game.code, TovuApp::ExitCode::kBadTables);
    // rfind with position 0 matches only at the start: what the check prints on stdout must open
    // the game's stderr, line for line, before the game adds its own message.
    EXPECT_EQ(game.err.rfind(check.out, 0), 0u) << "the same lines as the check:\n"
                                                << check.out << "\ngame said:\n"
                                                << game.err;
    EXPECT_NE(game.err.find("tovu: the tables above fail `tovu tables check`"), std::string::npos);
    EXPECT_FALSE(fs::exists(data.path() / "games.db")) << "no save is made";

    // Level.csv is still the broken one here, so the missing table is searched for anywhere in the
    // output, not expected first.
    fs::remove(assets.path() / "CSV" / "Rank.csv");
    Ended missing = RunGame({"--headless", "--frames", "5", "--assets", assets.path().string(),
                             "--data-dir", data.path().string()},
                            logs.path());
    EXPECT_EQ(missing.code, TovuApp::ExitCode::kBadTables);
    EXPECT_NE(missing.err.find("Rank:0:: table resource is missing"), std::string::npos)
        << missing.err;
}
