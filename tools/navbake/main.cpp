// navbake [--check] <assets>: loads every scene of <assets>/scenes as the game does and writes
// the navigation file of each one that has a floor to <assets>/nav/<scene>.navmesh. With
// --check it writes nothing and fails, naming each file that is stale, damaged, missing or left
// over from a scene that no longer has a floor.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/GameComponents.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: navbake [--check] <assets>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string assets;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check")
            check = true;
        else if (assets.empty() && a.rfind("--", 0) != 0)
            assets = a;
        else
            return Usage();
    }
    if (assets.empty())
        return Usage();
    const fs::path root = fs::absolute(assets);
    std::error_code ec;
    if (!fs::is_directory(root / "scenes", ec)) {
        std::fprintf(stderr, "navbake: %s has no scenes folder\n", root.c_str());
        return 1;
    }
    const auto temp = fs::temp_directory_path() / ("navbake-" + std::to_string(::getpid()));
    fs::create_directories(temp, ec);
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
    std::sort(scenes.begin(), scenes.end());

    int problems = 0;
    std::set<std::string> expected;
    const std::string fix = "run navbake " + root.string();
    for (const std::string& name : scenes) {
        Engine::World world;
        auto op = world.LoadSceneAdditive(name);
        world.Step(1.0f / 60);
        if (!op->isDone() || op->failed()) {
            std::fprintf(stderr, "navbake: scene %s does not load: %s\n", name.c_str(),
                         op->error().c_str());
            ++problems;
            continue;
        }
        auto* nav = world.FindSystem<Engine::NavigationSystem>();
        if (!nav || !nav->hasMesh())
            continue;
        const std::string rel = Engine::NavigationSystem::BakedFilePath(name);
        expected.insert(rel);
        const fs::path file = root / rel;
        if (check) {
            if (nav->meshSource() != Engine::NavMeshSource::BakedFile) {
                std::fprintf(stderr, "navbake: %s is stale, damaged or missing: %s\n", file.c_str(),
                             fix.c_str());
                ++problems;
            }
            continue;
        }
        const std::vector<unsigned char> bytes = nav->SaveBakedFile();
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "navbake: cannot write %s\n", file.c_str());
            ++problems;
            continue;
        }
        std::printf("%s: %d tiles, %d polygons, %zu bytes\n", rel.c_str(), nav->tileCount(),
                    nav->polygonCount(), bytes.size());
    }
    if (fs::is_directory(root / "nav", ec))
        for (const auto& e : fs::directory_iterator(root / "nav")) {
            const std::string rel = "nav/" + e.path().filename().string();
            if (expected.count(rel))
                continue;
            if (check) {
                std::fprintf(stderr, "navbake: %s belongs to no scene with a floor: %s\n",
                             e.path().c_str(), fix.c_str());
                ++problems;
            } else {
                fs::remove(e.path(), ec);
            }
        }
    fs::remove_all(temp, ec);
    return problems ? 1 : 0;
}
