/*
 * Gives each hitman character its special ability: MakeHitmanSkill picks a skill class by
 * character id, and that object acts on the HitmanComp it knows as h. Use starts an ability and
 * Stop takes it back, while the state they share, such as inSkillEffect and skillEffectTimer,
 * lives on the hitman rather than in the skill. OnAttack lets an attack cut the disguise or a
 * bot's invisibility short through h.ClearSkill. Charge times, effect times and the speed bonus
 * are read from Parameters at each call, so none is cached here.
 */
#include "match/HitmanSkills.h"

#include <algorithm>

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "match/CharacterLooks.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/Parameters.h"
#include "match/SurvivorComp.h"

namespace Tovu {

using Engine::Vector3;

namespace {

constexpr float kCrossFade = 0.05f;

const Parameters& P() {
    return Parameters::Get();
}

// Hitman 2: blinks to the marker ahead of him when it can be reached.
class BlinkSkill final : public HitmanSkill {
public:
    using HitmanSkill::HitmanSkill;
    SkillKind Kind() const override { return SkillKind::Blink; }
    float ChargeTime() const override { return P().H2SkillFillTime; }
    bool LightsRingWhenReady() const override { return true; }
    void ArmBot() override { ArmRefill(P().H2SkillFillTime); }
    bool CanUse() const override { return h.CanJump(); }

    // The marker is looked up by name under the hitman and starts hidden; Update brings it up
    // later.
    void Init() override {
        if (Engine::Transform* t = h.transform().Find("sp_target"))
            h.sp_target = &t->gameObject();
        if (h.sp_target)
            h.sp_target->SetActive(false);
    }

    // CanJump has to stay false while sp_target is null, since a true result leads straight to
    // reading the marker's position.
    void Use() override {
        // A bot's charge is spent even when the marker cannot be reached.
        if (h.CanJump())
            h.BlinkTo(h.sp_target->transform().position());
        Refill(P().H2SkillFillTime);
    }

    // Only the ring needs putting out: a blink sets no effect flag or timer of its own.
    void Stop() override { h.ShowCircleS(false); }

    // While inShowJump is false the marker is left as it is, so clearing that flag does not hide
    // it by itself.
    void Update() override {
        // The marker shows only while it can be reached.
        if (h.inShowJump && h.sp_target)
            h.sp_target->SetActive(h.CanJump());
    }
};

// Hitman 3: disguised as a random survivor for the effect time; an attack gives him away.
class DisguiseSkill final : public HitmanSkill {
public:
    using HitmanSkill::HitmanSkill;
    SkillKind Kind() const override { return SkillKind::Timed; }
    float ChargeTime() const override { return P().H3SkillFillTime; }
    float EffectTime() const override { return P().H3SkillEffectTime; }
    void ArmBot() override { ArmRefill(P().H3SkillFillTime); }

    void Use() override {
        GamePlayComp* gp = h.Controller();
        // Charging is held off while the disguise lasts; Stop calls Refill for the next charge.
        h.needFillTimer = false;
        h.inSkillEffect = true;
        h.skillEffectTimer = P().H3SkillEffectTime;
        // Removes an earlier copy first, so a repeated Use does not leave two.
        Looks::DestroyEffect(h.clone);
        if (gp) {
            // Parented to the level rather than the hitman, so the puff stays where he changed.
            if (Engine::GameObject* puff =
                    Looks::SpawnAt(gp->sp_xiaochou, h.transform().position(), 0.5f, h.LevelRoot()))
                Engine::Destroy(*puff, 2.0f);
        }
        SurvivorComp* look = gp ? gp->queries.RandomSurvivor() : nullptr;
        Engine::Transform* source = look ? look->transform().Find("Model") : nullptr;
        if (source)
            PutOn(*source);
        h.SetModelVisible(false);
        // The copy takes up the animation state the hitman is already in, so the swap does not
        // restart him in another pose.
        if (h.cloneAnimControl && !h.stateName.empty())
            Looks::CrossFade(h.cloneAnimControl, h.stateName, kCrossFade);
        h.inClone = true;
        h.ShowScan(false);
    }

    void Stop() override {
        Looks::DestroyEffect(h.clone);
        // This pointed into the copy just destroyed, so it must not outlive it.
        h.cloneAnimControl = nullptr;
        h.SetModelVisible(true);
        if (h.animator && !h.stateName.empty())
            Looks::CrossFade(h.animator, h.stateName, kCrossFade);
        h.inClone = false;
        // The cone returns only for a hunting hitman; if the disguise ends during a gun stun, it
        // stays hidden.
        h.ShowScan(h.hitmanState == HitmanState::MOVE);
        h.inSkillEffect = false;
        Refill(P().H3SkillFillTime);
    }

    void OnAttack() override {
        if (!h.inClone)
            return;
        h.ClearSkill();
        // Only the player's hitman announces the early end; a bot's disguise drops without a
        // message.
        if (!h.isAI)
            MsgDispatcher::Send(MsgType::OnSkillEnd);
    }

private:
    // A copy of the survivor's model `source`, faded in over the hitman's.
    void PutOn(Engine::Transform& source) {
        // As a child of the hitman, the copy moves and turns with him.
        Engine::GameObject* clone = Engine::Instantiate(source.gameObject(), &h.transform());
        if (!clone)
            return;
        clone->SetName("Clone");
        clone->transform().SetLocalPosition(source.localPosition());
        clone->transform().SetLocalRotation(Engine::Quat::Identity());
        // Sized like the survivor it copies, whatever the hitman's own scale.
        Vector3 hs = h.transform().lossyScale();
        Vector3 ss = source.lossyScale();
        // Local scale is multiplied by the parent's, so dividing cancels the hitman's: a survivor
        // at 1.2 on a hitman at 1.5 gets 0.8, and 0.8 x 1.5 is 1.2 again. No axis of the hitman's
        // scale may be zero.
        clone->transform().SetLocalScale({ss.x / hs.x, ss.y / hs.y, ss.z / hs.z});
        clone->SetActive(true);
        Looks::SetRenderersEnabled(*clone, true);
        Looks::SetOutline(*clone, true);
        // Starts from fully clear, so the half-second fade runs from 0 whatever alpha was copied
        // from the source.
        Looks::SetAlpha(*clone, 0);
        Looks::FadeAlpha(*clone, 1, 0.5f);
        h.clone = clone;
        h.cloneAnimControl = Looks::FindAnimator(*clone);
    }
};

// Hitman 4: invisible to the survivors for the effect time (half seen by the player who plays
// him); a bot's attack ends it.
class InvisibilitySkill final : public HitmanSkill {
public:
    using HitmanSkill::HitmanSkill;
    SkillKind Kind() const override { return SkillKind::Timed; }
    float ChargeTime() const override { return P().H4SkillFillTime; }
    float EffectTime() const override { return P().H4SkillEffectTime; }
    bool LightsRingWhenReady() const override { return true; }
    void ArmBot() override { ArmRefill(P().H4SkillFillTime); }

    void Use() override {
        h.ShowCircleS(true);
        h.needFillTimer = false;
        h.inSkillEffect = true;
        h.skillEffectTimer = P().H4SkillEffectTime;
        if (Engine::GameObject* model = h.model()) {
            // A bot vanishes completely, outline and cone included; the player's model stops at
            // half alpha and keeps both, so he can still steer by them.
            if (h.isAI) {
                Looks::FadeAlpha(*model, 0, 1.0f);
                Looks::SetOutline(*model, false);
                h.ShowScan(false);
            } else {
                Looks::FadeAlpha(*model, 0.5f, 1.0f);
            }
        } else if (h.isAI) {
            // Even without a model to fade, a bot's cone has to go.
            h.ShowScan(false);
        }
    }

    void Stop() override {
        if (Engine::GameObject* model = h.model()) {
            Looks::FadeAlpha(*model, 1, 1.0f);
            Looks::SetOutline(*model, true);
        }
        h.ShowScan(h.hitmanState == HitmanState::MOVE);
        h.inSkillEffect = false;
        Refill(P().H4SkillFillTime);
        h.ShowCircleS(false);
    }

    // The player's invisibility outlasts his attacks.
    void OnAttack() override {
        if (h.isAI && h.inSkillEffect)
            h.ClearSkill();
    }
};

// Hitman 5: faster for the effect time.
class SprintSkill final : public HitmanSkill {
public:
    using HitmanSkill::HitmanSkill;
    SkillKind Kind() const override { return SkillKind::Timed; }
    float ChargeTime() const override { return P().H5SkillFillTime; }
    float EffectTime() const override { return P().H5SkillEffectTime; }
    bool LightsRingWhenReady() const override { return true; }
    void ArmBot() override { ArmRefill(P().H5SkillFillTime); }

    void Use() override {
        const Parameters& p = P();
        h.ShowCircleS(true);
        // Called at the start as well as in Stop, unlike the disguise and the invisibility, which
        // leave it to Stop.
        Refill(p.H5SkillFillTime);
        h.inSkillEffect = true;
        h.skillEffectTimer = p.H5SkillEffectTime;
        // H5AddSpeed is a percentage: 20 adds 0.2. UpdateSpeed has to follow for the new sum to
        // take effect.
        h.addMoveSpeed += p.H5AddSpeed / 100.0f;
        h.UpdateSpeed();
    }

    void Stop() override {
        const Parameters& p = P();
        // The bonus is taken off only if Use added it; otherwise a Stop with no sprint running
        // would eat into speed gained elsewhere. The floor keeps the sum from going negative: 0.1
        // less 0.2 gives 0. The flag is therefore cleared only after this test.
        if (h.inSkillEffect) {
            h.addMoveSpeed = std::max(0.0f, h.addMoveSpeed - p.H5AddSpeed / 100.0f);
            h.UpdateSpeed();
        }
        h.inSkillEffect = false;
        Refill(p.H5SkillFillTime);
        h.ShowCircleS(false);
    }
};

// Hitman 6: the survivor radar, which the player's skill button opens and closes; the hitman
// only lights his ring, and bots never use it.
class SurvivorRadarSkill final : public HitmanSkill {
public:
    using HitmanSkill::HitmanSkill;
    SkillKind Kind() const override { return SkillKind::Timed; }
    float ChargeTime() const override { return P().H6SkillFillTime; }
    float EffectTime() const override { return P().H6SkillEffectTime; }
    bool LightsRingWhenReady() const override { return true; }
    // Sets neither inSkillEffect nor skillEffectTimer, although Kind is Timed.
    void Use() override { h.ShowCircleS(true); }
    void Stop() override { h.ShowCircleS(false); }
};

}  // namespace

HitmanSkill::HitmanSkill(HitmanComp& owner) : CharacterSkill(owner), h(owner) {}

// Ids without a skill of their own get the plain HitmanSkill, so the result is never null. The
// skill refers back to `owner`, which must outlive it.
std::unique_ptr<HitmanSkill> MakeHitmanSkill(int id, HitmanComp& owner) {
    switch (id) {
        case 2:
            return std::make_unique<BlinkSkill>(owner);
        case 3:
            return std::make_unique<DisguiseSkill>(owner);
        case 4:
            return std::make_unique<InvisibilitySkill>(owner);
        case 5:
            return std::make_unique<SprintSkill>(owner);
        case 6:
            return std::make_unique<SurvivorRadarSkill>(owner);
        default:
            return std::make_unique<HitmanSkill>(owner);
    }
}

}  // namespace Tovu
