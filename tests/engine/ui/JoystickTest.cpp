#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiBot.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// What a movement component hears from the joystick.
struct Journal {
    int downs = 0, ups = 0;
    std::vector<Vector4> moves;
};
}  // namespace

class JoystickTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A 200 x 200 base in the lower half: centre at (360, 1000) top-left pixels.
        auto& base = ImageElement("Joystick", {200, 200}, {0, -360});
        auto& handle = ImageElement("Handle", {80, 80}, {}, &base.gameObject());
        joy = &base.gameObject().AddComponent<Joystick>();
        joy->deadZone = 0.1f;
        joy->Awake();  // takes its own object as the base
        joyHandle = &handle.rectTransform();
        SetHandle();
        joy->onTouchDown.AddListener([this] { ++j.downs; });
        joy->onTouchUp.AddListener([this] { ++j.ups; });
        joy->onTouchMove.AddListener([this](Vector4 v) { j.moves.push_back(v); });
        UiBot::Step(world);
    }
    void SetHandle();
    Joystick* joy = nullptr;
    RectTransform* joyHandle = nullptr;
    Journal j;
};

// The handle is wired as a template would through its field.
void JoystickTest::SetHandle() {
    Json def = {{"handle", "Handle"}};
    FieldReader f(def, "test");
    joy->Load(f);
    for (auto& r : f.pendingRefs())
        r.assign(&joyHandle->gameObject());
}

TEST_F(JoystickTest, MouseDragRaisesDownMovesWithHandleOffsetAndUp) {
    auto& in = Input::Instance();
    in.PushPointer({0, PointerPhase::Down, {360, 1000}});
    UiBot::Step(world);
    EXPECT_EQ(j.downs, 1);
    in.PushPointer({0, PointerPhase::Move, {410, 1000}});  // half a radius right
    UiBot::Step(world);
    ASSERT_FALSE(j.moves.empty());
    Vector4 m = j.moves.back();
    EXPECT_NEAR(m.x, 50, 1e-3f);  // finger movement in pixels
    EXPECT_NEAR(m.y, 0, 1e-3f);
    EXPECT_NEAR(m.z, 0.5f, 1e-3f);  // handle offset in base radii
    EXPECT_NEAR(m.w, 0, 1e-3f);
    EXPECT_NEAR(joyHandle->anchoredPosition().x, 50, 1e-3f);

    in.PushPointer({0, PointerPhase::Move, {360, 700}});  // far above: clamped to the rim
    UiBot::Step(world);
    m = j.moves.back();
    EXPECT_NEAR(m.y, 300, 1e-3f);  // up on screen is positive y
    EXPECT_NEAR(m.z, 0, 1e-3f);
    EXPECT_NEAR(m.w, 1, 1e-3f);

    in.PushPointer({0, PointerPhase::Move, {365, 1000}});  // inside the dead zone
    UiBot::Step(world);
    EXPECT_EQ(j.moves.back().z, 0);
    EXPECT_EQ(j.moves.back().w, 0);

    in.PushPointer({0, PointerPhase::Up, {365, 1000}});
    UiBot::Step(world);
    EXPECT_EQ(j.ups, 1);
    EXPECT_EQ(joy->input(), Vector2(0, 0));
    EXPECT_EQ(joyHandle->anchoredPosition(), Vector2(0, 0));
}

TEST_F(JoystickTest, KeysDriveTheSameThreeEvents) {
    auto& in = Input::Instance();
    in.SetKey(Key::W, true);
    UiBot::Step(world);
    EXPECT_EQ(j.downs, 1);
    ASSERT_EQ(j.moves.size(), 1u);
    EXPECT_EQ(j.moves.back(), Vector4(0, 0, 0, 1));
    UiBot::Step(world, 3);  // held: no new events until the direction changes
    EXPECT_EQ(j.moves.size(), 1u);
    in.SetKey(Key::Right, true);
    UiBot::Step(world);
    ASSERT_EQ(j.moves.size(), 2u);
    EXPECT_NEAR(j.moves.back().z, 0.7071f, 1e-3f);
    EXPECT_NEAR(j.moves.back().w, 0.7071f, 1e-3f);
    in.SetKey(Key::W, false);
    in.SetKey(Key::Right, false);
    UiBot::Step(world);
    EXPECT_EQ(j.ups, 1);
    EXPECT_EQ(j.downs, 1);
}

TEST_F(JoystickTest, GamepadStickDrivesItAndAFingerTakesOver) {
    auto& in = Input::Instance();
    in.SetGamepadConnected(true);
    in.SetGamepadAxis(GamepadAxis::LeftX, 0.1f);  // resting stick noise
    UiBot::Step(world);
    EXPECT_EQ(j.downs, 0);
    in.SetGamepadAxis(GamepadAxis::LeftX, -1.0f);
    in.SetGamepadAxis(GamepadAxis::LeftY, 0.0f);
    UiBot::Step(world);
    EXPECT_EQ(j.downs, 1);
    ASSERT_FALSE(j.moves.empty());
    EXPECT_NEAR(j.moves.back().z, -1, 1e-3f);
    in.SetGamepadAxis(GamepadAxis::LeftX, 0);
    in.SetGamepadAxis(GamepadAxis::LeftY, 1.0f);  // SDL: down is positive
    UiBot::Step(world);
    EXPECT_NEAR(j.moves.back().w, -1, 1e-3f);

    // A finger landing while the stick is held continues the same touch.
    in.PushPointer({0, PointerPhase::Down, {360, 1000}});
    UiBot::Step(world);
    EXPECT_EQ(j.downs, 1);
    in.SetGamepadAxis(GamepadAxis::LeftY, 0);
    in.PushPointer({0, PointerPhase::Up, {360, 1000}});
    UiBot::Step(world);
    EXPECT_EQ(j.ups, 1);
}

namespace {
// A stick whose base appears under the finger and trails it past the rim, as the match's
// floating and dynamic modes do, built only on the joystick's hooks.
class TrailingStick : public Joystick {
public:
    void OnPointerDown(PointerEventData& e) override {
        background()->SetAnchoredPosition(ScreenToAnchored(e.position));
        Joystick::OnPointerDown(e);
    }
    float moveThreshold = 1;

protected:
    void HandleInput(float magnitude, Vector2 normalised, Vector2 radius) override {
        if (magnitude > moveThreshold)
            background()->SetAnchoredPosition(background()->anchoredPosition() +
                                              normalised * (magnitude - moveThreshold) * radius);
        Joystick::HandleInput(magnitude, normalised, radius);
    }
};
}  // namespace

TEST_F(UiTest, JoystickHooksLetTheBaseFollowTheFinger) {
    auto& zone = ImageElement("Zone", {720, 600}, {0, -340});
    auto& base = Element("Base", {200, 200}, {0, 0}, &zone.gameObject());
    Element("Handle", {80, 80}, {}, &base.gameObject());
    auto& stick = zone.gameObject().AddComponent<TrailingStick>();
    Json def = {{"background", "Base"}, {"handle", "Base/Handle"}};
    FieldReader f(def, "test");
    stick.Load(f);
    for (auto& r : f.pendingRefs())
        r.assign(&zone.transform().Find(r.path)->gameObject());
    UiBot::Step(world);

    auto& in = Input::Instance();
    in.PushPointer({1, PointerPhase::Down, {200, 1000}});  // a finger left of the base
    UiBot::Step(world);
    EXPECT_NEAR(base.ScreenCenterTopLeft().x, 200, 1e-3f);
    EXPECT_NEAR(base.ScreenCenterTopLeft().y, 1000, 1e-3f);
    in.PushPointer({1, PointerPhase::Move, {200 + 300, 1000}});  // three radii to the right
    UiBot::Step(world);
    // The base has moved so the finger sits on its rim, and the input is full right.
    EXPECT_NEAR(base.ScreenCenterTopLeft().x, 400, 1e-3f);
    EXPECT_NEAR(stick.input().x, 1, 1e-4f);
    in.PushPointer({1, PointerPhase::Up, {500, 1000}});
    UiBot::Step(world);
    EXPECT_FALSE(stick.held());
}
