/*
 * Feeds hand-built SDL events through a translator and checks what arrives in the engine's input
 * state. Each event is built by a small helper or in place, handed to the translator with the
 * shared Input instance, and judged by the call's result or by querying that instance. Pointer
 * events pile up in the order sent, so the tests index them by position. Input is a singleton that
 * outlives a test, so the fixture resets it first, while the translator is a new member for each
 * test.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform/Input.h"
#include "engine/platform/SdlInput.h"

using namespace Engine;

namespace {

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        input.Reset();
        // A high-DPI window: 360 x 640 units drawn as 720 x 1280 pixels.
        tr.SetScale(2, 2);
        // Fingers need this size because SDL reports touches as fractions of the window, while
        // mouse positions are in window units and need only the scale.
        tr.SetDrawableSize(720, 1280);
    }
    SdlInputTranslator::Result Send(const SDL_Event& e) { return tr.Handle(e, input); }
    // Motion and button events live in different members of the SDL union, so the type decides
    // which one is filled. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a
    // touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the scancode is set, so the keys found by the tests must come from the physical key and
    // not from the layout's key symbol.
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode s) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = s;
        return e;
    }
    Input& input = Input::Instance();
    SdlInputTranslator tr;
};

TEST_F(SdlInput, MouseDragBecomesPointerEventsInDrawablePixels) {
    Send(Mouse(SDL_MOUSEMOTION, 10, 20));  // hover: no event, the position follows
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_EQ(input.mousePosition(), Vector2(20, 40));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Send(Mouse(SDL_MOUSEMOTION, 110, 190));
    Send(Mouse(SDL_MOUSEBUTTONUP, 120, 180));
    Send(Mouse(SDL_MOUSEBUTTONUP, 120, 180));  // a stray second release is dropped
    const auto& ev = input.pointerEvents();
    // Stops the test here on a wrong count, as the indexing below would run past the end.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].phase, PointerPhase::Down);
    EXPECT_EQ(ev[0].position, Vector2(200, 400));
    EXPECT_EQ(ev[1].phase, PointerPhase::Move);
    EXPECT_EQ(ev[1].position, Vector2(220, 380));
    EXPECT_EQ(ev[2].phase, PointerPhase::Up);
    // The mouse holds pointer id 0, which keeps it apart from fingers, whose ids start at 1.
    for (const auto& e : ev)
        EXPECT_EQ(e.pointerId, 0);
}

TEST_F(SdlInput, FingersGetTheirOwnIdsAndTheirMouseEchoIsIgnored) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 12, 0.1f, 0.9f));
    // Taking this echo as well would report one touch twice, as finger and as mouse.
    EXPECT_EQ(Send(Mouse(SDL_MOUSEBUTTONDOWN, 180, 160, SDL_TOUCH_MOUSEID)),
              SdlInputTranslator::Result::Ignored);
    Send(Finger(SDL_FINGERMOTION, 77, 0.55f, 0.25f));
    Send(Finger(SDL_FINGERUP, 77, 0.55f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 78, 0.2f, 0.2f));  // reuses the freed slot
    const auto& ev = input.pointerEvents();
    // Two downs, one move, one up and the third down make five; the echo adds nothing.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].pointerId, 1);
    EXPECT_EQ(ev[0].position, Vector2(360, 320));
    EXPECT_EQ(ev[1].pointerId, 2);
    EXPECT_EQ(ev[2].pointerId, 1);
    EXPECT_EQ(ev[2].phase, PointerPhase::Move);
    // 0.55 of 720 pixels is 396, with a tolerance because 0.55f is not exact.
    EXPECT_NEAR(ev[2].position.x, 396, 1e-3f);
    EXPECT_EQ(ev[3].phase, PointerPhase::Up);
    // Finger 12 still holds id 2, so the new finger gets id 1, given up by finger 77.
    EXPECT_EQ(ev[4].pointerId, 1);
}

TEST_F(SdlInput, KeysAndControllerAxesAndFocusLossReleasesEverything) {
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12)), SdlInputTranslator::Result::Ignored);
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_FALSE(input.GetKey(Key::W));

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest 16-bit value lies one step further from zero than the highest, yet must come out
    // as -1 and not slightly beyond it.
    axis.caxis.value = -32768;
    Send(axis);
    EXPECT_FLOAT_EQ(input.GetAxis(GamepadAxis::LeftX), -1.0f);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = 16384;
    Send(axis);
    EXPECT_NEAR(input.GetAxis(GamepadAxis::LeftY), 0.5f, 1e-3f);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Send(button);
    EXPECT_TRUE(input.GetButtonDown(GamepadButton::South));

    // Leaves a press open, so that losing the focus has a pointer to cancel; the left arrow is
    // also still held from above.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_FALSE(input.GetKey(Key::Left));
    ASSERT_FALSE(input.pointerEvents().empty());
    EXPECT_EQ(input.pointerEvents().back().phase, PointerPhase::Cancel);
    // The game pauses on this edge; it lasts one frame and comes back with the focus.
    EXPECT_TRUE(input.focusLost());
    EXPECT_FALSE(input.focused());
    input.BeginFrame();
    EXPECT_FALSE(input.focusLost());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Send(focus);
    EXPECT_TRUE(input.focused());
    // Going to the background raises the same edge as losing the window focus. The earlier edge
    // was cleared by BeginFrame, so this one is new.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Send(background);
    EXPECT_TRUE(input.focusLost());

    // SDL reports Android's back button as this scancode.
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    EXPECT_TRUE(input.GetKeyDown(Key::Back));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), SdlInputTranslator::Result::Quit);
}

}  // namespace
