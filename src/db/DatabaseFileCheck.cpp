/*
 * Decides whether an existing database file can be used, and if not, whether it is damaged, shaped
 * differently or merely unavailable. The checks run from the file system inward: file type and
 * folder, opening, integrity, table columns and finally the write lock. The first failure ends the
 * check and becomes the verdict. The expected columns come from running the game's own CREATE
 * TABLE statements in a database in memory and comparing what SQLite reports for both. SQLite
 * failures pass through one function that sorts corruption from everything else, since only a
 * damaged file may be moved aside.
 */
#include "db/DatabaseFileCheck.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "db/SqliteException.h"

namespace fs = std::filesystem;

namespace Tovu::DB {
namespace {

struct CloseDb {
    // The v2 close is accepted even while a statement is still open, so the order in which the
    // handles are destroyed does not matter.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct Column {
    std::string name;
    std::string type;
    int pk = 0;
};

bool SameIdentifier(std::string_view a, std::string_view b) {
    // With both ends given, std::equal also returns false when the lengths differ. The cast is
    // needed because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsCorruption(int rc) {
    // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

FileVerdict Failed(int rc, sqlite3* db) {
    // The message is read from the connection, so this has to be called while db is still open and
    // before another call on it replaces the error.
    return {IsCorruption(rc) ? FileVerdict::Kind::Damaged : FileVerdict::Kind::Unusable,
            DescribeSqliteError(rc, db)};
}

// Runs one statement to its end, binding `text` to its first parameter when given; collects the
// first column of every row. SQLITE_DONE when all went well, else the failing code.
int Run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr,
        const std::string* text = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK)
        return rc;
    if (text)
        sqlite3_bind_text(raw, 1, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (rows) {
            // A NULL column gives a null pointer, from which a string must not be built.
            const unsigned char* v = sqlite3_column_text(raw, 0);
            rows->emplace_back(v ? reinterpret_cast<const char*>(v) : "");
        }
    }
    return rc;
}

// The columns of `table`, in order; none when the database has no such table.
int Columns(sqlite3* db, const std::string& table, std::vector<Column>& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info(?)", -1, &raw,
                                nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_bind_text(raw, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* v = sqlite3_column_text(raw, i);
            return std::string(v ? reinterpret_cast<const char*>(v) : "");
        };
        out.push_back({text(0), text(1), sqlite3_column_int(raw, 2)});
    }
    return rc;
}

std::string Describe(const std::vector<Column>& columns) {
    std::string out;
    for (const Column& c : columns)
        out += fmt::format("{}{} {}", out.empty() ? "" : ", ", c.name, c.type);
    return out;
}

// Order counts as well as content: the same columns in another sequence do not match. Letter case
// is ignored in names and types.
bool SameShape(const std::vector<Column>& a, const std::vector<Column>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Column& x, const Column& y) {
        return SameIdentifier(x.name, y.name) && SameIdentifier(x.type, y.type) && x.pk == y.pk;
    });
}

// The first table of the schema whose columns in `db` differ, as a verdict; sound when all fit.
FileVerdict CheckShape(sqlite3* db, std::span<const std::string> schema) {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    DbHandle model(raw);
    for (const std::string& sql : schema) {
        char* error = nullptr;
        int rc = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied into a string before SQLite's buffer is freed. A failure here lies
        // in the schema and says nothing about the player's file, so it is thrown instead of being
        // returned as a verdict.
        std::string text = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        if (rc != SQLITE_OK)
            throw SqliteException("The game's own table definition failed: " + text, rc);
    }
    std::vector<std::string> tables;
    // Names starting with sqlite_ are SQLite's internal tables, which the schema does not define.
    Run(raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
        &tables);
    for (const std::string& table : tables) {
        std::vector<Column> want, have;
        Columns(raw, table, want);
        if (int rc = Columns(db, table, have); rc != SQLITE_DONE)
            return Failed(rc, db);
        // An empty list means the file lacks the table, which is accepted.
        if (!have.empty() && !SameShape(have, want))
            return {FileVerdict::Kind::WrongShape,
                    fmt::format("table {} has the columns ({}) where the game writes ({})", table,
                                Describe(have), Describe(want))};
    }
    return {};
}

}  // namespace

// Builds a text such as "it is corrupt (database disk image is malformed; code 11)". The wording
// follows the primary code, while the number printed is the full code. Without a connection,
// SQLite's general text for the code stands in for the message.
std::string DescribeSqliteError(int rc, sqlite3* db) {
    const int primary = rc & 0xff;
    std::string what;
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            what = "it is locked by another program";
            break;
        case SQLITE_READONLY:
            // Only the extended code tells a read-only folder from a read-only file, so this
            // depends on extended result codes being switched on for the connection.
            what = rc == SQLITE_READONLY_DIRECTORY ? "its folder is read-only" : "it is read-only";
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            what = "permission denied";
            break;
        case SQLITE_CANTOPEN:
            what = "it cannot be opened";
            break;
        case SQLITE_IOERR:
            what = "an input/output error";
            break;
        case SQLITE_FULL:
            what = "the disk is full";
            break;
        case SQLITE_CORRUPT:
            what = "it is corrupt";
            break;
        case SQLITE_NOTADB:
            what = "it is not a database";
            break;
        default:
            what = sqlite3_errstr(rc);
            break;
    }
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The system error behind a failed file operation (SQLite keeps the last one it met).
    const int system = db ? sqlite3_system_errno(db) : 0;
    // The system error is added only for failures that come from file operations; with other codes
    // it could be left over from something unrelated.
    if (system != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                        primary == SQLITE_FULL || primary == SQLITE_READONLY))
        detail += fmt::format(": {}", std::strerror(system));
    return fmt::format("{} ({}; code {})", what, detail, rc);
}

FileVerdict CheckDatabaseFile(const fs::path& file, std::span<const std::string> schema) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (ec)
        return {FileVerdict::Kind::Unusable, "cannot look at the file: " + ec.message()};
    if (!fs::is_regular_file(status))
        return {FileVerdict::Kind::Unusable, "it is not a regular file"};
    // The journal and the write-ahead log live beside the file.
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // A bare file name has no parent path, so the current folder is tested instead. errno is read
    // straight after the failed call.
    if (access(folder.c_str(), W_OK) != 0)
        return {FileVerdict::Kind::Unusable, fmt::format("its folder {} is not writable ({})",
                                                         folder.string(), std::strerror(errno))};

    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE, a file that vanished since the check above is reported as an
    // error and not created empty.
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands back a connection even when opening fails. Owning it before rc is
    // tested closes it on every path and keeps it available for the message.
    DbHandle db(raw);
    if (rc != SQLITE_OK)
        return Failed(rc, raw);
    sqlite3_extended_result_codes(raw, 1);
    // Set before the first statement, so that a short lock held by another program is waited out
    // and not reported at once.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // SQLite quietly falls back to reading a file it may not write.
    if (sqlite3_db_readonly(raw, "main") == 1)
        return {FileVerdict::Kind::Unusable,
                "it is read-only (this user may not write to the file)"};

    std::vector<std::string> answer;
    // Opening does not yet read the file's content, so a file that is no database typically shows
    // up here as SQLITE_NOTADB and becomes Damaged. A healthy file answers with the single row
    // "ok"; otherwise the first problem listed goes into the reason.
    rc = Run(raw, "PRAGMA quick_check", &answer);
    if (rc != SQLITE_DONE)
        return Failed(rc, raw);
    if (answer.empty() || answer.front() != "ok")
        return {FileVerdict::Kind::Damaged,
                "integrity check: " + (answer.empty() ? std::string("no answer") : answer.front())};

    if (FileVerdict shape = CheckShape(raw, schema); shape.kind != FileVerdict::Kind::Sound)
        return shape;

    // Saving must work too: this takes the write lock (another program may hold it) and needs the
    // folder to be writable for the journal.
    rc = Run(raw, "BEGIN IMMEDIATE");
    // If the lock is still held after kBusyTimeoutMs, the code is SQLITE_BUSY, which is no
    // corruption, so the verdict is Unusable.
    if (rc != SQLITE_DONE)
        return Failed(rc, raw);
    // Nothing was changed in the transaction; ending it gives the write lock back.
    Run(raw, "ROLLBACK");
    return {};
}

}  // namespace Tovu::DB
