/*
 * Turns a match result into a reward screen and pays the reward out. Show works out the coins and
 * diamonds from the payload and the rank row, prepares the widgets and builds the opening
 * animation; the buttons then pay from the stored amounts, so Show has to come first. The claimed_
 * flag allows one payout per Show. Watching a video changes the buttons and the displayed numbers,
 * while the stored amounts stay single and are doubled when the double button is pressed. Closing
 * goes through the view manager, which brings up the next screen.
 */
#include "ui/match/WinPanel.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "config/ConfigMan.h"
#include "core/Saturate.h"
#include "db/GameDataMan.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/GamePlayComp.h"
#include "match/MatchSetup.h"
#include "match/TutorialMoments.h"
#include "services/ADManager.h"
#include "services/AnayticsManager.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/framework/ViewTypes.h"
#include "ui/match/GameUIPanel.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

namespace {

DB::GameDataMan& Data() {
    return DB::GameDataMan::Instance();
}

AnayticsManager& Analytics() {
    return AnayticsManager::Instacce();
}

}  // namespace

// The bonus is a fraction on top of 50 coins per count, and the cast drops any remainder: a bonus
// of 0.5 with count 3 gives 1.5 × 150 = 225, and 0.25 with count 1 gives 62.5, paid as 62.
int WinPanel::Coins(float bonus, int count) {
    const float coins = (bonus + 1.0f) * static_cast<float>(count * 50);
    return static_cast<int>(coins);
}

void WinPanel::Load(Engine::FieldReader& f) {
    ReadObj(f, "panelRoot", panelRoot);
    ReadObj(f, "uiRoot", uiRoot);
    ReadObj(f, "title", title);
    ReadObj(f, "titleText", titleText);
    ReadObj(f, "rewardBtn", rewardBtn);
    ReadObj(f, "coinRoot", coinRoot);
    ReadObj(f, "rightEdge", rightEdge);
    ReadObj(f, "leftEdge", leftEdge);
    ReadObj(f, "star1", star1);
    ReadObj(f, "star2", star2);
    ReadObj(f, "star3", star3);
    ReadObj(f, "survivorRoot", survivorRoot);
    ReadObj(f, "supervisorRoot", supervisorRoot);
    ReadComp(f, "rankIcon", rankIcon);
    ReadComp(f, "rankLevel", rankLevel);
    ReadComp(f, "textCoinCount", textCoinCount);
    ReadComp(f, "textSurvivorDiamond", textSurvivorDiamond);
    ReadComp(f, "textSupervisorDiamond", textSupervisorDiamond);
    ReadComp(f, "survivorGetKeyText", survivorGetKeyText);
    ReadComp(f, "survivorRescueText", survivorRescueText);
    ReadComp(f, "heroView", heroView);
    ReadComp(f, "heroPlatform", heroPlatform);
    ReadSprite(f, "survivorPlatform", survivorPlatform);
    ReadSprite(f, "hitmanPlatform", hitmanPlatform);
    ReadComp(f, "supervisorKillText", supervisorKillText);
    ReadComp(f, "rankBonus", rankBonus);
    ReadComp(f, "sonGuideButton", sonGuideButton);
    ReadComp(f, "doubleRewardBtn", doubleRewardBtn);
    ReadComp(f, "singleRewardBtn", singleRewardBtn);
    ReadComp(f, "doubleGetBtn", doubleGetBtn);
}

void WinPanel::Awake() {
    // The tutorial button and the single button share one handler, which looks at the won stage to
    // decide how to go on.
    Listen(sonGuideButton, [this] { OnBtnClickSigle(); });
    Listen(singleRewardBtn, [this] { OnBtnClickSigle(); });
    Listen(doubleRewardBtn, [this] { OnBtnClickWatchVideo(); });
    Listen(doubleGetBtn, [this] { OnBtnClickDoubleGet(); });
}

void WinPanel::Show(const Payload& param) {
    gameObject().SetActive(true);
    // Reset here because the same view object can be shown again for a later match.
    claimed_ = false;
    // Taken from the unscaled clock, so slowed or stopped game time doesn't delay the confirm key.
    shownAt_ = Engine::Time::unscaledTime();
    DB::GameDataMan& data = Data();
    const auto& rankTable = Config::ConfigMan::Instance().Data<Config::Rank>();
    const Config::Rank::Row* rank = rankTable.Find_id(std::to_string(data.rankId));
    // A missing row just leaves the icons alone here; the guarded block below turns it into an
    // error.
    if (rank) {
        auto icons = UIResourcesTool::GetRankIcon(rank->Image, rank->LevelImg, rank->ImageHome);
        if (rankIcon) {
            rankIcon->sprite = icons[2];
            rankIcon->SetNativeSize();
        }
        if (rankLevel) {
            rankLevel->sprite = icons[1];
            rankLevel->SetNativeSize();
        }
    }
    const int wins = data.gameWin;
    // A tutorial claim offers its one button and hides the choice between single and double.
    const bool tutorial = data.CurrentTutorial().tutorialClaim;
    SetActive(sonGuideButton, tutorial);
    SetActive(singleRewardBtn, !tutorial);
    SetActive(doubleRewardBtn, !tutorial);
    SetActive(doubleGetBtn, false);
    SendTutorialEvent(data.CurrentTutorial(), "winPage");

    const bool ok = GuardPayload("参数错误", [&] {
        const bool isSurvivor = param.GetBool(0);
        const int count = param.GetInt(1);
        if (!rank)
            throw std::runtime_error(fmt::format("no Rank row with id {}", data.rankId));
        std::size_t used = 0;
        // std::stof stops at the first character it can't use and accepts what came before: "0.5x"
        // gives 0.5 with used at 3. Comparing used with the full length of 4 rejects such text,
        // and text with no number at all makes stof throw.
        coinBonus = std::stof(rank->RewardMulCoins, &used);
        if (used != rank->RewardMulCoins.size())
            throw std::runtime_error("Rank " + rank->id + ": RewardMulCoins \"" +
                                     rank->RewardMulCoins + "\" is not a number");
        isSurvivor_ = isSurvivor;
        if (rankBonus)
            rankBonus->SetText(fmt::format("段位加成:{}%", coinBonus * 100));
        // Kept as members because the claim handlers pay from them long after the payload is gone.
        diamondCount = Diamonds(count);
        coinCount = Coins(coinBonus, count);
        if (textCoinCount)
            textCoinCount->SetText("0");
        SetActive(survivorRoot, isSurvivor);
        SetActive(supervisorRoot, !isSurvivor);
        if (isSurvivor) {
            if (survivorGetKeyText)
                survivorGetKeyText->SetText(fmt::format("获得钥匙数:{}", count));
            if (survivorRescueText) {
                const GamePlayComp* match = GamePlayComp::Instance();
                // The match may already be gone when the page opens, and the rescue count then
                // shows as 0.
                survivorRescueText->SetText(
                    fmt::format("救援次数:{}", match ? match->Figures().rescues : 0));
            }
            if (textSurvivorDiamond)
                textSurvivorDiamond->SetText("0");
        } else {
            if (supervisorKillText)
                supervisorKillText->SetText(fmt::format("击杀人数:{}", count));
            if (textSupervisorDiamond)
                textSupervisorDiamond->SetText("0");
        }
    });
    // A failed payload ends Show here, before the hero, the opening animation and the page event.
    if (!ok)
        return;
    ShowHero(isSurvivor_);

    ScaleOf(uiRoot, 0);
    ScaleOf(coinRoot, 0);
    ScaleOf(panelRoot, 0);
    ScaleOf(titleText, 0);
    // The endless star spins of an earlier Show are separate tweens, so killing the sequence below
    // wouldn't stop them.
    for (auto* star : {star1.get(), star2.get(), star3.get()})
        if (star)
            Tweens::Kill(*star);
    if (sequence)
        sequence->Kill();
    TweenSequence& s = Tweens::Sequence();
    // The returned time is where the stars and uiRoot are inserted, so they play alongside each
    // other and not one after another.
    const float together = UIAnimTool::AppendOpening(s, panelRoot.get(), titleText.get(),
                                                     rightEdge.get(), leftEdge.get());
    float delay = 0;
    for (auto* star : {star1.get(), star2.get(), star3.get()}) {
        if (star) {
            Engine::Transform& t = star->transform();
            // Read before the scale is zeroed, because it is the value the star grows back to.
            const Engine::Vector3 size = t.localScale();
            t.SetLocalScale({0, 0, 0});
            s.Insert(together + delay,
                     Tweens::Scale(t, size, 0.1f).SetTarget(t.gameObject()).OnComplete([&t] {
                         // The spin starts from the star's own angle and each loop carries on
                         // where the last one ended: from 20 degrees it goes to -340, then to
                         // -700, without a jump.
                         const float z = t.localEulerAngles().z;
                         Tweens::FloatFromTo(
                             z, z - 360,
                             [&t](float a) {
                                 t.SetLocalEulerAngles({0, 0, a});
                             },
                             5.0f)
                             .SetEase(Engine::Ease::Linear)
                             .SetLoops(-1, Engine::LoopType::Incremental)
                             .SetTarget(t.gameObject());
                     }));
        }
        // Outside the test, so a missing star keeps its slot. The stars start at 0, 0.1 and 0.2 s,
        // and the last is full size 0.3 s after the common start.
        delay += 0.1f;
    }
    if (uiRoot)
        s.Insert(together, UIAnimTool::ScaleTo(*uiRoot, 1, 0.3f));
    // Makes the coins wait until 0.3 s after the common start even without uiRoot or stars; the
    // maximum avoids a negative wait when the sequence is already longer.
    s.AppendInterval(std::max(0.0f, together + 0.3f - s.duration()));
    if (coinRoot)
        s.Append(UIAnimTool::ScaleTo(*coinRoot, 1, 0.3f));
    if (textCoinCount)
        s.Append(UIAnimTool::CountText(*textCoinCount, 0, coinCount, 0.5f));
    // The blocks for the two sides share this part of the sequence, and just the one that Show
    // switched on is animated.
    Engine::GameObject* block = isSurvivor_ ? survivorRoot.get() : supervisorRoot.get();
    Engine::UI::Text* diamondText =
        isSurvivor_ ? textSurvivorDiamond.get() : textSupervisorDiamond.get();
    if (block) {
        block->transform().SetLocalScale({0, 0, 0});
        s.Append(UIAnimTool::ScaleTo(*block, 1, 0.3f));
    }
    if (diamondText)
        s.Append(UIAnimTool::CountText(*diamondText, 0, diamondCount, 0.5f));
    s.SetTarget(*this);
    sequence = &s;

    // The side is read from the analytics manager, where the skill button's Init stored it, and
    // not from the payload.
    Analytics().Event(
        Analytics().isSurvivor ? "BasePlay-SurvivorWin-ShowPage" : "BasePlay-HitmanWin-ShowPage",
        std::to_string(wins));

    if (doubleRewardBtn) {
        AD::ADManager* ads = AD::ADManager::Instance();
        // Without an ad manager the status counts as an error, and the double button is disabled
        // with no load to wait for.
        const AD::ADSTATUS status =
            ads ? ads->GetADStatus(AD::ADManager::KEY2()) : AD::ADSTATUS::error;
        if (status == AD::ADSTATUS::available) {
            EnableDouble();
        } else {
            doubleRewardBtn->interactable = false;
            if (ads) {
                // The load may finish after the view has been destroyed, so the callback holds a
                // Ref and tests it instead of capturing this.
                Engine::Ref<WinPanel> self(this);
                auto ready = [self] {
                    if (self)
                        self->EnableDouble();
                };
                // A load already under way is just joined; any other status starts a new one with
                // the same callback.
                if (status == AD::ADSTATUS::loading)
                    ads->AddLoadedCallback(AD::ADManager::KEY2(), ready);
                else
                    ads->LoadRewardVideo(AD::ADManager::KEY2(), ready);
            }
        }
    }
    Analytics().curPage = "GameWinPage";
}

void WinPanel::ShowHero(bool isSurvivor) {
    if (heroPlatform) {
        heroPlatform->sprite = isSurvivor ? survivorPlatform : hitmanPlatform;
        // With no sprite for this side the platform is hidden, so no blank image is drawn.
        heroPlatform->gameObject().SetActive(heroPlatform->sprite != nullptr);
    }
    if (!heroView)
        return;
    // The character that played: the live match knows it (a trial or the tutorial's own), else
    // the one selected at home.
    const DB::GameDataMan& data = Data();
    int skin = isSurvivor ? data.curSurvivorId : data.curHitmanId;
    if (const GamePlayComp* match = GamePlayComp::Instance())
        skin = match->Figures().skinId;
    Engine::GameObject* mod = UIResourcesTool::GetMod(skin, isSurvivor);
    heroView->SetModel(mod);
    // The pose is played only if the model has an animator with that state; otherwise the model is
    // left as it came.
    if (Engine::Animator* anim = mod ? mod->GetComponentInChildren<Engine::Animator>() : nullptr) {
        const char* pose = isSurvivor ? "Win" : "ShowOff";
        if (anim->HasState(pose))
            anim->Play(pose);
    }
}

void WinPanel::Update() {
    // A press in the first 0.8 s is dropped and not remembered, so one made at 0.5 s has to be
    // repeated.
    if (claimed_ || Engine::Time::unscaledTime() - shownAt_ < kKeysArmAfter || !ConfirmPressed())
        return;
    const auto shown = [](const Engine::Ref<Engine::UI::Button>& b) {
        return b && b->gameObject().activeInHierarchy() && b->interactable;
    };
    // After a video this is the button on show, so confirm takes the doubled reward; before that
    // it falls to the tutorial or single button. The double offer has no key and needs a click.
    if (shown(doubleGetBtn))
        OnBtnClickDoubleGet();
    else if (shown(sonGuideButton) || shown(singleRewardBtn))
        OnBtnClickSigle();
}

// Reached from Show when an ad is ready, or later from the load callback.
void WinPanel::EnableDouble() {
    if (doubleRewardBtn)
        doubleRewardBtn->interactable = true;
    if (rewardBtn)
        UIAnimTool::ButtonShake(btnSequence, rewardBtn->transform(), 0);
}

void WinPanel::OnBtnClickWatchVideo() {
    AD::ADManager* ads = AD::ADManager::Instance();
    if (!ads)
        return;
    // The view may be gone by the time the ad ends, so the callback tests a Ref before calling
    // back.
    Engine::Ref<WinPanel> self(this);
    ads->ShowRewardAd(AD::ADManager::KEY2(), [self] {
        if (self)
            self->OnVideoWatched();
    });
}

// Swaps the offer for the double button and counts the numbers up, for example from 150 to 300
// coins. Nothing is paid and coinCount stays at 150, so the doubling must stay in
// OnBtnClickDoubleGet as well.
void WinPanel::OnVideoWatched() {
    SetActive(doubleRewardBtn, false);
    SetActive(singleRewardBtn, false);
    SetActive(sonGuideButton, false);
    SetActive(doubleGetBtn, true);
    if (textSurvivorDiamond)
        UIAnimTool::CountText(*textSurvivorDiamond, diamondCount, 2 * diamondCount, 2.0f);
    if (textSupervisorDiamond)
        UIAnimTool::CountText(*textSupervisorDiamond, diamondCount, 2 * diamondCount, 2.0f);
    if (textCoinCount)
        UIAnimTool::CountText(*textCoinCount, coinCount, 2 * coinCount, 2.0f);
}

void WinPanel::Claim(int coins, int diamonds, const char* how) {
    if (claimed_)
        return;
    // Set before the payout, so another tap or key press while the view is closing pays nothing.
    claimed_ = true;
    DB::GameDataMan& data = Data();
    data.coin = AddToCount(data.coin, coins);
    data.diamond = AddToCount(data.diamond, diamonds);
    // Stored at once: the home panel that would save it may not come before the player quits.
    data.SaveMoney();
    SendMsg(MsgType::OnGameOver);
    UIManager::Instance().HideView(std::string(Name(InnerViewType::WinPanel)));
    // The pop must come before the main panel is pushed, or it would take the new panel off again.
    UIManager::Instance().PopView();
    // The home counters count up by what was paid: twice the reward after a video.
    UIManager::Instance().PushMainPanel(Payload{coins, diamonds});
    Analytics().Event(
        Analytics().isSurvivor ? "BasePlay-SurvivorWin-GetReward" : "BasePlay-HitmanWin-GetReward",
        how);
}

void WinPanel::OnBtnClickSigle() {
    DB::GameDataMan& data = Data();
    const Config::TutorialStage& won = data.WonTutorial();
    // Tested here as well as in Claim, because a second press would otherwise still send the
    // tutorial event at the end.
    if (claimed_)
        return;
    // This branch pays by itself because Claim would send OnGameOver and open the main panel,
    // while here the next level follows directly.
    if (won.claimStartsNext) {
        claimed_ = true;
        data.coin = AddToCount(data.coin, coinCount);
        data.diamond = AddToCount(data.diamond, diamondCount);
        data.SaveMoney();
        // A tutorial level that goes straight on into the next one.
        if (auto* hud = dynamic_cast<GameUIPanel*>(UIManager::Instance().topView()))
            hud->Replay(MatchParams{1, 1, 1, 1, 1, 1, 1});
        // Popped only after Replay, since the hud was found as the top view.
        UIManager::Instance().PopView();
        UIManager::Instance().HideView(std::string(Name(InnerViewType::WinPanel)));
    } else {
        Claim(coinCount, diamondCount, "single");
    }
    SendTutorialEvent(won, "claimReward");
}

void WinPanel::OnBtnClickDoubleGet() {
    // The arguments are doubled and the members left alone, so the saved money and the amounts
    // passed to the main panel agree.
    Claim(2 * coinCount, 2 * diamondCount, "double");
}

void WinPanel::Hide() {
    Analytics().curPage = Analytics().basePage;
    // The button shake runs in its own sequence, apart from the opening, and has to be stopped
    // separately.
    if (btnSequence)
        btnSequence->Kill();
    // With no panel to shrink there is no tween to wait for, so the view is hidden at once.
    if (!panelRoot) {
        gameObject().SetActive(false);
        return;
    }
    Engine::Ref<WinPanel> self(this);
    Engine::Transform& t = panelRoot->transform();
    Tweens::Scale(t, 0.0f, 0.3f).SetTarget(t.gameObject()).OnComplete([self, &t] {
        // Tested before t is used, because the view may have been destroyed while the panel was
        // shrinking.
        if (!self)
            return;
        t.SetLocalScale({1, 1, 1});
        self->gameObject().SetActive(false);
    });
}

}  // namespace Tovu::UI
