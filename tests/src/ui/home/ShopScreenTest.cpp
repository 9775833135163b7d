// The shop, the currency pop-ups and the trials through the home screen, headless: buttons are
// clicked by name and the progress model is checked after.
#include <gtest/gtest.h>

#include "core/MsgDispatcher.h"
#include "db/Shop.h"
#include "engine/core/Log.h"
#include "services/ADManager.h"
#include "src/flow/FlowFixture.h"
#include "ui/home/CurrencyPanels.h"
#include "ui/home/MainPanel.h"
#include "ui/home/ShopPage.h"
#include "ui/home/StatusPanels.h"
#include "ui/home/TrialViews.h"

using Tovu::MsgType;
using Tovu::Payload;
using Tovu::DB::HeroLevelInfo;

namespace {

const char* const kShop = "Canvas/MainPanel/Pages/Content/ShopPage/";

class ShopScreen : public FlowTest::FlowTest {
protected:
    // The home screen with the shop page open on survivors.
    void OpenShop() {
        Launch();
        Seconds(1);
        ASSERT_TRUE(Click("Canvas/MainPanel/Bottom/ShopTab"));
        Seconds(0.5f);
    }
    // Inactive objects too.
    Engine::GameObject* Find(const std::string& path) {
        const auto slash = path.find('/');
        Engine::GameObject* root = Engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos)
            return root;
        Engine::Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        Engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        Engine::GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<Engine::UI::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Waits for the offline advert of `placement` and watches it to the end.
    void WatchAdvert() { Seconds(5.5f); }
};

}  // namespace

// Upgrades survivor 1's speed to the top with exactly the coins of the last two levels, then
// the heal track is refused with the coin offer.
TEST_F(ShopScreen, UpgradeToTheCapThenTheCoinOfferWhenShort) {
    SetWins(5);
    Model().survivorDic[1] = HeroLevelInfo(3, 1);
    Model().coin = 800 + 1500;
    Model().SaveAll();
    OpenShop();
    const std::string speed = std::string(kShop) + "SurvivorStatus/Speed/";
    ASSERT_TRUE(Shown(std::string(kShop) + "SurvivorStatus"));
    EXPECT_EQ(TextOf(speed + "UpgradeBtn/Cost"), "800");
    EXPECT_EQ(TextOf(speed + "Value"), "移动速度：211");  // 3.30 × 64

    ASSERT_TRUE(Click(speed + "UpgradeBtn"));
    EXPECT_EQ(Model().survivorDic[1], HeroLevelInfo(4, 1));
    EXPECT_EQ(Model().coin, 1500);
    EXPECT_EQ(TextOf(speed + "UpgradeBtn/Cost"), "1500");
    EXPECT_EQ(TextOf("Canvas/MainPanel/TopBar/Coin/Count"), "1500");
    ASSERT_TRUE(Click(speed + "UpgradeBtn"));
    EXPECT_EQ(Model().survivorDic[1], HeroLevelInfo(5, 1));
    EXPECT_EQ(Model().coin, 0);
    EXPECT_FALSE(Shown(speed + "UpgradeBtn"));
    EXPECT_TRUE(Shown(speed + "MaxLevel"));
    auto* bar = Find(speed + "Bar")->GetComponent<Tovu::UI::StatusBar>();
    EXPECT_EQ(bar->shownLevel(), 5);
    EXPECT_FALSE(Shown("Canvas/MainPanel/Bottom/NumberHint")) << "nothing affordable is left";

    ASSERT_TRUE(Click(std::string(kShop) + "SurvivorStatus/Second/UpgradeBtn"));
    EXPECT_EQ(Model().survivorDic[1], HeroLevelInfo(5, 1)) << "refused: nothing changed";
    EXPECT_EQ(Model().coin, 0);
    ASSERT_TRUE(Shown("Canvas/NotEnoughMoneyPanel"));
    EXPECT_EQ(TextOf("Canvas/NotEnoughMoneyPanel/Panel/UIRoot/Count"), "500") << "coin variant";
    Seconds(1);  // its buttons grow in
    ASSERT_TRUE(Click("Canvas/NotEnoughMoneyPanel/Panel/UIRoot/GiveupBtn"));
    Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/NotEnoughMoneyPanel"));
    EXPECT_EQ(Model().coin, 0) << "giving up grants nothing";

    Restart();
    EXPECT_EQ(Model().survivorDic[1], HeroLevelInfo(5, 1));
    EXPECT_EQ(Model().coin, 0);
}

// Each way of obtaining a character shows its own panel under the card; an unknown one shows
// none and names itself in the log.
TEST_F(ShopScreen, EachObtainTypeShowsItsUnlockPanel) {
    SetTable(
        "SurvivorInfo",
        "Id,NameEN,NameCN,Icon,Model,Des,Des_Skill,Icon_Skin,Rare,ObtainType,UnlockCost,Health\n"
        "1,A,甲,Survivor1,Survivor1,one\\ntwo,a,s,1,ad,0,100\n"
        "2,B,乙,Survivor2,Survivor2,b,b,s,2,ad,3,90\n"
        "3,C,丙,Survivor3,Survivor3,c,c,s,3,cost,300,100\n"
        "4,D,丁,Survivor4,Survivor4,d,d,s,3,rank,6,120\n"
        "5,E,戊,Survivor5,Survivor5,e,e,s,2,sign,7,100\n"
        "6,F,己,Survivor6,Survivor6,f,f,s,3,gift,1,90\n");
    SetWins(5);
    Model().signCount = 2;
    Model().SaveAll();
    OpenShop();
    const char* panels[] = {"AdBuy", "DiamondBuy", "RankUnlock", "SignUnlock", "SurvivorStatus"};
    const struct {
        int id;
        const char* shown;  // null: none
    } cases[] = {{2, "AdBuy"},      {3, "DiamondBuy"}, {4, "RankUnlock"},
                 {5, "SignUnlock"}, {6, nullptr},      {1, "SurvivorStatus"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Engine::LogCapture log;
        Tovu::MsgDispatcher::Send(MsgType::OnSelectCharacter, Payload{c.id});
        Step();
        for (const char* p : panels)
            EXPECT_EQ(Shown(std::string(kShop) + p), c.shown && std::string(p) == c.shown) << p;
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "类型不存在:gift"), c.id == 6);
        EXPECT_EQ(Model().curSurvivorId, 1) << "a character not owned is never selected";
    }
    EXPECT_EQ(TextOf(std::string(kShop) + "Info/Des"), "one\ntwo")
        << "a written \\n breaks the line";
    Tovu::MsgDispatcher::Send(MsgType::OnSelectCharacter, Payload{2});
    EXPECT_EQ(TextOf(std::string(kShop) + "AdBuy/Bar/Progress"), "0/3");
    Tovu::MsgDispatcher::Send(MsgType::OnSelectCharacter, Payload{5});
    EXPECT_EQ(TextOf(std::string(kShop) + "SignUnlock/Bar/Progress"), "2/7");
    EXPECT_EQ(TextOf(std::string(kShop) + "SignUnlock/Days"), "7");
}

// A "cost" character: refused with the diamond offer when one short, bought with exactly its
// price, then shown owned with its tracks and selected.
TEST_F(ShopScreen, ACostCharacterIsBoughtWithDiamonds) {
    SetWins(5);
    Model().diamond = 299;
    Model().SaveAll();
    OpenShop();
    const std::string buy = std::string(kShop) + "DiamondBuy/BuyBtn";
    Tovu::MsgDispatcher::Send(MsgType::OnSelectCharacter, Payload{3});
    EXPECT_EQ(TextOf(std::string(kShop) + "DiamondBuy/Cost"), "300");
    ASSERT_TRUE(Click(buy));
    EXPECT_FALSE(Tovu::DB::Shop::Owns(Model(), {true, 3}));
    ASSERT_TRUE(Shown("Canvas/NotEnoughMoneyPanel"));
    EXPECT_EQ(TextOf("Canvas/NotEnoughMoneyPanel/Panel/UIRoot/Count"), "50") << "diamond variant";
    Seconds(1);
    ASSERT_TRUE(Click("Canvas/NotEnoughMoneyPanel/Panel/UIRoot/GiveupBtn"));
    Seconds(0.5f);

    Model().diamond = 300;
    ASSERT_TRUE(Click(buy));
    EXPECT_EQ(Model().diamond, 0);
    EXPECT_EQ(Model().survivorDic.at(3), HeroLevelInfo(1, 1));
    EXPECT_EQ(Model().curSurvivorId, 3);
    EXPECT_TRUE(Shown(std::string(kShop) + "SurvivorStatus"));
    EXPECT_FALSE(Shown(std::string(kShop) + "DiamondBuy"));
    EXPECT_EQ(TextOf("Canvas/MainPanel/TopBar/Diamond/Count"), "0");
    Restart();
    EXPECT_EQ(Model().diamond, 0);
    EXPECT_EQ(Model().curSurvivorId, 3);
}

// The free-coin offer: watched, collected once for exactly 500 coins and the flight of them.
TEST_F(ShopScreen, TheFreeCoinOfferPaysFiveHundredOnce) {
    SetWins(5);
    OpenShop();
    int flights = 0, flown = 0;
    Tovu::MsgHandler onAnim = Tovu::MsgHandler::Closure([&](const Payload& p) {
        ++flights;
        flown = p.GetInt(1);
    });
    Tovu::MsgDispatcher::Register(MsgType::GetCoinAnim, onAnim);
    ASSERT_TRUE(Click("Canvas/MainPanel/TopBar/Coin/FreeCoinBtn"));
    Seconds(2);  // the buttons grow in and the KEY4 video loads
    const std::string panel = "Canvas/FreeCoinPanel/Panel/UIRoot/";
    ASSERT_TRUE(Shown(panel + "VideoBtn"));
    EXPECT_TRUE(Find(panel + "VideoBtn")->GetComponent<Engine::UI::Button>()->interactable);
    ASSERT_TRUE(Click(panel + "VideoBtn"));
    WatchAdvert();
    ASSERT_TRUE(Shown(panel + "GetBtn"));
    EXPECT_FALSE(Shown(panel + "GiveupBtn"));
    EXPECT_EQ(TextOf(panel + "Count"), "×500");
    const int before = Model().coin;
    ASSERT_TRUE(Click(panel + "GetBtn"));
    Click(panel + "GetBtn");  // a second tap on the way out
    EXPECT_EQ(Model().coin, before + 500);
    EXPECT_EQ(flights, 1);
    EXPECT_EQ(flown, 500);
    Tovu::MsgDispatcher::UnRegister(MsgType::GetCoinAnim, onAnim);
    Restart();
    EXPECT_EQ(Model().coin, before + 500);
}

TEST_F(ShopScreen, TheRewardPopupListsOneOrTwoGains) {
    SetWins(5);
    OpenShop();
    auto& ui = Tovu::UI::UIManager::Instance();
    const std::string root = "Canvas/RewardGetPanel/Panel/";
    ui.ShowView("RewardGetPanel", Payload{1, 200, 2, 20});
    EXPECT_TRUE(Shown(root + "Double"));
    EXPECT_FALSE(Shown(root + "Single"));
    EXPECT_EQ(TextOf(root + "Double/Slot2/Count"), "200");
    EXPECT_EQ(TextOf(root + "Double/Slot1/Count"), "20");
    ui.ShowView("RewardGetPanel", Payload{3, 1002});
    EXPECT_TRUE(Shown(root + "Single"));
    EXPECT_EQ(TextOf(root + "Single/Slot/Count"), "幻影");
    ui.ShowView("RewardGetPanel", Payload{3, 4});
    EXPECT_EQ(TextOf(root + "Single/Slot/Count"), "铁柱");
    Engine::LogCapture log;
    ui.ShowView("RewardGetPanel", Payload{1, 2, 3});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "参数错误"));
}

// Past ten wins the trial offer comes with the start button; one tap on close starts the match
// with the selected characters.
TEST_F(ShopScreen, TheTrialOfferClosesWithOneTapAndTheMatchStarts) {
    SetWins(11);
    Launch();
    Seconds(1);
    ASSERT_TRUE(Click("Canvas/MainPanel/Pages/Content/HomePage/StartBtn"));
    ASSERT_TRUE(Shown("Canvas/CharacterTryPanel"));
    EXPECT_EQ(TextOf("Canvas/CharacterTryPanel/Panel/UIRoot/Name"), "试用30分钟");
    ASSERT_TRUE(Click("Canvas/CharacterTryPanel/CloseBtn")) << "at once, while the panel grows";
    Seconds(2);
    EXPECT_TRUE(LevelLoaded());
    EXPECT_EQ(::FlowTest::RecordingMatch::lastParams.survivorId, 1);
    EXPECT_EQ(Model().survivorTry.heroId, 0);
}

// The floating trial button offers an unowned character once the home panel has been open a
// few seconds; its video lends that character, counted down on the home page. Its timers stop
// when a match starts.
TEST_F(ShopScreen, TheTrialButtonLendsACharacterAndStopsForTheMatch) {
    SetWins(5);
    Launch();
    auto* button =
        Find("Canvas/MainPanel/CharacterTryButton")->GetComponent<Tovu::UI::CharacterTryButton>();
    EXPECT_FALSE(button->gameObject().activeSelf());
    Seconds(12);
    ASSERT_TRUE(button->gameObject().activeSelf());
    ASSERT_NE(button->tryId, 0);
    EXPECT_FALSE(Tovu::DB::Shop::Owns(Model(), {button->trySurvivor, button->tryId}));
    const bool survivor = button->trySurvivor;
    const int id = button->tryId;
    ASSERT_TRUE(Click("Canvas/MainPanel/CharacterTryButton"));
    WatchAdvert();
    const auto& trial = survivor ? Model().survivorTry : Model().hitManTry;
    EXPECT_EQ(trial.heroId, id);
    const std::string countDown = std::string("Canvas/MainPanel/Pages/Content/HomePage/") +
                                  (survivor ? "Survivor" : "Hitman") + "CountDown";
    Step();
    ASSERT_TRUE(Shown(countDown));
    EXPECT_EQ(TextOf(countDown), "试用中 30:00") << "the test clock stands still";
    Tovu::GameClock::Advance(std::chrono::seconds(1799));
    Step();
    EXPECT_EQ(TextOf(countDown), "试用中 00:01");
    Tovu::GameClock::Advance(std::chrono::seconds(-1799));

    // The match starts: the button's timer and loops are gone for its length.
    ASSERT_TRUE(Click("Canvas/MainPanel/Pages/Content/HomePage/StartBtn"));
    Seconds(2);
    EXPECT_EQ(button->timerTid, -1);
    Seconds(40);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_EQ(survivor ? ::FlowTest::RecordingMatch::lastParams.survivorId
                       : ::FlowTest::RecordingMatch::lastParams.hitmanId,
              id)
        << "the match plays the lent character";
}
