#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "core/GameClock.h"
#include "db/DatabaseManager.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"

namespace DbTest {

// Each test gets its own data folder (and so its own games.db) and a fresh set of storage
// singletons; the folder and clock of the test program are restored afterwards.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedData_ = Engine::Application::persistentDataPath();
        savedAssets_ = Engine::Resources::Root();
        Engine::Application::SetPersistentDataPath(data_.path());
        Tovu::DB::DatabaseManager::Reopen();
    }
    void TearDown() override {
        Tovu::DB::DatabaseManager::Reopen();
        Tovu::GameClock::UseSystemClock();
        Engine::Resources::SetRoot(savedAssets_);
        Engine::Application::SetPersistentDataPath(savedData_);
    }

    // What the next run of the game would see.
    void Restart() { Tovu::DB::DatabaseManager::Reopen(); }
    std::filesystem::path DbFile() const { return data_.path() / "games.db"; }
    const std::filesystem::path& DataDir() const { return data_.path(); }

private:
    TestSupport::TempDir data_;
    std::filesystem::path savedData_;
    std::filesystem::path savedAssets_;
};

}  // namespace DbTest
