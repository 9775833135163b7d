/*
 * Takes the game from launch into matches and from one match to the next. LoadPlayScene stores the
 * parameters, builds setup_ and starts LoadLevel, which loads the level scene, hands setup_ to the
 * match controller and opens the HUD. The HUD receives callbacks that drive the controller, unload
 * the level or replay; a replay unloads the old level and goes through LoadPlayScene again.
 * loading_ spans these sequences, and curLevelName remembers which scene to unload.
 */
#include "flow/GameMan.h"

#include "config/ConfigMan.h"
#include "core/Saturate.h"
#include "db/DatabaseManager.h"
#include "db/GameDataMan.h"
#include "effects/MaterialsManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "flow/MatchFlow.h"
#include "flow/MatchSetupMaker.h"
#include "match/CharacterHooks.h"
#include "match/GamePlayComp.h"
#include "match/MatchHooks.h"
#include "services/SoundManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/ViewTypes.h"
#include "ui/home/MatchStarter.h"
#include "ui/match/GameUIPanel.h"

namespace Tovu {

namespace {

int Wins() {
    return DB::GameDataMan::Instance().gameWin;
}

// The number of the next match; a stored win count may be anything.
int NextLevel() {
    // Four wins give level 5. A plain + 1 would be undefined behaviour on a stored count at the
    // largest int.
    return SaturatingAdd(Wins(), 1);
}

// The level's match controller as the flow drives it.
class GamePlayController final : public IMatchController {
public:
    // Each method looks the level's component up anew, so the adapter holds no pointer into a
    // scene that may be unloaded, and a call without one does nothing.
    void GameSceneStart(std::string_view levelName, const MatchSetup& setup) override {
        if (GamePlayComp* g = GamePlayComp::Instance())
            g->GameSceneStart(levelName, setup);
    }
    void ReadyEnd() override {
        if (GamePlayComp* g = GamePlayComp::Instance())
            g->ReadyEnd();
    }
    void TimeEnd() override {
        if (GamePlayComp* g = GamePlayComp::Instance())
            g->TimeEnd();
    }
    void BoxOpenAllDoor() override {
        if (GamePlayComp* g = GamePlayComp::Instance())
            g->BoxOpenAllDoor();
    }
};

// Finished matches are booked into the progress model.
class ProgressSink final : public IMatchResultSink {
public:
    void GameEnd(bool win, bool isHitman, int key, int kill, int rescue) override {
        DB::GameDataMan::Instance().GameEnd(win, isHitman, key, kill, rescue);
    }
};
// Its address also marks ownership: OnDestroy removes the installed sink only if it is this
// object.
ProgressSink progressSink;

// The controller installed by the loaded level, else the level's GamePlayComp; null when the
// level has neither.
IMatchController* Controller() {
    if (IMatchController* c = MatchFlow::Controller())
        return c;
    // The adapter has no state, so one object serves every level. The test on the next line
    // decides whether there is a match to drive.
    static GamePlayController gamePlay;
    return GamePlayComp::Instance() ? &gamePlay : nullptr;
}

std::string PanelName(UI::PanelType t) {
    return std::string(UI::Name(t));
}

}  // namespace

GameMan* GameMan::_instance = nullptr;

void GameMan::Load(Engine::FieldReader& f) {
    f.Read("isDebug", isDebug);
}

void GameMan::Awake() {
    _instance = this;
    // The UI is drawn over the scene.
    Engine::World& world = gameObject().world();
    world.GetSystem<Engine::RenderSystem>().AddOverlay(
        world.GetSystem<Engine::UI::UiSystem>().drawList(), 100);
    CharacterHooks::SetDebugViews(isDebug);
    if (!MatchHooks::ResultSink())
        MatchHooks::SetResultSink(&progressSink);
    DB::DatabaseManager::Instance().Init();
    // The home screen's start button starts matches through this loader.
    Engine::Ref<GameMan> self(this);
    // The loader is kept beyond this call, so it holds a Ref and checks it instead of capturing a
    // bare this.
    UI::MatchStarter::Install([self](const MatchParams& params) {
        if (GameMan* g = self.get())
            g->LoadPlayScene(params);
    });
    if (DB::GameDataMan::Instance().CurrentTutorial().homeAtLaunch)
        UI::UIManager::Instance().PushMainPanel();
    Config::ConfigMan::Instance().LoadAllConfig();
    Engine::Time::SetTargetFrameRate(60);
}

void GameMan::Start() {
    // Start type 0 asks for no side, where 1 means survivor and 2 hitman.
    if (DB::GameDataMan::Instance().CurrentTutorial().matchAtLaunch)
        LoadPlayScene(0, 1, 1, 1, 1, 1, 1);
}

void GameMan::OnApplicationQuit() {
    if (DB::GameDataMan* data = DB::GameDataMan::InstanceOrNull()) {
        data->SaveUnsaved();
        // Still true after SaveUnsaved means the save did not go through, so the log keeps the
        // figures about to be lost.
        if (data->HasUnsavedProgress())
            Engine::Log::Error(
                "Quitting with progress that could not be saved: GameCount {}, GameWin {}, Coin "
                "{}, Diamond {} are lost",
                data->gameCount, data->gameWin, data->coin, data->diamond);
    }
    // Closed only after the last attempt to save.
    DB::DatabaseManager::Instance().Close();
}

void GameMan::OnDestroy() {
    UI::MatchStarter::Uninstall();
    if (MatchHooks::ResultSink() == &progressSink)
        MatchHooks::SetResultSink(nullptr);
    Engine::World& world = gameObject().world();
    // Looked up with FindSystem and tested, because either system may be absent at teardown.
    if (auto* render = world.FindSystem<Engine::RenderSystem>())
        if (auto* ui = world.FindSystem<Engine::UI::UiSystem>())
            render->RemoveOverlay(ui->drawList());
    if (_instance == this)
        _instance = nullptr;
}

MatchParams GameMan::matchParams() const {
    // Filled by position, in the order of LoadPlayScene's arguments. Swapping two of these values
    // would still compile.
    return {startType,  hitmanId,       hitmanLevel1,  hitmanLevel2,
            survivorId, survivorLevel1, survivorLevel2};
}

void GameMan::SetStartType(int startType_) {
    startType = startType_;
    // The setup may already be built, so its copy changes too; nothing else in it is recomputed.
    setup_.params.startType = startType_;
}

void GameMan::LoadPlayScene(int startType_, int hitmanId_, int hitmanLevel1_, int hitmanLevel2_,
                            int survivorId_, int survivorLevel1_, int survivorLevel2_) {
    startType = startType_;
    hitmanId = hitmanId_;
    hitmanLevel1 = hitmanLevel1_;
    hitmanLevel2 = hitmanLevel2_;
    survivorId = survivorId_;
    survivorLevel1 = survivorLevel1_;
    survivorLevel2 = survivorLevel2_;
    SoundManager::PauseMusic();
    // Stays on top while the level loads; LoadLevel pops it once the match is set up.
    UI::UIManager::Instance().PushView(PanelName(UI::PanelType::MatchingPanel));
    setup_ = MakeMatchSetup(matchParams(), NextLevel());
    // Set before the sequence starts, because LoadLevel clears it on failure and a later
    // assignment could overwrite that.
    loading_ = true;
    StartSequence(LoadLevel());
}

void GameMan::LoadPlayScene(const MatchParams& p) {
    LoadPlayScene(p.startType, p.hitmanId, p.hitmanLevel1, p.hitmanLevel2, p.survivorId,
                  p.survivorLevel1, p.survivorLevel2);
}

Engine::Sequence GameMan::LoadLevel() {
    if (!setup_.levelRow) {
        Engine::Log::Error("no Level row for level {}: the match cannot start", setup_.level);
        loading_ = false;
        co_return;
    }
    // A local copy stays valid across the waits below, even if another LoadPlayScene replaces
    // setup_ meanwhile.
    const std::string mapName = setup_.mapName;
    std::shared_ptr<Engine::AsyncOperation> op = gameObject().world().LoadSceneAdditive(mapName);
    co_await Engine::UntilDone(*op);
    if (op->failed()) {
        Engine::Log::Error("level scene {} (level {}) did not load: {}", mapName, setup_.level,
                           op->error());
        loading_ = false;
        co_return;
    }
    co_await Engine::Wait(1.0);
    // There is no co_await from here on, so the match start, the panel change and the end of
    // loading happen in one go. PlayMatch counts on that: it looks for the HUD as soon as
    // isLoading() turns false.
    GameSceneStart(mapName);
    UI::UIManager::Instance().PopView();
    loading_ = false;
    UI::UIManager::Instance().PushView(PanelName(UI::PanelType::GameUIPanel), HudCallbacks());
    if (auto* hud = dynamic_cast<UI::GameUIPanel*>(UI::UIManager::Instance().topView()))
        hud->SetSurvivorCount(setup_.survivorCount());
}

// The entries are told apart by position: ready end, time end, open all doors, clear the level,
// replay. The last one takes seven ints in LoadPlayScene's order.
Payload GameMan::HudCallbacks() {
    // The match controller is looked up when a callback runs: it belongs to the loaded level.
    const auto controller = [](void (IMatchController::*call)()) {
        // Captures the member pointer by value, since the outer lambda's parameter is gone when
        // the callback runs.
        return PayloadCallback([call](const Payload&) {
            if (IMatchController* c = Controller())
                (c->*call)();
            else
                Engine::Log::Error("no match controller in the loaded level");
        });
    };
    Engine::Ref<GameMan> self(this);
    return Payload{
        controller(&IMatchController::ReadyEnd),
        controller(&IMatchController::TimeEnd),
        controller(&IMatchController::BoxOpenAllDoor),
        PayloadCallback([self](const Payload&) {
            if (GameMan* g = self.get())
                g->GameEndClear();
        }),
        PayloadCallback([self](const Payload& a) {
            GameMan* g = self.get();
            if (!g)
                return;
            GuardPayload("参数错误：", [&] {
                g->ReplayGame(a.GetInt(0), a.GetInt(1), a.GetInt(2), a.GetInt(3), a.GetInt(4),
                              a.GetInt(5), a.GetInt(6));
            });
        }),
    };
}

void GameMan::GameSceneStart(std::string_view levelName) {
    if (setup_.levelRow)
        if (MaterialsManager* m = MaterialsManager::Instance())
            lastColorIdx_ = m->ResetMatColor(setup_.colorIdx);
    // GameEndClear and Replay unload the scene by this name; while it is empty they have nothing
    // to unload.
    curLevelName = std::string(levelName);
    if (IMatchController* c = Controller())
        c->GameSceneStart(levelName, setup_);
    else
        Engine::Log::Error("level scene {} has no match controller", levelName);
    DB::GameDataMan::Instance().GameStart();
}

void GameMan::GameEndClear() {
    if (!curLevelName.empty())
        gameObject().world().UnloadScene(curLevelName);
}

void GameMan::ReplayGame(int startType_, int hitmanId_, int hitmanLevel1_, int hitmanLevel2_,
                         int survivorId_, int survivorLevel1_, int survivorLevel2_) {
    // Set already here because unloading takes time, and isLoading() would otherwise read false
    // until LoadPlayScene runs.
    loading_ = true;
    StartSequence(Replay({startType_, hitmanId_, hitmanLevel1_, hitmanLevel2_, survivorId_,
                          survivorLevel1_, survivorLevel2_}));
}

// Takes params by value so that the coroutine owns a copy. A reference to ReplayGame's temporary
// would dangle after the first wait.
Engine::Sequence GameMan::Replay(MatchParams params) {
    if (!curLevelName.empty()) {
        std::shared_ptr<Engine::AsyncOperation> op = gameObject().world().UnloadScene(curLevelName);
        // The old scene must be gone first, as the next level may use the same map and so the same
        // scene name.
        co_await Engine::UntilDone(*op);
    }
    LoadPlayScene(params);
}

}  // namespace Tovu
