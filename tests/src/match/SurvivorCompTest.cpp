/*
 * Runs survivors, and in places a hitman, through a simulated world and checks what their tables,
 * cures, hits, hops, items, footprints and fades do to them. Each test builds its own CharWorld,
 * places characters by id and position, then alternates between changing something directly and
 * letting time pass with Step or Run. Positions and states are often set by hand, so a step has to
 * follow before contacts, triggers and timers can react. Durations are picked just short of or
 * just past a limit, which makes the order and length of the runs part of what is checked.
 */
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

#include "CharacterTestWorld.h"

using namespace CharTest;

TEST(SurvivorStats, ComeFromTheLevelAndInfoTables) {
    CharWorld w;
    // The arguments are the id, the position, whether this is the player's own survivor, and the
    // level. Level 3 is given here so that the numbers come from a specific row.
    SurvivorComp& s = w.Survivor(2, {0, 0, 0}, false, 3);
    // SurvivorLevel Id 2 Level 3: MoveSpeed 3.40, CureTime 6.0; SurvivorInfo Id 2: Health 90.
    EXPECT_FLOAT_EQ(s.moveBaseSpeed, 3.4f);
    EXPECT_FLOAT_EQ(s.cureTime, 6.0f);
    EXPECT_FLOAT_EQ(s.maxHP, 90);
    EXPECT_FLOAT_EQ(s.curHP, 90);
    // The agent gets the table speed multiplied by AIMoveSpeed, while moveBaseSpeed stays
    // unscaled. The item tests build their expected speeds from the same product.
    EXPECT_FLOAT_EQ(s.navMeshAgent->speed, 3.4f * w.params->AIMoveSpeed);
    EXPECT_TRUE(s.rigidBody->isKinematic());  // bots ride their agents
}

TEST(SurvivorStats, AnUnknownCharacterOrLevelIsLoggedAndKeepsTheDefaults) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, false);
    // Read before the failing call, so the check compares with whatever the survivor already had
    // and needs no number from the table.
    const float speed = s.moveBaseSpeed;
    LogCapture log;
    s.InitProperty(1, 99, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no row with Id 1 and Level 99"));
    EXPECT_FLOAT_EQ(s.moveBaseSpeed, speed);
    s.InitProperty(42, 1, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CSV/SurvivorInfo: no row with Id 42"));
    // cureTime is the divisor of the healing rate, so a failed lookup must leave a positive value
    // behind.
    EXPECT_GT(s.cureTime, 0);
    HitmanComp& h = w.Hitman(1, {5, 0, 5}, 0, false);
    h.InitProperty(42, 1, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CSV/HitmanLevel: no row with Id 42"));
    // The point count follows from the angle: an angle of 30, for example, means 2 * 30 + 2 = 62
    // points. A rejected id must change neither of the two on its own.
    EXPECT_EQ(h.scanVector3s.size(), 2u * h.angle + 2);  // the cone keeps its last shape
}

TEST(SurvivorCure, TheDownedHealsAtTheCurersRateAndTheCurerGetsTheRescue) {
    CharWorld w;
    MsgSpy status(MsgType::SetPlayerStatus);
    SurvivorComp& player = w.Survivor(1, {0, 0, 0}, true, 1);  // CureTime 8
    SurvivorComp& down = w.Survivor(1, {3, 0, 0}, false, 3);   // CureTime 6
    down.survivorState = SurvivorState::DEAD;
    down.curHP = 0;
    w.Step();
    EXPECT_EQ(player.survivorState, SurvivorState::MOVE);  // not touching yet

    player.transform().SetPosition({3 - 0.75f, 0, 0});  // capsules 0.35 + 0.35 apart, nearly
    w.Step(2);
    ASSERT_EQ(player.survivorState, SurvivorState::START_CURE);
    ASSERT_EQ(down.survivorState, SurvivorState::IN_CURE);
    EXPECT_EQ(player.stateName, "CureLoop");
    EXPECT_TRUE(down.sp_cure);
    ASSERT_FALSE(status.got.empty());
    // Value 0 of the message names the downed survivor, not the curer. Value 1 is 1 when the cure
    // begins and 0 once it has ended.
    EXPECT_EQ(status.got.back().GetInt(0), down.idx);
    EXPECT_EQ(status.got.back().GetInt(1), 1);

    // Read only after the cure has begun, so hit points gained during the two steps above do not
    // count towards the three seconds measured next.
    float before = down.curHP;
    w.Run(3.0f);
    // The two cure times differ on purpose. At the curer's 8 seconds, three seconds restore 3/8 or
    // 37.5% of maxHP; at the downed survivor's own 6 it would be 50%, far outside the margin.
    EXPECT_NEAR(down.curHP - before, 3.0f / 8.0f * down.maxHP, 1.0f);

    // 3.0 + 5.5 seconds runs past the 8 that a cure from zero needs. The exact comparison with
    // maxHP below therefore also shows that the surplus does not lift health over the maximum.
    w.Run(5.5f);
    EXPECT_EQ(down.survivorState, SurvivorState::MOVE);
    EXPECT_FLOAT_EQ(down.curHP, down.maxHP);
    EXPECT_EQ(player.survivorState, SurvivorState::MOVE);
    EXPECT_EQ(player.stateName, "Run");
    EXPECT_EQ(w.gp->rescue, 1);
    EXPECT_EQ(status.got.back().GetInt(1), 0);
    EXPECT_FALSE(down.sp_cure);
}

TEST(SurvivorCure, WalkingAwayDropsTheCureAndKeepsTheHitPointsGained) {
    CharWorld w;
    SurvivorComp& player = w.Survivor(1, {2.25f, 0, 0}, true);
    SurvivorComp& down = w.Survivor(1, {3, 0, 0}, false);
    down.survivorState = SurvivorState::DEAD;
    down.curHP = -20;  // downed below zero: the cure starts from there
    w.Run(2.0f);
    ASSERT_EQ(down.survivorState, SurvivorState::IN_CURE);
    float gained = down.curHP;
    // The gain is a share of maxHP added to the negative start. With a cureTime of 8 and a maxHP
    // of 100, say, two seconds give -20 + 25 = 5.
    EXPECT_NEAR(gained, -20 + 2.0f / player.cureTime * down.maxHP, 1.0f);
    player.transform().SetPosition({-3, 0, 0});
    w.Step(2);
    EXPECT_EQ(down.survivorState, SurvivorState::DEAD);
    EXPECT_EQ(player.survivorState, SurvivorState::MOVE);
    // The margin leaves room for a step or so of healing before the lost contact is noticed. A
    // reset to zero or to -20 would fall outside it.
    EXPECT_NEAR(down.curHP, gained, 0.5f);
    // The link to the curer has to be cleared too, or the downed survivor would still point at
    // someone who has left.
    EXPECT_FALSE(down.whoCureMeSurvivorComp);
    EXPECT_EQ(w.gp->rescue, 0);
}

TEST(SurvivorCure, ACurerThatIsHitDropsTheCure) {
    CharWorld w;
    SurvivorComp& player = w.Survivor(1, {2.25f, 0, 0}, true);
    SurvivorComp& down = w.Survivor(1, {3, 0, 0}, false);
    down.survivorState = SurvivorState::DEAD;
    down.curHP = 0;
    w.Run(0.5f);
    ASSERT_EQ(down.survivorState, SurvivorState::IN_CURE);
    // Neither survivor is moved by the test, so they start this hit still 0.75 apart and it is the
    // damage, not distance, that ends the cure. Half a second later it has not resumed.
    player.AttackByHitman(10);
    w.Run(0.5f);
    EXPECT_EQ(down.survivorState, SurvivorState::DEAD);
    EXPECT_EQ(player.survivorState, SurvivorState::MOVE);
    EXPECT_FLOAT_EQ(player.curHP, player.maxHP - 10);
}

TEST(SurvivorHit, ThePlayersSurvivorGoingDownLosesTheMatchAtOnce) {
    CharWorld w;
    MsgSpy death(MsgType::OnDeath);
    SurvivorComp& player = w.Survivor(1, {0, 0, 0}, true);
    player.AttackByHitman(200);
    // No step has run yet: the call itself stops movement and starts the damage animation. DEAD
    // and the lost match are looked for only after the 0.4 seconds below.
    EXPECT_TRUE(player.moveComp->isStopMove);
    EXPECT_EQ(player.stateName, "GetDamage");
    w.Run(0.4f);
    EXPECT_EQ(player.survivorState, SurvivorState::DEAD);
    EXPECT_EQ(death.got.size(), 1u);
    EXPECT_TRUE(w.gp->isGameEnd);
    EXPECT_EQ(w.gp->gameState, GamePlayComp::STATE::SURVIVOR_LOSE);
    EXPECT_FALSE(player.navMeshAgent->enabled());
}

// A downed survivor lies on the floor: bodies and the hitman's cone pass over it (in a doorway it
// would otherwise hold a hitman against the wall for good); cured, it stands in the way again.
TEST(SurvivorHit, TheDownedDoNotBarTheWayUntilCured) {
    CharWorld w;
    SurvivorComp& bot = w.Survivor(1, {3, 0, 0}, false);
    SurvivorComp& curer = w.Survivor(1, {3, 0, 4}, true);
    auto& physics = w.world.GetSystem<Engine::PhysicsSystem>();
    // Steps first, so that a new position or state reaches the physics before the ray is cast. The
    // ray runs along x from the origin through the bot at x = 3, and the first body hit must be
    // the bot itself. hit is read only when the cast reports one.
    auto blocked = [&] {
        w.Step();
        Engine::RaycastHit hit;
        return physics.Raycast({0, 0, 0}, {1, 0, 0}, 6, hit) &&
               &hit.gameObject() == &bot.gameObject();
    };
    ASSERT_TRUE(blocked());
    // Damage equal to maxHP leaves exactly zero, which is already enough to go down.
    bot.AttackByHitman(bot.maxHP);
    w.Run(0.5f);
    ASSERT_EQ(bot.survivorState, SurvivorState::DEAD);
    EXPECT_FALSE(blocked());

    curer.transform().SetPosition({3, 0, 0.75f});  // touching, as in the cure tests
    // Ends as soon as the cure completes. The cap of 900 steps, 15 seconds at 60 steps a second,
    // makes a cure that never finishes fail the assertion below instead of hanging the test.
    for (int i = 0; i < 15 * 60 && bot.survivorState != SurvivorState::MOVE; ++i)
        w.Step();
    ASSERT_EQ(bot.survivorState, SurvivorState::MOVE);
    curer.transform().SetPosition({3, 0, 4});
    EXPECT_TRUE(blocked());
}

TEST(SurvivorClimb, ARunningPlayerHopsOverAThresholdAndAnIdleOneDoesNot) {
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "idle");
        CharWorld w;
        // A low wall the mesh cannot cross, with the trigger that lets a runner over it.
        w.Wall("Low", {0, 0, 2}, {3, 1, 0.3f});
        GameObject& thr = w.world.CreateObject("Threshold");
        thr.transform().SetPosition({0, 0, 2});
        auto& trig = thr.AddComponent<BoxCollider>();
        trig.size = {3, 1, 0.9f};
        trig.isTrigger = true;
        SurvivorComp& s = w.Survivor(1, {0, 0, 0.5f}, true);
        w.Step();
        // The animation is the only difference between the two passes. Both are moved to the wall
        // in the same way, so the hop depends on the running animation and not on measured speed.
        if (!running)
            s.PlayAnim("Idle");
        // The trigger reaches from z = 1.55 to 2.45 and the wall from 1.85 to 2.15. With a radius
        // of 0.35 the survivor's front is at 1.75, inside the trigger but short of the wall.
        s.transform().SetPosition({0, 0, 1.4f});
        w.Step(2);
        if (!running) {
            EXPECT_EQ(s.jumpCount, 0);
            EXPECT_FALSE(s.moveComp->isStopMove);
            continue;
        }
        EXPECT_EQ(s.jumpCount, 1);
        EXPECT_EQ(s.stateName, "Climb");
        EXPECT_TRUE(s.moveComp->isStopMove);
        EXPECT_FALSE(s.navMeshAgent->enabled());
        w.Run(1.2f);
        // The landing point is measured from the threshold's centre at z = 2, not from the
        // take-off at 1.4, so it lies at 3.8. The agent is off during the hop because the mesh
        // does not lead across the wall, and has to be back on afterwards.
        EXPECT_NEAR(s.transform().position().z, 2 + 1.8f, 0.05f);
        EXPECT_NEAR(s.transform().position().x, 0, 0.05f);
        EXPECT_FALSE(s.moveComp->isStopMove);
        EXPECT_TRUE(s.navMeshAgent->enabled());
        EXPECT_EQ(s.stateName, "Run");
        EXPECT_FALSE(s.rigidBody->isKinematic());
    }
}

TEST(SurvivorItems, ABananaTripsTheSurvivorForThreeSeconds) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    w.Step();
    GameObject& banana = w.Item("banana", {0, 0, 0.2f});
    // The reference is taken while the banana exists and turns false once the object is destroyed,
    // so the check below never touches the dead object itself.
    Ref<GameObject> ref(banana);
    w.Step(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(w.gp->items.itemList.empty());
    EXPECT_EQ(s.stateName, "SlideDown");
    EXPECT_TRUE(s.moveComp->isStopMove);
    EXPECT_TRUE(s.navMeshAgent->isStopped);
    w.Run(1.6f);
    EXPECT_EQ(s.stateName, "GetUp");
    EXPECT_TRUE(s.moveComp->isStopMove);
    // 1.6 + 1.5 = 3.1 seconds, just past the whole of the slide and getting up. Movement stays
    // blocked through both animations.
    w.Run(1.5f);
    EXPECT_EQ(s.stateName, "Run");
    EXPECT_FALSE(s.moveComp->isStopMove);
    EXPECT_FALSE(s.navMeshAgent->isStopped);
}

TEST(SurvivorItems, ShoesAddThreeTenthsForSixSecondsAndASecondPairOnlyRestartsTheTimer) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    const float base = s.moveBaseSpeed * w.params->AIMoveSpeed;
    w.Step();
    w.Item("shoes", {0, 0, 0.2f});
    w.Step(2);
    EXPECT_TRUE(s.inShoesAddSpeed);
    EXPECT_FLOAT_EQ(s.addMoveSpeed, 0.3f);
    // The bonus is added after scaling: the result is moveBaseSpeed * AIMoveSpeed + 0.3, not
    // (moveBaseSpeed + 0.3) * AIMoveSpeed.
    EXPECT_FLOAT_EQ(s.navMeshAgent->speed, base + 0.3f);
    EXPECT_FLOAT_EQ(s.moveComp->moveSpeed, base + 0.3f);
    w.Run(3.0f);
    w.Item("shoes", {0, 0, 0.1f});
    w.Step(2);
    EXPECT_FLOAT_EQ(s.addMoveSpeed, 0.3f);  // no stacking
    // Now 8.8 seconds after the first pair, whose own six have run out, but only 5.8 after the
    // second. The next 0.4 seconds bring that to 6.2.
    w.Run(5.8f);
    EXPECT_TRUE(s.inShoesAddSpeed);  // 6 s from the second pair
    w.Run(0.4f);
    EXPECT_FALSE(s.inShoesAddSpeed);
    EXPECT_FLOAT_EQ(s.addMoveSpeed, 0);
    EXPECT_FLOAT_EQ(s.navMeshAgent->speed, base);
    EXPECT_FLOAT_EQ(s.moveComp->moveSpeed, base);
}

TEST(SurvivorItems, TheHitmanSlipsOnBananasAndRunsInShoesToo) {
    CharWorld w;
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, true);
    const float base = h.moveBaseSpeed * w.params->AIMoveSpeed;
    w.Step();
    w.Item("shoes", {0, 0, 0.3f});
    w.Step(2);
    EXPECT_TRUE(h.inShoesAddSpeed);
    EXPECT_FLOAT_EQ(h.navMeshAgent->speed, base + 0.3f);
    EXPECT_FLOAT_EQ(h.moveComp->moveSpeed, base + 0.3f);
    w.Item("banana", {0, 0, 0.3f});
    w.Step(2);
    EXPECT_TRUE(w.gp->items.itemList.empty());
    EXPECT_EQ(h.stateName, "SlideDown");
    EXPECT_TRUE(h.moveComp->isStopMove);
    w.Run(3.1f);
    EXPECT_EQ(h.stateName, "Run");
    EXPECT_FALSE(h.moveComp->isStopMove);
    // 3.1 + 3.0 seconds since the fall puts the shoes past six. The time spent on the floor
    // counts, so slipping does not pause the bonus.
    w.Run(3.0f);
    EXPECT_FALSE(h.inShoesAddSpeed);
    EXPECT_FLOAT_EQ(h.navMeshAgent->speed, base);
}

TEST(SurvivorFootprints, OneEveryOnePointTwoUnitsOnlyWhileMovingAndBackToThePoolAfterThree) {
    CharWorld w;
    auto prints = [&] {
        std::vector<FootComp*> all;
        w.gp->gameObject().GetComponentsInChildren(all);  // active ones only
        return all.size();
    };
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, false);
    w.Step();
    s.transform().SetPosition({0, 0, 1.0f});
    w.Step();
    EXPECT_EQ(prints(), 0u);
    // The distance adds up over steps: this move is only 0.3 long, but with the earlier 1.0 it
    // makes 1.3 and passes 1.2.
    s.transform().SetPosition({0, 0, 1.3f});
    w.Step();
    EXPECT_EQ(prints(), 1u);
    s.survivorState = SurvivorState::DEAD;
    // A move of 3.7 units would be enough for a print, so only the DEAD state can explain why the
    // count stays at 1.
    s.transform().SetPosition({0, 0, 5});
    w.Step();
    EXPECT_EQ(prints(), 1u);
    w.Run(3.1f);
    EXPECT_EQ(prints(), 0u);
    // The print was deactivated and handed back for reuse, not destroyed, which is why it vanishes
    // from the count above yet appears in the pool.
    EXPECT_EQ(w.gp->pools.footPool.size(), 1u);
}

TEST(SurvivorModel, FadesOutInHalfASecondBackInAFifthAndTheDownedAreAlwaysDrawn) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, false);
    auto* body = s.transform().Find("Model/Body")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const Color tint = body->material().color();
    s.ShowModel(false);
    EXPECT_FALSE(s.modelIsShow);
    // Half of the fade-out: the renderer must still be on with a partial alpha, while the outline
    // is already gone. It is switched off only when alpha reaches zero.
    w.Run(0.25f);
    EXPECT_TRUE(body->enabled());
    EXPECT_GT(body->material().color().a, 0);
    EXPECT_LT(body->material().color().a, 1);
    EXPECT_FALSE(body->outline);
    w.Run(0.3f);
    EXPECT_FALSE(body->enabled());
    EXPECT_FLOAT_EQ(body->material().color().a, 0);

    s.ShowModel(true);
    EXPECT_TRUE(body->enabled());
    w.Run(0.25f);
    EXPECT_FLOAT_EQ(body->material().color().a, 1);
    EXPECT_TRUE(body->outline);
    // The fade keeps the character's own colour.
    EXPECT_FLOAT_EQ(body->material().color().r, tint.r);

    // Turned away half-way, the fade reverses from where it was.
    s.ShowModel(false);
    // A tenth of a second into a half-second fade leaves alpha near 0.8, so the way back is short
    // and 0.3 seconds is ample.
    w.Run(0.1f);
    s.ShowModel(true);
    w.Run(0.3f);
    EXPECT_TRUE(body->enabled());
    EXPECT_FLOAT_EQ(body->material().color().a, 1);

    s.survivorState = SurvivorState::DEAD;
    s.ShowModel(false);
    w.Run(1.0f);
    EXPECT_TRUE(body->enabled());
    EXPECT_FLOAT_EQ(body->material().color().a, 1);
}
