#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace TovuFuzz {
namespace {

// A copy of the shipped assets, so the input can sit among them as one more scene or template
// and reach every real template it names.
const fs::path& AssetCopy() {
    static const fs::path copy = [] {
        const fs::path& dir = ScratchDir("assets");
        fs::copy(Engine::Resources::Root(), dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Engine::RegisterEngineComponents();
        return dir;
    }();
    return copy;
}

// Points the resources at the copy for one input; the shipped root comes back after.
class UseAssets {
public:
    explicit UseAssets(const fs::path& root) : saved_(Engine::Resources::Root()) {
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
    }
    ~UseAssets() {
        Engine::Resources::SetRoot(saved_);
        Engine::Resources::ClearCache();
    }
    UseAssets(const UseAssets&) = delete;
    UseAssets& operator=(const UseAssets&) = delete;

private:
    fs::path saved_;
};

void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Frames(Engine::World& world, int n) {
    for (int i = 0; i < n; ++i)
        world.Step(1.0f / 60);
}

}  // namespace

int Scene(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    // Only what parses reaches the builder; the parser itself runs either way.
    const auto doc = Engine::ParseJson(text);
    if (!doc || !doc->is_object())
        return 0;
    const fs::path& root = AssetCopy();
    UseAssets assets(root);
    Engine::World world;
    if (doc->contains("objects")) {
        WriteFile(root / "scenes" / "FuzzScene.json", text);
        auto load = world.LoadSceneAdditive("FuzzScene");
        Frames(world, 3);
        if (load->isDone() && !load->failed()) {
            auto unload = world.UnloadScene("FuzzScene");
            Frames(world, 2);
        }
    } else {
        WriteFile(root / "templates" / "FuzzTemplate.json", text);
        Engine::Instantiate("templates/FuzzTemplate");
        Frames(world, 3);
    }
    return 0;
}

}  // namespace TovuFuzz
