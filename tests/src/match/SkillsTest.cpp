/*
 * Exercises the skills of survivors and hitmen, first through the characters' own methods and then
 * through the shared Skill interface. A skill is started with TriggerSkill or Use, the world runs
 * for the configured effect time plus a small margin, and the flags, speeds, timers, child objects
 * and OnSkillEnd messages are checked. Expected values come from the parameters, so retuning a
 * duration does not break the tests. Characters spawned with true are the player's and have no
 * refill timer, while those spawned with false are bots that may recharge and fire by themselves.
 */
#include "engine/nav/NavMeshAgent.h"
#include "match/Skill.h"

#include "CharacterTestWorld.h"

using namespace CharTest;

// ---------------------------------------------------------------- survivors

TEST(SurvivorSkill, TwoShrinksAndSprintsForItsEffectTime) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(2, {0, 0, 0}, true);
    const Parameters& p = *w.params;
    // The starting radius and speed are saved first, since the skill changes the radius in place
    // and must restore exactly this value.
    const float radius = s.navMeshAgent->radius;
    const float base = s.moveBaseSpeed;
    s.TriggerSkill();
    EXPECT_TRUE(s.inSkillEffect);
    // S2AddSpeed is a percentage of the base speed: a value of 40 would add 0.4 times the base.
    EXPECT_FLOAT_EQ(s.addMoveSpeed, base * p.S2AddSpeed / 100);
    EXPECT_FLOAT_EQ(s.navMeshAgent->radius, radius * p.S2Scale);
    EXPECT_FLOAT_EQ(s.transform().localScale().x, p.S2Scale);
    // The bonus is added before the AIMoveSpeed factor, so it is scaled together with the base
    // speed.
    EXPECT_FLOAT_EQ(s.moveComp->moveSpeed, (base + s.addMoveSpeed) * p.AIMoveSpeed);
    w.Run(p.S2SkillEffectTime + 0.1f);
    EXPECT_FALSE(s.inSkillEffect);
    EXPECT_FLOAT_EQ(s.addMoveSpeed, 0);
    EXPECT_FLOAT_EQ(s.navMeshAgent->radius, radius);
    EXPECT_FLOAT_EQ(s.transform().localScale().x, 1);
    // A second clear does not grow it past its size.
    s.ClearSkill();
    EXPECT_FLOAT_EQ(s.navMeshAgent->radius, radius);
}

TEST(SurvivorSkill, AnAISurvivorFiresItsSkillWhenItsRefillTimerRunsOut) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(2, {0, 0, 0}, false);
    EXPECT_TRUE(s.needFillTimer);
    // A bot starts with a full wait, so its first skill comes one whole fill time after spawning.
    EXPECT_FLOAT_EQ(s.skillFillTimer, w.params->S2SkillFillTime);
    // Stops half a second short of the refill; the next second then passes the moment of firing by
    // about half a second.
    w.Run(w.params->S2SkillFillTime - 0.5f);
    EXPECT_FALSE(s.inSkillEffect);
    w.Run(1.0f);
    EXPECT_TRUE(s.inSkillEffect);
    w.Run(w.params->S2SkillEffectTime + 0.1f);
    EXPECT_FALSE(s.inSkillEffect);
    // The recharge restarted when the effect ended (about half a second ago).
    EXPECT_LT(s.skillFillTimer, w.params->S2SkillFillTime);
    EXPECT_GT(s.skillFillTimer, w.params->S2SkillFillTime - 1);
}

TEST(SurvivorSkill, ThreesArmedGunStunsTheHitmanInRangeButNotThroughAWall) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "wall" : "open");
        CharWorld w;
        MsgSpy skillEnd(MsgType::OnSkillEnd);
        // The hitman looks away so that it does not attack the shooter first.
        HitmanComp& h = w.Hitman(1, {0, 0, 4}, 0, false);
        // The shooter stands 4 units behind the hitman, which faces along positive z.
        SurvivorComp& s = w.Survivor(3, {0, 0, 0}, true);
        if (wall)
            w.Wall("Wall", {0, 0, 2}, {6, 2, 0.3f});
        w.Step();
        s.TriggerSkill();
        // Triggering just arms the gun. The shot comes in a later step, once a hitman is in range
        // with nothing in between.
        EXPECT_TRUE(s.skill3CanFire);
        w.Step(2);
        if (wall) {
            // A blocked shot is not used up: the gun stays armed and the hitman keeps moving.
            EXPECT_TRUE(s.skill3CanFire);
            EXPECT_EQ(h.hitmanState, HitmanState::MOVE);
            continue;
        }
        EXPECT_FALSE(s.skill3CanFire);
        EXPECT_EQ(s.survivorState, SurvivorState::GUN_FIRE);
        EXPECT_EQ(s.stateName, "shoot");
        EXPECT_EQ(h.hitmanState, HitmanState::BE_GUN_FIRE);
        // Long enough for the shooting pose to end. The skill ends for the survivor here, while
        // the stun goes on.
        w.Run(1.5f);
        EXPECT_EQ(s.survivorState, SurvivorState::MOVE);
        EXPECT_EQ(skillEnd.got.size(), 1u);
        EXPECT_EQ(h.hitmanState, HitmanState::BE_GUN_FIRE);
        EXPECT_EQ(h.stateName, "GetDizziness");
        // Together with the 1.5 seconds above, this runs past the stun whatever its configured
        // length.
        w.Run(w.params->S3SkillEffectTime);
        EXPECT_EQ(h.hitmanState, HitmanState::MOVE);
        EXPECT_EQ(h.stateName, "Run");
    }
}

TEST(SurvivorSkill, FoursShieldTakesTheFirstHitOnly) {
    CharWorld w;
    MsgSpy skillEnd(MsgType::OnSkillEnd);
    SurvivorComp& s = w.Survivor(4, {0, 0, 0}, true);
    Transform* weapon = s.transform().Find("Model/weapon");
    ASSERT_NE(weapon, nullptr);
    // No trigger is needed: the shield is up from the start, and the weapon object shows it.
    EXPECT_TRUE(weapon->gameObject().activeSelf());
    s.AttackByHitman(30);
    // Health is read after half a second, so damage that lands with a delay would be noticed too.
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(s.curHP, s.maxHP);
    EXPECT_TRUE(s.hasTriggerSkill4);
    EXPECT_FALSE(weapon->gameObject().activeSelf());
    EXPECT_EQ(skillEnd.got.size(), 1u);
    s.AttackByHitman(30);
    w.Run(0.5f);
    // The shield is spent, so the second hit takes its full 30.
    EXPECT_FLOAT_EQ(s.curHP, s.maxHP - 30);
}

TEST(SurvivorSkill, FiveHealsToFullOverItsEffectTimeAndAtFullHealthOnlyEndsTheSkill) {
    CharWorld w;
    MsgSpy skillEnd(MsgType::OnSkillEnd);
    SurvivorComp& s = w.Survivor(5, {0, 0, 0}, true);
    s.TriggerSkill();
    // With nothing to heal, no effect starts, but the end message is still sent so that listeners
    // are not left waiting.
    EXPECT_FALSE(s.inSkillEffect);
    EXPECT_EQ(skillEnd.got.size(), 1u);

    s.curHP = s.maxHP - 60;
    s.TriggerSkill();
    EXPECT_TRUE(s.inSkillEffect);
    EXPECT_TRUE(s.self_sp_cure);
    // The rate is set from the missing health, so the heal takes the full effect time however
    // large the wound: 60 missing means 30 are back at half time.
    EXPECT_FLOAT_EQ(s.addHPSpeed, 60 / w.params->S5SkillEffectTime);
    w.Run(w.params->S5SkillEffectTime / 2);
    EXPECT_NEAR(s.curHP, s.maxHP - 30, 1.5f);
    w.Run(w.params->S5SkillEffectTime / 2 + 0.1f);
    // Healing stops at maxHP even though the run goes on for a tenth of a second longer.
    EXPECT_NEAR(s.curHP, s.maxHP, 1e-3);
    EXPECT_FALSE(s.inSkillEffect);
    EXPECT_FALSE(s.self_sp_cure);
}

TEST(SurvivorSkill, AHitCancelsFivesHeal) {
    CharWorld w;
    MsgSpy skillEnd(MsgType::OnSkillEnd);
    SurvivorComp& s = w.Survivor(5, {0, 0, 0}, true);
    s.curHP = 20;
    s.TriggerSkill();
    // The hit of 5 leaves some of the 20 health, so it is the hit and not a death that ends the
    // heal. No step is run, so the cancel happens inside the call.
    s.AttackByHitman(5);
    EXPECT_FALSE(s.inSkillEffect);
    EXPECT_EQ(skillEnd.got.size(), 1u);
}

// ---------------------------------------------------------------- hitmen

TEST(HitmanSkill, TwoBlinksToAReachableMarkerOnly) {
    CharWorld w;
    HitmanComp& h = w.Hitman(2, {0, 0, 0}, 0, true);
    w.Step();
    ASSERT_NE(h.sp_target, nullptr);
    // The marker exists from the start but stays hidden until ShowJumpPoint asks for it.
    EXPECT_FALSE(h.sp_target->activeSelf());
    h.ShowJumpPoint();
    EXPECT_TRUE(h.inShowJump);
    w.Step();
    EXPECT_TRUE(h.sp_target->activeSelf());  // the marker shows while it can be reached
    ASSERT_TRUE(h.CanJump());
    h.TriggerSkill();
    // Long enough for the blink to finish. The hitman faces positive z, so its z then equals the
    // blink distance.
    w.Run(0.7f);
    EXPECT_NEAR(h.transform().position().z, w.params->H2SkillDis, 0.3f);
    // Navigation and physics must both be active again after landing, or the hitman could no
    // longer move normally.
    EXPECT_TRUE(h.navMeshAgent->enabled());
    EXPECT_FALSE(h.rigidBody->isKinematic());

    // A marker inside a closed box cannot be reached: no move, the charge is still spent.
    CharWorld w2;
    HitmanComp& h2 = w2.Hitman(2, {0, 0, 0}, 0, false);
    // The four walls enclose an area 3 wide and 2.5 deep centred on z = 5: the inner faces lie at
    // x = -1.5 and 1.5 and at z = 3.75 and 6.25.
    w2.Wall("N", {0, 0, 6.5f}, {4, 2, 0.5f});
    w2.Wall("S", {0, 0, 3.5f}, {4, 2, 0.5f});
    w2.Wall("E", {1.75f, 0, 5}, {0.5f, 2, 3.5f});
    w2.Wall("W", {-1.75f, 0, 5}, {0.5f, 2, 3.5f});
    w2.Step(20);  // the mesh rebuilds under the new walls
    EXPECT_FALSE(h2.CanJump());
    // A nearly empty timer makes the reset visible: a failed blink still sets the full fill time,
    // of which one second has passed at the check.
    h2.skillFillTimer = 0.5f;
    h2.TriggerSkill();
    w2.Run(1.0f);
    EXPECT_NEAR(h2.transform().position().z, 0, 0.3f);
    EXPECT_NEAR(h2.skillFillTimer, w2.params->H2SkillFillTime - 1.0f, 0.1f);
}

TEST(HitmanSkill, ThreeDisguisesAsASurvivorAndAnAttackEndsIt) {
    CharWorld w;
    MsgSpy skillEnd(MsgType::OnSkillEnd);
    HitmanComp& h = w.Hitman(3, {0, 0, 0}, 0, true);
    // Survivor 4 is the model to copy because its weapon child makes the copy easy to recognise.
    SurvivorComp& s = w.Survivor(4, {0, 0, 6}, false);
    w.Step();
    h.TriggerSkill();
    EXPECT_TRUE(h.inClone);
    EXPECT_TRUE(h.inSkillEffect);
    Transform* clone = h.transform().Find("Clone");
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->Find("weapon"), nullptr);  // a copy of survivor 4's model
    EXPECT_FALSE(h.transform().Find("Model")->gameObject().activeSelf());
    EXPECT_FALSE(h.transform().Find("Scan")->gameObject().activeSelf());

    // Moves the survivor within striking reach, so the hitman attacks by itself and the disguise
    // has to drop.
    s.transform().SetPosition({0, 0, 1.2f});
    w.Step(3);
    EXPECT_EQ(h.hitmanState, HitmanState::ATTACK);
    EXPECT_FALSE(h.inClone);
    EXPECT_EQ(skillEnd.got.size(), 1u);
    // The real model is back as soon as the attack begins, while the vision cone is checked after
    // the attack is over.
    EXPECT_TRUE(h.transform().Find("Model")->gameObject().activeSelf());
    s.transform().SetPosition({0, 0, -6});  // out of reach, so the next frame is no new attack
    w.Run(1.2f);
    EXPECT_TRUE(h.transform().Find("Scan")->gameObject().activeSelf());
}

TEST(HitmanSkill, FourTurnsInvisibleForItsEffectTimeWithTheRingLit) {
    CharWorld w;
    HitmanComp& h = w.Hitman(4, {0, 0, 0}, 0, false);
    w.Step();
    GameObject* ring = h.hitmanCircleComp->circleS;
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeSelf());
    h.TriggerSkill();
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_FALSE(h.transform().Find("Scan")->gameObject().activeSelf());  // a bot hides its cone
    w.Run(w.params->H4SkillEffectTime + 0.1f);
    EXPECT_FALSE(h.inSkillEffect);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_TRUE(h.transform().Find("Scan")->gameObject().activeSelf());
    // The refill starts when the effect ends, not when it is triggered, so just about 0.1 seconds
    // have gone by.
    EXPECT_NEAR(h.skillFillTimer, w.params->H4SkillFillTime, 0.2f);
}

TEST(HitmanSkill, FiveSprintsForItsEffectTime) {
    CharWorld w;
    HitmanComp& h = w.Hitman(5, {0, 0, 0}, 0, true);
    const float base = h.moveBaseSpeed * w.params->AIMoveSpeed;
    h.TriggerSkill();
    // Unlike survivor 2's percentage, this bonus is a flat amount in hundredths: a value of 40
    // adds 0.4 to the speed, whatever the base is.
    EXPECT_FLOAT_EQ(h.navMeshAgent->speed, base + w.params->H5AddSpeed / 100);
    // The agent and the touch control each hold a speed, and the skill has to change both alike.
    EXPECT_FLOAT_EQ(h.moveComp->moveSpeed, h.navMeshAgent->speed);
    w.Run(w.params->H5SkillEffectTime + 0.1f);
    EXPECT_FALSE(h.inSkillEffect);
    EXPECT_FLOAT_EQ(h.navMeshAgent->speed, base);
}

TEST(HitmanSkill, SixOnlyLightsTheRingAndTheRingSpins) {
    CharWorld w;
    HitmanComp& h = w.Hitman(6, {0, 0, 0}, 0, true);
    w.Step();
    GameObject* ring = h.hitmanCircleComp->circleS;
    h.TriggerSkill();
    EXPECT_TRUE(ring->activeSelf());
    Quaternion before = ring->transform().localRotation();
    w.Run(1.5f);  // a quarter turn
    EXPECT_NEAR(Quat::Angle(before, ring->transform().localRotation()), 90, 2);
    // This effect is not timed by the character, so the ring stays lit until ClearSkill is called.
    h.ClearSkill();
    EXPECT_FALSE(ring->activeSelf());
}

TEST(SkillTimers, BotsArmTheirRefillTimersAndThePlayerHasNone) {
    const Parameters p;  // the defaults the shipped levels keep
    // One row per character number, shared by the survivor and the hitman with that number. A zero
    // also means that needFillTimer must be false.
    struct Case {
        int id;
        float survivorFill, hitmanFill;  // 0: no refill timer
    };
    const Case cases[] = {
        {1, 0, 0},
        {2, p.S2SkillFillTime, p.H2SkillFillTime},
        {3, p.S3SkillFillTime, p.H3SkillFillTime},
        {4, 0, p.H4SkillFillTime},
        {5, p.S5SkillFillTime, p.H5SkillFillTime},
        {6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CharWorld w;
        // No step is run in this test, so the timers still hold the exact values given at
        // spawning.
        SurvivorComp& bot = w.Survivor(c.id, {0, 0, 10}, false);
        EXPECT_EQ(bot.needFillTimer, c.survivorFill > 0);
        if (c.survivorFill > 0) {
            EXPECT_FLOAT_EQ(bot.skillFillTimer, c.survivorFill);
        }
        EXPECT_FALSE(bot.skill3CanFire);
        EXPECT_FALSE(bot.hasTriggerSkill4);
        EXPECT_FALSE(w.Survivor(c.id, {0, 0, 14}, true).needFillTimer);
        // Turned by 180 degrees, the hitmen look away from the survivors placed at positive z.
        HitmanComp& h = w.Hitman(c.id, {0, 0, 0}, 180, false);
        EXPECT_EQ(h.needFillTimer, c.hitmanFill > 0);
        if (c.hitmanFill > 0) {
            EXPECT_FLOAT_EQ(h.skillFillTimer, c.hitmanFill);
        }
        EXPECT_FALSE(w.Hitman(c.id, {6, 0, 0}, 180, true).needFillTimer);
    }
}

TEST(HitmanSkill, ADisguiseRunsOutAfterItsEffectTime) {
    CharWorld w;
    HitmanComp& h = w.Hitman(3, {0, 0, 0}, 0, false);
    // The survivor provides a look to copy but stands behind the hitman and well off to the side,
    // so no attack cuts the disguise short.
    w.Survivor(1, {8, 0, -8}, false);
    w.Step();
    h.TriggerSkill();
    EXPECT_TRUE(h.inClone);
    // The refill is paused while the disguise lasts and is armed again when it runs out.
    EXPECT_FALSE(h.needFillTimer);
    w.Run(w.params->H3SkillEffectTime + 0.1f);
    EXPECT_FALSE(h.inClone);
    EXPECT_EQ(h.transform().Find("Clone"), nullptr);
    EXPECT_TRUE(h.transform().Find("Model")->gameObject().activeSelf());
    EXPECT_TRUE(h.transform().Find("Scan")->gameObject().activeSelf());
    EXPECT_TRUE(h.needFillTimer);
    EXPECT_NEAR(h.skillFillTimer, w.params->H3SkillFillTime, 0.2f);
}

// What the player's skill button reads from each character's skill, and that a use through the
// shared interface starts and ends the same effect the character runs.
TEST(SkillInterface, EveryCharacterAnswersForItsOwnSkill) {
    const Parameters p;
    // The charge and effect columns are in seconds, with 0 where the skill has no such time. Armed
    // and Blink skills have a charge but no effect time.
    struct Case {
        bool survivor;
        int id;
        SkillKind kind;
        float charge, effect;
        bool timesItsEffect;  // Use() starts an effect the character times
    };
    const Case cases[] = {
        {true, 1, SkillKind::None, 0, 0, false},
        {true, 2, SkillKind::Timed, p.S2SkillFillTime, p.S2SkillEffectTime, true},
        {true, 3, SkillKind::Armed, p.S3SkillFillTime, 0, false},
        {true, 4, SkillKind::Shield, 0, 0, false},
        {true, 5, SkillKind::Timed, p.S5SkillFillTime, p.S5SkillEffectTime, false},
        {true, 6, SkillKind::Timed, p.S6SkillFillTime, p.S6SkillEffectTime, false},
        {false, 1, SkillKind::None, 0, 0, false},
        {false, 2, SkillKind::Blink, p.H2SkillFillTime, 0, false},
        {false, 3, SkillKind::Timed, p.H3SkillFillTime, p.H3SkillEffectTime, true},
        {false, 4, SkillKind::Timed, p.H4SkillFillTime, p.H4SkillEffectTime, true},
        {false, 5, SkillKind::Timed, p.H5SkillFillTime, p.H5SkillEffectTime, true},
        {false, 6, SkillKind::Timed, p.H6SkillFillTime, p.H6SkillEffectTime, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.survivor ? "survivor " : "hitman ") + std::to_string(c.id));
        CharWorld w;
        w.Survivor(1, {8, 0, -8}, false);  // a look for hitman 3
        // The reference points into a character that belongs to this row's world, so it must not
        // be used after the row ends.
        Skill& skill = c.survivor ? w.Survivor(c.id, {0, 0, 0}, true).skill()
                                  : w.Hitman(c.id, {0, 0, 0}, 0, true).skill();
        w.Step();
        EXPECT_EQ(skill.Kind(), c.kind);
        EXPECT_FLOAT_EQ(skill.ChargeTime(), c.charge);
        EXPECT_FLOAT_EQ(skill.EffectTime(), c.effect);
        // A shield works by itself and character 1 has no skill, so neither can be used; the other
        // kinds are ready right after spawning.
        EXPECT_EQ(skill.CanUse(), c.kind != SkillKind::None && c.kind != SkillKind::Shield);
        // Use is not tried on the remaining rows. Survivor 5, for one, is at full health here and
        // would end its heal at once.
        if (!c.timesItsEffect)
            continue;
        skill.Use();
        EXPECT_TRUE(skill.InUse());
        // No step has run since Use, so the whole effect time is still left.
        EXPECT_FLOAT_EQ(skill.RemainingTime(), c.effect);
        w.Run(1.0f);
        EXPECT_NEAR(skill.RemainingTime(), c.effect - 1.0f, 0.1f);
        // Stopping early has to clear the remaining time as well, not just the flag.
        skill.Stop();
        EXPECT_FALSE(skill.InUse());
        EXPECT_FLOAT_EQ(skill.RemainingTime(), 0);
    }
}

TEST(SkillInterface, TheArmedGunAndTheShieldReportTheirState) {
    CharWorld w;
    Skill& gun = w.Survivor(3, {0, 0, 0}, true).skill();
    EXPECT_FALSE(gun.InUse());
    // There is no hitman in this world and no step is run, so the gun cannot fire and stays armed
    // until Stop.
    gun.Use();
    EXPECT_TRUE(gun.InUse());  // armed until it fires
    gun.Stop();
    EXPECT_FALSE(gun.InUse());

    SurvivorComp& four = w.Survivor(4, {0, 0, 6}, true);
    EXPECT_TRUE(four.skill().InUse());  // the shield is up from the start
    four.AttackByHitman(30);
    w.Run(0.5f);
    // For the shield, in use means not yet broken: the first hit ends it without any call to Stop.
    EXPECT_FALSE(four.skill().InUse());
}
