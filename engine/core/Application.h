#pragma once
#include <filesystem>

namespace Engine {

// Process-wide facts about the running game: where player data lives and how it runs.
namespace Application {
// The player data folder ($XDG_DATA_HOME/tovu, else ~/.local/share/tovu, unless set).
const std::filesystem::path& persistentDataPath();
// Sets (and creates) the data folder; returns false with a logged error when it cannot.
bool SetPersistentDataPath(const std::filesystem::path& folder);
std::filesystem::path DefaultDataPath();

bool isHeadless();
void SetHeadless(bool headless);
}  // namespace Application

}  // namespace Engine
