#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "flow/GameComponents.h"
#include "ui/framework/UIFactory.h"
#include "ui/framework/UIManager.h"

// Every UI template the game ships builds under the canvas, lays out and draws without a
// single error or warning: a misspelt field, a missing sprite or a dangling reference shows
// up here rather than as a blank screen.
TEST(UiTemplates, EveryShippedTemplateBuildsCleanly) {
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();
    Engine::Screen::SetSize(720, 1280);
    Tovu::UI::UIManager::Instance().Reset();
    Tovu::UI::UIFactory::Reset();
    namespace fs = std::filesystem;
    fs::path root = Engine::Resources::Root();
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "UI")) {
        if (entry.path().extension() != ".json")
            continue;
        std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        Engine::World world;
        world.CreateObject("Canvas").AddComponent<Engine::UI::Canvas>();
        Engine::LogCapture log;
        Engine::GameObject* go =
            Engine::Instantiate(path, &Engine::GameObject::Find("Canvas")->transform());
        EXPECT_NE(go, nullptr) << path;
        for (int i = 0; i < 3; ++i)
            world.Step(1.0f / 60);
        world.GetSystem<Engine::UI::UiSystem>().BuildDrawList();
        for (const auto& e : log.entries())
            if (e.level >= Engine::LogLevel::Warning)
                ADD_FAILURE() << path << ": " << e.message;
        ++count;
        Tovu::UI::UIManager::Instance().Reset();
        Tovu::UI::UIFactory::Reset();
    }
    EXPECT_GE(count, 8);
}
