#pragma once
#include <chrono>
#include <map>
#include <string>

#include "DbTestSupport.h"
#include "config/ConfigMan.h"
#include "core/GameClock.h"
#include "core/TimeInvoke.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace DbTest {

// The progress model over the shipped tables (any of which a test may replace), a world with
// the timer service, and a clock frozen at 10:00 local time on 2026/03/07.
class ProgressTest : public StorageTest {
protected:
    ProgressTest()
        : config_([this](std::string_view name, std::string* error) -> std::optional<std::string> {
              if (auto it = tables_.find(std::string(name)); it != tables_.end())
                  return it->second;
              return Engine::Resources::LoadText("CSV/" + std::string(name), error);
          }) {}

    void SetUp() override {
        StorageTest::SetUp();
        world_.CreateObject("TimeInvoke").AddComponent<Tovu::TimeInvoke>();
        Tovu::GameClock::Set(Tovu::GameClock::LocalMidnight(2026, 3, 7) + std::chrono::hours(10));
        Tovu::DB::GameDataMan::UseConfig(&config_);
    }
    void TearDown() override {
        StorageTest::TearDown();  // drops the model, and its timers, before the world goes
        Tovu::DB::GameDataMan::UseConfig(nullptr);
    }

    // Replaces a table before the model first reads it.
    void SetTable(const std::string& name, std::string csv) { tables_[name] = std::move(csv); }

    Tovu::DB::GameDataMan& Model() { return Tovu::DB::GameDataMan::Instance(); }

    // Lets wall-clock and game real time run on together, one-second frames.
    void Pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            Tovu::GameClock::Advance(std::chrono::seconds(1));
            world_.Step(1.0f);
        }
    }
    // A restart a while later: the process (and its timers) is gone meanwhile.
    void RestartAfter(std::chrono::seconds gap) {
        Restart();
        Tovu::GameClock::Advance(gap);
    }
    void Frame() { world_.Step(1.0f / 60); }

    Engine::World world_;
    std::map<std::string, std::string> tables_;
    Tovu::Config::ConfigMan config_;
};

}  // namespace DbTest
