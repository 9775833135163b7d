#pragma once
#include <filesystem>
#include <span>
#include <string>

struct sqlite3;

namespace Tovu::DB {

// How long a statement waits for another connection's lock before it gives up with SQLITE_BUSY.
inline constexpr int kBusyTimeoutMs = 1000;

// What a look at an existing database file found.
struct FileVerdict {
    enum class Kind {
        Sound,       // opens, reads, passes the integrity check, fits the schema, can be written
        Damaged,     // corrupt or not a database at all: only such a file may be moved aside
        WrongShape,  // a sound database whose tables have other columns than the game writes
        Unusable,    // cannot be used now (locked, read-only, I/O or permission error): leave it
    };
    Kind kind = Kind::Sound;
    std::string reason;  // empty when sound
};

// Opens `file` on a connection of its own, without creating anything, and classifies it. `schema`
// holds the CREATE TABLE statements of the game's tables: a table of that name in the file must
// have the same columns (names, declared types and primary key, in order); a table the file lacks
// is fine, as it is created on first use.
FileVerdict CheckDatabaseFile(const std::filesystem::path& file,
                              std::span<const std::string> schema);

// An SQLite failure in words: the result code's meaning, the connection's message and, for I/O and
// open errors, the system error behind it.
std::string DescribeSqliteError(int rc, sqlite3* db);

}  // namespace Tovu::DB
