#include "db/SqliteDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "core/GameClock.h"
#include "db/DatabaseFileCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;

namespace Tovu::DB {
namespace {

// Files SQLite keeps beside a database; they belong to the database they sit next to.
constexpr const char* kSideFiles[] = {"-wal", "-journal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

std::string UtcStamp() {
    std::time_t seconds = static_cast<std::time_t>(GameClock::UnixSeconds());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Stale side files would be replayed into, or confused with, a fresh copy.
void RemoveSideFiles(const fs::path& db) {
    std::error_code ec;
    for (const char* s : kSideFiles)
        fs::remove(WithSuffix(db, s), ec);
}

}  // namespace

SqliteDatabase::SqliteDatabase(std::string_view sourceDbName, fs::path targetFile,
                               fs::path assetFolder, std::vector<std::string> schema)
    : _pathDb(std::move(targetFile)), schema_(std::move(schema)) {
    ProvideWorkingFile(sourceDbName, assetFolder);
}

SqliteDatabase::SqliteDatabase(std::string_view sourceDbName, fs::path targetFile)
    : SqliteDatabase(sourceDbName, std::move(targetFile), Engine::Resources::Root()) {}

SqliteDatabase::~SqliteDatabase() {
    try {
        Close();
    } catch (const std::exception& e) {
        Engine::Log::Error("Closing the database failed: {}", e.what());
    }
}

void SqliteDatabase::Refuse(FileState state, std::string problem) {
    _canExQuery = false;
    state_ = state;
    problem_ = std::move(problem);
    Engine::Log::Error("{}", problem_);
}

void SqliteDatabase::ProvideWorkingFile(std::string_view sourceDbName,
                                        const fs::path& assetFolder) {
    _canExQuery = true;
    state_ = FileState::Ready;
    problem_.clear();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(_pathDb, ec))) {
        FileVerdict verdict = CheckDatabaseFile(_pathDb, schema_);
        switch (verdict.kind) {
            case FileVerdict::Kind::Sound:
                return;  // the file of an earlier run, reused unchanged
            case FileVerdict::Kind::Unusable:
                // A lock, a permission or a failing disk says nothing about the save itself,
                // which must survive for the next start that can use it.
                return Refuse(FileState::Unavailable,
                              fmt::format("The save {} cannot be used now: {}; it was left as it "
                                          "is",
                                          _pathDb.string(), verdict.reason));
            case FileVerdict::Kind::Damaged:
                if (!Quarantine("is damaged", verdict.reason))
                    return;
                break;
            case FileVerdict::Kind::WrongShape:
                if (!Quarantine("is not a save of this game", verdict.reason))
                    return;
                break;
        }
    }
    // The asset folder is a plain folder on every platform we ship, so the seed is a file copy.
    fs::path source = assetFolder / fs::path(std::string(sourceDbName));
    if (!fs::is_regular_file(source, ec))
        return Refuse(
            FileState::Disabled,
            fmt::format("The database file {} is missing; place the seed database {} in "
                        "the read-only asset folder {}",
                        source.string(), std::string(sourceDbName), assetFolder.string()));
    if (!CopySeed(source))
        return;
    // A seed that is itself unfit would be moved aside and copied again on every start.
    FileVerdict fresh = CheckDatabaseFile(_pathDb, schema_);
    if (fresh.kind != FileVerdict::Kind::Sound) {
        std::error_code removeEc;
        fs::remove(_pathDb, removeEc);
        RemoveSideFiles(_pathDb);
        return Refuse(FileState::Unavailable,
                      fmt::format("The seed database {} cannot serve as a save: {}",
                                  source.string(), fresh.reason));
    }
    if (quarantined_)
        Engine::Log::Error("The set-aside database was replaced by a fresh copy of {} at {}",
                           source.string(), _pathDb.string());
}

bool SqliteDatabase::CopySeed(const fs::path& source) {
    // Copy beside the target and rename, so an interrupted first run never leaves half a file.
    RemoveSideFiles(_pathDb);
    fs::path temp = WithSuffix(_pathDb, ".seed-tmp");
    std::error_code ec;
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(temp, _pathDb, ec);
    if (!ec)
        return true;
    std::error_code cleanup;
    fs::remove(temp, cleanup);
    Refuse(FileState::Unavailable, fmt::format("Could not copy the seed database {} to {}: {}",
                                               source.string(), _pathDb.string(), ec.message()));
    return false;
}

bool SqliteDatabase::Quarantine(std::string_view what, const std::string& reason) {
    std::error_code ec;
    fs::path aside = WithSuffix(_pathDb, ".corrupt-" + UtcStamp());
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = WithSuffix(_pathDb, fmt::format(".corrupt-{}-{}", UtcStamp(), n));
    fs::rename(_pathDb, aside, ec);
    if (ec) {
        Refuse(FileState::Unavailable,
               fmt::format("The database {} {} ({}) and could not be moved aside to {}: {}; "
                           "progress will not be saved this run",
                           _pathDb.string(), what, reason, aside.string(), ec.message()));
        return false;
    }
    // The journal of the set-aside file goes with it; the shared-memory index is rebuilt anyway.
    for (const char* s : {"-wal", "-journal"}) {
        fs::path side = WithSuffix(_pathDb, s);
        if (fs::exists(side, ec))
            fs::rename(side, WithSuffix(aside, s), ec);
    }
    RemoveSideFiles(_pathDb);
    quarantined_ = aside;
    Engine::Log::Error("The database {} {} ({}); moved it to {} and starting a fresh save",
                       _pathDb.string(), what, reason, aside.string());
    return true;
}

void SqliteDatabase::Open() {
    if (!isConnectionOpen_)
        Open(_pathDb);
}

void SqliteDatabase::Open(const fs::path& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw SqliteException("Could not open database file: " + path.string(), rc);
    }
    if (_connection)
        sqlite3_close_v2(_connection);
    _connection = db;
    isConnectionOpen_ = true;
    transactionDepth_ = 0;
    transactionFailed_ = false;
    // A backup tool or the sqlite3 shell may hold the file for a moment: wait for it rather than
    // fail the save at once.
    sqlite3_busy_timeout(_connection, kBusyTimeoutMs);
    // WAL with synchronous=FULL: every commit (a finished match, a purchase, a sign-in) is one
    // append to the log plus one fsync, so it survives a power cut as well as a killed process.
    // NORMAL would skip that fsync and may roll back the last commits on power loss. The fsync
    // is most of a save's time (from 0.3 ms to a few ms with the disk, bench_storage), but saves
    // come only at a match's end and on home-screen actions, never in a frame of play, and
    // nearly every one carries progress or money. The naive durable form, a commit per statement
    // through a rollback journal, costs two fsyncs per statement: tens of times more.
    char* error = nullptr;
    rc = sqlite3_exec(_connection, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr,
                      nullptr, &error);
    if (rc != SQLITE_OK) {
        Engine::Log::Warning("Could not switch {} to write-ahead logging: {}", path.string(),
                             error ? error : sqlite3_errstr(rc));
    }
    sqlite3_free(error);
}

void SqliteDatabase::Close() {
    if (_connection) {
        sqlite3_close_v2(_connection);
        _connection = nullptr;
    }
    isConnectionOpen_ = false;
    transactionDepth_ = 0;
    transactionFailed_ = false;
}

void SqliteDatabase::EnsureOpen() {
    if (!isConnectionOpen_)
        Open(_pathDb);
    if (!isConnectionOpen_)
        throw SqliteException("SQLite database is not open.", SqliteErrorNotOpened);
}

std::string SqliteDatabase::ErrorText() const {
    return _connection ? sqlite3_errmsg(_connection) : "no connection";
}

sqlite3_stmt* SqliteDatabase::Prepare(std::string_view query) {
    EnsureOpen();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_connection, query.data(), static_cast<int>(query.size()),
                                &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw SqliteException(ErrorText() + " FullQuery=|" + std::string(query) + "|", rc);
    }
    return statement;
}

void SqliteDatabase::Finalize(sqlite3_stmt* statement) {
    int rc = sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        throw SqliteException("Could not finalize SQL statement.", rc);
}

void SqliteDatabase::Bind(sqlite3_stmt* statement, const DbParams& parameters,
                          std::string_view query) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        int rc = std::visit(
            [&](const auto& v) -> int {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    return sqlite3_bind_null(statement, index);
                } else if constexpr (std::is_same_v<V, std::int64_t>) {
                    return sqlite3_bind_int64(statement, index, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    return sqlite3_bind_double(statement, index, std::round(v * 10000.0) / 10000.0);
                } else {
                    return sqlite3_bind_text(statement, index, v.data(), static_cast<int>(v.size()),
                                             SQLITE_TRANSIENT);
                }
            },
            parameters[i].value());
        if (rc != SQLITE_OK) {
            std::string text = ErrorText();
            sqlite3_finalize(statement);
            throw SqliteException(
                fmt::format("Could not bind parameter {}: {} FullQuery=|{}|", index, text, query),
                rc);
        }
    }
}

void SqliteDatabase::ExecuteUpdate(std::string_view query, const DbParams& parameters) {
    if (!_canExQuery) {
        if (state_ == FileState::Unavailable)
            Engine::Log::Error("Not stored: {}", problem_);
        else
            Engine::Log::Error(
                "DownloadManager ERROR: Can't execute the query, verify DB origin file");
        return;
    }
    sqlite3_stmt* statement = Prepare(query);
    Bind(statement, parameters, query);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        Finalize(statement);
        return;
    }
    int extended = sqlite3_extended_errcode(_connection);
    sqlite3_finalize(statement);
    throw SqliteException(
        fmt::format("Could not execute SQL statement.({}) ErrorCode:{}", rc, extended), extended);
}

std::optional<DataTable> SqliteDatabase::ExecuteQuery(std::string_view query,
                                                      const DbParams& parameters) {
    if (!_canExQuery)
        return std::nullopt;
    DataTable table;
    sqlite3_stmt* statement = Prepare(query);
    Bind(statement, parameters, query);
    int n = sqlite3_column_count(statement);
    for (int i = 0; i < n; ++i)
        table.Columns.emplace_back(sqlite3_column_name(statement, i));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<DbValue> values(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto& v = values[static_cast<std::size_t>(i)];
            switch (sqlite3_column_type(statement, i)) {
                case SqliteInteger: {
                    // Read in full: the 32-bit read would hand back the low half of a larger
                    // value as if it were the value.
                    sqlite3_int64 n = sqlite3_column_int64(statement, i);
                    if (n >= INT32_MIN && n <= INT32_MAX)
                        v = static_cast<std::int32_t>(n);
                    else
                        v = static_cast<std::int64_t>(n);
                    break;
                }
                case SqliteFloat:
                    v = sqlite3_column_double(statement, i);
                    break;
                case SqliteText: {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    v = std::string(text,
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
                    break;
                }
                case SqliteBlob: {
                    auto* data =
                        static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, i));
                    auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, i));
                    v = data ? std::vector<std::uint8_t>(data, data + size)
                             : std::vector<std::uint8_t>{};
                    break;
                }
                default:
                    break;
            }
        }
        table.AddRow(std::move(values));
    }
    if (rc != SQLITE_DONE) {
        // A read that fails part-way must not pass for a complete (or empty) result: callers
        // would take stored values for missing ones and overwrite them with defaults.
        int extended = sqlite3_extended_errcode(_connection);
        sqlite3_finalize(statement);
        throw SqliteException(
            fmt::format("Could not read SQL query result.({}) ErrorCode:{}", rc, extended),
            extended);
    }
    Finalize(statement);
    return table;
}

void SqliteDatabase::BeginTransaction() {
    if (!_canExQuery)
        return;
    if (transactionDepth_ == 0) {
        ExecuteUpdate("BEGIN IMMEDIATE");
        transactionFailed_ = false;
    }
    ++transactionDepth_;
}

void SqliteDatabase::CommitTransaction() {
    if (!_canExQuery || transactionDepth_ == 0)
        return;
    if (transactionDepth_ > 1) {
        --transactionDepth_;
        return;
    }
    if (transactionFailed_) {
        RollbackTransaction();
        throw SqliteException("A part of the save failed; nothing of it was stored.", SQLITE_ABORT);
    }
    try {
        ExecuteUpdate("COMMIT");
    } catch (...) {
        RollbackTransaction();
        throw;
    }
    transactionDepth_ = 0;
}

void SqliteDatabase::RollbackTransaction() {
    if (!_canExQuery || transactionDepth_ == 0)
        return;
    if (transactionDepth_ > 1) {
        --transactionDepth_;
        transactionFailed_ = true;
        return;
    }
    transactionDepth_ = 0;
    transactionFailed_ = false;
    // Some errors (a full disk, say) end the transaction inside SQLite already.
    if (_connection && !sqlite3_get_autocommit(_connection))
        sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

Transaction::Transaction(SqliteDatabase& db) : db_(db) {
    db_.BeginTransaction();
    active_ = true;
}

Transaction::~Transaction() {
    if (active_)
        db_.RollbackTransaction();
}

void Transaction::Commit() {
    active_ = false;
    db_.CommitTransaction();
}

}  // namespace Tovu::DB
