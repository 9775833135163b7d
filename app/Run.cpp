#include "app/Run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Inspect.h"
#include "app/Sim.h"
#include "app/StartUp.h"
#include "app/TablesCheck.h"
#include "app/Windowed.h"
#include "config/ConfigMan.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Loop.h"
#include "flow/GameComponents.h"

namespace fs = std::filesystem;

namespace TovuApp {
namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (driver && std::string(driver) == "offscreen");
}

bool PrepareFolders(const Options& o) {
    fs::path assets =
        o.assetsDir.empty() ? fs::path(TOVU_DEFAULT_ASSETS_DIR) : fs::path(o.assetsDir);
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) {
        std::fprintf(stderr, "tovu: asset folder %s does not exist\n", assets.string().c_str());
        return false;
    }
    Engine::Resources::SetRoot(assets);
    fs::path data =
        o.dataDir.empty() ? Engine::Application::DefaultDataPath() : fs::path(o.dataDir);
    return Engine::Application::SetPersistentDataPath(data);
}

// The commands that play use the data folder; the table check and the simulation (whose
// workers each get a folder of their own) do not.
bool Plays(const Options& o) {
    return o.command == Options::Command::Play;
}

bool WantsWindow(const Options& o) {
    return Plays(o) && !o.headless && !o.autoplay && o.screenshot.empty();
}

int RunHeadless(const Options& o) {
    Engine::Application::SetHeadless(true);
    Engine::World world;
    if (o.seed)
        world.random().InitState(*o.seed);
    const Inspection inspection(o);
    inspection.Attach(world, o.frames < 0);
    auto load = world.LoadSceneAdditive("Main");
    Engine::HeadlessBackend backend;
    std::int64_t frames = Engine::RunLoop(world, backend, o.frames);
    if (load->failed())
        return 1;
    // The tree is the one document on stdout; the summary goes aside.
    std::fprintf(o.uiTree ? stderr : stdout, "ran %lld frames (%.2f s of game time), %zu objects\n",
                 static_cast<long long>(frames), world.time().time, world.objectCount());
    inspection.Finish(stdout);
    return 0;
}

}  // namespace

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "tovu: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    // A screenshot run may put the bot in the seat; it renders off screen by itself.
    if (options->autoplay && !options->headless && options->screenshot.empty()) {
        std::fprintf(stderr, "tovu: --autoplay runs headless; add --headless\n");
        return 2;
    }
    const bool windowed = WantsWindow(*options) && HasDisplay();
    if (WantsWindow(*options) && !windowed) {
        std::fprintf(stderr,
                     "tovu: no display found; run `tovu --headless` to play without a window\n");
        return 1;
    }
    // Bots, screenshots and a chosen level never play on the player's own save unless
    // --data-dir says so.
    auto throwaway = PrepareThrowawayData(*options);
    if (!PrepareFolders(*options))
        return 1;
    if (std::string unready; !Inspection(*options).Ready(unready)) {
        std::fprintf(stderr, "tovu: %s\n", unready.c_str());
        return 2;
    }
    // Held until the process ends; a second Tovu on the folder leaves everything in it alone.
    StartUp startUp(windowed);
    const fs::path& data = Engine::Application::persistentDataPath();
    if (Plays(*options))
        if (auto refused = startUp.LockDataFolder(data))
            return *refused;
    Engine::Log::OpenFile(data);
    // Before anything loads a table, so each problem is reported once, by the check.
    if (options->command == Options::Command::TablesCheck)
        return RunTablesCheck(Tovu::Config::ConfigMan::Instance(), stdout);
    if (options->command == Options::Command::Sim)
        return RunSim(*options);
    if (auto refused = startUp.CheckTables(Tovu::Config::ConfigMan::Instance()))
        return *refused;
    if (auto refused = startUp.OpenSave())
        return *refused;
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();

    if (options->autoplay && options->screenshot.empty())
        return RunAutoplay(*options);
    if (!options->screenshot.empty())
        return RunScreenshot(*options);
    if (options->headless)
        return RunHeadless(*options);
    return RunWindowed(*options);
}

}  // namespace TovuApp
