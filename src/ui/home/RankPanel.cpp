/*
 * Fills the home page's rank badge from the saved game and the Rank table, and the shop's note on
 * characters that a rank unlocks. SetRank writes the badge, texts and next reward first, then the
 * star fill, and ends in ShowBoxState, either directly or when the fill animation completes.
 * ShowBoxState starts or stops the glow and the shake, depending on whether rank boxes wait in the
 * saved game. The tweens it starts are kept in members so that a later call can stop them.
 */
#include "ui/home/RankPanel.h"

#include <fmt/format.h>

#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "db/RankRewards.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/home/HomeUi.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::ShowSprite;

namespace Tweens = Engine::Tweens;

// --- RankPanel ----------------------------------------------------------------------------

void RankPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "fill", fill);
    ReadComp(f, "box", box);
    ReadComp(f, "rankIcon", rankIcon);
    ReadComp(f, "rankLevel", rankLevel);
    ReadComp(f, "rewardIcon", rewardIcon);
    ReadComp(f, "LightEdge", LightEdge);
    ReadObj(f, "availableMask", availableMask);
    ReadComp(f, "progressText", progressText);
    ReadComp(f, "rankName", rankName);
    ReadSprite(f, "boxOpen", boxOpen);
    ReadSprite(f, "boxClose", boxClose);
}

void RankPanel::SetRank(bool needAnim) {
    const DB::GameDataMan& data = DB::GameDataMan::Instance();
    const DB::RankStanding standing = DB::RankRewards::Standing(data);
    const auto& ranks = data.config().Data<Config::Rank>();
    // Without a row for the rank, the badge and the texts keep what they showed before, while the
    // reward and the fill below are still updated.
    if (const Config::Rank::Row* row = ranks.Find_id(std::to_string(standing.rankId))) {
        auto icons = UIResourcesTool::GetRankIcon(row->Image, row->LevelImg, row->ImageHome);
        ShowSprite(rankIcon.get(), icons[0]);
        ShowSprite(rankLevel.get(), icons[1]);
        if (rankName)
            rankName->SetText(row->Name);
        if (progressText)
            progressText->SetText(fmt::format("{}/{}", standing.stars, row->Count));
    }
    // The icon previews the reward of the next rank, not of the one the player holds.
    const int key =
        DB::RankRewards::BadgeIconKey(DB::RankRewards::RewardOf(data, standing.nextRankId));
    ShowSprite(rewardIcon.get(), UIResourcesTool::GetRankRewardIcon(key)[1]);

    // Without a valid Count there is no fill to show, so the bar is emptied. The return also skips
    // ShowBoxState, which leaves the box, glow and shake as they were.
    if (!standing.countValid) {
        Engine::Log::Warning("转换错误: Rank {} Count is not a positive number", standing.rankId);
        if (fill)
            fill->SetFillAmount(0);
        return;
    }
    if (fill) {
        // A fill animation from an earlier call would go on writing the amount and fight with the
        // value set here. It is found through the target given to SetTarget below.
        Tweens::Kill(*fill);
        // The animation runs from the amount shown now to rankFill. With no stars it is skipped
        // and the fill is set at once.
        if (needAnim && standing.stars > 0) {
            // The callbacks run in later frames, when the image or the panel may be gone, so they
            // hold Refs and test them before use.
            Engine::Ref<Engine::UI::Image> f(fill);
            Engine::Ref<RankPanel> self(this);
            Tweens::Float([f] { return f ? f->fillAmount() : 0.0f; },
                          [f](float v) {
                              if (f)
                                  f->SetFillAmount(v);
                          },
                          standing.rankFill, 1.0f)
                .SetTarget(*fill)
                .OnComplete([self] {
                    if (self)
                        self->ShowBoxState();
                });
            // The box state waits for OnComplete, so the glow and the shake are not started or
            // stopped before the bar has arrived.
            return;
        }
        fill->SetFillAmount(standing.rankFill);
    }
    ShowBoxState();
}

void RankPanel::ShowBoxState() {
    boxWaiting_ = !DB::GameDataMan::Instance().rankBoxs.empty();
    if (box) {
        box->sprite = boxWaiting_ ? boxOpen : boxClose;
    }
    // The old glow is stopped in both cases: without a box it has to end, and with one a new glow
    // is started below, which would otherwise run beside it.
    if (edgeSeq_)
        edgeSeq_->Kill();
    if (!boxWaiting_) {
        if (rewardSeq)
            rewardSeq->Kill();
        // The shake works on this transform and can be stopped halfway, so the scale is put back
        // to 1.
        transform().SetLocalScale({1, 1, 1});
        SetActive(availableMask, false);
        SetActive(LightEdge, false);
        return;
    }
    SetActive(availableMask, true);
    if (LightEdge) {
        LightEdge->gameObject().SetActive(true);
        LightEdge->color = Engine::Color::White();
        Engine::Ref<Engine::UI::Image> edge(LightEdge);
        // The alpha goes from 1 to 0 in 0.8 s and then back, so a full pulse takes 1.6 s.
        edgeSeq_ = &Tweens::FloatFromTo(
                        1, 0,
                        [edge](float a) {
                            if (edge)
                                edge->color.a = a;
                        },
                        0.8f)
                        .SetEase(Engine::Ease::Linear)
                        .SetLoops(-1, Engine::LoopType::Yoyo)
                        .SetTarget(*LightEdge);
    }
    UIAnimTool::ButtonShake(rewardSeq, transform(), 0);
}

// --- RankUnlockPanel ----------------------------------------------------------------------

void RankUnlockPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "rankIcon", rankIcon);
    ReadComp(f, "rankLevel", rankLevel);
    ReadComp(f, "rankName", rankName);
}

void RankUnlockPanel::Show(int id, bool isSurvivor) {
    auto& config = Config::ConfigMan::Instance();
    const std::string key = std::to_string(id);
    const std::string* obtain = nullptr;
    const std::string* cost = nullptr;
    if (isSurvivor) {
        if (const auto* row = config.Data<Config::SurvivorInfo>().Find_Id(key)) {
            obtain = &row->ObtainType;
            cost = &row->UnlockCost;
        }
    } else if (const auto* row = config.Data<Config::HitmanInfo>().Find_Id(key)) {
        obtain = &row->ObtainType;
        cost = &row->UnlockCost;
    }
    // Also covers an id that the table does not hold, since obtain is then still null.
    if (!obtain || *obtain != "rank")
        return;
    // For these characters UnlockCost holds a rank id, not a price: "5" looks up the Rank row
    // whose id is "5".
    const auto* rank = config.Data<Config::Rank>().Find_id(*cost);
    if (!rank) {
        Engine::Log::Warning("{} {} unlocks at rank \"{}\", which the Rank table does not hold",
                             isSurvivor ? "SurvivorInfo" : "HitmanInfo", id, *cost);
        return;
    }
    // The panel is activated only once the rank is found, so a bad table entry does not bring up
    // an empty badge. Nothing here hides it again.
    gameObject().SetActive(true);
    auto icons = UIResourcesTool::GetRankIcon(rank->Image, rank->LevelImg, rank->ImageHome);
    ShowSprite(rankIcon.get(), icons[2]);
    ShowSprite(rankLevel.get(), icons[1]);
    if (rankName)
        rankName->SetText(fmt::format("达到{}解锁", rank->Name));
}

}  // namespace Tovu::UI
