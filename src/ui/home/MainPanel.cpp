/*
 * Runs the home panel: entering it prepares both pages, the tabs and the counters, registers the
 * message handlers, and either shows the balances or plays the reward flight. While it is up,
 * messages and button clicks are passed on to the home page, the shop page or the currency
 * animations. The balances belong to the game data and already include a reward when its animation
 * starts, so the animations only change what the counters show. The count in flights_ is shared by
 * the reward sequence and the counter tweens, and tells others whether something is still playing.
 * Leaving the panel unregisters the handlers again.
 */
#include "ui/home/MainPanel.h"

#include <string>

#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"
#include "services/SoundManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/ViewTypes.h"
#include "ui/home/AccountRewardItem.h"
#include "ui/home/HomePage.h"
#include "ui/home/HomeUi.h"
#include "ui/home/HomeWidgets.h"
#include "ui/home/PageParts.h"
#include "ui/home/RankPanel.h"
#include "ui/home/ShopPage.h"
#include "ui/home/StatusPanels.h"
#include "ui/home/TrialViews.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Data;

namespace Tweens = Engine::Tweens;

namespace {
// Both RegisterHandlers and OnExit walk this list to unregister, so a message type given a handler
// below must also appear here, and kHandlerCount must grow with it. A type left out would keep its
// handler, which captures this panel, after the panel has been left.
constexpr MsgType kHandled[MainPanel::kHandlerCount] = {
    MsgType::OnMoneyChanged,    MsgType::RefreshTaskHint,
    MsgType::OnSelectCharacter, MsgType::OnGetCharacter,
    MsgType::OnMoneyPanelOpen,  MsgType::OnMoneyPanelStop,
    MsgType::RefreshRank,       MsgType::RefreshLevelUpHint,
    MsgType::OpenShopPanel,     MsgType::OnSign,
    MsgType::GetCoinAnim,       MsgType::GetDiamondAnim,
    MsgType::OnGetTryCharacter, MsgType::OnTriggerStartGame};

// Index 0 is the home page; every other index is reported as the hero store page.
std::string_view PageName(int index) {
    return index == 0 ? Analytics::kHomePage : Analytics::kHeroStorePage;
}

}  // namespace

void MainPanel::Load(Engine::FieldReader& f) {
    ReadCompList(f, "bottomToggleGroup", bottomToggleGroup);
    ReadComp(f, "pageScroll", pageScroll);
    ReadComp(f, "diamondCount", diamondCount);
    ReadComp(f, "coinCount", coinCount);
    ReadObj(f, "diamondIcon", diamondIcon);
    ReadObj(f, "coinIcon", coinIcon);
    ReadObj(f, "starIcon", starIcon);
    ReadComp(f, "starTemplate", starTemplate);
    ReadComp(f, "coinTemplate", coinTemplate);
    ReadComp(f, "diamondTemplate", diamondTemplate);
    ReadComp(f, "homePage", homePage);
    ReadComp(f, "shopPage", shopPage);
    ReadComp(f, "settingPanel", settingPanel);
    ReadComp(f, "freeCoinButton", freeCoinButton);
    ReadComp(f, "freeDiamondButton", freeDiamondButton);
    ReadComp(f, "numberHint", numberHint);
    ReadComp(f, "characterTryButton", characterTryButton);
}

// The listeners capture this panel directly, while each tab is held through a reference that is
// tested on click, so a tab that no longer exists is ignored. Tabs without a Button get no
// listener.
void MainPanel::InitView() {
    for (const auto& toggle : bottomToggleGroup)
        if (BottomToggle* t = toggle.get())
            if (auto* b = t->gameObject().GetComponent<Engine::UI::Button>()) {
                Engine::Ref<BottomToggle> ref(t);
                b->onClick.AddListener([this, ref] {
                    if (ref)
                        OnPageSelect(*ref);
                });
            }
    if (freeCoinButton)
        freeCoinButton->onClick.AddListener([this] { OnBtnClickFreeCoin(); });
    if (freeDiamondButton)
        freeDiamondButton->onClick.AddListener([this] { OnBtnClickFreeDiamond(); });
}

// --- Entering and leaving -----------------------------------------------------------------

void MainPanel::OnEnter(const Payload& param) {
    SoundManager::PlayMusic(AudioTypes::BGMusic);
    if (characterTryButton)
        characterTryButton->Cancel();
    SetActive(characterTryButton, false);
    // The task counts are set before the home page refreshes its task hint, so the hint is worked
    // out after the new numbers are in place.
    CountUnlockCharacter();
    CountFullLevelCharacter();
    if (homePage) {
        homePage->RefreshSignHint();
        homePage->RefreshTaskHint();
    }
    RegisterHandlers();
    if (numberHint)
        numberHint->SetNumber();
    if (shopPage)
        shopPage->Init();
    // isFirstIn is true for the first entry only and is cleared right after use; OnResume, by
    // contrast, passes true each time.
    if (homePage)
        homePage->Init(isFirstIn);
    isFirstIn = false;
    gameObject().SetActive(true);
    if (settingPanel)
        settingPanel->Init();
    // The free-currency offers open once their panel is there.
    const bool offers = UIManager::Instance().HasTemplate(Name(InnerViewType::FreeCoinPanel));
    for (auto* b : {freeCoinButton.get(), freeDiamondButton.get()})
        if (b)
            b->interactable = offers;
    // A tutorial step points at the home page.
    if (homePage && homePage->guideStep() != HomeGuideStep::None && pageScroll)
        pageScroll->JumpTo(0);
    // Reads currentIndex, so it has to follow the jump above; otherwise the tab of the page just
    // left would be lit and reported.
    ShowTab(pageScroll ? pageScroll->currentIndex : 0);

    // An empty payload means a plain entry, and the balances are shown at once. Two ints, such as
    // 120 and 5, are the coins and diamonds just won and start the flight; RefreshMoney is not
    // called here in that case, as it would show the final balances too early. Any other payload
    // returns before the trial offer is scheduled.
    int coins = 0, diamonds = 0;
    if (param.empty())
        RefreshMoney();
    else if (TryUnpack(param, "参数错误：", coins, diamonds))
        AccountRewardAnim(coins, diamonds);
    else
        return;
    if (characterTryButton)
        characterTryButton->ShowAfter(Engine::Random::Range(6, 12));
}

void MainPanel::OnExit() {
    // Its timer and loops would otherwise go on, and pile up, during the match.
    if (characterTryButton)
        characterTryButton->Cancel();
    MyViewBase::OnExit();
    for (MsgType t : kHandled)
        UnRegisterMsg(t);
}

// Unlike OnEnter, this registers no handlers and starts no reward flight. A trial offer is
// scheduled only if its button is hidden and its timer id is -1, so an offer already showing or
// pending is left alone.
void MainPanel::OnResume() {
    gameObject().SetActive(true);
    // A trial offer that fell due while a panel stood above comes again a little later.
    if (characterTryButton && !characterTryButton->gameObject().activeSelf() &&
        characterTryButton->timerTid == -1)
        characterTryButton->ShowAfter(Engine::Random::Range(6, 12));
    if (homePage)
        homePage->Init(true);
    if (shopPage)
        shopPage->Init();
    ShowTab(pageScroll ? pageScroll->currentIndex : 0);
}

void MainPanel::RegisterHandlers() {
    // A panel entered again while it stands on the stack still hears each message once.
    for (MsgType t : kHandled)
        UnRegisterMsg(t);
    auto on = [this](MsgType type, std::function<void(const Payload&)> fn) {
        RegisterMsg(type, MsgHandler::Closure(std::move(fn)));
    };
    on(MsgType::OnMoneyChanged, [this](const Payload&) { RefreshMoney(); });
    on(MsgType::RefreshTaskHint, [this](const Payload&) {
        if (homePage)
            homePage->RefreshTaskHint();
    });
    // The order of the tests matters: the shop page handles the selection even without a home
    // page, and the home page is told only when OnCharacterSelect returns true.
    on(MsgType::OnSelectCharacter, [this](const Payload& p) {
        int id = 0;
        if (TryUnpack(p, "参数错误：", id) && shopPage && shopPage->OnCharacterSelect(id) &&
            homePage)
            homePage->OnModChanged();
    });
    // A payload without an id stops everything, including the save. Otherwise the money and the
    // shop are brought up to date first, and the character data is saved last, even when there is
    // no shop page.
    on(MsgType::OnGetCharacter, [this](const Payload& p) {
        int id = 0;
        if (!TryUnpack(p, "参数错误：", id))
            return;
        RefreshMoney();
        if (shopPage) {
            shopPage->OnChangeToggle();
            if (shopPage->OnCharacterSelect(id) && homePage)
                homePage->OnModChanged();
        }
        Data().SaveCharacterDic();
    });
    on(MsgType::OnMoneyPanelOpen, [this](const Payload&) {
        if (homePage)
            homePage->StopButtonAnim();
    });
    on(MsgType::OnMoneyPanelStop, [this](const Payload&) {
        if (homePage)
            homePage->PlayButtonAnim();
    });
    on(MsgType::RefreshRank, [this](const Payload&) {
        if (homePage && homePage->rankPanel)
            homePage->rankPanel->SetRank(false);
    });
    on(MsgType::RefreshLevelUpHint, [this](const Payload&) {
        if (shopPage)
            shopPage->RefreshUpgradeHint();
    });
    on(MsgType::OpenShopPanel, [this](const Payload&) { OnBtnChangeSurvivorClick(); });
    on(MsgType::OnSign, [this](const Payload&) {
        if (homePage)
            homePage->RefreshSignHint();
    });
    on(MsgType::GetCoinAnim, [this](const Payload& p) {
        Engine::Vector3 from;
        int amount = 0;
        if (TryUnpack(p, "参数错误：", from, amount))
            CoinAnim(from, amount);
    });
    on(MsgType::GetDiamondAnim, [this](const Payload& p) {
        Engine::Vector3 from;
        int amount = 0;
        if (TryUnpack(p, "参数错误：", from, amount))
            DiamondAnim(from, amount);
    });
    on(MsgType::OnGetTryCharacter, [this](const Payload&) {
        if (homePage)
            homePage->OnModChanged();
    });
    // A missing or null flag is turned away before the unpacking, so only a payload that carries a
    // value can start the game.
    on(MsgType::OnTriggerStartGame, [this](const Payload& p) {
        if (p.empty() || p.IsNull(0))
            return;
        bool showTryPanel = false;
        if (TryUnpack(p, "参数错误：", showTryPanel) && homePage)
            homePage->OnClickGameStart(showTryPanel);
    });
}

// --- Pages --------------------------------------------------------------------------------

void MainPanel::SelectTabOnly(int index) {
    for (const auto& toggle : bottomToggleGroup)
        if (BottomToggle* t = toggle.get())
            t->index == index ? t->onSelect() : t->onCancle();
}

void MainPanel::ShowTab(int index) {
    SelectTabOnly(index);
    AnayticsManager::Instacce().ShowPage(PageName(index));
}

// A tap on a tab recounts the character tasks before refreshing the hints, then lights the tapped
// tab, scrolls to its page and reports it. The tapped tab is recognised by its address, not by its
// index.
void MainPanel::OnPageSelect(BottomToggle& toggle) {
    CountUnlockCharacter();
    CountFullLevelCharacter();
    if (homePage) {
        homePage->RefreshTaskHint();
        homePage->RefreshSignHint();
    }
    for (const auto& t : bottomToggleGroup)
        if (t)
            t.get() == &toggle ? t->onSelect() : t->onCancle();
    if (pageScroll)
        pageScroll->SelectPage(toggle.index);
    AnayticsManager::Instacce().ShowPage(PageName(toggle.index));
}

void MainPanel::OnPageShown(int index) {
    ShowTab(index);
}

// Opens the shop on the survivor side. Besides being called directly, it handles the OpenShopPanel
// message; the hitman counterpart below differs only in the shop side it picks.
void MainPanel::OnBtnChangeSurvivorClick() {
    SelectTabOnly(1);
    if (pageScroll)
        pageScroll->SelectPage(1);
    if (shopPage)
        shopPage->OnBtnSurvivorClick();
    AnayticsManager::Instacce().ShowPage(PageName(1));
}

void MainPanel::OnBtnChangeHitmanClick() {
    SelectTabOnly(1);
    if (pageScroll)
        pageScroll->SelectPage(1);
    if (shopPage)
        shopPage->OnBtnSupervisorClick();
    AnayticsManager::Instacce().ShowPage(PageName(1));
}

// --- Currency -----------------------------------------------------------------------------

void MainPanel::OpenCurrencyOffer(bool isCoin) {
    const std::string name(Name(InnerViewType::FreeCoinPanel));
    if (UIManager::Instance().HasTemplate(name))
        UIManager::Instance().ShowView(name, Payload{isCoin});
}

void MainPanel::OnBtnClickFreeCoin() {
    OpenCurrencyOffer(true);
}

void MainPanel::OnBtnClickFreeDiamond() {
    OpenCurrencyOffer(false);
}

// Writes the exact balances into the counters and also saves them, so each call is a save as well
// as a redraw. It replaces whatever number a running counter tween has put there, until that
// tween's next step.
void MainPanel::RefreshMoney() {
    DB::GameDataMan& data = Data();
    if (coinCount)
        coinCount->SetText(std::to_string(data.coin));
    if (diamondCount)
        diamondCount->SetText(std::to_string(data.diamond));
    data.SaveMoney();
    if (numberHint)
        numberHint->SetNumber();
}

// Sets the count without saving. Both callers run CountFullLevelCharacter straight afterwards, and
// its save of the task data then comes after both counts are set.
void MainPanel::CountUnlockCharacter() {
    DB::GameDataMan& data = Data();
    data.SetTaskCount(DB::TaskEvent::CharactersOwned,
                      static_cast<int>(data.hitmanDic.size() + data.survivorDic.size()));
}

// A character counts only when both of its levels are 5: levels 5 and 5 add one, 5 and 4 add
// nothing. The total is rebuilt from both owned maps each time, so calling this repeatedly does
// not inflate it.
void MainPanel::CountFullLevelCharacter() {
    DB::GameDataMan& data = Data();
    int full = 0;
    for (const DB::HeroLevelMap* owned : {&data.hitmanDic, &data.survivorDic})
        for (const auto& [id, levels] : *owned)
            full += levels.level1 == 5 && levels.level2 == 5;
    data.SetTaskCount(DB::TaskEvent::CharactersAtFullLevel, full);
    data.SaveTogether([&] {
        data.SaveDailyTaskInfo();
        data.SaveAchievementTaskInfo();
    });
}

// --- The reward flight --------------------------------------------------------------------

Engine::Vector3 MainPanel::StartButtonPosition() const {
    if (homePage && homePage->startButton)
        return homePage->startButton->transform().position();
    return transform().position();
}

void MainPanel::AccountRewardAnim(int rewardCoin, int rewardDiamond) {
    StartSequence(RewardFlight(rewardCoin, rewardDiamond));
}

void MainPanel::CoinAnim(const Engine::Vector3& startPos, int rewardCoin) {
    CurrencyAnim(startPos, rewardCoin, true);
}

void MainPanel::DiamondAnim(const Engine::Vector3& startPos, int rewardDiamond) {
    CurrencyAnim(startPos, rewardDiamond, false);
}

// The balance already contains the amount, so the counter is set back and runs up again. With a
// balance of 500 and an amount of 120 it goes from 380 to 500; the lower bound of 0 covers an
// amount larger than the balance. Without a counter text, only the icons fly.
void MainPanel::CurrencyAnim(const Engine::Vector3& startPos, int amount, bool coins) {
    Engine::UI::Text* text = coins ? coinCount.get() : diamondCount.get();
    const int balance = coins ? Data().coin : Data().diamond;
    if (text) {
        Engine::Ref<Engine::UI::Text> ref(text);
        Engine::Ref<MainPanel> self(this);
        const int from = std::max(0, balance - amount);
        text->SetText(std::to_string(from));
        // Held until the tween completes, so rewardFlightPlaying stays true through the 1.2 second
        // delay and the 3 second count, 4.2 seconds in all.
        ++flights_;
        Tweens::Kill(*text);
        Tweens::FloatFromTo(
            static_cast<float>(from), static_cast<float>(balance),
            [ref](float v) {
                // Adding 0.5 before the cast rounds to the nearest whole number: 380.6 shows as
                // 381, where the cast alone would give 380.
                if (ref)
                    ref->SetText(std::to_string(static_cast<int>(v + 0.5f)));
            },
            3.0f)
            .SetDelay(1.2f)
            .SetTarget(*text)
            .OnComplete([self] {
                // The final RefreshMoney replaces the number computed in floats with the exact
                // balance, including any change made while the counter was running.
                if (MainPanel* p = self.get()) {
                    --p->flights_;
                    p->RefreshMoney();
                }
            });
    }
    StartSequence(LaunchIcons(coins ? coinTemplate : diamondTemplate, startPos,
                              coins ? coinIcon : diamondIcon));
}

Engine::Sequence MainPanel::LaunchIcons(Engine::Ref<AccountRewardItem> prototype,
                                        Engine::Vector3 from, Engine::Ref<Engine::GameObject> to) {
    for (int i = 0; i < kFlyingIcons; ++i) {
        // Tested before each icon, since the prototype or the target may disappear during a wait;
        // the remaining icons are then dropped.
        if (!prototype || !to)
            co_return;
        AccountRewardItem::Launch(prototype->gameObject(), from, to->transform().position(),
                                  transform());
        co_await Engine::Wait(0.1);
    }
}

// Plays the parts in order: coins, diamonds, then the rank panel and the star. A zero amount skips
// both its animation and its wait, so the rank part begins after 3 seconds with both currencies,
// after 1 with coins alone, and at once with neither.
Engine::Sequence MainPanel::RewardFlight(int rewardCoin, int rewardDiamond) {
    ++flights_;
    DB::GameDataMan& data = Data();
    const Engine::Vector3 from = StartButtonPosition();
    // The counters start from what the player had before the match.
    if (coinCount)
        coinCount->SetText(std::to_string(std::max(0, data.coin - rewardCoin)));
    if (diamondCount)
        diamondCount->SetText(std::to_string(std::max(0, data.diamond - rewardDiamond)));
    if (rewardCoin != 0) {
        CoinAnim(from, rewardCoin);
        co_await Engine::Wait(1.0);
    }
    // The diamond counter was already set back above, so it does not show the new balance during
    // the second in which the coins go first.
    if (rewardDiamond != 0) {
        DiamondAnim(from, rewardDiamond);
        co_await Engine::Wait(2.0);
    }
    RankPanel* rank = homePage ? homePage->rankPanel.get() : nullptr;
    if (rank) {
        Engine::Transform& t = rank->transform();
        Engine::Ref<RankPanel> ref(rank);
        // The rank is updated only when the punch ends, about 2.2 seconds from here: a 1.2 second
        // delay and 1 second of movement.
        Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 1.0f, 2, 0)
            .SetDelay(1.2f)
            .SetTarget(t.gameObject())
            .OnComplete([ref] {
                if (ref)
                    ref->SetRank(true);
            });
        if (Engine::UI::Image* edge = rank->LightEdge.get()) {
            Engine::Ref<Engine::UI::Image> e(edge);
            auto alpha = [e](float a) {
                if (e)
                    e->color.a = a;
            };
            // The edge light waits 1.25 seconds, then fades in and out for 0.4 seconds each,
            // ending at about 2.05 seconds, shortly before the rank changes.
            Engine::TweenSequence& s = Tweens::Sequence();
            s.AppendInterval(1.25f);
            s.AppendCallback([e] {
                if (e) {
                    e->gameObject().SetActive(true);
                    // Alpha is 0 when the edge becomes visible, so the fade starts from nothing
                    // instead of flashing at full strength.
                    e->color = Engine::Color(1, 1, 1, 0);
                }
            });
            s.Append(Tweens::FloatFromTo(0, 1, alpha, 0.4f));
            s.Append(Tweens::FloatFromTo(1, 0, alpha, 0.4f));
            s.AppendCallback([e] {
                if (e) {
                    e->gameObject().SetActive(false);
                    // The fade leaves alpha at 0, so the colour is reset once the edge is hidden,
                    // and a later use does not find it invisible.
                    e->color = Engine::Color::White();
                }
            });
            s.SetTarget(edge->gameObject());
        }
    }
    if (starTemplate && starIcon)
        AccountRewardItem::Launch(starTemplate->gameObject(), from,
                                  starIcon->transform().position(), transform());
    data.SaveMoney();
    // Releases only the sequence's own count. The counter tweens hold theirs until they finish:
    // the diamond tween needs 4.2 seconds while the sequence waits only 2 for it, so the flight
    // still counts as playing after this line.
    --flights_;
}

}  // namespace Tovu::UI
