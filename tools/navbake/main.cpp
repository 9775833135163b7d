// navbake <assets> <out>: loads every scene of <assets>/scenes as the game does, bakes the
// navigation mesh of each one that has a floor and writes it to <out>/<scene>.navmesh. Files in
// <out> for scenes without a floor are removed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "flow/GameComponents.h"

namespace fs = std::filesystem;

// Exits with 2 for a wrong argument count, and with 1 if the scenes folder is missing or at least
// one scene failed. A failed scene is only counted, so the remaining ones are still baked.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: navbake <assets> <out>\n");
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
    std::error_code ec;
    if (!fs::is_directory(root / "scenes", ec)) {
        std::fprintf(stderr, "navbake: %s has no scenes folder\n", root.c_str());
        return 1;
    }
    // The process id keeps runs that overlap in time out of each other's scratch folder.
    const auto temp = fs::temp_directory_path() / ("navbake-" + std::to_string(::getpid()));
    fs::create_directories(temp, ec);
    // These process-wide settings and the component registration come before the first World is
    // built.
    Engine::Application::SetPersistentDataPath(temp);
    Engine::Application::SetHeadless(true);
    Engine::Resources::SetRoot(root);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();

    std::vector<std::string> scenes;
    for (const auto& e : fs::directory_iterator(root / "scenes"))
        if (e.path().extension() == ".json")
            scenes.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting gives each run the same bake and print order.
    std::sort(scenes.begin(), scenes.end());

    int failures = 0;
    std::set<fs::path> written;
    fs::create_directories(out, ec);
    for (const std::string& name : scenes) {
        // A World per scene: the load is additive, and a shared one would still hold the previous
        // scene's content.
        Engine::World world;
        auto op = world.LoadSceneAdditive(name);
        // The load gets exactly one step to finish; an operation still pending after it counts as
        // failed.
        world.Step(1.0f / 60);
        if (!op->isDone() || op->failed()) {
            std::fprintf(stderr, "navbake: scene %s does not load: %s\n", name.c_str(),
                         op->error().c_str());
            ++failures;
            continue;
        }
        auto* nav = world.FindSystem<Engine::NavigationSystem>();
        if (!nav || !nav->Bake())
            continue;  // no floor
        const std::vector<unsigned char> bytes = nav->SaveBakedFile();
        // Only the file name of the baked path is used, so the result lands directly in the output
        // folder.
        const fs::path file =
            out / fs::path(Engine::NavigationSystem::BakedFilePath(name)).filename();
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty() || !f) {
            std::fprintf(stderr, "navbake: cannot write %s\n", file.c_str());
            ++failures;
            continue;
        }
        written.insert(file);
        std::printf("%s: %d tiles, %d polygons, %zu bytes\n", file.filename().c_str(),
                    nav->tileCount(), nav->polygonCount(), bytes.size());
    }
    // Removes each .navmesh that this run did not write, which also covers scenes that have since
    // been renamed or deleted.
    for (const auto& e : fs::directory_iterator(out, ec))
        if (e.path().extension() == ".navmesh" && !written.count(e.path()))
            fs::remove(e.path(), ec);
    fs::remove_all(temp, ec);
    return failures ? 1 : 0;
}
