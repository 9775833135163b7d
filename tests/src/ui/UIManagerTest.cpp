/*
 * Checks the panel stack and the inner views that UIManager builds by name, along with class
 * names, sprite paths and the button shake. The probe components are registered under names the
 * fixture templates can use, so pushing a panel builds a ProbePanel, which writes its callbacks
 * into one journal for the tests to compare. UIManager, the resource root and the caches are
 * shared by the whole process. The tables therefore load from the real assets before the root
 * moves to the fixtures folder, and the root is put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "ui/framework/ClassTool.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"

using namespace Tovu;
using namespace Tovu::UI;
using Engine::GameObject;

namespace {
// Panels append to one list, so the order of calls between two different panels can be compared.
// SetUp empties it for each test.
std::vector<std::string> journal;

// A panel that writes every stack call into the journal as "<label>.<Call>".
class ProbePanel : public MyViewBase {
public:
    // The label comes from the panel's template and begins each of its journal entries, so the
    // expected strings depend on the fixture files.
    void Load(Engine::FieldReader& f) override { f.Read("label", label); }
    // The overrides call the base class first and note the call after it. Showing and hiding is
    // not done by the probe, so the active states the tests check come from the code under test.
    void OnEnter(const Payload& p) override {
        MyViewBase::OnEnter(p);
        lastPayloadSize = p.size();
        Note("Enter");
    }
    void OnPause() override {
        MyViewBase::OnPause();
        Note("Pause");
    }
    void OnExit() override {
        MyViewBase::OnExit();
        Note("Exit");
    }
    void OnResume() override {
        MyViewBase::OnResume();
        Note("Resume");
    }
    std::string label;
    std::size_t lastPayloadSize = 0;

protected:
    // In the expected journals Init comes before the lower panel's Pause, so it belongs to
    // building the panel and not to entering it.
    void InitView() override { Note("Init"); }

private:
    void Note(const char* what) { journal.push_back(label + "." + what); }
};

// Has two separate bases, the engine component and the view interface. That is why the tests use
// dynamic_cast to get from the interface back to the probe.
class ProbeInnerView : public Engine::Component, public BaseInnerView {
public:
    void Show(const Payload& p) override {
        gameObject().SetActive(true);
        ++shows;
        lastPayload = p.size();
    }
    void Hide() override { gameObject().SetActive(false); }
    int shows = 0;
    std::size_t lastPayload = 0;
};

// Our own class names come out without namespaces, as the registries need.
class WinPanel {};
namespace Deep {
struct GuideHelp {};
}  // namespace Deep

class PanelStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIManager::Instance();  // its tables load from the real assets
        Engine::RegisterEngineComponents();
        Engine::ComponentRegistry::Instance().Register<ProbePanel>("ProbePanel");
        Engine::ComponentRegistry::Instance().Register<ProbeInnerView>("ProbeInnerView");
        Engine::Resources::SetRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures");
        // Both caches are emptied with each change of root, so that nothing loaded under the old
        // root answers for a path under the new one.
        Engine::Resources::ClearCache();
        Engine::UI::Sprites::ClearCache();
        // The manager is a singleton and may still hold panels from an earlier test, whose world
        // is gone by now.
        UIManager::Instance().Reset();
        journal.clear();
        auto& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
    }
    // Runs while the world member is still alive, so the manager forgets its panels before they
    // are destroyed. The real asset root returns for the tests that follow.
    void TearDown() override {
        UIManager::Instance().Reset();
        Engine::Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
        Engine::Resources::ClearCache();
        Engine::UI::Sprites::ClearCache();
    }
    // The cast is unchecked: the name must belong to a fixture template that carries a ProbePanel.
    ProbePanel* Panel(const std::string& name) {
        return static_cast<ProbePanel*>(UIManager::Instance().GetMyView(name));
    }
    Engine::World world;
};
}  // namespace

TEST(ClassTool, NameIsThePlainClassName) {
    EXPECT_EQ(ClassTool::Name<WinPanel>(), "WinPanel");
    EXPECT_EQ(ClassTool::Name<Deep::GuideHelp>(), "GuideHelp");
    EXPECT_EQ(ClassTool::Name<UIManager>(), "UIManager");
}

TEST_F(PanelStackTest, PushPausesTheTopBeforeEnteringAndPopResumesIt) {
    auto& ui = UIManager::Instance();
    ui.PushView("MainPanel");
    ui.PushView("GameUIPanel", Payload{1, true});
    // The new panel is built before the old top is paused. A panel that cannot be built can
    // therefore fail without touching the one on show.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"MainPanel.Init", "MainPanel.Enter", "GameUIPanel.Init",
                                        "MainPanel.Pause", "GameUIPanel.Enter"}));
    EXPECT_EQ(Panel("GameUIPanel")->lastPayloadSize, 2u);  // handed over untouched
    EXPECT_FALSE(Panel("MainPanel")->gameObject().activeSelf());
    EXPECT_TRUE(Panel("GameUIPanel")->gameObject().activeSelf());

    journal.clear();
    ui.PopView();
    // The leaving panel exits before the one below it resumes, the same order of old before new as
    // on a push.
    EXPECT_EQ(journal, (std::vector<std::string>{"GameUIPanel.Exit", "MainPanel.Resume"}));
    EXPECT_TRUE(Panel("MainPanel")->gameObject().activeSelf());
    EXPECT_FALSE(Panel("GameUIPanel")->gameObject().activeSelf());

    // The last panel exits and nothing resumes; an empty stack ignores pops.
    journal.clear();
    ui.PopView();
    EXPECT_EQ(journal, (std::vector<std::string>{"MainPanel.Exit"}));
    journal.clear();
    ui.PopView();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(ui.viewStack().empty());
}

TEST_F(PanelStackTest, APanelPushedTwiceStandsTwiceAndIsMadeOnce) {
    auto& ui = UIManager::Instance();
    ui.PushView("MatchingPanel");
    ui.PushView("MatchingPanel");
    // One Init for two pushes: the second push finds the panel made already, pauses it as the top
    // and enters it again.
    EXPECT_EQ(journal, (std::vector<std::string>{"MatchingPanel.Init", "MatchingPanel.Enter",
                                                 "MatchingPanel.Pause", "MatchingPanel.Enter"}));
    auto stack = ui.viewStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], stack[1]);
    int copies = 0;
    // The comparison adds 1 for each child with that name, so a second copy under the canvas would
    // give 2.
    for (auto* t : GameObject::Find("Canvas")->transform().children())
        copies += t->gameObject().name() == "MatchingPanel";
    EXPECT_EQ(copies, 1);
    // Kept under the canvas with the template's own local layout.
    EXPECT_EQ(stack[0]->transform().parent(), &GameObject::Find("Canvas")->transform());
    EXPECT_EQ(stack[0]->transform().localPosition(), Engine::Vector3(0, 40, 0));
}

TEST_F(PanelStackTest, PanelsThatCannotBeMadeLeaveTheStackAlone) {
    Engine::LogCapture log;
    auto& ui = UIManager::Instance();
    ui.PushView("MainPanel");
    journal.clear();
    // Three ways to fail, each at a different point. None may add to the stack or pause MainPanel,
    // so the journal stays empty.
    ui.PushView("GuideHelp");        // its template has no panel component
    ui.PushView("RankRewardPanel");  // no template at all
    ui.PushView("NoSuchPanel");      // not a panel name
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(ui.viewStack().size(), 1u);
    EXPECT_TRUE(Panel("MainPanel")->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "UI/BaseView/GuideHelp"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NoSuchPanel"));
}

TEST_F(PanelStackTest, InnerViewsAreMadeOnFirstShowAndReused) {
    auto& ui = UIManager::Instance();
    ui.ShowView("WinPanel", Payload{true, 3});
    // The view is looked up after ShowView, which is what makes it. The same pointer after the
    // second show proves that it was reused.
    auto* view = dynamic_cast<ProbeInnerView*>(ui.GetInnerView("WinPanel"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform().parent(), &GameObject::Find("Canvas")->transform());
    EXPECT_EQ(view->shows, 1);
    // Two values were passed, true and 3, and both reach Show.
    EXPECT_EQ(view->lastPayload, 2u);
    ui.HideView("WinPanel");
    EXPECT_FALSE(view->gameObject().activeSelf());
    ui.ShowView("WinPanel");
    EXPECT_EQ(view->shows, 2);
    EXPECT_EQ(dynamic_cast<ProbeInnerView*>(ui.GetInnerView("WinPanel")), view);

    Engine::LogCapture log;
    ui.ShowView("TaskPanel");  // the template has no inner view component
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, " not found innerview TaskPanel"));
    ui.HideView("TaskPanel");
    // The template is built although it has no view component, and the object stays under the
    // canvas. Counting by name shows that HideView did not build it a second time.
    int made = 0;
    for (auto* t : GameObject::Find("Canvas")->transform().children())
        made += t->gameObject().name() == "TaskPanel";
    EXPECT_EQ(made, 1);  // looked up again without making another
}

TEST_F(PanelStackTest, RankRewardIconAsksForTheTwoBoxSprites) {
    Engine::LogCapture log;
    auto icons = UIResourcesTool::GetRankRewardIcon(7);
    EXPECT_FALSE(icons[0]);  // not in the fixture folder: empty sprites
    EXPECT_FALSE(icons[1]);
    // The warnings name the paths that were asked for, so the test can check them without having
    // the pictures.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/RankSprite/7\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/RankSprite/_7\""));
}

TEST_F(PanelStackTest, ButtonShakeLoopsAfterItsDelayAndRestartsCleanly) {
    auto& button = world.CreateObject("Btn", &GameObject::Find("Canvas")->transform());
    // Starts away from normal size to show that ButtonShake sets the scale back to 1 at once,
    // before its delay has passed.
    button.transform().SetLocalScale({1.3f, 1.3f, 1});
    Engine::Ref<Engine::Tween> seq;
    UIAnimTool::ButtonShake(seq, button.transform(), 1);
    ASSERT_TRUE(seq);
    EXPECT_EQ(button.transform().localScale(), Engine::Vector3(1, 1, 1));
    // Time adds up over the calls: 0.9 s is before the 1 s delay ends, 1.2 s is inside the first
    // punch, 2.7 s is in the pause and 4.2 s is in the next round.
    auto step = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            world.Step(1.0f / 60);
    };
    step(0.9f);
    EXPECT_EQ(button.transform().localScale(), Engine::Vector3(1, 1, 1));  // still waiting
    step(0.3f);
    EXPECT_NE(button.transform().localScale(), Engine::Vector3(1, 1, 1));  // punching
    step(1.5f);  // in the pause: back at rest
    EXPECT_NEAR(button.transform().localScale().x, 1, 1e-3f);
    step(1.5f);  // the next round
    EXPECT_NE(button.transform().localScale(), Engine::Vector3(1, 1, 1));
    // A second reference keeps hold of the old tween, because the next call puts a new one into
    // seq.
    Engine::Ref<Engine::Tween> first = seq;
    // Called in the middle of a punch. The old tween has to stop and the scale return to 1, or the
    // new shake would start from a distorted size.
    UIAnimTool::ButtonShake(seq, button.transform(), 0);
    EXPECT_NE(seq.get(), first.get());
    // Passes whether the old tween is gone altogether or only no longer running.
    EXPECT_FALSE(first && first->isActive());
    EXPECT_EQ(button.transform().localScale(), Engine::Vector3(1, 1, 1));
    // Killed before another step, so the scale is still 1, and the half second shows that nothing
    // moves it any more.
    seq->Kill();
    step(0.5f);
    EXPECT_EQ(button.transform().localScale(), Engine::Vector3(1, 1, 1));
}

// Runs without the fixture, so it changes the resource root itself and puts it back at the end. It
// uses only EXPECT checks, which let it reach those last lines even when one fails.
TEST(UIResourcesTool, TableNamesBecomeResourcePaths) {
    UIManager::Instance();  // loads the tables from the real assets first
    Engine::Resources::SetRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures");
    // A sprite cached under the real root could be returned without a lookup, and the expected
    // warning would not appear.
    Engine::UI::Sprites::ClearCache();
    Engine::LogCapture log;
    auto rank = UIResourcesTool::GetRankIcon(1);  // Rank row 1: rank_1, rank_level_3, rank_home_1
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/RankSprite/rank_1\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/RankSprite/rank_level_3\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/RankSprite/rank_home_1\""));
    EXPECT_FALSE(rank[0]);
    UIResourcesTool::GetModSprite(2, false);  // HitmanInfo 2's icon
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/CharacterSprite/Hitman2\""));
    UIResourcesTool::GetSkillButtonSprite("Dash");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/SkillBtnSprite/Dash3\""));
    UIResourcesTool::GetRadarSurvivorIcon(4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"UI/SkillBtnSprite/SurvivorIcon/4\""));
    // A row that does not exist is reported, not a crash.
    auto none = UIResourcesTool::GetRankIcon(999);
    // An unknown row still gives three icons, all of them empty, so callers can index the result
    // as usual.
    EXPECT_FALSE(none[0] || none[1] || none[2]);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Rank 999"));
    // A missing character row gives a null pointer here, besides the logged error, so the result
    // needs a check before use.
    EXPECT_EQ(UIResourcesTool::GetMod(77, true), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "SurvivorInfo 77"));
    Engine::Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
    Engine::UI::Sprites::ClearCache();
}
