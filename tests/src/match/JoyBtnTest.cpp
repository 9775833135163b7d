/*
 * Drives the on-screen joystick through a UI world and checks its three modes: a base that stays
 * put, one that appears under the finger and one that trails it. Make builds the widget tree,
 * loads the component from JSON and runs a frame; after that Pointer feeds one touch event per
 * frame and the tests read back the base's position and visibility. The last test adds a moving
 * character to check that touches on the joystick reach it.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiBot.h"
#include "engine/ui/UiFixture.h"
#include "match/JoyBtn.h"
#include "match/MoveComp.h"

using namespace Engine;
using namespace Engine::UI;
using Tovu::JoyBtn;
using Tovu::JoystickType;

// The match joystick: a touch area over the lower half of the screen, with the base (and its
// handle) inside it at (0, -360) from the centre: (360, 1000) in top-left screen pixels.
class JoyBtnTest : public UiTest {
protected:
    void Make(JoystickType type, float threshold = 1) {
        auto& area = ImageElement("JoyArea", {720, 640}, {0, -320});
        auto& base = ImageElement("Base", {200, 200}, {0, -40}, &area.gameObject());
        ImageElement("Handle", {80, 80}, {}, &base.gameObject());
        // The threshold is written negated: a test that passes 0.5 loads -0.5 and expects 0.5
        // back, so loading has to keep the absolute value.
        Json def = {{"background", "Base"},
                    {"handle", "Base/Handle"},
                    {"joystickType", static_cast<int>(type)},
                    {"moveThreshold", -threshold}};
        FieldReader f(def, "test");
        joy = &area.gameObject().AddComponent<JoyBtn>();
        joy->Load(f);
        // Loading leaves the background and handle as pending paths, so they are resolved below
        // the area here, before the first frame needs them.
        for (auto& r : f.pendingRefs())
            r.assign(&area.gameObject().transform().Find(r.path)->gameObject());
        baseGo = &base.gameObject();
        UiBot::Step(world);
    }
    Vector2 BasePos() const { return joy->background()->anchoredPosition(); }
    void Pointer(PointerPhase phase, Vector2 at) {
        // The event is queued first and handled in the frame that follows, so a test can check the
        // outcome as soon as this returns.
        Input::Instance().PushPointer({0, phase, at});
        UiBot::Step(world);
    }

    JoyBtn* joy = nullptr;
    GameObject* baseGo = nullptr;
};

TEST_F(JoyBtnTest, RegistersItselfAndKeepsTheAbsoluteThreshold) {
    Make(JoystickType::Fixed, 0.5f);
    EXPECT_EQ(JoyBtn::Instance(), joy);
    EXPECT_FLOAT_EQ(joy->moveThreshold(), 0.5f);
    joy->SetMoveThreshold(-2);
    EXPECT_FLOAT_EQ(joy->moveThreshold(), 2);
}

TEST_F(JoyBtnTest, FixedNeverMovesTheBase) {
    Make(JoystickType::Fixed);
    Vector2 home = BasePos();
    EXPECT_EQ(joy->fixedPosition, home);
    EXPECT_TRUE(baseGo->activeSelf());
    Pointer(PointerPhase::Down, {300, 1000});
    Pointer(PointerPhase::Move, {600, 1000});
    EXPECT_EQ(BasePos(), home);
    Pointer(PointerPhase::Up, {600, 1000});
    EXPECT_TRUE(baseGo->activeSelf());
    EXPECT_EQ(BasePos(), home);
}

TEST_F(JoyBtnTest, FloatingShowsTheBaseWhereTheFingerLandsAndHidesItAfter) {
    Make(JoystickType::Floating);
    EXPECT_FALSE(baseGo->activeSelf());
    int downs = 0, ups = 0;
    joy->onTouchDown.AddListener([&] { ++downs; });
    joy->onTouchUp.AddListener([&] { ++ups; });
    Pointer(PointerPhase::Down, {200, 1100});
    EXPECT_TRUE(baseGo->activeSelf());
    EXPECT_EQ(downs, 1);
    Vector2 landed = BasePos();
    // 160 px left of and 100 px below the home position.
    EXPECT_NEAR(landed.x - joy->fixedPosition.x, -160, 1);
    // Screen y grows downwards but anchored y grows upwards, so going from 1000 to 1100 on screen
    // comes out as -100.
    EXPECT_NEAR(landed.y - joy->fixedPosition.y, -100, 1);
    Pointer(PointerPhase::Move, {600, 1100});  // far beyond the rim
    EXPECT_EQ(BasePos(), landed);
    Pointer(PointerPhase::Up, {600, 1100});
    EXPECT_FALSE(baseGo->activeSelf());
    EXPECT_EQ(ups, 1);
}

TEST_F(JoyBtnTest, DynamicBaseTrailsAFingerPulledBeyondTheThreshold) {
    Make(JoystickType::Dynamic, 1);
    Pointer(PointerPhase::Down, {360, 1000});
    Vector2 landed = BasePos();
    Pointer(PointerPhase::Move, {410, 1000});  // half a radius: inside
    EXPECT_EQ(BasePos(), landed);
    Pointer(PointerPhase::Move, {660, 1000});  // three radii right: the base follows by two
    // The base is 200 wide, so its radius is 100: the finger is 300 px out, the threshold allows 1
    // * 100, and the base makes up the other 200.
    EXPECT_NEAR(BasePos().x - landed.x, 200, 1);
    EXPECT_NEAR(BasePos().y, landed.y, 1e-3f);
}

TEST_F(JoyBtnTest, SetModeFixedPutsTheBaseBackAndShowsIt) {
    Make(JoystickType::Floating);
    Pointer(PointerPhase::Down, {100, 900});
    Pointer(PointerPhase::Up, {100, 900});
    joy->SetMode(JoystickType::Fixed);
    EXPECT_TRUE(baseGo->activeSelf());
    EXPECT_EQ(BasePos(), joy->fixedPosition);
}

TEST_F(JoyBtnTest, APlayerCharacterMadeBeforeTheHudStillListensToItsJoystick) {
    auto& go = world.CreateObject("Player");
    auto& move = go.AddComponent<Tovu::MoveComp>();
    UiBot::Step(world);  // the character starts with no joystick on screen
    Make(JoystickType::Floating);
    // The character has already run a frame without a joystick, so it has to pick this one up
    // later; the extra frame gives it the chance.
    UiBot::Step(world);
    Pointer(PointerPhase::Down, {360, 1000});
    EXPECT_TRUE(move.inMove);
    Pointer(PointerPhase::Move, {360, 900});
    // Dragging 100 px up the screen, from y 1000 to 900, becomes movement along world +z.
    EXPECT_NEAR(move.moveDirection.z, 1, 1e-4f);
    Pointer(PointerPhase::Up, {360, 900});
    EXPECT_FALSE(move.inMove);
}
