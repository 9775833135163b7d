#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/DataTable.h"
#include "db/SqliteException.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Tovu::DB {

// The one connection to the player's database file, over the SQLite C interface. Statements are
// prepared, run and finalised per call; every value is a bound parameter.
class SqliteDatabase {
public:
    static constexpr int SqliteOk = 0;
    static constexpr int SqliteRow = 100;
    static constexpr int SqliteDone = 101;
    static constexpr int SqliteInteger = 1;
    static constexpr int SqliteFloat = 2;
    static constexpr int SqliteText = 3;
    static constexpr int SqliteBlob = 4;
    static constexpr int SqliteNull = 5;
    static constexpr int SqliteErrorNotOpened = -1;
    static constexpr int SqliteErrorAlreadyOpened = -2;

    // What providing the working file came to.
    enum class FileState {
        Ready,        // a sound file of an earlier run, or a fresh copy of the seed
        Disabled,     // no seed to copy: nothing is stored and every key reads as missing
        Unavailable,  // the file (or its folder) cannot be used now; it was left untouched
    };

    // Provides the working file at `targetFile`: an existing one is checked and kept; one that is
    // corrupt, or whose tables do not have the columns of `schema` (the CREATE TABLE statements
    // of the game's tables), is moved aside and replaced; otherwise the seed `sourceDbName` from
    // `assetFolder` (the read-only asset folder) is copied there. A file that is locked,
    // read-only or unreadable is never moved: the layer is disabled with the reason in
    // Problem(). Does not open the connection.
    SqliteDatabase(std::string_view sourceDbName, std::filesystem::path targetFile,
                   std::filesystem::path assetFolder, std::vector<std::string> schema = {});
    SqliteDatabase(std::string_view sourceDbName, std::filesystem::path targetFile);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool IsConnectionOpen() const { return isConnectionOpen_; }
    // False once no working file could be provided: updates are dropped, queries give nothing.
    bool CanExecute() const { return _canExQuery; }
    const std::filesystem::path& PathDb() const { return _pathDb; }
    // Where a damaged working file found at construction was moved to.
    const std::optional<std::filesystem::path>& QuarantinedFile() const { return quarantined_; }
    FileState State() const { return state_; }
    // Why the file is disabled or unavailable, naming it; empty when ready.
    const std::string& Problem() const { return problem_; }

    void Open();
    void Open(const std::filesystem::path& path);
    void Close();

    void ExecuteUpdate(std::string_view query, const DbParams& parameters = {});
    // All rows of the statement; nothing when the layer is disabled.
    std::optional<DataTable> ExecuteQuery(std::string_view query, const DbParams& parameters = {});

    sqlite3_stmt* Prepare(std::string_view query);
    void Finalize(sqlite3_stmt* statement);

    // Transactions nest: only the outermost Begin/Commit reach SQLite, so a save made of smaller
    // saves still lands as one. Rollback undoes the whole outermost transaction.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    int TransactionDepth() const { return transactionDepth_; }

private:
    void ProvideWorkingFile(std::string_view sourceDbName,
                            const std::filesystem::path& assetFolder);
    bool CopySeed(const std::filesystem::path& source);
    bool Quarantine(std::string_view what, const std::string& reason);
    void Refuse(FileState state, std::string problem);
    void EnsureOpen();
    void Bind(sqlite3_stmt* statement, const DbParams& parameters, std::string_view query);
    std::string ErrorText() const;

    bool _canExQuery = true;
    std::filesystem::path _pathDb;
    sqlite3* _connection = nullptr;
    bool isConnectionOpen_ = false;
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
    std::optional<std::filesystem::path> quarantined_;
    std::vector<std::string> schema_;
    FileState state_ = FileState::Ready;
    std::string problem_;
};

// Runs the enclosed saves as one transaction: committed by Commit(), rolled back when left
// without it (an exception on the way out, say).
class Transaction {
public:
    explicit Transaction(SqliteDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    SqliteDatabase& db_;
    bool active_ = false;
};

}  // namespace Tovu::DB
