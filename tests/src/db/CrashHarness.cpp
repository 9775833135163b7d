/*
 * Forks a child that saves numbered snapshots without pause, kills it with SIGKILL at a random
 * moment and checks what reached the disk. The child writes the number of each finished save into
 * a pipe; the parent uses these reports to time the kill and as the lower bound for what the file
 * must hold. After a kill the file is examined first through plain SQLite and then through the
 * game's storage layer, and the snapshot found there is the baseline of the next round. The
 * storage layer has to be reopened before a fork and again before the parent reads.
 */
#include "CrashHarness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "db/DatabaseManager.h"

namespace CrashHarness {
namespace {

std::string IntegrityCheck() {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    std::string path = Tovu::DB::DatabaseManager::FullDbPath().string();
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database that would
    // pass. Write access lets SQLite recover from a journal the kill left behind.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    // SQLite can hand out a handle even when opening fails, so the close belongs to both paths.
    sqlite3_close_v2(db);
    return result;
}

// Leaves only through _exit or the kill: a normal exit would run the exit handlers and flush the
// buffers copied from the test program.
[[noreturn]] void ChildMain(int ackFd, const std::function<void(int)>& save,
                            const std::function<std::optional<int>()>& readStored) {
    try {
        std::optional<int> stored = readStored();
        if (!stored)
            _exit(3);
        // The first report is the number already stored, which the parent takes as the start
        // signal and not as a save.
        int ready = *stored;
        if (write(ackFd, &ready, sizeof ready) != sizeof ready)
            _exit(4);
        for (int n = *stored + 1;; ++n) {
            // The report follows the return of save, so a number in the pipe stands for a save
            // that must survive the kill.
            save(n);
            if (write(ackFd, &n, sizeof n) != sizeof n)
                _exit(4);
        }
    } catch (...) {
        _exit(5);
    }
}

}  // namespace

Stats Run(const Options& options, const std::function<void(int)>& save,
          const std::function<std::optional<int>()>& readStored) {
    Stats stats;
    std::mt19937 rng(options.seed);
    std::uniform_int_distribution<int> wholeSaves(0, 2);
    std::uniform_real_distribution<double> fraction(0.0, 1.5);
    // Typical length of one save on this machine, learnt from the children's reports, so the
    // kills land inside saves however fast or loaded the machine is.
    double saveMicros = 0;
    int acknowledged = 0;
    for (int i = 0; i < options.kills; ++i) {
        // The child must start from a closed file: a connection never crosses fork.
        Tovu::DB::DatabaseManager::Reopen();
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return stats;
        }
        pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return stats;
        }
        if (child == 0) {
            close(fds[0]);
            ChildMain(fds[1], save, readStored);
        }
        // While the parent held its own copy of the write end, the reads below would never see end
        // of file after the child's death.
        close(fds[1]);
        // Wait for the child's start and a random number of whole saves, then kill it at a
        // random moment of the next save or just after it.
        int n = 0;
        // The first round waits for two whole saves to get a measured length; later rounds wait
        // for 0 to 2.
        int wait = saveMicros == 0 ? 2 : wholeSaves(rng);
        auto last = std::chrono::steady_clock::now();
        for (int k = 0; k <= wait; ++k) {
            if (read(fds[0], &n, sizeof n) != sizeof n) {
                waitpid(child, nullptr, 0);
                ADD_FAILURE() << "kill " << i << ": the child failed before being killed";
                return stats;
            }
            auto now = std::chrono::steady_clock::now();
            if (k > 0) {
                double took = std::chrono::duration<double, std::micro>(now - last).count();
                // A moving average: at 1000 microseconds, a save that took 2000 moves it to 1200.
                saveMicros = saveMicros == 0 ? took : 0.8 * saveMicros + 0.2 * took;
                acknowledged = n;
            }
            last = now;
        }
        usleep(static_cast<useconds_t>(fraction(rng) * saveMicros));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string acks = std::to_string(n);
        // Reports written between the last read and the kill are still in the pipe; skipping them
        // would make a newer stored snapshot look wrong.
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            acknowledged = n;
            acks += " " + std::to_string(n);
        }
        close(fds[0]);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ADD_FAILURE() << "kill " << i << ": the child ended by itself, status " << status;
            return stats;
        }
        ++stats.kills;

        // Killed before the first run had copied the seed: nothing can have been saved.
        bool exists = std::filesystem::exists(Tovu::DB::DatabaseManager::FullDbPath());
        std::string integrity = exists ? IntegrityCheck() : std::string("ok");
        if (!exists && acknowledged != 0) {
            ADD_FAILURE() << "kill " << i << ": the database file is gone";
            return stats;
        }
        if (integrity != "ok") {
            ADD_FAILURE() << "kill " << i << ": integrity_check says " << integrity;
            return stats;
        }
        Tovu::DB::DatabaseManager::Reopen();
        std::optional<int> stored = readStored();
        // Checked before the number is judged, since a file set aside is replaced by a fresh one
        // that says nothing about the save.
        if (Tovu::DB::DatabaseManager::Instance().Database().QuarantinedFile()) {
            ADD_FAILURE() << "kill " << i << ": the start-up check found the file damaged";
            return stats;
        }
        if (!stored) {
            ADD_FAILURE() << "kill " << i << ": the stored model mixes two snapshots";
            return stats;
        }
        // With 7 acknowledged, 7 and 8 pass: the child may have committed 8 and died before
        // reporting it. A 6 would be a lost save.
        if (*stored != acknowledged && *stored != acknowledged + 1) {
            ADD_FAILURE() << "kill " << i << ": stored snapshot " << *stored
                          << " but the last acknowledged save was " << acknowledged
                          << " (this child: " << acks << ")";
            return stats;
        }
        if (*stored == acknowledged + 1)
            ++stats.inFlightLanded;
        acknowledged = *stored;
        stats.lastSnapshot = *stored;
    }
    Tovu::DB::DatabaseManager::Reopen();
    return stats;
}

}  // namespace CrashHarness
