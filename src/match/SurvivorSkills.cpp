/*
 * Implements the survivor skills that differ by character number and the factory that picks one.
 * The classes here add no fields: flags, timers, speed and hit points live in the owning
 * SurvivorComp, reached through s, and tuning values are read from Parameters at each use. Where a
 * skill has both, Use changes the survivor and Stop takes the change back and hands the recharge
 * time to Refill. The remaining overrides react to moments of the survivor, such as a frame of
 * movement, a frame of healing or a hit.
 */
#include "match/SurvivorSkills.h"

#include <algorithm>

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "match/CharacterHooks.h"
#include "match/CharacterLooks.h"
#include "match/GamePlayComp.h"
#include "match/Parameters.h"
#include "match/SurvivorComp.h"

namespace Tovu {

namespace {

const Parameters& P() {
    return Parameters::Get();
}

// Survivor 2: smaller and faster for the effect time.
class ShrinkSkill final : public SurvivorSkill {
public:
    using SurvivorSkill::SurvivorSkill;
    SkillKind Kind() const override { return SkillKind::Timed; }
    float ChargeTime() const override { return P().S2SkillFillTime; }
    float EffectTime() const override { return P().S2SkillEffectTime; }
    void ArmBot() override { ArmRefill(P().S2SkillFillTime); }

    void Use() override {
        // A second use during the effect would add the speed bonus twice and shrink the agent
        // radius again.
        if (s.inSkillEffect)
            return;
        const Parameters& p = P();
        s.inSkillEffect = true;
        s.skillEffectTimer = p.S2SkillEffectTime;
        // S2AddSpeed is a percentage of the base speed: with a base of 4 and a value of 50 the
        // survivor gains 2.
        s.addMoveSpeed += s.moveBaseSpeed * p.S2AddSpeed / 100.0f;
        if (s.navMeshAgent)
            s.navMeshAgent->radius *= p.S2Scale;
        s.transform().SetLocalScale(s.baseScale() * p.S2Scale);
        s.UpdateSpeed();
    }

    void Stop() override {
        const Parameters& p = P();
        // Only a running effect is undone: a second stop must not grow the survivor again.
        if (s.inSkillEffect) {
            // The bonus is computed again, not remembered, so base speed and percentage must still
            // be those Use saw. The clamp keeps the added speed from going below zero.
            s.addMoveSpeed =
                std::max(0.0f, s.addMoveSpeed - s.moveBaseSpeed * p.S2AddSpeed / 100.0f);
            // The radius was multiplied in place, so it is divided back: 0.5 at scale 0.5 became
            // 0.25 and returns to 0.5. A zero scale cannot be divided out and is skipped.
            if (s.navMeshAgent && p.S2Scale != 0)
                s.navMeshAgent->radius /= p.S2Scale;
            s.transform().SetLocalScale(s.baseScale());
            s.UpdateSpeed();
        }
        s.inSkillEffect = false;
        // The recharge starts again even when no effect was running.
        Refill(p.S2SkillFillTime);
    }
};

// Survivor 3: a gun that fires by itself at the hitman once he is in sight.
class GunSkill final : public SurvivorSkill {
public:
    using SurvivorSkill::SurvivorSkill;
    SkillKind Kind() const override { return SkillKind::Armed; }
    float ChargeTime() const override { return P().S3SkillFillTime; }
    void ArmBot() override {
        ArmRefill(P().S3SkillFillTime);
        s.skill3CanFire = false;
    }
    bool InUse() const override { return s.skill3CanFire; }

    // Using the skill only arms the gun. WhileMoving then calls TryFireGun on each free-moving
    // frame until skill3CanFire is cleared, as Stop does.
    void Use() override {
        s.needFillTimer = false;
        s.skill3CanFire = true;
    }

    void Stop() override {
        s.skill3CanFire = false;
        Refill(P().S3SkillFillTime);
    }

    void WhileMoving() override {
        if (s.skill3CanFire)
            s.TryFireGun();
    }
};

// Survivor 4: a shield that takes the first hit; it never recharges.
class ShieldSkill final : public SurvivorSkill {
public:
    using SurvivorSkill::SurvivorSkill;
    SkillKind Kind() const override { return SkillKind::Shield; }
    void ArmBot() override { s.hasTriggerSkill4 = false; }
    bool CanUse() const override { return false; }  // a hit spends it, not the button
    // hasTriggerSkill4 marks a spent shield, so the skill counts as in use from the start until it
    // is spent.
    bool InUse() const override { return !s.hasTriggerSkill4; }

    void Use() override {
        s.hasTriggerSkill4 = true;
        Engine::GameObject* model = s.model();
        // A missing model or a model without a weapon child is tolerated; the shield is spent
        // either way.
        if (Engine::Transform* weapon = model ? model->transform().Find("weapon") : nullptr)
            weapon->gameObject().SetActive(false);
    }

    bool AbsorbHit() override {
        if (s.hasTriggerSkill4)
            return false;
        s.TriggerSkill();
        if (s.IsPlayer())
            MsgDispatcher::Send(MsgType::OnSkillEnd);
        return true;
    }
};

// Survivor 5: heals to full over the effect time; a hit breaks it off.
class HealSkill final : public SurvivorSkill {
public:
    using SurvivorSkill::SurvivorSkill;
    SkillKind Kind() const override { return SkillKind::Timed; }
    float ChargeTime() const override { return P().S5SkillFillTime; }
    float EffectTime() const override { return P().S5SkillEffectTime; }
    void ArmBot() override { ArmRefill(P().S5SkillFillTime); }

    void Use() override {
        const Parameters& p = P();
        // Within 0.1 of the maximum counts as full, so no effect starts for a negligible wound.
        if (s.curHP > s.maxHP - 0.1f) {
            // Nothing to heal: the charge is spent all the same.
            if (s.IsPlayer())
                MsgDispatcher::Send(MsgType::OnSkillEnd);
            else
                s.skillFillTimer = p.S5SkillFillTime;
            return;
        }
        s.inSkillEffect = true;
        s.skillEffectTimer = p.S5SkillEffectTime;
        // The rate is fixed at the start: 60 missing points over 5 seconds give 12 points per
        // second.
        s.addHPSpeed = (s.maxHP - s.curHP) / p.S5SkillEffectTime;
        // An effect still held is given back first, because self_sp_cure can track only one.
        s.ReturnEffect(&GamePlayComp::sp_cure, s.self_sp_cure);
        if (Engine::GameObject* fx = s.TakeEffect(&GamePlayComp::sp_cure, s.transform())) {
            fx->transform().SetLocalPosition({0, 1, 1});
            s.self_sp_cure = fx;
        }
    }

    void Stop() override {
        s.inSkillEffect = false;
        s.ReturnEffect(&GamePlayComp::sp_cure, s.self_sp_cure);
        Refill(P().S5SkillFillTime);
    }

    void WhileInEffect(float dt) override {
        float before = s.curHP;
        s.curHP = std::min(s.maxHP, s.curHP + dt * s.addHPSpeed);
        // A negative loss raises the bar. Passing the real difference respects the cap: from 98 of
        // 100, a step of 3 sends -2.
        if (s.hpBar)
            s.hpBar->LoseHp(before - s.curHP);
    }

    void OnHit() override {
        // Without a running heal the hit must not reach ClearSkill, so it leaves the recharge
        // alone.
        if (!s.inSkillEffect)
            return;
        s.ClearSkill();
        if (s.IsPlayer())
            MsgDispatcher::Send(MsgType::OnSkillEnd);
    }
};

// Survivor 6: the box radar, which the player's skill button opens and closes; the survivor
// itself does nothing and bots never use it.
class BoxRadarSkill final : public SurvivorSkill {
public:
    using SurvivorSkill::SurvivorSkill;
    SkillKind Kind() const override { return SkillKind::Timed; }
    float ChargeTime() const override { return P().S6SkillFillTime; }
    float EffectTime() const override { return P().S6SkillEffectTime; }
};

}  // namespace

SurvivorSkill::SurvivorSkill(SurvivorComp& owner) : CharacterSkill(owner), s(owner) {}

// The result is not null for any id, so the caller can run the hooks without a check.
std::unique_ptr<SurvivorSkill> MakeSurvivorSkill(int id, SurvivorComp& owner) {
    switch (id) {
        case 2:
            return std::make_unique<ShrinkSkill>(owner);
        case 3:
            return std::make_unique<GunSkill>(owner);
        case 4:
            return std::make_unique<ShieldSkill>(owner);
        case 5:
            return std::make_unique<HealSkill>(owner);
        case 6:
            return std::make_unique<BoxRadarSkill>(owner);
        default:
            return std::make_unique<SurvivorSkill>(owner);
    }
}

}  // namespace Tovu
