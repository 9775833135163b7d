/*
 * Builds the rank road from the Rank table, opens rank boxes from it and leads the player through
 * the tutorial for the first box. OnEnter rebuilds the ladder, and each item works out from the
 * saved game whether its box is locked, waiting or opened. A press goes through
 * RewardItem::OnBtnClick, which opens the box in the saved game and then tells other parts of the
 * game by message. Scrolling to a waiting box and the tutorial run as sequences that start a frame
 * later. The tutorial's mask button calls the same OnBtnClick as the item's own button, then moves
 * on to the back button.
 */
#include "ui/home/RankRewardPanel.h"

#include <functional>
#include <string>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"
#include "db/RankRewards.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "match/TutorialMoments.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/home/HomeUi.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Data;
using HomeUi::ShowSprite;

namespace Tweens = Engine::Tweens;
using Engine::UI::RectOf;

namespace {
// The name of a character code: a survivor id, or a hitman id + 1000.
std::string CharacterName(int code) {
    auto& config = Config::ConfigMan::Instance();
    // Code 1003 is hitman 3 and code 3 is survivor 3. A code without a row comes back as its
    // digits, so the text is not empty and Init still shows the slot.
    if (code > 1000) {
        if (const auto* row =
                config.Data<Config::HitmanInfo>().Find_Id(std::to_string(code - 1000)))
            return row->NameCN;
    } else if (const auto* row =
                   config.Data<Config::SurvivorInfo>().Find_Id(std::to_string(code))) {
        return row->NameCN;
    }
    return std::to_string(code);
}

}  // namespace

// --- GetMask ------------------------------------------------------------------------------

void GetMask::Load(Engine::FieldReader& f) {
    ReadObj(f, "icon", icon);
}

void GetMask::Show() {
    gameObject().SetActive(true);
    if (!icon)
        return;
    // Stops a landing still under way, found through the target set below, before the icon is
    // enlarged again.
    Tweens::Kill(*icon);
    icon->transform().SetLocalScale({3, 3, 3});
    Tweens::Scale(icon->transform(), 1.0f, 0.5f).SetTarget(*icon);
}

void GetMask::Hide() {
    gameObject().SetActive(false);
}

// --- RewardItem ---------------------------------------------------------------------------

void RewardItem::Load(Engine::FieldReader& f) {
    ReadComp(f, "getPoint", getPoint);
    ReadComp(f, "rankIcon", rankIcon);
    ReadComp(f, "rankLevel", rankLevel);
    ReadComp(f, "rewardBg", rewardBg);
    ReadComp(f, "rankName", rankName);
    ReadObjList(f, "rewardSlots", rewardSlots);
    ReadComp(f, "selfButton", selfButton);
    ReadComp(f, "getMask", getMask);
    ReadObj(f, "availableBg", availableBg);
    ReadObj(f, "lockIcon", lockIcon);
    ReadObj(f, "current", current);
    ReadSprite(f, "getSp", getSp);
    ReadSprite(f, "unGetSp", unGetSp);
}

void RewardItem::Awake() {
    if (selfButton)
        selfButton->onClick.AddListener([this] { OnBtnClick(); });
}

void RewardItem::Init(const Config::Rank::Row& row) {
    auto icons = UIResourcesTool::GetRankIcon(row.Image, row.LevelImg, row.ImageHome);
    ShowSprite(rankIcon.get(), icons[2]);
    ShowSprite(rankLevel.get(), icons[1]);
    if (rankName)
        rankName->SetText(row.Name);
    // Has to be set before RewardOf and ShowState, which both go by it. An id that is not a number
    // becomes 0.
    rankId = DB::PropertiesHelper::ParseInt(row.id).value_or(0);

    // Every column the box pays, in table order: coins, diamonds, the character.
    const DB::RankReward reward = DB::RankRewards::RewardOf(Data(), rankId);
    // Each pair holds the icon key and the text of one column; an empty text marks a column that
    // pays nothing. With 200 coins, no diamonds and character 1003 the texts are "200", "" and the
    // name of hitman 3, so the middle slot is hidden.
    const std::pair<int, std::string> shown[3] = {
        {1, reward.coins != 0 ? std::to_string(reward.coins) : ""},
        {2, reward.diamonds != 0 ? std::to_string(reward.diamonds) : ""},
        {reward.character, reward.character != 0 ? CharacterName(reward.character) : ""}};
    for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
        Engine::GameObject* slot = rewardSlots[i].get();
        if (!slot)
            continue;
        // Slot i shows column i, and the bound on i comes first because the template may list more
        // than three slots; the extra ones are switched off.
        const bool on = i < 3 && !shown[i].second.empty();
        slot->SetActive(on);
        if (!on)
            continue;
        if (Engine::Transform* t = slot->transform().Find("Icon"))
            ShowSprite(t->gameObject().GetComponent<Engine::UI::Image>(),
                       UIResourcesTool::GetRankRewardIcon(shown[i].first)[0]);
        if (Engine::Transform* t = slot->transform().Find("Count"))
            if (auto* text = t->gameObject().GetComponent<Engine::UI::Text>())
                text->SetText(shown[i].second);
    }
    // The ladder keeps its mark at every rank; a rank that pays nothing has no box.
    SetActive(rewardBg, !reward.empty());
    ShowState();
}

void RewardItem::ShowState() {
    const DB::GameDataMan& data = Data();
    const bool waiting = DB::RankRewards::HasBox(data, rankId);
    const bool reached = data.rankId >= rankId;
    SetActive(current, data.rankId == rankId);
    SetActive(availableBg, waiting);
    if (selfButton)
        selfButton->interactable = waiting;
    if (getPoint) {
        getPoint->sprite = waiting || reached ? getSp : unGetSp;
    }
    // A waiting box is tested before the reached rank, since a rank already reached can still have
    // its box unopened. Reached without a box counts as opened.
    if (waiting) {
        SetActive(lockIcon, false);
        if (getMask)
            getMask->Hide();
    } else if (reached) {
        SetActive(lockIcon, false);
        // Activates the stamp directly instead of through Show, so a box opened earlier does not
        // play the landing again whenever the ladder is built.
        if (getMask)
            getMask->gameObject().SetActive(true);
    } else {
        SetActive(lockIcon, true);
        if (getMask)
            getMask->Hide();
    }
}

void RewardItem::OnBtnClick() {
    // Blocks a second press on this button before the box is opened. ShowState enables it again if
    // a box waits.
    if (selfButton)
        selfButton->interactable = false;
    // The tutorial calls this method without going through the button, so the interactable flag is
    // no guard here. An empty result means no box was opened, and then no reward is announced and
    // no stamp played.
    std::optional<DB::RankBoxOpened> opened = DB::RankRewards::OpenBox(Data(), rankId);
    if (!opened)
        return;
    if (opened->reward.coins != 0 || opened->reward.diamonds != 0)
        MsgDispatcher::Send(MsgType::OnMoneyChanged);
    if (opened->newCharacter != 0)
        AnayticsManager::Instacce().Event(Analytics::kGetNewCharacter,
                                          std::to_string(opened->newCharacter));
    SetActive(availableBg, false);
    if (getMask)
        getMask->Show();
    // Sent last, when the saved game and this item already show the opened box.
    MsgDispatcher::Send(MsgType::RefreshRank);
}

// --- RankRewardPanel ----------------------------------------------------------------------

void RankRewardPanel::Load(Engine::FieldReader& f) {
    f.Read("rewardItem", rewardItem);
    ReadObj(f, "rewardItemContent", rewardItemContent);
    ReadObj(f, "content", content);
    ReadObj(f, "guideMask3", guideMask3);
    ReadObj(f, "guideMask4", guideMask4);
    ReadObj(f, "progress", progress);
    ReadComp(f, "scrollRect", scrollRect);
    ReadComp(f, "maskButton", maskButton);
    ReadComp(f, "backButton", backButton);
    ReadComp(f, "fill", fill);
    f.Read("stepHeight", stepHeight);
}

void RankRewardPanel::InitView() {
    if (backButton)
        backButton->onClick.AddListener([this] { OnBtnBackClick(); });
}

RewardItem* RankRewardPanel::ItemOf(int id) const {
    // The Refs are tested because an item may have been destroyed since the ladder was built.
    for (const auto& item : items_)
        if (item && item->rankId == id)
            return item.get();
    return nullptr;
}

void RankRewardPanel::BuildLadder() {
    if (rewardItemContent) {
        // The children are gathered first, so the loop that deactivates and destroys them does not
        // walk the parent's own list.
        std::vector<Engine::GameObject*> old;
        for (Engine::Transform* child : rewardItemContent->transform().children())
            old.push_back(&child->gameObject());
        // Out of the layout at once; gone at the end of the frame.
        for (Engine::GameObject* go : old) {
            go->SetActive(false);
            // The old items exist until the end of the frame, beside new ones called "Item" plus
            // the rank id. The new name keeps a search by name from finding an old one.
            go->SetName(go->name() + " (old)");
            Engine::Destroy(*go);
        }
    }
    items_.clear();
    const auto& rows = Data().config().Data<Config::Rank>().GetRowList();
    if (rewardItemContent) {
        for (const Config::Rank::Row& row : rows) {
            Engine::GameObject* go =
                Engine::Instantiate(rewardItem, &rewardItemContent->transform());
            // All rows use the same template, so when it cannot be instantiated the rest are not
            // tried.
            if (!go)
                break;
            go->SetName("Item" + row.id);
            go->transform().SetLocalScale({1, 1, 1});
            go->SetActive(true);
            if (auto* item = go->GetComponent<RewardItem>()) {
                item->Init(row);
                items_.push_back(item);
            }
        }
    }
    // The line joins the items, so it has one step fewer than there are rows: 10 rows at 212 give
    // a line of 1908 and a content height of 2120. The test for an empty table keeps the unsigned
    // size() - 1 from wrapping around.
    const float span = static_cast<float>(rows.empty() ? 0 : rows.size() - 1) * stepHeight;
    if (auto* line = progress ? RectOf(*progress) : nullptr)
        line->sizeDelta.y = span;
    if (auto* c = content ? RectOf(*content) : nullptr)
        c->sizeDelta.y = static_cast<float>(rows.size()) * stepHeight;
    if (fill)
        fill->SetFillAmount(DB::RankRewards::Standing(Data()).ladderFill);
}

void RankRewardPanel::OnEnter(const Payload&) {
    gameObject().SetActive(true);
    // Both masks may still be up from an earlier visit, so they are hidden before the tutorial
    // decides whether to show one.
    SetActive(guideMask3, false);
    SetActive(guideMask4, false);
    // Has to come before the sequences start, because TutorialStep takes its target from items_.
    BuildLadder();
    if (scrollRect)
        scrollRect->SetNormalizedPosition({0, 1});
    StartSequence(TutorialStep());
    const int oldest = DB::RankRewards::OldestBox(Data());
    // For a lower result the scroll stays at the position set above.
    if (oldest >= 3)
        StartSequence(Centre(oldest));
    AnayticsManager::Instacce().ShowPage(Analytics::kRankPage);
}

Engine::Sequence RankRewardPanel::Centre(int rankId) {
    // The ladder was rebuilt in this frame, so the scroll position is set one frame later, when
    // the old items are gone.
    co_await Engine::NextFrame();
    if (scrollRect)
        scrollRect->SetNormalizedPosition(
            {0, DB::RankRewards::LadderScrollFor(rankId, DB::RankRewards::Standing(Data()))});
}

void RankRewardPanel::Grow(Engine::GameObject& mask, std::function<void()> done) {
    mask.SetActive(true);
    Tweens::Kill(mask);
    // The mask closes in on its target: it starts at 25 times its size and shrinks to 1 within a
    // second. Then done runs.
    mask.transform().SetLocalScale({25, 25, 25});
    Tweens::Scale(mask.transform(), 1.0f, 1.0f).SetTarget(mask).OnComplete(std::move(done));
}

Engine::Sequence RankRewardPanel::TutorialStep() {
    co_await Engine::NextFrame();
    const DB::GameDataMan& data = Data();
    // The step needs all three: the tutorial at its "rankBox" guide, a box to open and a mask to
    // show. In other cases the page opens without a highlight.
    if (data.CurrentTutorial().homeGuide != "rankBox" || data.rankBoxs.empty() || !guideMask3)
        co_return;
    // The highlight goes over the box of the second rank, the first one ever earned.
    RewardItem* second = items_.size() > 1 ? items_[1].get() : nullptr;
    if (second && second->selfButton)
        guideMask3->transform().SetPosition(second->selfButton->transform().position());
    // The listeners of an earlier visit would otherwise stay on the button, and one press would
    // run them together with the new ones.
    if (maskButton)
        maskButton->onClick.RemoveAllListeners();
    Engine::Ref<RankRewardPanel> self(this);
    Engine::Ref<RewardItem> target(second);
    // The listeners are added when the mask has finished closing in, so presses on the mask button
    // before that do not open the box.
    Grow(*guideMask3, [self, target] {
        RankRewardPanel* p = self.get();
        if (!p || !p->maskButton)
            return;
        p->maskButton->onClick.AddListener([target] {
            if (RewardItem* item = target.get())
                item->OnBtnClick();
        });
        // Independent of the target: even if the second item is missing, a press still leads on to
        // the back button.
        p->maskButton->onClick.AddListener([self] {
            if (RankRewardPanel* panel = self.get())
                panel->ShowBackStep();
        });
    });
    // Sent as soon as the mask starts to move, without waiting for Grow to finish.
    SendTutorialEvent(data.CurrentTutorial(), "rankPageGuide");
}

void RankRewardPanel::ShowBackStep() {
    SetActive(guideMask3, false);
    if (guideMask4) {
        // Its hole lets the press through to the back button under it.
        if (backButton)
            guideMask4->transform().SetPosition(backButton->transform().position());
        // Nothing has to follow this animation, as the next step comes from the back button's own
        // listener.
        Grow(*guideMask4, [] {});
    }
    SendTutorialEvent(Data().CurrentTutorial(), "rankGuideReward");
}

void RankRewardPanel::OnBtnBackClick() {
    UIManager::Instance().PopView();
    // Hidden here whether or not the tutorial showed it, since this handler serves ordinary visits
    // too.
    SetActive(guideMask4, false);
    SendTutorialEvent(Data().CurrentTutorial(), "rankBack");
}

}  // namespace Tovu::UI
