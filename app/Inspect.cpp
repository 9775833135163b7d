/*
 * Opens a named screen in a running game and prints the tree of open screens. The name is checked
 * against the known names while the command line is parsed, then Ready looks for its template, and
 * Attach puts a Watcher component into the world. The Watcher polls once per update until the
 * launch has settled, calls Inspection::Open once, and can then quit the world; Finish prints the
 * tree after the loop has ended. UIManager and GameMan are reached through their instances.
 */
#include "app/Inspect.h"

#include <algorithm>
#include <span>

#include "app/CommandLine.h"
#include "db/GameDataMan.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/GameMan.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiTree.h"
#include "ui/framework/ViewTypes.h"

namespace TovuApp {
namespace {

namespace UI = Tovu::UI;

bool IsPanel(const std::string& name) {
    return std::find(UI::kPanelTypeNames.begin(), UI::kPanelTypeNames.end(), name) !=
           UI::kPanelTypeNames.end();
}

// What a pop-up is shown with when opened by hand: the payload its usual caller gives it.
Tovu::Payload SampleFor(const std::string& name) {
    const Tovu::DB::GameDataMan& data = Tovu::DB::GameDataMan::Instance();
    if (name == UI::Name(UI::InnerViewType::WinPanel))
        return {true, 3};
    if (name == UI::Name(UI::InnerViewType::LosePanel))
        return {data.curSurvivorId, true};
    if (name == UI::Name(UI::InnerViewType::FreeCoinPanel) ||
        name == UI::Name(UI::InnerViewType::NotEnoughMoneyPanel))
        return {true};
    if (name == UI::Name(UI::InnerViewType::RewardGetPanel))
        return {1, 100};
    if (name == UI::Name(UI::InnerViewType::CharacterGetPanel))
        return {data.curSurvivorId, true};
    // Pop-ups without a case above are opened with an empty payload.
    return {};
}

// Opens the asked screen once the launch has settled, and ends a headless run a second later
// when no frame count was given.
class Watcher final : public Engine::Component {
public:
    // 3600 updates, a minute at 60 frames a second. The limit applies just to a run that ends by
    // itself; otherwise the watcher goes on waiting.
    static constexpr int kSettleFrames = 60 * 60;
    std::string open;
    bool endWhenShown = false;

    void Update() override {
        ++frames_;
        if (!opened_) {
            if (endWhenShown && frames_ > kSettleFrames) {
                Engine::Log::Error("--open: the launch did not settle in {} frames", kSettleFrames);
                gameObject().world().Quit();
            }
            if (!Settled())
                return;
            opened_ = true;
            Open();
        }
        // The count starts in the update that opens the screen and runs on whether or not the game
        // is settled. Settled() is asked again because opening the match HUD starts a level load:
        // the run then lasts until that load is over, even past 60 updates.
        if (endWhenShown && ++shownFrames_ >= 60 && Settled())
            gameObject().world().Quit();
    }

private:
    // The first two updates never count as settled, whatever the state of the game. GameMan may
    // not exist yet, so a null instance means not settled.
    bool Settled() const {
        const Tovu::GameMan* man = Tovu::GameMan::Instance();
        return frames_ > 2 && man && !man->isLoading() &&
               !UI::UIManager::Instance().viewStack().empty();
    }
    void Open() {
        if (open.empty())
            return;
        Inspection::Open(open);
        Engine::Log::Info("--open: {} opened", open);
    }
    int frames_ = 0;
    int shownFrames_ = 0;
    bool opened_ = false;
};

}  // namespace

Inspection::Inspection(const Options& o) : open_(o.open), uiTree_(o.uiTree) {}

std::string Inspection::KnownNames() {
    std::string out;
    // Spans give both name arrays one type, so a single loop can walk them even if their lengths
    // differ.
    for (auto names : {std::span<const std::string_view>(UI::kPanelTypeNames),
                       std::span<const std::string_view>(UI::kInnerViewTypeNames)})
        for (std::string_view n : names) {
            if (!out.empty())
                out += ", ";
            out += n;
        }
    return out;
}

std::optional<std::string> Inspection::CheckName(const std::string& name) {
    if (IsPanel(name) || std::find(UI::kInnerViewTypeNames.begin(), UI::kInnerViewTypeNames.end(),
                                   name) != UI::kInnerViewTypeNames.end())
        return std::nullopt;
    return "--open: unknown screen \"" + name + "\"; known: " + KnownNames();
}

bool Inspection::Ready(std::string& error) const {
    if (open_.empty() || UI::UIManager::Instance().HasTemplate(open_))
        return true;
    // Only the message depends on the kind of screen: IsPanel picks the folder named in it.
    error = "--open: " + open_ + " is not built yet (no template " +
            (IsPanel(open_) ? UI::UIManager::Instance().m_viewTemplatePath
                            : UI::UIManager::Instance().m_innerViewTemplatePath) +
            open_ + ")";
    return false;
}

void Inspection::Open(const std::string& name) {
    UI::UIManager& ui = UI::UIManager::Instance();
    // Tested before IsPanel, because the HUD needs a match behind it and must not be pushed on its
    // own. FromSelection(0) asks for no particular side. Without a GameMan nothing happens.
    if (name == UI::Name(UI::PanelType::GameUIPanel)) {
        if (Tovu::GameMan* man = Tovu::GameMan::Instance())
            man->LoadPlayScene(Tovu::MatchParams::FromSelection(0));
    } else if (IsPanel(name)) {
        // Looks at the top of the stack alone, so a panel lying further down is pushed again.
        const UI::MyViewBase* top = ui.topView();
        if (!top || top->gameObject().name() != name)
            ui.PushView(name);
    } else {
        ui.ShowView(name, SampleFor(name));
    }
}

void Inspection::Attach(Engine::World& world, bool endWhenShown) const {
    if (!wanted())
        return;
    // With --ui-tree alone `open` stays empty: nothing is opened, but the watcher still ends the
    // run when asked to.
    auto& watcher = world.CreateObject("Inspection").AddComponent<Watcher>();
    watcher.open = open_;
    watcher.endWhenShown = endWhenShown;
}

void Inspection::Finish(std::FILE* out) const {
    if (!uiTree_)
        return;
    std::fprintf(out, "%s\n", UI::UiTree(UI::UIManager::Instance()).dump(1).c_str());
    std::fflush(out);
}

}  // namespace TovuApp
