/*
 * Runs the whole game in a test world, with real panels and config tables but a stub in place of
 * the match. Each suite copies the assets into a temporary folder and writes level scenes holding
 * a RecordingMatch, which hands itself to MatchFlow when it wakes. A test sets the saved progress,
 * calls Launch, then steps frames and taps widgets by path. What the flow asked of the match is
 * read back from RecordingMatch's static members.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiBot.h"
#include "flow/GameComponents.h"
#include "flow/GameMan.h"
#include "flow/MatchFlow.h"
#include "src/db/ProgressTestSupport.h"
#include "ui/framework/UIManager.h"

namespace FlowTest {

// Stands in the level scenes of these tests for the match controller: it records what the
// flow asks of it, and the test plays the match's part (results, keys) through the bus.
class RecordingMatch : public Engine::Component, public Tovu::IMatchController {
public:
    // Static, so a test can read the calls without finding the component, even after its scene is
    // gone. SetUp empties the list for each test.
    static inline std::vector<std::string> calls;
    static inline Tovu::MatchParams lastParams;
    void Awake() override { Tovu::MatchFlow::SetController(this); }
    // Passes itself, so the controller to be cleared is named and not just whichever is set.
    void OnDestroy() override { Tovu::MatchFlow::ClearController(this); }
    void GameSceneStart(std::string_view levelName, const Tovu::MatchSetup& setup) override {
        calls.push_back("GameSceneStart " + std::string(levelName));
        lastParams = setup.params;
    }
    void ReadyEnd() override { calls.push_back("ReadyEnd"); }
    void TimeEnd() override { calls.push_back("TimeEnd"); }
    void BoxOpenAllDoor() override { calls.push_back("BoxOpenAllDoor"); }
};

// The game's assets in a folder of their own, with small level scenes that carry the recording
// match controller, and a portrait phone screen.
class FlowTest : public DbTest::ProgressTest {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        assets_ = new TestSupport::TempDir();
        const fs::path src = TOVU_TEST_ASSETS_DIR;
        // The copy comes before the stub scenes are written: without an overwrite option, fs::copy
        // fails on a file that already exists.
        fs::copy(src, assets_->path(), fs::copy_options::recursive);
        for (const char* map : {"Tutorial", "Map1", "Map2", "Map3", "Map4"})
            TestSupport::WriteFile(
                assets_->path() / "scenes" / (std::string(map) + ".json"),
                std::string(R"({"name": ")") + map +
                    R"(", "objects": [{"name": "GameScene", "components": [{"type": "RecordingMatch"},
                       {"type": "MaterialsManager", "wallMaterial": "materials/Wall",
                        "wallBaseMaterial": "materials/WallBase", "groundMaterial": "materials/Ground",
                        "environmentMaterial": "materials/Environment",
                        "wallColors": ["#E9D8C4", "#C9E4F2", "#F3D1DC", "#D6EBCB"],
                        "wallBaseColors": ["#A98E74", "#6E9BB8", "#C08898", "#86A877"],
                        "groundColors": ["#F6EFE4", "#EAF4F9", "#FBEFF2", "#EFF7EA"],
                        "environmentColors": ["#8FC97A", "#7FB7D9", "#E6A0B4", "#A5CF8A"]}]}]})");
    }
    static void TearDownTestSuite() {
        delete assets_;
        assets_ = nullptr;
    }

    void SetUp() override {
        ProgressTest::SetUp();
        Engine::Resources::SetRoot(assets_->path());
        // Each suite has its own asset folder, so assets cached from an earlier root must not be
        // served here.
        Engine::Resources::ClearCache();
        Engine::RegisterEngineComponents();
        Tovu::RegisterGameComponents();
        // The level scenes name this type in their JSON, so it has to be registered before one is
        // loaded.
        Engine::ComponentRegistry::Instance().Register<RecordingMatch>("RecordingMatch");
        Engine::Input::Instance().Reset();
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        Tovu::UI::UIManager::Instance().Reset();
        RecordingMatch::calls.clear();
    }
    void TearDown() override {
        Tovu::UI::UIManager::Instance().Reset();
        for (auto& scene : world_.scenes())
            for (Engine::GameObject* root : scene->roots())
                world_.Destroy(*root);
        // Runs a frame after the Destroy calls while input, cache and progress are still in place.
        world_.Step(1.0f / 60);
        Engine::Input::Instance().Reset();
        Engine::Resources::ClearCache();
        ProgressTest::TearDown();
    }

    // The player's progress before launch.
    void SetWins(int wins) {
        // SaveAll stores the whole model, so other fields a test changed beforehand are saved
        // along with the wins.
        Model().gameWin = wins;
        Model().SaveAll();
    }
    void Launch() {
        launch_ = world_.LoadSceneAdditive("Main");
        Step(1);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(launch_->isDone() && !launch_->failed()) << launch_->error();
    }
    void Step(int frames = 1) { Engine::UI::UiBot::Step(world_, frames); }
    // Counts 60 frames to the second and rounds to the nearest: 1.2 gives 72 frames. Plain
    // truncation could lose a frame when the float product falls just short.
    void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
    bool Click(std::string_view path) { return Engine::UI::UiBot::ClickAndStep(world_, path); }

    // Lists the views from bottom to top, so back() is the one in front. Null entries are skipped.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (auto* v : Tovu::UI::UIManager::Instance().viewStack())
            if (v)
                names.push_back(v->gameObject().name());
        return names;
    }
    // The map the table names for the player's next level (wins + 1, else the last row).
    static std::string CurrentMap() {
        auto& levels = Tovu::Config::ConfigMan::Instance().Data<Tovu::Config::Level>();
        // Reads the wins at the moment of the call, so once gameWin changes this names another
        // level than the one being played. With 4 wins it looks up row "5"; an empty table gives
        // an empty name.
        const int wins = Tovu::DB::GameDataMan::Instance().gameWin;
        const auto* row = levels.Find_level(std::to_string(wins + 1));
        if (!row && levels.NumRows() > 0)
            row = levels.GetAt(levels.NumRows() - 1);
        return row ? row->MapName : std::string();
    }
    bool LevelLoaded() const { return LevelLoaded(CurrentMap()); }
    bool LevelLoaded(std::string_view name) const {
        Engine::Scene* s = world_.GetScene(name);
        return s && s->isLoaded();
    }
    Tovu::GameMan& Man() { return *Tovu::GameMan::Instance(); }

    std::shared_ptr<Engine::AsyncOperation> launch_;
    static inline TestSupport::TempDir* assets_ = nullptr;
};

}  // namespace FlowTest
