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
    if (!Engine::Application::SetPersistentDataPath(data))
        return false;
    Engine::Log::OpenFile(data);
    return true;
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
    // Bots never play on the player's own save unless --data-dir says so.
    auto throwaway = PrepareThrowawayData(*options);
    if (!PrepareFolders(*options))
        return 1;
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();

    if (options->command == Options::Command::TablesCheck)
        return RunTablesCheck(Tovu::Config::ConfigMan::Instance(), stdout);
    if (options->command == Options::Command::Sim)
        return RunSim(*options);
    if (options->autoplay) {
        if (!options->headless) {
            std::fprintf(stderr, "tovu: --autoplay runs headless; add --headless\n");
            return 2;
        }
        return RunAutoplay(*options);
    }

    if (options->command != Options::Command::Play || options->autoplay) {
        std::fprintf(stderr, "tovu: this build does not have that command yet\n");
        return 2;
    }
    if (std::string error; !Inspection(*options).Ready(error)) {
        std::fprintf(stderr, "tovu: %s\n", error.c_str());
        return 2;
    }
    if (!options->screenshot.empty())
        return RunScreenshot(*options);
    if (options->headless)
        return RunHeadless(*options);
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "tovu: no display found; run `tovu --headless` to play without a window\n");
        return 1;
    }
    return RunWindowed(*options);
}

}  // namespace TovuApp
