/*
 * Checks scene props and the parameter sheet on a bare Engine::World with objects built by hand.
 * The prop tests attach the component, set up its fields or children, step once so that Start
 * runs, and then trigger it or let time pass. Time advances in fixed frames of 1/60 second, which
 * makes angles and heights predictable. The parameter test follows one shared instance from
 * absent, to loaded, to destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "match/BridgeComp.h"
#include "match/DoorComp.h"
#include "match/Parameters.h"
#include "match/ZhuanZhuanComp.h"

namespace Tovu {
namespace {

constexpr float kFrame = 1.0f / 60;

// Adding 0.5 before the cast rounds to the nearest frame count, so 0.8 seconds gives 48 steps even
// if the product lands just below 48.
void StepSeconds(Engine::World& w, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
        w.Step(kFrame);
}

TEST(BridgeComp, FlipsOnlyFromTheEndThatIsUpAndMovesItsBlockers) {
    Engine::World w;
    auto& root = w.CreateObject("Bridge");
    auto& bridge = root.AddComponent<BridgeComp>();
    // The parts are wired up before the first step because Start already hides some of them and
    // tilts the deck.
    auto make = [&](const char* name) { return &w.CreateObject(name, &root.transform()); };
    bridge.deck = make("Deck");
    bridge.deck1 = make("Deck1");
    bridge.deck2 = make("Deck2");
    bridge.ground = make("Ground");
    bridge.obstacle1 = make("Obstacle1");
    bridge.obstacle2 = make("Obstacle2");
    w.Step(kFrame);  // Start: decorations hidden, state 1 applied
    EXPECT_FALSE(bridge.deck1->activeSelf());
    EXPECT_FALSE(bridge.deck2->activeSelf());
    EXPECT_FALSE(bridge.ground->activeSelf());
    EXPECT_TRUE(bridge.deck->activeSelf());
    EXPECT_EQ(bridge.state, 1);
    EXPECT_TRUE(bridge.obstacle1->activeSelf());
    EXPECT_FALSE(bridge.obstacle2->activeSelf());
    // DeltaAngle compares by the shortest turn, so a tilt stored as 350 degrees still counts as
    // -10.
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(0, bridge.deck->transform().localEulerAngles().z), -10,
                1e-3);

    // The rows run in order on one bridge, each starting from the state the last one left. From
    // state 1, trigger 1 does nothing and 2 flips; a repeated 2 does nothing and 1 flips back; 3
    // and 0 are ignored.
    struct Case {
        int trigger;
        int stateAfter;
    } cases[] = {{1, 1}, {2, 2}, {2, 2}, {1, 1}, {3, 1}, {0, 1}};
    for (const Case& c : cases) {
        bridge.OnBridgeTrigger(c.trigger);
        EXPECT_EQ(bridge.state, c.stateAfter) << "trigger " << c.trigger;
        EXPECT_EQ(bridge.obstacle1->activeSelf(), c.stateAfter == 1);
        EXPECT_EQ(bridge.obstacle2->activeSelf(), c.stateAfter != 1);
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(0, bridge.deck->transform().localEulerAngles().z),
                    c.stateAfter == 1 ? -10 : 10, 1e-3);
    }
}

TEST(DoorComp, LowersTheLeafOverOneAndAHalfSecondsThenHidesIt) {
    Engine::World w;
    auto& gate = w.CreateObject("Gate");
    auto& door = gate.AddComponent<DoorComp>();
    auto& leaf = w.CreateObject("Model", &gate.transform());
    leaf.transform().SetLocalPosition({0, 1, 0});
    w.Step(kFrame);
    door.OpenDoor();
    // Half of the opening time. The bounds are loose on purpose, so they hold for any easing
    // between 1 and -1.5.
    StepSeconds(w, 0.75f);
    const float mid = leaf.transform().position().y;
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, -1.5f);
    EXPECT_TRUE(leaf.activeSelf());
    // The total is now 1.55 seconds, just past the 1.5 the leaf needs.
    StepSeconds(w, 0.8f);
    EXPECT_NEAR(leaf.transform().position().y, -1.5f, 1e-3);
    EXPECT_FALSE(leaf.activeSelf());
}

TEST(ZhuanZhuanComp, TurnsByItsAngleEveryPeriodAndKeepsGoing) {
    Engine::World w;
    auto& go = w.CreateObject("Spinner");
    auto& spin = go.AddComponent<ZhuanZhuanComp>();
    spin.endAngle = 90;
    spin.rotateTime = 2;
    w.Step(kFrame);
    StepSeconds(w, 1.0f);
    // 90 degrees in 2 seconds is 45 per second. The tolerance also covers the extra first frame,
    // worth 0.75 degrees.
    EXPECT_NEAR(go.transform().localEulerAngles().y, 45, 1.5);
    StepSeconds(w, 2.0f);  // a second loop continues from where the first ended
    EXPECT_NEAR(go.transform().localEulerAngles().y, 135, 1.5);
}

TEST(Parameters, DefaultsWithoutASheetAndTheSceneValuesWithOne) {
    // No sheet exists yet, so Get falls back to the built-in defaults while Instance stays null.
    EXPECT_EQ(Parameters::Instance(), nullptr);
    EXPECT_FLOAT_EQ(Parameters::Get().killDis, 1.5f);
    EXPECT_FLOAT_EQ(Parameters::Get().maxItem, 6);
    Engine::World w;
    auto& go = w.CreateObject("Parameters");
    auto& p = go.AddComponent<Parameters>();
    // The sheet names three fields, one of them with text where a number belongs.
    Engine::Json fields = {{"killDis", 2.0}, {"H5AddSpeed", 40}, {"minItem", "four"}};
    Engine::FieldReader reader(fields, "test");
    p.Load(reader);
    EXPECT_EQ(Parameters::Instance(), &p);
    EXPECT_FLOAT_EQ(Parameters::Get().killDis, 2.0f);
    EXPECT_FLOAT_EQ(Parameters::Get().H5AddSpeed, 40);
    EXPECT_FLOAT_EQ(Parameters::Get().minItem, 4);  // a bad value keeps the default
    w.Destroy(go);
    // Destroying the sheet must also clear the shared pointer, or Instance would lead to a dead
    // object.
    w.Step(kFrame);
    EXPECT_EQ(Parameters::Instance(), nullptr);
}

}  // namespace
}  // namespace Tovu
