#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class FileLock;
}
namespace Tovu::Config {
class ConfigMan;
}

namespace TovuApp {

// Exit codes of a game that does not start, after sysexits.h.
namespace ExitCode {
inline constexpr int kBadTables = 65;        // EX_DATAERR: the tables fail `tovu tables check`
inline constexpr int kSaveUnavailable = 74;  // EX_IOERR: the save cannot be read or written now
inline constexpr int kDataFolderInUse = 75;  // EX_TEMPFAIL: another Tovu uses the data folder
}  // namespace ExitCode

// What must hold before the game touches a data folder: one process per folder, tables the game
// can use and a save it can read and write. Each check either passes (nothing) or refuses: one
// line on stderr, a message box as well when the game would open a window, and the exit code.
// Lives as long as the game runs, and the folder's lock with it.
class StartUp {
public:
    explicit StartUp(bool windowed);
    ~StartUp();

    // Touches nothing in the folder but its lock file when another process holds it.
    std::optional<int> LockDataFolder(const std::filesystem::path& folder);
    std::optional<int> CheckTables(Tovu::Config::ConfigMan& tables);
    // Provides the working save (checking, and when damaged replacing, it).
    std::optional<int> OpenSave();

private:
    // `details` go before the line on stderr, `boxDetails` (a shorter form) into the box.
    int Refuse(int code, const std::string& heading, const std::string& line,
               const std::string& details = {}, const std::string& boxDetails = {});

    bool windowed_;
    std::unique_ptr<Engine::FileLock> lock_;
};

}  // namespace TovuApp
