/*
 * Drives keyboard focus over real buttons on a test canvas and checks which button is focused or
 * clicked. Key presses go through the shared Input instance and world steps, as a player's would,
 * and the results are read from the navigator or from click counters. The layouts put elements
 * over one another on purpose, because a button hidden from taps must also be out of reach of the
 * keys.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiBot.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class FocusTest : public UiTest {
protected:
    // The base set-up has to come first, as the navigator is added to the canvas object.
    void SetUp() override {
        UiTest::SetUp();
        nav = &canvasGo->AddComponent<FocusNavigator>();
    }
    // The listener keeps a reference to the counter, so the counter must live as long as the
    // button can be clicked.
    Button& MakeButton(const std::string& name, Vector2 pos, int& clicks) {
        auto& b = ImageElement(name, {120, 80}, pos).gameObject().AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // Plays a full press and release over two frames. BeginFrame after each step ends that frame's
    // key edges, and the release lets the same key count as a new press next time, as the repeated
    // Tabs below need. The name hides the enum, hence Engine::Key in the parameter; Key::Tab still
    // works in calls because a name before :: is looked up only among types and namespaces.
    void Key(Engine::Key k) {
        Input::Instance().SetKey(k, true);
        world.Step(1.0f / 60);
        Input::Instance().BeginFrame();
        Input::Instance().SetKey(k, false);
        world.Step(1.0f / 60);
        Input::Instance().BeginFrame();
    }
    FocusNavigator* nav = nullptr;
};

}  // namespace

TEST_F(FocusTest, TabArrowsAndEnterReachOnlyWhatATapWould) {
    int a = 0, b = 0, c = 0, covered = 0;
    Button& topLeft = MakeButton("A", {-200, 300}, a);
    Button& topRight = MakeButton("B", {200, 300}, b);
    Button& below = MakeButton("C", {-200, -100}, c);
    MakeButton("Covered", {200, -300}, covered);
    // Spans 50 to 350 across and -450 to -150 up, so the 120 x 80 button at the same centre lies
    // wholly beneath it.
    ImageElement("Popup", {300, 300}, {200, -300});  // over the last button, taking its taps
    UiBot::Step(world, 1);

    Key(Key::Tab);
    EXPECT_EQ(nav->focused(), &topLeft);
    EXPECT_TRUE(nav->ringShown());
    Key(Key::Tab);
    EXPECT_EQ(nav->focused(), &topRight);
    Key(Key::Tab);
    EXPECT_EQ(nav->focused(), &below);
    Key(Key::Tab);  // the covered button is skipped: round to the first
    EXPECT_EQ(nav->focused(), &topLeft);
    Key(Key::Right);
    EXPECT_EQ(nav->focused(), &topRight);
    Key(Key::Down);  // nothing reachable straight below B but C, further left
    EXPECT_EQ(nav->focused(), &below);
    Key(Key::Enter);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(covered, 0);
    // A tap hides the ring.
    UiBot::ClickAt({5, 5});
    // The click at an empty spot is only taken up when the world steps.
    world.Step(1.0f / 60);
    EXPECT_FALSE(nav->ringShown());
}

TEST_F(FocusTest, EscapePressesTheTopMostBackButton) {
    int back = 0, close = 0;
    MakeButton("Back", {-250, 500}, back).gameObject().AddComponent<EscapeButton>();
    UiBot::Step(world, 1);
    Key(Key::Escape);
    EXPECT_EQ(back, 1);
    // A pop-up with its own close button covers the screen.
    auto& popup = ImageElement("Popup", {720, 1280});
    // As a child of the pop-up it lies above it and can be reached, while "Back" is covered.
    auto& closeButton = ImageElement("Close", {120, 80}, {0, -200}, &popup.gameObject())
                            .gameObject()
                            .AddComponent<Button>();
    closeButton.onClick.AddListener([&close] { ++close; });
    closeButton.gameObject().AddComponent<EscapeButton>();
    UiBot::Step(world, 1);
    Key(Key::Escape);
    EXPECT_EQ(close, 1);
    // One Escape presses one button: the earlier count must not rise.
    EXPECT_EQ(back, 1);
}

TEST_F(FocusTest, ArrowsSteerAShownJoystickNotTheFocus) {
    int a = 0, b = 0;
    Button& left = MakeButton("A", {-200, 0}, a);
    // Level with A and to its right, so the Right key would have somewhere to move the focus if
    // the stick did not take it.
    MakeButton("B", {200, 0}, b);
    Element("Stick", {300, 300}, {0, -400}).gameObject().AddComponent<Joystick>();
    UiBot::Step(world, 1);
    // Tab still moves the focus while a joystick is shown; only the arrows go to the stick.
    Key(Key::Tab);
    ASSERT_EQ(nav->focused(), &left);
    Key(Key::Right);
    EXPECT_EQ(nav->focused(), &left);
}
