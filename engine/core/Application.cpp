/*
 * Holds the process-wide data folder and headless flag in one static object, created on first use.
 * The folder is chosen lazily: the first query without one set picks the default and creates it.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Engine::Application {
namespace {
struct AppState {
    fs::path dataPath;
    bool headless = false;
};
AppState& State() {
    static AppState s;
    return s;
}
}  // namespace

fs::path DefaultDataPath() {
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "tovu";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "tovu";
    return fs::temp_directory_path() / "tovu";
}

const fs::path& persistentDataPath() {
    AppState& s = State();
    if (s.dataPath.empty())
        SetPersistentDataPath(DefaultDataPath());
    return s.dataPath;
}

bool SetPersistentDataPath(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The path is kept even when creation fails, so persistentDataPath does not fall back to
    // another folder.
    State().dataPath = folder;
    if (ec) {
        Log::Error("cannot create the data folder {}: {}", folder.string(), ec.message());
        return false;
    }
    return true;
}

bool isHeadless() {
    return State().headless;
}
void SetHeadless(bool headless) {
    State().headless = headless;
}

}  // namespace Engine::Application
