/*
 * Checks the hitman's view cone and his attack in a CharWorld. The cone tests compare the fan's
 * mesh, colour and sight result with geometry worked out by hand or with raycasts made in the
 * test. The attack tests place a survivor within reach, set its hit points directly and run the
 * match for a set time, then read the states of both characters and of the controller. Characters
 * are placed first and their fields overridden before the first step, so that the frames under
 * test already see the changed values.
 */
#include "engine/render/MeshRenderer.h"

#include "CharacterTestWorld.h"

using namespace CharTest;

// The first half runs without a step, so the fan must be complete as soon as Hitman() returns.
TEST(HitmanCone, MeshIsAFanOfTwoAngleRaysPlusOneAndAnOddAngleShiftsByHalfADegree) {
    CharWorld w;
    HitmanComp& h = w.Hitman(1, {0, 0, -10}, 0, false);
    ASSERT_EQ(h.angle, 70);  // HitmanLevel, character 1
    // Rays are half a degree apart, so 70 degrees take 141 of them; the centre vertex makes 142.
    EXPECT_EQ(h.scanVector3s.size(), 2u * 70 + 2);
    EXPECT_EQ(h.scanUVs.size(), h.scanVector3s.size());
    // The 141 rim points leave 140 gaps, one triangle each, hence 420 indices.
    EXPECT_EQ(h.scanIndexs.size(), 3u * 2 * 70);
    EXPECT_EQ(h.scanVector3s[0], Vector3(0, 0.2f, 0));
    // Triangles (0, i-1, i) for i = 2 .. 2·angle + 1.
    EXPECT_EQ(h.scanIndexs[0], 0u);
    // Index 0 is the centre and the rim starts at 1, so the first triangle is 0, 1, 2 and the last
    // one ends at 141.
    EXPECT_EQ(h.scanIndexs[1], 1u);
    EXPECT_EQ(h.scanIndexs[2], 2u);
    EXPECT_EQ(h.scanIndexs.back(), 2u * 70 + 1);
    // First and last rim vertex at -35° and +35°, scanRadius away.
    auto deg = [](const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; };
    // Rim vertex i lies at -35 + (i - 1) / 2 degrees, which gives +35 for i = 141.
    EXPECT_NEAR(deg(h.scanVector3s[1]), -35, 1e-3);
    EXPECT_NEAR(deg(h.scanVector3s.back()), 35, 1e-3);
    EXPECT_NEAR(glm::length(h.scanVector3s[1]), h.scanRadius, 1e-4);

    // With 61 degrees the halving is integral: the fan spans -30 .. +31.
    h.angle = 61;
    h.scanRadius = 4;
    w.Step();  // the cone rebuilds for the new size on its next frame
    ASSERT_EQ(h.scanVector3s.size(), 2u * 61 + 2);
    // 61 / 2 is 30 in integers, so the 123 rays start at -30 and the last is at -30 + 122 / 2 =
    // 31.
    EXPECT_NEAR(deg(h.scanVector3s[1]), -30, 1e-3);
    EXPECT_NEAR(deg(h.scanVector3s.back()), 31, 1e-3);
}

// Walks one hitman through three stages: not yet stepped, survivor in the open, survivor behind a
// wall. The cone's colour must follow the sight result each time.
TEST(HitmanCone, SeesASurvivorInTheOpenButNotBehindAWallAndWallsCutTheCone) {
    CharWorld w;
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, false);
    SurvivorComp& s = w.Survivor(1, {0, 0, 4}, false);
    auto emission = [&] {
        return h.scanGo->GetComponent<MeshRenderer>()->material().GetColor("_Emission");
    };
    EXPECT_EQ(emission(), HitmanComp::kNormalColor);
    w.Step(2);
    EXPECT_TRUE(h.SawSurvivorLastFrame());
    EXPECT_EQ(emission(), HitmanComp::kFindColor);
    EXPECT_EQ(s.survivorState, SurvivorState::MOVE);  // 4 m is beyond killDis

    // The wall fills z from 1.75 to 2.25 and is 6 wide, far more than the opening at that distance
    // (about 1.4 to each side), so no ray passes beside it.
    w.Wall("Wall", {0, 0, 2}, {6, 2, 0.5f});
    w.Step(2);
    EXPECT_FALSE(h.SawSurvivorLastFrame());
    // Sight must not stick: the colour goes back once the survivor is covered, though neither
    // character has moved.
    EXPECT_EQ(emission(), HitmanComp::kNormalColor);
}

// The cone casts only the rays that can reach a survivor; what it sees must be what all
// 2·angle + 1 rays see, at the edges of the opening and of the reach, and round the back of a
// fan wider than half a turn.
TEST(HitmanCone, SeesExactlyWhatEveryRayOfTheFanSees) {
    struct Case {
        int angle;
        float yaw, bearing, distance;  // the survivor relative to the hitman's facing
        bool seen;
    };
    // Cases just past an edge are seen because the survivor's collider has width. With 70 degrees
    // the last ray is at 35: at bearing 38 and 4 m the centre is about 0.2 m off that ray and is
    // hit, at 42 it is about 0.5 m off and is missed. The reach works alike: 8.2 is seen with a
    // radius of 8, 8.5 is not. An angle of 1 casts rays at 0, 0.5 and 1 degree, so bearing 2 is
    // still hit and 5 is not.
    const Case cases[] = {
        {70, 0, 0, 4, true},     {70, 0, 38, 4, true},        {70, 0, -39, 4, true},
        {70, 0, 42, 4, false},   {70, 0, -45, 4, false},      {70, 270, -30, 3, true},
        {70, 90, 0, 8.2f, true}, {70, 90, 0, 8.5f, false},    {70, 200, 170, 3, false},
        {300, 0, 148, 5, true},  {300, 0, 175, 5, false},     {300, 45, -152, 5, true},
        {359, 10, 180, 2, true}, {359, 10, -179.5f, 6, true}, {1, 30, 0, 6, true},
        {1, 30, 2, 6, true},     {1, 30, 5, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " yaw " << c.yaw << " bearing "
                                        << c.bearing << " distance " << c.distance);
        CharWorld w;
        HitmanComp& h = w.Hitman(1, {0, 0, 0}, c.yaw, false);
        // A negative reach rules out an attack, so the close cases test sight alone and no attack
        // changes either character.
        h.killDis = -1;
        h.angle = c.angle;
        h.scanRadius = 8;
        // Bearings run from +z towards +x, hence sine for x and cosine for z below.
        const float b = (c.yaw + c.bearing) * Mathf::Deg2Rad;
        SurvivorComp& s =
            w.Survivor(1, {c.distance * std::sin(b), 0, c.distance * std::cos(b)}, false);
        w.Step(2);
        // Every ray of the fan, as the cone defines them.
        const Vector3 origin = h.scanGo->transform().position();
        // Uses the same integer halving as the fan, so an odd angle shifts the rays in the same
        // way: 359 starts at -179 and ends at +180.
        const float first = h.transform().eulerAngles().y - static_cast<float>(h.angle / 2);
        bool anyRay = false;
        for (int i = 0; i < 2 * h.angle + 1; ++i) {
            const float theta = (first + 0.5f * static_cast<float>(i)) * Mathf::Deg2Rad;
            RaycastHit hit;
            // Only the nearest hit counts, so a ray stopped by something else in front does not
            // see the survivor.
            if (Physics::Raycast(origin, {std::sin(theta), 0, std::cos(theta)}, h.scanRadius,
                                 hit) &&
                hit.collider == s.capsuleCollider)
                anyRay = true;
        }
        // The table is checked against the full set of rays first, then the cone against the same
        // rays; a failure thus shows whether the expected value or the cone is off.
        EXPECT_EQ(anyRay, c.seen);
        EXPECT_EQ(h.SawSurvivorLastFrame(), anyRay);
    }
}

// Needs the player's hitman, because it checks which survivors are shown to the player.
TEST(HitmanCone, ThePlayersHitmanRevealsSeenSurvivorsAndHidesTheRestButNotTheEscaped) {
    CharWorld w;
    w.Hitman(1, {0, 0, 0}, 0, true);
    SurvivorComp& seen = w.Survivor(1, {0, 0, 4}, false);
    SurvivorComp& hidden = w.Survivor(2, {0, 0, -4}, false);  // behind the hitman
    SurvivorComp& escaped = w.Survivor(3, {6, 0, -6}, false);
    // This one also stands behind the hitman, so only its GAME_END state can keep it visible.
    escaped.survivorState = SurvivorState::GAME_END;
    // Hidden beforehand, so that a visible model at the end proves the cone revealed it.
    seen.ShowModel(false);
    w.Step(2);
    EXPECT_TRUE(seen.modelIsShow);
    EXPECT_FALSE(hidden.modelIsShow);
    EXPECT_TRUE(escaped.modelIsShow);
}

// Follows one attack from start to finish: both states change at once, the damage lands later, and
// the hitman returns to MOVE after that.
TEST(HitmanAttack, AttacksWithinKillDisAndDownsASurvivorLeftWithPointOneHitPoints) {
    CharWorld w;
    MsgSpy status(MsgType::SetPlayerStatus);
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, false);
    SurvivorComp& s = w.Survivor(1, {0, 0, 1.2f}, false);
    ASSERT_FLOAT_EQ(h.attackValue, 50);
    // One blow of 50 leaves 0.1, which already counts as down; the next test leaves 0.2 and the
    // survivor gets up.
    s.curHP = 50.1f;
    w.Step(2);
    EXPECT_EQ(h.hitmanState, HitmanState::ATTACK);
    EXPECT_EQ(s.survivorState, SurvivorState::BEATTACK);
    // Long enough for the blow to land but shorter than the attack, so the damage is read while
    // the attack is still running.
    w.Run(0.4f);
    EXPECT_NEAR(s.curHP, 0.1f, 1e-4);
    EXPECT_EQ(s.survivorState, SurvivorState::DEAD);
    EXPECT_EQ(h.killNum, 1);
    ASSERT_FALSE(status.got.empty());
    // The message carries the survivor's index first and its new status second; a downed survivor
    // is reported as 3.
    EXPECT_EQ(status.got.back().GetInt(0), s.idx);
    EXPECT_EQ(status.got.back().GetInt(1), 3);
    // The attack lasts 1.1 s; a downed survivor is never attacked again.
    w.Run(1.0f);
    EXPECT_EQ(h.hitmanState, HitmanState::MOVE);
    w.Run(2.0f);
    // The survivor still lies 1.2 m in front of the hitman, so an unchanged count shows that it
    // was passed over as a target.
    EXPECT_EQ(h.killNum, 1);
    EXPECT_EQ(h.hitmanState, HitmanState::MOVE);
    // Killing an AI survivor while the player is a survivor never ends the match.
    EXPECT_FALSE(w.gp->isGameEnd);
}

TEST(HitmanAttack, ASurvivorKeptAbovePointOneGetsUpAndABlockedOneIsNotAttacked) {
    CharWorld w;
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, false);
    SurvivorComp& s = w.Survivor(1, {0, 0, 1.2f}, false);
    s.curHP = 50.2f;
    w.Run(0.6f);
    EXPECT_NEAR(s.curHP, 0.2f, 1e-4);
    EXPECT_EQ(s.survivorState, SurvivorState::MOVE);

    // A second, separate match with its own controller; the first is not stepped again.
    CharWorld w2;
    HitmanComp& h2 = w2.Hitman(1, {0, 0, 0}, 0, false);
    SurvivorComp& s2 = w2.Survivor(1, {0, 0, 1.3f}, false);
    // The pane fills z from 0.7 to 0.8, between the hitman at 0 and the survivor at 1.3, who would
    // otherwise be in reach.
    w2.Wall("Glass", {0, 0, 0.75f}, {3, 2, 0.1f});
    w2.Run(1.0f);
    EXPECT_EQ(h2.hitmanState, HitmanState::MOVE);
    EXPECT_FLOAT_EQ(s2.curHP, s2.maxHP);
    (void)h;
}

TEST(HitmanAttack, InLevelTwoTheHitmanSeesButNeverAttacks) {
    // One win means level 2.
    CharWorld w(1);
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, false);
    // No distance is below -1, so even a survivor 1 m away is out of reach while the cone still
    // sees it.
    EXPECT_FLOAT_EQ(h.killDis, -1);
    SurvivorComp& s = w.Survivor(1, {0, 0, 1.0f}, false);
    w.Run(1.0f);
    EXPECT_TRUE(h.SawSurvivorLastFrame());
    EXPECT_EQ(h.hitmanState, HitmanState::MOVE);
    EXPECT_FLOAT_EQ(s.curHP, s.maxHP);
}

TEST(HitmanAttack, ThePlayersHitmanWinsWhenEverySurvivorIsDownOrBeingCured) {
    CharWorld w;
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, true);
    // About 14 m away and behind the hitman, so it plays no part in the attack and counts only
    // through its state.
    SurvivorComp& curing = w.Survivor(2, {10, 0, -10}, false);
    curing.survivorState = SurvivorState::IN_CURE;
    curing.curHP = 0;
    SurvivorComp& victim = w.Survivor(1, {0, 0, 1.2f}, false);
    victim.curHP = 10;
    // Still false, as the victim is standing; the blow below has to tip the balance.
    EXPECT_FALSE(w.gp->CheckAllSurvivorDead());
    w.Run(0.5f);
    EXPECT_EQ(victim.survivorState, SurvivorState::DEAD);
    EXPECT_TRUE(w.gp->CheckAllSurvivorDead());
    // The win has to come from the match itself while it runs, and it must reach the hitman's
    // state, the controller's state and the player's movement together.
    EXPECT_TRUE(w.gp->isGameEnd);
    EXPECT_EQ(h.hitmanState, HitmanState::WIN);
    EXPECT_EQ(w.gp->gameState, GamePlayComp::STATE::HITMAN_WIN);
    EXPECT_TRUE(h.moveComp->isStopMove);
}

// Same layout as the test before, but the far survivor keeps its normal state, so downing the
// victim must add a kill without ending the match.
TEST(HitmanAttack, OneSurvivorStillUpMeansNoWin) {
    CharWorld w;
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, true);
    w.Survivor(2, {10, 0, -10}, false);
    SurvivorComp& victim = w.Survivor(1, {0, 0, 1.2f}, false);
    victim.curHP = 10;
    w.Run(0.5f);
    EXPECT_EQ(victim.survivorState, SurvivorState::DEAD);
    EXPECT_FALSE(w.gp->isGameEnd);
    EXPECT_EQ(h.killNum, 1);
}
