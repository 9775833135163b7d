/*
 * Gives the game's storage code one shared database object and forwards statements to it. The
 * first Instance call builds it from the seed location, the player's file path and the table
 * definitions of both DAOs. Reopen drops everything, so the next call starts from the file again.
 */
#include "db/DatabaseManager.h"

#include "db/GameDataMan.h"
#include "db/HeroLevelDAO.h"
#include "db/PropertiesDAO.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Tovu::DB {
namespace {
std::unique_ptr<DatabaseManager> _instance;
}  // namespace

DatabaseManager& DatabaseManager::Instance() {
    // The constructor is private, so make_unique cannot be used here.
    if (!_instance)
        _instance.reset(new DatabaseManager());
    return *_instance;
}

void DatabaseManager::Reopen() {
    // The objects that work through the manager go before the manager itself. References obtained
    // from an earlier Instance call are dangling afterwards.
    GameDataMan::Forget();
    PropertiesHelper::Forget();
    PropertiesDAO::Forget();
    HeroLevelDAO::Forget();
    _instance.reset();
}

std::filesystem::path DatabaseManager::FullDbPath() {
    // Not cached: the data folder is chosen on the command line, and tests change it.
    return Engine::Application::persistentDataPath() / std::string(DbName);
}

DatabaseManager::DatabaseManager()
    : database_(std::make_unique<SqliteDatabase>(
          DbName, FullDbPath(), Engine::Resources::Root(),
          std::vector<std::string>{PropertiesDAO::kCreateTableSql,
                                   HeroLevelDAO::kCreateTableSql})) {
    Init();
}

void DatabaseManager::Init() {
    Engine::Log::Debug("DatabaseManager DB is ready.");
}

void DatabaseManager::ExecuteUpdate(std::string_view query, const DbParams& parameters) {
    database_->ExecuteUpdate(query, parameters);
}

std::optional<DataTable> DatabaseManager::ExecuteQuery(std::string_view query,
                                                       const DbParams& parameters) {
    return database_->ExecuteQuery(query, parameters);
}

void DatabaseManager::Close() {
    // The manager itself stays, so Instance keeps returning it; only Reopen leads to a new one.
    database_->Close();
}

void DatabaseManager::RemoveAll() {
    PropertiesHelper::Instance().Reset();
}

}  // namespace Tovu::DB
