/*
 * Plays one seeded match at a fixed step and boils it down to a MatchResult. PlayOne makes a fresh
 * Watch, seeds the random state, loads the level, hooks the Watch to the match messages and steps
 * until a result arrives or the time allowance is spent. Each step goes through Frame, which lets
 * the pilot push its input, steps the world, then compares the Watch's clocks and key count with
 * the controller and fires the callbacks that are due. The Watch has to exist before the first
 * Frame that finds a GamePlayComp, and has to outlive its message registrations.
 */
#include "autoplay/AutoplayRunner.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "ai/AIHooks.h"
#include "ai/AIMan.h"
#include "ai/HitmanAIComp.h"
#include "ai/SurvivorAIComp.h"
#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/JoyBtn.h"
#include "match/SurvivorComp.h"

namespace Tovu::Autoplay {

using Engine::Vector3;
using STATE = GamePlayComp::STATE;

namespace {
// Game time comes from this constant rather than the wall clock, so a match can run as fast as the
// machine allows.
constexpr float kFrame = 1.0f / 60;
constexpr float kStuckSample = 0.5f;
}  // namespace

// What the HUD would track of one match, plus the stuck watch over every bot.
struct AutoplayRunner::Watch {
    int keys = 0;
    bool doorsCalled = false;
    bool finished = false;
    bool timeUp = false;
    bool readyCalled = false;
    // Both clocks use -1 for "not started", which keeps them apart from a clock that has just
    // started at 0.
    float sincePrepare = -1;
    float huntClock = -1;
    struct Bot {
        Engine::Ref<Engine::GameObject> go;
        Vector3 last{0, 0, 0};
        float stuck = 0;
    };
    std::vector<Bot> bots;
    float sampleTimer = 0;
    float longestStuck = 0;
    std::string stuckBot;
    Vector3 stuckAt{0, 0, 0};

    // The handlers capture this Watch by address, so it must stay where it was built; the runner
    // keeps it behind a unique_ptr and never copies or moves it.
    MsgHandler onKey = MsgHandler::Closure([this](const Payload&) { ++keys; });
    bool won = false;  // which of the two result messages came
    MsgHandler onWin = MsgHandler::Closure([this](const Payload&) { finished = won = true; });
    MsgHandler onLose = MsgHandler::Closure([this](const Payload&) { finished = true; });
};

AutoplayRunner::AutoplayRunner(Engine::World& world) : world_(world) {
    InstallAIHooks();
}

// Defined here because the unique_ptr needs the complete Watch type to delete it, and the header
// only declares it.
AutoplayRunner::~AutoplayRunner() = default;

// The pilot steers through JoyBtn::Instance() and gives up its press when there is none, so the
// seat could not be moved without a joystick. JoyBtn goes on last, when its rect, image and handle
// child already exist.
void AutoplayRunner::EnsureJoystick() {
    if (JoyBtn::Instance())
        return;
    // Until the match HUD exists the seat gets the HUD's joystick on a canvas of its own.
    Engine::GameObject& canvas = world_.CreateObject("Canvas");
    canvas.AddComponent<Engine::UI::RectTransform>();
    canvas.AddComponent<Engine::UI::Canvas>();
    Engine::GameObject& stick = world_.CreateObject("JoyBtn", &canvas.transform());
    auto& rect = stick.AddComponent<Engine::UI::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.2f, 0.2f};
    rect.sizeDelta = {260, 260};
    stick.AddComponent<Engine::UI::Image>().color = Engine::Color{1, 1, 1, 0.3f};  // hit area
    Engine::GameObject& handle = world_.CreateObject("Handle", &stick.transform());
    handle.AddComponent<Engine::UI::RectTransform>().sizeDelta = {100, 100};
    handle.AddComponent<Engine::UI::Image>().color = Engine::Color{1, 1, 1, 0.6f};
    stick.AddComponent<JoyBtn>();
}

void AutoplayRunner::Frame() {
    Engine::Input::Instance().BeginFrame();
    pilot_.Drive(world_);
    world_.Step(kFrame);
    ++frames_;

    GamePlayComp* game = GamePlayComp::Instance();
    // While the level is still loading there is no controller: the frame is stepped and counted,
    // but no clock runs.
    if (!game)
        return;
    Watch& w = *watch_;
    // The HUD's count-in, clock and key counter.
    if (game->gameState == STATE::PREPARE && w.sincePrepare < 0)
        w.sincePrepare = 0;
    if (w.sincePrepare >= 0 && !w.readyCalled) {
        w.sincePrepare += kFrame;
        if (w.sincePrepare >= kCountIn) {
            w.readyCalled = true;
            // The flag is set before the call and stays set, so the controller gets this once per
            // match, about 240 frames after PREPARE was first seen.
            game->ReadyEnd();
        }
    }
    if (w.huntClock < 0 && game->gameState == STATE::HUNTER)
        w.huntClock = 0;
    // Once started, the clock depends only on isGameEnd, not on the state still being HUNTER. It
    // freezes at the end of the match, so timeUp cannot turn true after a result and spoil the
    // reason worked out in PlayOne.
    if (w.huntClock >= 0 && !game->isGameEnd) {
        w.huntClock += kFrame;
        if (w.huntClock >= kMatchClock && !w.timeUp) {
            w.timeUp = true;
            game->TimeEnd();
        }
    }
    // The HUD stops counting once a result is in (StopCountDown).
    if (w.keys >= 4 && !w.doorsCalled && !game->isGameEnd) {
        // The test above is for four or more, not exactly four, so a count that jumps from 3 to 5
        // within one step still opens the doors, and this flag keeps it to one call.
        w.doorsCalled = true;
        game->BoxOpenAllDoor();
    }

    // Stuck watch: a bot whose agent has somewhere to go but that has not moved.
    w.sampleTimer += kFrame;
    // The timer also runs before the hunt, so the first hunting frame usually samples at once and
    // gives each bot its starting position.
    if (w.sampleTimer >= kStuckSample && game->gameState == STATE::HUNTER && !game->isGameEnd) {
        w.sampleTimer = 0;
        // Bots whose object is gone are dropped first, so the lookup below compares only live
        // objects.
        w.bots.erase(
            std::remove_if(w.bots.begin(), w.bots.end(), [](const Watch::Bot& b) { return !b.go; }),
            w.bots.end());
        auto track = [&](Engine::GameObject& go, bool moving) {
            auto it = std::find_if(w.bots.begin(), w.bots.end(),
                                   [&](const Watch::Bot& b) { return b.go.get() == &go; });
            if (it == w.bots.end()) {
                // A first sighting only records the position; standing still can be judged from
                // the next sample on.
                w.bots.push_back({&go, go.transform().position(), 0});
                return;
            }
            const Vector3 p = go.transform().position();
            const auto* agent = go.GetComponentInChildren<Engine::NavMeshAgent>();
            // A bot that is curing, halted or without a path stands still for good reason, so its
            // count goes back to zero.
            const bool wants = moving && agent && agent->isActiveAndEnabled() && agent->hasPath() &&
                               !agent->isStopped;
            // Less than 0.1 in half a second counts as standing. Each such sample adds 0.5 s, so
            // 20 in a row make 10 s, and one sample with real movement clears the count.
            if (wants && Engine::Vec3::Distance(p, it->last) < 0.1f)
                it->stuck += kStuckSample;
            else
                it->stuck = 0;
            it->last = p;
            if (it->stuck > w.longestStuck) {
                w.longestStuck = it->stuck;
                w.stuckBot = go.name();
                if (auto* sa = go.GetComponent<SurvivorAIComp>())
                    w.stuckBot += " in state " + std::to_string(sa->curState());
                else if (auto* ha = go.GetComponent<HitmanAIComp>())
                    w.stuckBot += " in state " + std::to_string(ha->curState());
                if (agent)
                    w.stuckBot += fmt::format(" heading for ({:.1f}, {:.1f})",
                                              agent->destination().x, agent->destination().z);
                w.stuckAt = p;
            }
        };
        // Only AI characters are tracked here; the pilot keeps its own stuck time for the seat.
        for (SurvivorComp* s : game->survivorComps)
            if (s && s->isAI)
                track(s->gameObject(), s->survivorState == SurvivorState::MOVE);
        if (game->hitmanComp && game->hitmanComp->isAI)
            track(game->hitmanComp->gameObject(),
                  game->hitmanComp->hitmanState == HitmanState::MOVE);
    }
}

MatchResult AutoplayRunner::PlayOne(std::uint32_t seed, int level, const std::string& side) {
    MatchResult r;
    r.seed = seed;
    r.level = level;
    r.side = side;
    watch_ = std::make_unique<Watch>();
    pilot_.Reset();
    world_.random().InitState(seed);

    // The scene flow's part: the player's level, the roster of that level, the level scene.
    auto& config = Config::ConfigMan::Instance();
    // Level is expressed as wins so far: level 1 means 0 wins, level 5 means 4.
    config.SetWinCount(level - 1);
    DB::GameDataMan::Instance().gameWin = level - 1;
    const Config::Level::Row* row = config.GetCurLevelInfo();
    if (!row) {
        r.result = "error";
        r.reason = "no Level row";
        return r;
    }
    AIMan::Instance().InitLevelAI(level);
    EnsureJoystick();

    const std::string mapName = row->MapName;
    auto load = world_.LoadSceneAdditive(mapName);
    // At most 600 frames, 10 s of game time, so a load that never completes ends as an error
    // instead of a hang.
    for (int i = 0; i < 600 && !load->isDone(); ++i)
        Frame();
    if (!load->isDone() || load->failed()) {
        r.result = "error";
        r.reason = "level scene " + mapName + " did not load: " + load->error();
        return r;
    }
    for (int i = 0; i < 60; ++i)  // the scene flow's 1-s wait before the match is set up
        Frame();
    GamePlayComp* game = GamePlayComp::Instance();
    if (!game) {
        r.result = "error";
        r.reason = "level scene " + mapName + " has no GamePlayComp";
        world_.UnloadScene(mapName);
        Frame();
        Frame();
        return r;
    }

    // Any side other than the two names, "random" included, gives start type 0.
    MatchParams params;
    params.startType = side == "survivor" ? 1 : side == "hitman" ? 2 : 0;
    // Every character gets played across a run of seeds.
    params.survivorId = 1 + static_cast<int>(seed % 6);
    // The hitman changes once every six seeds while the survivor changes with each, so 36
    // consecutive seeds cover all 36 pairs. Seed 8 gives survivor 1 + 2 = 3 and hitman 1 + 1 = 2.
    params.hitmanId = 1 + static_cast<int>((seed / 6) % 6);
    // Registered before the match starts, so no key or result message can be missed.
    MsgDispatcher::Register(MsgType::GetKey, watch_->onKey);
    MsgDispatcher::Register(MsgType::OnGameWin, watch_->onWin);
    MsgDispatcher::Register(MsgType::OnGameLose, watch_->onLose);
    game->GameSceneStart(mapName, params);

    float elapsed = 0;
    while (!watch_->finished && elapsed < kGiveUpAfter) {
        Frame();
        elapsed += kFrame;
    }
    // This has to happen on the undecided path too, because the next PlayOne destroys this Watch
    // and the handlers point into it.
    MsgDispatcher::UnRegister(MsgType::GetKey, watch_->onKey);
    MsgDispatcher::UnRegister(MsgType::OnGameWin, watch_->onWin);
    MsgDispatcher::UnRegister(MsgType::OnGameLose, watch_->onLose);

    // Fetched again because the frames just played may have removed the controller. The side
    // reported is the one actually played, which settles "random".
    game = GamePlayComp::Instance();
    r.side = game && game->selfIsHitman ? "hitman" : "survivor";
    r.keys = watch_->keys;
    // A hunt that never began leaves the clock at -1 and reports 0; the last step's overshoot past
    // 90 is cut off.
    r.duration = std::max(0.0f, std::min(watch_->huntClock, kMatchClock));
    r.longestStuck = std::max(watch_->longestStuck, pilot_.longestStuck());
    if (watch_->longestStuck > 10)
        Engine::Log::Warning("autoplay seed {}: bot {} stood {:.1f} s at ({:.1f}, {:.1f})", seed,
                             watch_->stuckBot, watch_->longestStuck, watch_->stuckAt.x,
                             watch_->stuckAt.z);
    if (pilot_.longestStuck() > 10)
        Engine::Log::Warning("autoplay seed {}: the seat stood {:.1f} s", seed,
                             pilot_.longestStuck());
    if (game) {
        r.kills = game->hitmanComp ? game->hitmanComp->killNum : 0;
        r.rescues = game->rescue;
    }
    if (!watch_->finished || !game) {
        r.result = "error";
        r.reason = "undecided";
    } else {
        // The result as the HUD learns it: which message came, for the seat's side.
        const bool hitmanSeat = game->selfIsHitman;
        r.result = watch_->won ? "win" : "lose";
        // Won or lost is from the seat's point of view, so an escape is a survivor's win and a
        // hitman's loss. The clock flag separates a win or loss on time from one by kills.
        if (watch_->won)
            r.reason = hitmanSeat ? (watch_->timeUp ? "timeup" : "alldead") : "escape";
        else
            r.reason = hitmanSeat ? "escape" : (watch_->timeUp ? "timeup" : "dead");
    }

    // Reset leaves a held finger down, so a frame is run before the unload to let the pilot lift
    // it while the joystick and controller are still there.
    pilot_.Reset();
    Frame();
    world_.UnloadScene(mapName);
    Frame();
    Frame();
    return r;
}

}  // namespace Tovu::Autoplay
