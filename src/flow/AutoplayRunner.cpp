#include "flow/AutoplayRunner.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "ai/AIHooks.h"
#include "ai/HitmanAIComp.h"
#include "ai/SurvivorAIComp.h"
#include "core/MsgDispatcher.h"
#include "core/Saturate.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiBot.h"
#include "flow/GameMan.h"
#include "flow/ShopTaps.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/SurvivorComp.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiTree.h"
#include "ui/home/HomePage.h"
#include "ui/home/HomeWidgets.h"
#include "ui/home/MainPanel.h"
#include "ui/home/RankRewardPanel.h"
#include "ui/match/GameUIPanel.h"

namespace Tovu::Autoplay {

using Engine::Vector3;
using STATE = GamePlayComp::STATE;

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr float kStuckSample = 0.5f;
constexpr int kSideTries = 6;  // matches played at most to get one on the side asked
}  // namespace

// What one match came to as the bus tells it, plus the stuck watch over every bot.
struct AutoplayRunner::Watch {
    int keys = 0;
    bool finished = false;
    bool inMatch = false;  // from the match's set-up to its result
    Engine::Ref<UI::GameUIPanel> hud;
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

    MsgHandler onKey = MsgHandler::Closure([this](const Payload&) { ++keys; });
    bool won = false;  // which of the two result messages came
    MsgHandler onWin = MsgHandler::Closure([this](const Payload&) { finished = won = true; });
    MsgHandler onLose = MsgHandler::Closure([this](const Payload&) { finished = true; });
};

AutoplayRunner::AutoplayRunner(Engine::World& world) : world_(world) {
    InstallAIHooks();
}

AutoplayRunner::~AutoplayRunner() = default;

namespace {

const char* const kGuideButtons[] = {"Canvas/GameUIPanel/SurvivorGuide/UIRoot/Button",
                                     "Canvas/GameUIPanel/HitmanGuide/UIRoot/Button"};
// The result views' buttons in the order a player keen to go on takes them: the tutorial
// claim, the single claim, the way home, and the restart (the only way on after an early loss).
const char* const kResultButtons[] = {
    "Canvas/WinPanel/PanelRoot/SonGuideBtn", "Canvas/WinPanel/PanelRoot/SingleBtn",
    "Canvas/LosePanel/PanelRoot/UiRoot/EndButton", "Canvas/LosePanel/PanelRoot/UiRoot/RestartBtn"};

bool ActiveAt(const char* path) {
    const Engine::GameObject* go = Engine::GameObject::Find(path);
    return go && go->activeInHierarchy();
}

int StartType(const std::string& side) {
    return side == "survivor" ? 1 : side == "hitman" ? 2 : 0;
}

}  // namespace

void AutoplayRunner::ClickGuides() {
    // A tutorial picture guide holds the count-in until the player dismisses it.
    if (frames_ % 30 != 0 || !GameMan::Instance())
        return;
    for (const char* path : kGuideButtons)
        if (ActiveAt(path))
            Engine::UI::UiBot::Click(world_, path);
}

void AutoplayRunner::Frame() {
    // Input pushed after the frame's start is what this frame handles.
    Engine::Input::Instance().BeginFrame();
    if (!click_.empty()) {
        Engine::UI::UiBot::Click(world_, click_);
        click_.clear();
    } else {
        ClickGuides();
    }
    pilot_.Drive(world_);
    world_.Step(kFrame);
    ++frames_;

    GamePlayComp* game = GamePlayComp::Instance();
    if (!game || !watch_ || !watch_->inMatch)
        return;
    Watch& w = *watch_;
    // Stuck watch: a bot whose agent has somewhere to go but that has not moved.
    w.sampleTimer += kFrame;
    if (w.sampleTimer >= kStuckSample && game->gameState == STATE::HUNTER && !game->isGameEnd) {
        w.sampleTimer = 0;
        w.bots.erase(
            std::remove_if(w.bots.begin(), w.bots.end(), [](const Watch::Bot& b) { return !b.go; }),
            w.bots.end());
        auto track = [&](Engine::GameObject& go, bool moving) {
            auto it = std::find_if(w.bots.begin(), w.bots.end(),
                                   [&](const Watch::Bot& b) { return b.go.get() == &go; });
            if (it == w.bots.end()) {
                w.bots.push_back({&go, go.transform().position(), 0});
                return;
            }
            const Vector3 p = go.transform().position();
            const auto* agent = go.GetComponentInChildren<Engine::NavMeshAgent>();
            const bool wants = moving && agent && agent->isActiveAndEnabled() && agent->hasPath() &&
                               !agent->isStopped;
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
        for (SurvivorComp* s : game->survivorComps)
            if (s && s->isAI)
                track(s->gameObject(), s->survivorState == SurvivorState::MOVE);
        if (game->hitmanComp && game->hitmanComp->isAI)
            track(game->hitmanComp->gameObject(),
                  game->hitmanComp->hitmanState == HitmanState::MOVE);
    }
}

bool AutoplayRunner::ClaimResult() {
    // The views animate in first; a click that lands before their buttons listen is tried
    // again. A claimed view may take a moment to go; with no button left, it is claimed.
    bool clicked = false;
    for (int tries = 0; tries < 40; ++tries) {
        const char* button = nullptr;
        for (const char* path : kResultButtons)
            if (ActiveAt(path)) {
                button = path;
                break;
            }
        if (!button && clicked)
            return true;
        if (button) {
            click_ = button;
            clicked = true;
        }
        for (int i = 0; i < 30; ++i) {
            Frame();
            if (clicked && !ActiveAt("Canvas/WinPanel") && !ActiveAt("Canvas/LosePanel"))
                return true;
        }
    }
    Engine::Log::Warning("autoplay: no result view to claim (win view {}, lose view {})",
                         ActiveAt("Canvas/WinPanel"), ActiveAt("Canvas/LosePanel"));
    return false;
}

namespace {

// The pinned side's button, or the one to press to pin `startType`.
UI::RoleRoot* SideBlock(UI::HomePage& home, int startType) {
    return startType == 2 ? home.hitManShowRoot.get() : home.survivorShowRoot.get();
}

bool Pressable(const Engine::UI::Selectable* widget) {
    return widget && widget->gameObject().activeInHierarchy() && widget->IsInteractable();
}

}  // namespace

bool AutoplayRunner::TapHome(const std::string& side) {
    UI::MyViewBase* top = UI::UIManager::Instance().topView();
    if (!top || !top->gameObject().activeInHierarchy())
        return false;
    auto tap = [this](const Engine::GameObject& widget) {
        click_ = UI::PathOf(widget);
        return true;
    };
    // The rank road: the tutorial's box first, then back home.
    if (auto* road = dynamic_cast<UI::RankRewardPanel*>(top)) {
        Engine::GameObject* mask3 = road->guideMask3.get();
        if (mask3 && mask3->activeSelf()) {
            // Its button listens once the highlight has closed in.
            if (road->maskButton && road->maskButton->onClick.listenerCount() > 0)
                return tap(road->maskButton->gameObject());
            return false;
        }
        Engine::GameObject* mask4 = road->guideMask4.get();
        if (mask4 && mask4->activeSelf() && mask4->transform().localScale().x > 1.01f)
            return false;
        return Pressable(road->backButton.get()) && tap(road->backButton->gameObject());
    }
    auto* main = dynamic_cast<UI::MainPanel*>(top);
    UI::HomePage* home = main ? main->homePage.get() : nullptr;
    if (!home)
        return false;
    switch (home->guideStep()) {
        case UI::HomeGuideStep::RankBox:
            return home->guideReady() && Pressable(home->rankButton.get()) &&
                   tap(home->rankButton->gameObject());
        case UI::HomeGuideStep::FirstStart:
        case UI::HomeGuideStep::SecondStart:
            return home->guideReady() && Pressable(home->startButton.get()) &&
                   tap(home->startButton->gameObject());
        case UI::HomeGuideStep::None:
            break;
    }
    // The side asked for is pinned with the side buttons (a video pays for it once the day's
    // free choices are used); an advert that plays is watched to its end.
    if (Engine::GameObject::Find("AdvertView"))
        return false;
    // The trial offer before a match is declined.
    if (Engine::GameObject* offer = Engine::GameObject::Find("Canvas/CharacterTryPanel/CloseBtn"))
        return tap(*offer);
    // Coins and diamonds are spent before the next match.
    if (shopping_) {
        const Engine::GameObject* widget = nullptr;
        shopping_ = NextShopTap(*main, bought_, widget);
        if (widget)
            return tap(*widget);
        if (shopping_)
            return false;
    }
    const int wanted = StartType(side);
    if (home->curSelectCharacter != wanted) {
        UI::RoleRoot* block = SideBlock(*home, wanted != 0 ? wanted : home->curSelectCharacter);
        Engine::UI::Button* button = block ? block->button() : nullptr;
        return Pressable(button) && tap(button->gameObject());
    }
    return Pressable(home->startButton.get()) && tap(home->startButton->gameObject());
}

bool AutoplayRunner::PlayHome(const std::string& side) {
    GameMan* man = GameMan::Instance();
    if (!man)
        return false;
    // A tap every few frames: each one's panel, animation or advert settles first.
    for (int i = 0; i < kHomeTimeout / kFrame; ++i) {
        if (man->isLoading())
            return true;
        if (i % 10 == 0)
            TapHome(side);
        Frame();
    }
    return man->isLoading();
}

MatchResult AutoplayRunner::PlayOne(std::uint32_t seed, int level, const std::string& side) {
    // Seeded once: a retry draws on from there, or the restart would pick the same side again.
    world_.random().InitState(seed);
    MatchResult r = PlayMatch(seed, level, side);
    const bool sideAsked = side == "survivor" || side == "hitman";
    int otherSide = 0;
    for (int tries = 1; tries < kSideTries && sideAsked && r.result != "error" && r.side != side;
         ++tries) {
        ++otherSide;
        r = PlayMatch(seed, level, side);
    }
    r.otherSide = otherSide;
    return r;
}

MatchResult AutoplayRunner::PlayMatch(std::uint32_t seed, int level, const std::string& side) {
    MatchResult r;
    r.seed = seed;
    r.level = level;
    r.side = side;
    r.result = "error";
    watch_ = std::make_unique<Watch>();
    pilot_.Reset();
    shopping_ = true;
    bought_ = 0;

    DB::GameDataMan& data = DB::GameDataMan::Instance();
    // A designer's level: the flow plays the level after the progress model's wins.
    if (level > 0) {
        data.gameWin = level - 1;
        data.SaveAll();
    }
    const int starts = data.startGameCount;
    const int booked = data.gameCount;
    // A counter at its cap stays there, so it cannot show the start or the booking.
    const auto started = [&] { return data.startGameCount > starts || starts == kCountCap; };
    const auto isBooked = [&] { return data.gameCount > booked || booked == kCountCap; };

    if (!launched_) {
        launched_ = true;
        auto launch = world_.LoadSceneAdditive("Main");
        Frame();
        if (launch->failed() || !GameMan::Instance()) {
            r.reason = "the main scene did not launch: " +
                       (launch->failed() ? launch->error() : std::string("no GameMan"));
            return r;
        }
    } else if (!ClaimResult()) {
        r.reason = fmt::format("the result view could not be claimed (win view {}, lose view {})",
                               ActiveAt("Canvas/WinPanel"), ActiveAt("Canvas/LosePanel"));
        return r;
    }
    Frame();
    // GameMan's launch rules, the tutorial claim and the restart start a match by themselves;
    // otherwise the home screen is up, and the match starts from there.
    if (!GameMan::Instance()->isLoading() && !PlayHome(side)) {
        r.reason = "the home screen started no match";
        return r;
    }

    for (int i = 0; i < kStartTimeout / kFrame; ++i) {
        if (started() && !GameMan::Instance()->isLoading())
            break;
        Frame();
    }
    GamePlayComp* game = GamePlayComp::Instance();
    Engine::GameObject* hudGo = Engine::GameObject::Find("Canvas/GameUIPanel");
    if (!started() || !game || !hudGo) {
        r.reason = "the match did not start";
        return r;
    }
    r.level = data.gameWin + 1;
    watch_->hud = hudGo->GetComponent<UI::GameUIPanel>();
    watch_->inMatch = true;

    MsgDispatcher::Register(MsgType::GetKey, watch_->onKey);
    MsgDispatcher::Register(MsgType::OnGameWin, watch_->onWin);
    MsgDispatcher::Register(MsgType::OnGameLose, watch_->onLose);
    float elapsed = 0;
    while (!watch_->finished && elapsed < kGiveUpAfter) {
        Frame();
        elapsed += kFrame;
    }
    // The match books its result next to the message.
    for (int i = 0; i < 120 && watch_->finished && !isBooked(); ++i)
        Frame();
    watch_->inMatch = false;
    MsgDispatcher::UnRegister(MsgType::GetKey, watch_->onKey);
    MsgDispatcher::UnRegister(MsgType::OnGameWin, watch_->onWin);
    MsgDispatcher::UnRegister(MsgType::OnGameLose, watch_->onLose);

    game = GamePlayComp::Instance();
    r.side = game && game->selfIsHitman ? "hitman" : "survivor";
    r.keys = watch_->keys;
    // The HUD's clock: what is left of the match's 90 s.
    const UI::CountDown* clock = watch_->hud ? watch_->hud->countDown.get() : nullptr;
    const float left = clock ? clock->gameTime : kMatchClock;
    const bool timeUp = left <= 0;
    r.duration = std::clamp(kMatchClock - left, 0.0f, kMatchClock);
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
        r.character =
            game->selfIsHitman ? game->setup.params.hitmanId : game->setup.params.survivorId;
    }
    if (watch_->hud && watch_->hud->skillButton)
        r.skillUses = watch_->hud->skillButton->skillUses;
    if (!watch_->finished || !game) {
        r.reason = "undecided";
    } else if (!isBooked()) {
        r.reason = "the result was not booked";
    } else {
        // The result as the HUD learns it: which message came, for the seat's side.
        const bool hitmanSeat = game->selfIsHitman;
        r.result = watch_->won ? "win" : "lose";
        if (watch_->won)
            r.reason = hitmanSeat ? (timeUp ? "timeup" : "alldead") : "escape";
        else
            r.reason = hitmanSeat ? "escape" : (timeUp ? "timeup" : "dead");
    }
    pilot_.Reset();
    Frame();
    return r;
}

}  // namespace Tovu::Autoplay
