/*
 * Runs the screen shown while players are gathered for a match. On entry the panel resets its
 * slots to the searching look and lists them in infoUnset; each player message then takes a random
 * slot off that list and fills it. The game start message swaps the panel for the match HUD. The
 * searching text and the spinner animate on their own and share no state with the panel.
 */
#include "ui/match/MatchingPanel.h"

#include <cmath>

#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "services/AnayticsManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/framework/ViewTypes.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

// OnEnter takes the range of its draw from size(), so adding a tip means changing just this list
// and the array length, here and in the header.
const std::array<const char*, 7> MatchingPanel::tipsString = {
    "求生者可以快速翻越矮墙，合理利用矮墙可以摆脱追击",
    "去角色商店，升级角色属性，使角色更加强大",
    "只有收集满四把钥匙才能打开大门",
    "每个场景内都有两扇大门",
    "有些宝箱里面有钥匙，有些宝箱里面可能什么都没有",
    "只要有一个求生者从大门逃脱，监管者就输了",
    "作为求生者，从大门逃脱，就可以获得比赛胜利",
};

void InfoItem::Load(Engine::FieldReader& f) {
    ReadComp(f, "rankIcon", rankIcon);
    ReadComp(f, "rankLevel", rankLevel);
    ReadComp(f, "Bg", Bg);
    ReadComp(f, "playerName", playerName);
    ReadObj(f, "matching", matching);
    ReadComp(f, "playerIdentity", playerIdentity);
    ReadObj(f, "matchingIcon", matchingIcon);
    ReadSprite(f, "AIBg", AIBg);
    ReadSprite(f, "playerBg", playerBg);
    ReadSprite(f, "unknowSp", unknowSp);
    ReadSprite(f, "survivorSp", survivorSp);
    ReadSprite(f, "HitmanSp", HitmanSp);
}

// Puts the slot back to searching, undoing what an earlier SetInfo left. The sprite gets its
// native size again because the identity sprites may differ in size.
void InfoItem::Init() {
    filled_ = false;
    if (Bg)
        Bg->sprite = AIBg;
    SetActive(matchingIcon, true);
    if (playerIdentity) {
        playerIdentity->sprite = unknowSp;
        playerIdentity->SetNativeSize();
    }
    SetActive(playerName, false);
    SetActive(matching, true);
    SetActive(rankIcon, false);
}

void InfoItem::SetInfo(const std::string& name, int rank, int identity, bool isPlayer) {
    filled_ = true;
    if (Bg)
        Bg->sprite = isPlayer ? playerBg : AIBg;
    SetActive(rankIcon, true);
    if (playerName) {
        playerName->SetText(name);
        playerName->gameObject().SetActive(true);
    }
    SetActive(matching, false);
    // Of the icons returned, entry 2 goes to rankIcon and entry 1 to rankLevel.
    auto icons = UIResourcesTool::GetRankIcon(rank);
    if (rankIcon) {
        rankIcon->sprite = icons[2];
        rankIcon->SetNativeSize();
    }
    if (rankLevel) {
        rankLevel->sprite = icons[1];
        rankLevel->SetNativeSize();
    }
    SetActive(matchingIcon, false);
    // An identity other than 1 or 2 leaves the unknown sprite from Init in place.
    if (playerIdentity && (identity == 1 || identity == 2)) {
        playerIdentity->sprite = identity == 1 ? HitmanSp : survivorSp;
        playerIdentity->SetNativeSize();
    }
}

void TextMatching::Awake() {
    matching = GetComponent<Engine::UI::Text>();
}

void TextMatching::Update() {
    if (!matching)
        return;
    static constexpr const char* kDots[3] = {"正在寻找玩家...", "正在寻找玩家..", "正在寻找玩家."};
    // Whole seconds modulo 3 pick the text: at 7.4 s, 7 % 3 = 1 gives two dots. The comparison
    // below avoids setting the same text again on each frame of that second.
    const auto s = static_cast<long long>(std::floor(Engine::Time::timeAsDouble()));
    const char* text = kDots[s % 3];
    if (matching->text() != text)
        matching->SetText(text);
}

void MatchingIcon::OnEnable() {
    // Ends a spin still running on this object, so that enabling it again never stacks two.
    Engine::Tweens::Kill(gameObject());
    Engine::Transform& t = transform();
    // 0 and -360 degrees look the same, so the restart of the loop is not visible, and the linear
    // ease keeps the speed even across it. The lambda holds the transform by reference, so the
    // tween must not outlive this object.
    spin_ = &Engine::Tweens::FloatFromTo(
                 0, -360,
                 [&t](float z) {
                     t.SetLocalEulerAngles({0, 0, z});
                 },
                 2.0f)
                 .SetEase(Engine::Ease::Linear)
                 .SetLoops(-1, Engine::LoopType::Restart)
                 .SetTarget(t.gameObject());
}

void MatchingIcon::OnDisable() {
    if (spin_)
        spin_->Kill();
}

void MatchingPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "tips", tips);
    ReadCompList(f, "infoItems", infoItems);
    ReadObj(f, "newBeeRoot", newBeeRoot);
    ReadObj(f, "normalRoot", normalRoot);
}

// The slots are reset and listed before the player message is registered, since SetItem drops a
// player when the list is empty.
void MatchingPanel::OnEnter(const Payload&) {
    infoUnset.clear();
    gameObject().SetActive(true);
    for (auto& item : infoItems)
        if (item) {
            item->Init();
            infoUnset.push_back(item.get());
        }
    RegisterMsg<&MatchingPanel::OnSetMatchingPlayerInfo>(MsgType::OnSetMatchingPlayerInfo);
    // The drawn number is used directly as an index, which relies on the upper bound being
    // exclusive: 7 tips give 0 to 6.
    if (tips)
        tips->SetText(tipsString[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(tipsString.size())))]);
    RegisterMsg<&MatchingPanel::OnGameStart>(MsgType::OnGameStart);
    const DB::GameDataMan& data = DB::GameDataMan::Instance();
    const int wins = data.gameWin;
    const bool beginner = data.CurrentTutorial().beginnerMatching;
    SetActive(normalRoot, !beginner);
    SetActive(newBeeRoot, beginner);
    AnayticsManager& a = AnayticsManager::Instacce();
    a.Event("BasePlay-Matching", std::to_string(wins));
    a.basePage = "MatchingfPage";
    a.curPage = "MatchingfPage";
}

void MatchingPanel::OnExit() {
    MyViewBase::OnExit();
    UnRegisterMsg(MsgType::OnSetMatchingPlayerInfo);
    UnRegisterMsg(MsgType::OnGameStart);
}

// Fills one free slot at random and takes it off the list, so no slot is given out twice in one
// visit. With 5 slots and 3 filled, i is 0 or 1. Players beyond the number of slots are ignored.
void MatchingPanel::SetItem(const std::string& name, int rank, int identity, bool isPlayer) {
    if (infoUnset.empty())
        return;
    const int i = Engine::Random::Range(0, static_cast<int>(infoUnset.size()));
    infoUnset[static_cast<std::size_t>(i)]->SetInfo(name, rank, identity, isPlayer);
    infoUnset.erase(infoUnset.begin() + i);
}

void MatchingPanel::EndMatching() {
    // The pop comes first so that it removes this panel; after the push, the HUD would be on top.
    UIManager::Instance().PopView();
    UIManager::Instance().PushView(std::string(Name(PanelType::GameUIPanel)));
}

void MatchingPanel::OnSetMatchingPlayerInfo(const Payload& p) {
    std::string name;
    int rank = 0, identity = 0;
    bool isPlayer = false;
    // The variables must stand in the order in which the sender packed the values. A payload that
    // doesn't unpack leaves the slots untouched.
    if (TryUnpack(p, "参数错误：", name, rank, identity, isPlayer))
        SetItem(name, rank, identity, isPlayer);
}

void MatchingPanel::OnGameStart(const Payload&) {
    EndMatching();
}

}  // namespace Tovu::UI
