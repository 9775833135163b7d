/*
 * Sets up the first match as asked and watches for a chosen moment of it. BeforeLaunch writes the
 * win count that leads to the level and has to run before the main scene loads. AfterFrame then
 * runs after each frame: it acts on the match once, as soon as GameMan exists, and from then on
 * polls the scene objects and the game state until `reached_` is set.
 */
#include "app/MatchScript.h"

#include <array>
#include <string_view>
#include <utility>

#include "app/CommandLine.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "flow/GameMan.h"
#include "match/GamePlayComp.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/ViewTypes.h"

namespace TovuApp {
namespace {

// momentName returns data() of these views as a C string, which holds because they are made from
// literals ending in a zero.
constexpr std::array<std::pair<std::string_view, MatchScript::Moment>, 5> kMoments = {{
    {"countin", MatchScript::Moment::CountIn},
    {"hunt", MatchScript::Moment::Hunt},
    {"win", MatchScript::Moment::Win},
    {"lose", MatchScript::Moment::Lose},
    {"revive", MatchScript::Moment::Revive},
}};

bool Shown(const char* path) {
    const Engine::GameObject* go = Engine::GameObject::Find(path);
    return go && go->activeInHierarchy();
}

bool Hunting() {
    const Tovu::GamePlayComp* game = Tovu::GamePlayComp::Instance();
    return game && game->gameState == Tovu::GamePlayComp::STATE::HUNTER;
}

}  // namespace

std::optional<MatchScript::Moment> MatchScript::ParseMoment(const std::string& name) {
    for (const auto& [n, m] : kMoments)
        if (n == name)
            return m;
    return std::nullopt;
}

const char* MatchScript::momentName() const {
    for (const auto& [n, m] : kMoments)
        if (m == moment_)
            return n.data();
    return "none";
}

// "random" maps to 0, no fixed side. An empty --at is not in the table, so it gives Moment::None.
MatchScript::MatchScript(const Options& o)
    : level_(o.level),
      startType_(o.side == "survivor" ? 1
                 : o.side == "hitman" ? 2
                                      : 0),
      moment_(ParseMoment(o.at).value_or(Moment::None)) {}

bool MatchScript::Validate(std::string& error) const {
    if (level_ == 1 && startType_ == 2) {
        error = "level 1 has no hitman: --side hitman cannot be played there";
        return false;
    }
    return true;
}

void MatchScript::BeforeLaunch() const {
    if (!level_)
        return;
    Tovu::DB::GameDataMan& data = Tovu::DB::GameDataMan::Instance();
    // For --level 5 the save holds 4 wins. Without --level the function has returned above and the
    // save stays as it was.
    data.gameWin = *level_ - 1;
    data.SaveAll();
}

void MatchScript::AfterFrame(Engine::World&) {
    Tovu::GameMan* man = Tovu::GameMan::Instance();
    if (!started_ && man) {
        // The launch rules start a match by themselves for a save of few wins; it takes the
        // asked side. Otherwise the match starts as the home screen's start button starts it.
        started_ = true;
        if (man->isLoading()) {
            // The match is already loading here, so only its side can still be set; with 0 it is
            // left alone.
            if (startType_ != 0)
                man->SetStartType(startType_);
        } else if (level_ || startType_ != 0) {
            man->LoadPlayScene(Tovu::MatchParams::FromSelection(startType_));
        }
    }
    // Once set, `reached_` stays set, so the revive view is opened a single time and a result view
    // that closes again does not undo it.
    if (reached_)
        return;
    switch (moment_) {
        case Moment::None:
            break;
        case Moment::CountIn:
            reached_ = Shown("Canvas/GameUIPanel");
            break;
        case Moment::Hunt:
            reached_ = Hunting();
            break;
        case Moment::Win:
            reached_ = Shown("Canvas/WinPanel");
            // Worked out afresh each frame, so unlike `reached_` it does not stick once the other
            // view is gone.
            missed_ = !reached_ && Shown("Canvas/LosePanel");
            break;
        case Moment::Lose:
            reached_ = Shown("Canvas/LosePanel");
            missed_ = !reached_ && Shown("Canvas/WinPanel");
            break;
        case Moment::Revive:
            if (Hunting()) {
                // This moment is brought about here, not waited for: the view is opened in the
                // first frame that finds the hunt on.
                Tovu::UI::UIManager::Instance().ShowView(
                    std::string(Tovu::UI::Name(Tovu::UI::InnerViewType::RevivePanel)));
                reached_ = true;
            }
            break;
    }
}

}  // namespace TovuApp
