/*
 * Drives the touch controls and the follow camera in a small simulated world. Touch calls on
 * MoveComp set its movement state; stepping the world turns that state into motion, and the result
 * is read back from the transform, the rigid body and the animation name. Each touch sequence
 * comes after one world step, and each test builds its own CharWorld, so nothing carries over. The
 * camera test instead resets its rig to the origin and steps the world at chosen frame lengths.
 */
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "match/CameraTopDown.h"

#include "CharacterTestWorld.h"

using namespace CharTest;

namespace {

// Distance the player's survivor covers in one second of a held pull of the given handle offset.
float Travel(Vector2 handle) {
    // A fresh world per call, so two pulls that are compared start from the same state.
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    w.Step();
    MoveComp& m = *s.moveComp;
    m.OnTouchDown();
    // The pull is reported once and then held: the move has to go on through the whole second
    // without further touch calls.
    m.OnTouchMove({3, 1, handle.x, handle.y});
    Vector3 start = s.transform().position();
    w.Run(1.0f);
    return FlatDistance(start, s.transform().position());
}

}  // namespace

TEST(MoveComp, SpeedDoesNotDependOnHowFarTheHandleIsPulled) {
    // The offsets differ by a factor of five, so a speed that scaled with the pull would miss the
    // 0.02 tolerance by far.
    float shortPull = Travel({0.2f, 0});
    float longPull = Travel({1, 0});
    EXPECT_NEAR(shortPull, longPull, 0.02f);
    // This world is used just to read the speeds. Travel runs for one second, so its distance
    // equals the speed in units per second.
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    EXPECT_NEAR(longPull, s.moveBaseSpeed * w.params->AIMoveSpeed, 0.1f);
}

TEST(MoveComp, HandleOffsetMapsToTheGroundAndTheCharacterFacesItsWay) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    w.Step();
    MoveComp& m = *s.moveComp;
    m.OnTouchDown();
    m.OnTouchMove({0, 0, 0, 0.5f});  // screen up
    // An offset of 0.5 still gives a direction of length 1: handle y becomes world z and the
    // pull's length is dropped.
    EXPECT_EQ(m.moveDirection, Vector3(0, 0, 1));
    m.OnTouchMove({0, 0, -0.3f, 0});  // screen left
    EXPECT_EQ(m.moveDirection, Vector3(-1, 0, 0));
    w.Run(0.5f);
    EXPECT_LT(s.transform().position().x, -1.0f);
    EXPECT_NEAR(s.transform().forward().x, -1, 1e-3);
}

TEST(MoveComp, ATouchWhileFrozenKeepsInMoveSoReleasingStartsTheMoveWithoutANewTouch) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    w.Step();
    MoveComp& m = *s.moveComp;
    // Idle is set by hand because a touch normally switches to Run; the name then shows whether
    // the frozen touch changed it.
    s.PlayAnim("Idle");
    m.isStopMove = true;
    m.OnTouchDown();
    m.OnTouchMove({0, 0, 1, 0});
    EXPECT_TRUE(m.inMove);
    EXPECT_EQ(s.stateName, "Idle");  // no animation change while frozen
    w.Run(0.5f);
    EXPECT_NEAR(s.transform().position().x, 0, 1e-3);
    // Clearing the flag is enough to start moving, because inMove stayed set from the earlier
    // touch.
    m.isStopMove = false;
    w.Run(0.5f);
    EXPECT_GT(s.transform().position().x, 1.0f);
    EXPECT_EQ(s.stateName, "Idle");
}

TEST(MoveComp, ReleasingStopsAllDriftAndPlaysIdle) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    w.Step();
    MoveComp& m = *s.moveComp;
    m.OnTouchDown();
    EXPECT_EQ(s.stateName, "Run");
    // Both velocities are planted here and no step follows before the check, so it is OnTouchUp
    // itself that zeroes them, not friction or damping.
    s.rigidBody->SetVelocity({2, 0, 1});
    s.rigidBody->SetAngularVelocity({0, 3, 0});
    m.OnTouchUp();
    EXPECT_FALSE(m.inMove);
    EXPECT_EQ(s.stateName, "Idle");
    EXPECT_EQ(s.rigidBody->velocity(), Vector3(0));
    EXPECT_EQ(s.rigidBody->angularVelocity(), Vector3(0));
}

TEST(MoveComp, WallsStopThePlayer) {
    CharWorld w;
    // The wall is 0.5 thick around z = 3, so its near face lies at 2.75. The lower bound of 2
    // proves that the player really walked up to it.
    w.Wall("Wall", {0, 0, 3}, {8, 2, 0.5f});
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    w.Step();
    s.moveComp->OnTouchDown();
    s.moveComp->OnTouchMove({0, 0, 0, 1});
    w.Run(3.0f);
    EXPECT_LT(s.transform().position().z, 2.75f);
    EXPECT_GT(s.transform().position().z, 2.0f);
}

TEST(MoveComp, TheFirstTouchInLevelOneSendsGuideStepOneOnce) {
    // Zero wins means level one, where the guide is sent; with three wins the same touches must
    // send nothing.
    for (int wins : {0, 3}) {
        CharWorld w(wins);
        MsgSpy guide(MsgType::GuideStep);
        SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
        w.Step();
        s.moveComp->OnTouchDown();
        s.moveComp->OnTouchUp();
        // A second touch would add a second message if the step were not limited to the first one.
        s.moveComp->OnTouchDown();
        if (wins == 0) {
            ASSERT_EQ(guide.got.size(), 1u);
            EXPECT_EQ(guide.got[0].GetInt(0), 1);
        } else {
            EXPECT_TRUE(guide.got.empty());
        }
    }
}

TEST(MoveComp, TheHitmanIsDrivenTheSameWay) {
    CharWorld w;
    HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, true);
    w.Step();
    MoveComp& m = *h.moveComp;
    EXPECT_FLOAT_EQ(m.moveSpeed, h.moveBaseSpeed * w.params->AIMoveSpeed);
    m.OnTouchDown();
    m.OnTouchMove({0, 0, 0.7f, 0});
    w.Run(1.0f);
    // The 0.7 pull does not scale the speed, so one second covers moveSpeed units.
    EXPECT_NEAR(h.transform().position().x, m.moveSpeed, 0.15f);
    m.OnTouchUp();
    EXPECT_EQ(h.stateName, "Idle");
}

TEST(CameraTopDown, FollowsAtTheSamePaceAtAnyFrameRateOnlyDuringTheHunt) {
    CharWorld w;
    SurvivorComp& s = w.Survivor(1, {0, 0, 0}, true);
    GameObject* rig = Instantiate(Tmpl("templates/Match/CameraRig"));
    auto* cam = rig->GetComponent<CameraTopDown>();
    ASSERT_NE(cam, nullptr);
    // The rig's values come from its template; the close-ups keep their defaults.
    const Vector3 offset = cam->offsetPos;
    EXPECT_GT(offset.y, 10.0f);
    EXPECT_LT(offset.z, 0.0f);
    EXPECT_NEAR(rig->transform().eulerAngles().x, cam->pitch, 1e-2);
    const Vector3 at = s.transform().position();
    EXPECT_EQ(cam->CameraTransfromTo(s.transform()), at + offset);
    EXPECT_EQ(cam->CameraWinLoseTransfromTo(s.transform()), at + Vector3(0, 4, -3.7f));
    EXPECT_EQ(cam->SurvivorCameraTransfromTo(s.transform()), at + Vector3(0, 2.4f, -3.9f));
    // Init comes after the offset checks, which need no target to follow, and before the steps,
    // which do.
    cam->Init(s.gameObject(), *w.gp);
    // Half a second at 60 and at 20 frames per second closes the same share of the way:
    // 1 - e^(-sharpness * 0.5); at 60 frames per second one frame is the old 10 %.
    const float share = 1 - std::exp(-cam->followSharpness * 0.5f);
    // This makes 30 steps of 1/60 or 10 steps of 1/20. The rig restarts at the origin, so its
    // position afterwards is the share of the offset it has covered.
    for (int fps : {60, 20}) {
        rig->transform().SetPosition({0, 0, 0});
        for (int i = 0; i < fps / 2; ++i)
            w.world.Step(1.0f / static_cast<float>(fps));
        EXPECT_NEAR(rig->transform().position().y, offset.y * share, 1e-2) << fps;
        EXPECT_NEAR(rig->transform().position().z, offset.z * share, 1e-2) << fps;
    }
    rig->transform().SetPosition({0, 0, 0});
    w.world.Step(1.0f / 60);
    // A first frame of 10 % ties followSharpness to about 6.3, since 1 - e^(-6.32 / 60) is 0.1.
    EXPECT_NEAR(rig->transform().position().y, offset.y * 0.1f, 1e-3);
    w.gp->gameState = GamePlayComp::STATE::DOOR_OPEN;
    // The rig is still about 90 % of the way from its target here, so following that had not
    // stopped would show at once.
    Vector3 held = rig->transform().position();
    w.Step(5);
    EXPECT_EQ(rig->transform().position(), held);
}
