#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "db/SqliteDatabase.h"

namespace Tovu::DB {

// Owns the one connection to "games.db" in the player data folder.
class DatabaseManager {
public:
    static constexpr std::string_view DbName = "games.db";

    // Created on first use: provides the working file (copying the seed on a first run).
    static DatabaseManager& Instance();
    // Closes and forgets the manager and every storage singleton over it; the next Instance()
    // starts again from the file, as the next run of the game would.
    static void Reopen();

    // The player data folder combined with "games.db".
    static std::filesystem::path FullDbPath();

    SqliteDatabase& Database() { return *database_; }
    void Init();
    void ExecuteUpdate(std::string_view query, const DbParams& parameters = {});
    std::optional<DataTable> ExecuteQuery(std::string_view query, const DbParams& parameters = {});
    void Close();
    // Empties both tables of the game.
    void RemoveAll();

    // Runs `save` as one transaction: every statement in it is stored, or none is.
    template <class F>
    void RunInTransaction(F&& save) {
        Transaction transaction(*database_);
        save();
        transaction.Commit();
    }

private:
    DatabaseManager();
    std::unique_ptr<SqliteDatabase> database_;
};

}  // namespace Tovu::DB
