/*
 * Drives UI the way a player would: objects are built under the canvas from templates or in code,
 * UiBot or the Input singleton feeds clicks, drags and stick moves into the world, and listeners
 * or component state show the result. The template tests also read a LogCapture, which has to
 * exist before Instantiate to see what loading reports.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBot.h"

using namespace Engine;
using namespace Engine::UI;

class UiTemplateTest : public UiTest {
protected:
    void SetUp() override {
        // Templates name their components by type string, so the types are registered before
        // anything is built.
        RegisterEngineComponents();
        UiTest::SetUp();
    }
};

TEST_F(UiTemplateTest, ShippedTemplatesLoadWithoutErrorsAndWork) {
    LogCapture log;
    GameObject* button = Instantiate("UI/Common/Button", &canvasGo->transform());
    GameObject* joystick = Instantiate("UI/Common/Joystick", &canvasGo->transform());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    auto* b = button->GetComponent<Button>();
    ASSERT_NE(b, nullptr);
    auto* img = button->GetComponent<Image>();
    ASSERT_TRUE(img && img->sprite);
    EXPECT_EQ(img->type, Image::Type::Sliced);
    EXPECT_EQ(b->target.get(), img);
    auto* label = button->transform().Find("Label")->gameObject().GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "开始");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(UiBot::ClickAndStep(world, "Canvas/Button"));
    EXPECT_EQ(clicks, 1);

    auto* j = joystick->GetComponent<Joystick>();
    ASSERT_NE(j, nullptr);
    ASSERT_NE(j->handle(), nullptr);
    ASSERT_NE(joystick->transform().Find("Base"), nullptr);
    EXPECT_EQ(&j->background()->gameObject(), &joystick->transform().Find("Base")->gameObject());
    Vector2 base;
    ASSERT_TRUE(UiBot::ScreenPointOf(world, "Canvas/Joystick/Base", base));
    Vector4 last{};
    // `last` starts at zero, so a listener that is never called fails the z check. The 300 px pull
    // is expected as -1 in z, not as -300.
    j->onTouchMove.AddListener([&](Vector4 v) { last = v; });
    UiBot::Drag(world, base, base + Vector2(-300, 0), 3);  // pulled far to the left
    EXPECT_NEAR(last.z, -1, 1e-3f);
    EXPECT_NEAR(last.w, 0, 1e-3f);
}

TEST_F(UiTemplateTest, BadFieldsAreReportedWithTheirPlaceAndKeepDefaults) {
    LogCapture log;
    Json def = Json::parse(R"({ "name": "Bad", "components": [
        { "type": "RectTransform", "sizeDelta": "wide" },
        { "type": "Image", "imageType": "Round", "fillAmount": 2 },
        { "type": "Text", "alignment": "Middle", "fontSize": 0 } ] })");
    Template t{"UI/Test/Bad", std::make_shared<const Json>(def)};
    GameObject* go = Instantiate(t, &canvasGo->transform());
    ASSERT_NE(go, nullptr);
    // A value of the wrong type is looked for by its field name, an unknown enum word by the word
    // itself. Numbers out of range are moved into range instead: fillAmount 2 and fontSize 0 both
    // end as 1.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sizeDelta"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Round"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Middle"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI/Test/Bad"));
    EXPECT_EQ(RectOf(*go)->sizeDelta, Vector2(100, 100));
    EXPECT_EQ(go->GetComponent<Image>()->type, Image::Type::Simple);
    EXPECT_EQ(go->GetComponent<Image>()->fillAmount(), 1);  // clamped into 0..1
    EXPECT_EQ(go->GetComponent<Text>()->fontSize, 1);
}

TEST_F(UiTest, ModelViewTurnsItsModelWhenDragged) {
    auto& rt = Element("Model", {300, 400});
    auto& view = rt.gameObject().AddComponent<ModelView>();
    GameObject& model = world.CreateObject("Hero");
    view.SetModel(&model);
    ASSERT_NE(view.stage(), nullptr);
    EXPECT_EQ(model.transform().parent(), &view.stage()->transform());
    EXPECT_LT(model.transform().position().y, -500);  // far from the level
    float before = model.transform().eulerAngles().y;
    // The 300 x 400 view is centred on (360, 640) and spans x 210 to 510, so both ends of this 100
    // px drag lie inside it.
    UiBot::Drag(world, {300, 640}, {400, 640}, 4);
    // DeltaAngle gives the signed shortest turn, so a wrap past 360 does no harm, but the check
    // holds only while 100 * rotateSpeed stays below 180 degrees.
    float turned = Mathf::DeltaAngle(before, model.transform().eulerAngles().y);
    EXPECT_NEAR(turned, -100 * view.rotateSpeed, 0.5f);  // right swipe turns it clockwise
    EXPECT_NEAR(view.screenRect().width, 300, 1e-3f);
    // Hiding the view hides its stage.
    rt.gameObject().SetActive(false);
    EXPECT_FALSE(view.stage()->activeSelf());
}

TEST_F(UiTest, GamepadCursorPressesWhatItPointsAt) {
    int clicks = 0;
    auto& img = ImageElement("Btn", {200, 200}, {150, 0});
    img.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    auto& in = Input::Instance();
    in.SetGamepadConnected(true);
    in.SetGamepadAxis(GamepadAxis::RightX, 1);  // from the centre towards the button
    // The button's centre is at x 360 + 150 = 510 and it covers 410 to 610. These steps must carry
    // the cursor past 460 but not beyond 610, or the press misses.
    UiBot::Step(world, 10);
    in.SetGamepadAxis(GamepadAxis::RightX, 0);
    EXPECT_TRUE(ui().gamepadCursorVisible());
    EXPECT_GT(ui().gamepadCursor().x, 360 + 100);
    // Press and release each get a step of their own, so the UI can see both changes.
    in.SetGamepadButton(GamepadButton::South, true);
    UiBot::Step(world);
    in.SetGamepadButton(GamepadButton::South, false);
    UiBot::Step(world);
    EXPECT_EQ(clicks, 1);
}
