/*
 * Runs the pop-ups and the button that give coins or diamonds for a rewarded video, and the pop-up
 * that shows a reward. FreeCoinPanel, whose code NotEnoughMoneyPanel builds on, goes from Show to
 * the video, then to the collect button that credits the balance, then to Hide. FreeDiamondButton
 * credits as soon as the video is watched and then opens RewardGetPanel, which only displays what
 * it is told. Code that changes a balance saves it before sending OnMoneyChanged. Ad and tween
 * callbacks can outlast a view, so they reach it through a Ref and check that first.
 */
#include "ui/home/CurrencyPanels.h"

#include <string>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "core/Saturate.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ADManager.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/framework/ViewTypes.h"
#include "ui/home/HomeUi.h"
#include "ui/home/ShopUi.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Data;
using HomeUi::ShowSprite;
namespace Tweens = Engine::Tweens;

namespace {
// NameCN of a character code: a survivor id, or a hitman id plus 1000.
const std::string* CharacterName(int code) {
    auto& config = Data().config();
    // Code 1002 is hitman 2 and code 7 is survivor 7; 1000 itself is still looked up as a
    // survivor. The pointer returned goes into the config row, so the name is not copied.
    if (code > 1000) {
        const auto* row = config.Data<Config::HitmanInfo>().Find_Id(std::to_string(code - 1000));
        return row ? &row->NameCN : nullptr;
    }
    const auto* row = config.Data<Config::SurvivorInfo>().Find_Id(std::to_string(code));
    return row ? &row->NameCN : nullptr;
}
}  // namespace

// --- FreeCoinPanel and NotEnoughMoneyPanel ------------------------------------------------

void FreeCoinPanel::Load(Engine::FieldReader& f) {
    ReadObj(f, "panelRoot", panelRoot);
    ReadObj(f, "uiRoot", uiRoot);
    ReadComp(f, "title", title);
    ReadObj(f, "titleText", titleText);
    ReadObj(f, "rightEdge", rightEdge);
    ReadObj(f, "leftEdge", leftEdge);
    ReadComp(f, "videoRewardBtn", videoRewardBtn);
    ReadComp(f, "rewardGetBtn", rewardGetBtn);
    ReadComp(f, "giveupBtn", giveupBtn);
    ReadComp(f, "textRewardCount", textRewardCount);
    ReadComp(f, "rewardIcon", rewardIcon);
    ReadSprite(f, "diamondTitle", diamondTitle);
    ReadSprite(f, "coinTitle", coinTitle);
    ReadSprite(f, "diamondIcon", diamondIcon);
    ReadSprite(f, "coinIcon", coinIcon);
}

void FreeCoinPanel::Awake() {
    Listen(videoRewardBtn, [this] { WatchVideo(); });
    Listen(rewardGetBtn, [this] { OnBtnRewardGetClick(); });
    Listen(giveupBtn, [this] { OnBtnCloseClick(); });
}

// The click handlers pass this to HideView, so it must equal the name in kInnerViewTypeNames;
// otherwise HideView logs an error and the panel stays up.
const char* FreeCoinPanel::ViewName() const {
    return "FreeCoinPanel";
}

const char* NotEnoughMoneyPanel::ViewName() const {
    return "NotEnoughMoneyPanel";
}

void FreeCoinPanel::Show(const Payload& param) {
    bool coins = true;
    // The one value is a bool, true for coins and false for diamonds. Returning before a field or
    // widget changes leaves the panel as it was on a bad payload.
    if (!TryUnpack(param, "参数错误：", coins))
        return;
    isCoin = coins;
    rewardCount = isCoin ? kCoins : kDiamonds;
    ShowSprite(title.get(), isCoin ? coinTitle : diamondTitle);
    ShowSprite(rewardIcon.get(), isCoin ? coinIcon : diamondIcon);
    if (textRewardCount) {
        // A count-up from an earlier showing may still be running and would write over this text.
        Tweens::Kill(*textRewardCount);
        textRewardCount->SetText(std::to_string(rewardCount));
    }
    // The collect button stays hidden until OnVideoWatched swaps it in for the other two.
    SetActive(rewardGetBtn, false);
    SetActive(giveupBtn, true);
    SetActive(videoRewardBtn, true);

    gameObject().SetActive(true);
    // Collapsed first; the tween inserted into the sequence below brings the content up to full
    // size in 0.3 s.
    ScaleOf(uiRoot, 0);
    if (Engine::Tween* s = sequence.get())
        s->Kill();
    Engine::TweenSequence& s = Tweens::Sequence();
    // The time returned is where the content's own growth is inserted. The panel root is handed
    // over only when GrowsPanel() says so.
    const float together =
        UIAnimTool::AppendOpening(s, GrowsPanel() ? panelRoot.get() : nullptr, titleText.get(),
                                  rightEdge.get(), leftEdge.get());
    if (uiRoot)
        s.Insert(together, UIAnimTool::ScaleTo(*uiRoot, 1, 0.3f));
    s.SetTarget(*this);
    sequence = &s;
    MsgDispatcher::Send(MsgType::OnMoneyPanelOpen);

    Engine::Ref<FreeCoinPanel> self(this);
    ShopUi::WhenAdReady(AD::ADManager::KEY4(), videoRewardBtn.get(), [self] {
        FreeCoinPanel* p = self.get();
        // The ad may become ready after the video button was swapped out, so the shake starts only
        // while the button is still switched on.
        if (p && p->videoRewardBtn && p->videoRewardBtn->gameObject().activeSelf())
            UIAnimTool::ButtonShake(p->btnSequence, p->videoRewardBtn->transform(), 0);
    });
}

void FreeCoinPanel::WatchVideo() {
    // With no ad manager there is no video, and the press does nothing.
    AD::ADManager* ads = AD::ADManager::Instance();
    if (!ads)
        return;
    Engine::Ref<FreeCoinPanel> self(this);
    ads->ShowRewardAd(AD::ADManager::KEY4(), [self] {
        if (FreeCoinPanel* p = self.get())
            p->OnVideoWatched();
    });
}

// Nothing is credited here: swapping the buttons offers the reward, and OnBtnRewardGetClick pays
// it out.
void FreeCoinPanel::OnVideoWatched() {
    if (Engine::Tween* b = btnSequence.get())
        b->Kill();
    SetActive(rewardGetBtn, true);
    SetActive(giveupBtn, false);
    SetActive(videoRewardBtn, false);
    if (Engine::UI::Text* text = textRewardCount.get()) {
        Engine::Ref<Engine::UI::Text> ref(text);
        Tweens::Kill(*text);
        // Counts up to the reward in half a second. The cast to int cuts off the fraction, so the
        // added half rounds to the nearest number: 99.6 shows as 100, not 99.
        Tweens::FloatFromTo(
            0, static_cast<float>(rewardCount),
            [ref](float v) {
                if (ref)
                    ref->SetText("×" + std::to_string(static_cast<int>(v + 0.5f)));
            },
            0.5f)
            .SetTarget(*text);
    }
}

void FreeCoinPanel::OnBtnRewardGetClick() {
    // Collected once: the button goes before anything else can press it again.
    if (!rewardGetBtn || !rewardGetBtn->gameObject().activeSelf())
        return;
    SetActive(rewardGetBtn, false);
    DB::GameDataMan& data = Data();
    // A reference into the game data, so the assignment below changes the stored coin or diamond
    // count itself.
    int& balance = isCoin ? data.coin : data.diamond;
    balance = AddToCount(balance, rewardCount);
    MsgDispatcher::Send(isCoin ? MsgType::GetCoinAnim : MsgType::GetDiamondAnim,
                        Payload{rewardGetBtn->transform().position(), rewardCount});
    // Saved before the panel closes and before OnMoneyChanged goes out, so listeners read a
    // balance that is already stored.
    data.SaveMoney();
    UIManager::Instance().HideView(ViewName());
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
}

// Closes without a reward; the balance is not touched.
void FreeCoinPanel::OnBtnCloseClick() {
    UIManager::Instance().HideView(ViewName());
}

void FreeCoinPanel::Hide() {
    MsgDispatcher::Send(MsgType::OnMoneyPanelStop);
    // An opening still running would work against the shrinking below.
    if (Engine::Tween* s = sequence.get())
        s->Kill();
    // With no panel root to shrink, the view goes away at once.
    if (!panelRoot) {
        gameObject().SetActive(false);
        return;
    }
    Engine::Ref<FreeCoinPanel> self(this);
    // The view stays active while it shrinks and is switched off only at the end. The scale goes
    // back to 1 because Show does not hand the root over for growing when GrowsPanel() is false,
    // and the panel would then reopen at size 0.
    UIAnimTool::ScaleTo(*panelRoot, 0, 0.3f).OnComplete([self] {
        if (FreeCoinPanel* p = self.get()) {
            ScaleOf(p->panelRoot, 1);
            p->gameObject().SetActive(false);
        }
    });
}

void NotEnoughMoneyPanel::Hide() {
    // Stops the shaking of the video button, which the shared closing code leaves alone.
    if (Engine::Tween* b = btnSequence.get())
        b->Kill();
    FreeCoinPanel::Hide();
}

// --- FreeDiamondButton --------------------------------------------------------------------

void FreeDiamondButton::Load(Engine::FieldReader& f) {
    ReadComp(f, "button", button);
}

void FreeDiamondButton::Awake() {
    // A template that names no button falls back to the one on this object.
    if (!button)
        button = gameObject().GetComponent<Engine::UI::Button>();
    Listen(button, [this] { ClickBtn(); });
}

// Runs on enabling and again from OnVideoWatched, tying the button to the readiness of the next
// ad. The callback is empty because, unlike in FreeCoinPanel, nothing is animated at that point.
void FreeDiamondButton::OnEnable() {
    ShopUi::WhenAdReady(AD::ADManager::KEY4(), button.get(), [] {});
}

void FreeDiamondButton::ClickBtn() {
    AD::ADManager* ads = AD::ADManager::Instance();
    if (!ads)
        return;
    Engine::Ref<FreeDiamondButton> self(this);
    ads->ShowRewardAd(AD::ADManager::KEY4(), [self] {
        if (FreeDiamondButton* b = self.get())
            b->OnVideoWatched();
    });
}

void FreeDiamondButton::OnVideoWatched() {
    DB::GameDataMan& data = Data();
    data.diamond = AddToCount(data.diamond, kDiamonds);
    // Stored at once: the main panel that saves on OnMoneyChanged may not be entered.
    data.SaveMoney();
    const std::string name(Name(InnerViewType::RewardGetPanel));
    // The diamonds are already saved, so without the pop-up's template only the display is
    // skipped. Kind 2 in the payload means diamonds to RewardGetPanel::Fill.
    if (UIManager::Instance().HasTemplate(name))
        UIManager::Instance().ShowView(name, Payload{2, kDiamonds});
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    // The next video must load before the button works again.
    OnEnable();
}

// --- RewardGetPanel -----------------------------------------------------------------------

void RewardGetPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "rewardIcon", rewardIcon);
    ReadComp(f, "rewardIcon1", rewardIcon1);
    ReadComp(f, "rewardIcon2", rewardIcon2);
    ReadComp(f, "rewardCount", rewardCount);
    ReadComp(f, "rewardCount1", rewardCount1);
    ReadComp(f, "rewardCount2", rewardCount2);
    ReadObj(f, "doubleRoot", doubleRoot);
    ReadObj(f, "singleRoot", singleRoot);
    ReadObj(f, "UIRoot", UIRoot);
    ReadComp(f, "closeBtn", closeBtn);
    ReadSprite(f, "coinIcon", coinIcon);
    ReadSprite(f, "diamondIcon", diamondIcon);
}

void RewardGetPanel::Awake() {
    Listen(closeBtn, [this] { OnBtnClickClose(); });
}

void RewardGetPanel::Fill(Engine::UI::Image* icon, Engine::UI::Text* count,
                          const PayloadValue& kindValue, const PayloadValue& value) {
    // Both values must be held as 32-bit integers; get_if gives null for another type, and the
    // slot is then left as it was.
    const auto* kind = std::get_if<std::int32_t>(&kindValue);
    const auto* amount = std::get_if<std::int32_t>(&value);
    if (!kind || !amount) {
        Engine::Log::Error("参数错误：a reward is a kind and an amount, both integers");
        return;
    }
    std::string text = std::to_string(*amount);
    switch (*kind) {
        case 1:
            ShowSprite(icon, coinIcon);
            break;
        case 2:
            ShowSprite(icon, diamondIcon);
            break;
        case 3: {
            // For kind 3 the second value is a character code, not an amount: 1002 takes the
            // sprite UI/RankSprite/1002 and, as its text, the NameCN of hitman 2. Index 0 is the
            // sprite without the underscore.
            ShowSprite(icon, UIResourcesTool::GetRankRewardIcon(*amount)[0]);
            const std::string* name = CharacterName(*amount);
            if (!name) {
                Engine::Log::Error("RewardGetPanel: no character with code {}", *amount);
                return;
            }
            text = *name;
            break;
        }
        default:
            return;  // a kind this view does not know leaves the slot as it was
    }
    if (count)
        count->SetText(text);
}

void RewardGetPanel::Show(const Payload& param) {
    // Two values are one reward and four are two, so 1, 50, 2, 5 reads as 50 coins and 5 diamonds.
    // A wrong count changes nothing on screen.
    if (param.size() != 2 && param.size() != 4) {
        Engine::Log::Error("参数错误：a reward popup takes 2 or 4 values, not {}", param.size());
        return;
    }
    const bool single = param.size() == 2;
    SetActive(singleRoot, single);
    SetActive(doubleRoot, !single);
    if (single) {
        Fill(rewardIcon.get(), rewardCount.get(), param.At(0), param.At(1));
    } else {
        // The first pair goes to the slot numbered 2, the second to the slot numbered 1.
        Fill(rewardIcon2.get(), rewardCount2.get(), param.At(0), param.At(1));
        Fill(rewardIcon1.get(), rewardCount1.get(), param.At(2), param.At(3));
    }
    gameObject().SetActive(true);
    if (UIRoot) {
        // A scale tween left from an earlier showing would fight the reset to zero.
        Tweens::Kill(*UIRoot);
        UIRoot->transform().SetLocalScale({0, 0, 0});
        UIAnimTool::ScaleTo(*UIRoot, 1, 0.3f);
    }
    // ShowView has already raised the view; repeating it covers a Show that is called directly.
    transform().SetAsLastSibling();
}

// This view credits nothing itself; the message lets listeners read the balances again once the
// pop-up has closed.
void RewardGetPanel::OnBtnClickClose() {
    UIManager::Instance().HideView(std::string(Name(InnerViewType::RewardGetPanel)));
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
}

void RewardGetPanel::Hide() {
    gameObject().SetActive(false);
}

}  // namespace Tovu::UI
