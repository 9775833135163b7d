// The match HUD over the flow's own levels: one status face per survivor, the count-in, and the
// pause overlay's rules (what opens it, what it refuses, what it gives back).
#include <algorithm>
#include <cmath>
#include <string>

#include "FlowFixture.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "services/SoundManager.h"
#include "ui/match/GameUIPanel.h"

using namespace FlowTest;
using Tovu::MsgDispatcher;
using Tovu::MsgType;
using Tovu::Payload;

namespace {

Tovu::UI::GameUIPanel* Hud() {
    auto* go = Engine::GameObject::Find("Canvas/GameUIPanel");
    return go ? go->GetComponent<Tovu::UI::GameUIPanel>() : nullptr;
}

struct Faces {
    int wins;
    int faces;
};

class FacesTest : public FlowTest::FlowTest, public ::testing::WithParamInterface<Faces> {};

}  // namespace

// The first tutorial has one survivor; the second spawns two and one becomes the hitman; the
// third gives the hitman four to hunt.
TEST_P(FacesTest, TheStatusRowShowsOneFacePerSurvivor) {
    SetWins(GetParam().wins);
    Launch();
    Seconds(1.2f);
    auto* hud = Hud();
    ASSERT_NE(hud, nullptr);
    auto& status = *hud->characterStatus;
    EXPECT_EQ(status.shownIcons(), GetParam().faces);
    // The faces keep to the row's right end, where the fullest row ends.
    const auto x = [&](int i) {
        return status.statusIcons[static_cast<std::size_t>(i)]
            ->gameObject()
            .GetComponent<Engine::UI::RectTransform>()
            ->anchoredPosition()
            .x;
    };
    float end = x(0);
    for (int i = 1; i < 4; ++i)
        end = std::max(end, x(i));
    EXPECT_EQ(x(GetParam().faces - 1), end);
    // Statuses still land on the survivor they name.
    MsgDispatcher::Send(MsgType::SetPlayerStatus, Payload{0, 3});
    EXPECT_EQ(status.statusIcons[0]->sprite, status.statSp[3]);
}

INSTANTIATE_TEST_SUITE_P(MatchSizes, FacesTest,
                         ::testing::Values(Faces{0, 1}, Faces{1, 1}, Faces{2, 4}),
                         [](const auto& info) { return "Wins" + std::to_string(info.param.wins); });

TEST_F(FlowTest, TheCountInFlashesBehindItsDigitsAndTurnsSlowly) {
    SetWins(5);
    Launch();
    Man().LoadPlayScene(Tovu::MatchParams::FromSelection(1));
    Seconds(1.1f);
    auto* hud = Hud();
    ASSERT_NE(hud, nullptr);
    auto& elements = hud->readyCountDown->elements;
    ASSERT_EQ(elements.size(), 5u);
    const auto order = [](Engine::GameObject& go) { return go.transform().GetSiblingIndex(); };
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(order(*elements[4]), order(*elements[static_cast<std::size_t>(i)])) << i;

    // No element turns more than a few degrees a frame, so nothing strobes at 30 or 20 fps.
    float turns[4] = {0, 0, 0, 0}, worst = 0;
    int frames = 0;
    while (hud->readyCountDown->running() && frames < 6 * 60) {
        Step();
        ++frames;
        for (int i = 0; i < 4; ++i) {
            const float z = elements[static_cast<std::size_t>(i)]->transform().localEulerAngles().z;
            float d = std::fmod(std::fabs(z - turns[i]), 360.0f);
            d = std::fmin(d, 360 - d);
            worst = std::fmax(worst, d);
            turns[i] = z;
        }
    }
    EXPECT_LT(worst, 5.0f);
    EXPECT_GT(worst, 0.5f);  // it does turn
    EXPECT_EQ(RecordingMatch::calls.back(), "ReadyEnd");
}

TEST_F(FlowTest, PauseIsRefusedOnceTheResultIsUpAndNeverOutlivesTheHud) {
    SetWins(5);
    Launch();
    Man().LoadPlayScene(Tovu::MatchParams::FromSelection(1));
    Seconds(6);
    auto* hud = Hud();
    ASSERT_NE(hud, nullptr);
    auto& input = Engine::Input::Instance();

    // The gamepad's Start toggles, and the switches reach the stored sound settings.
    input.SetGamepadButton(Engine::GamepadButton::Start, true);
    Step();
    input.SetGamepadButton(Engine::GamepadButton::Start, false);
    ASSERT_TRUE(hud->paused());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    const bool music = Tovu::SoundManager::IsMusicDisabled();
    const bool sound = Tovu::SoundManager::IsSoundDisabled();
    ASSERT_TRUE(Click("Canvas/GameUIPanel/Pause/Card/Music/Toggle"));
    EXPECT_NE(Tovu::SoundManager::IsMusicDisabled(), music);
    ASSERT_TRUE(Click("Canvas/GameUIPanel/Pause/Card/Sound/Toggle"));
    EXPECT_NE(Tovu::SoundManager::IsSoundDisabled(), sound);
    ASSERT_TRUE(Click("Canvas/GameUIPanel/Pause/Card/Music/Toggle"));
    ASSERT_TRUE(Click("Canvas/GameUIPanel/Pause/Card/Sound/Toggle"));
    EXPECT_EQ(Tovu::SoundManager::IsMusicDisabled(), music);
    input.SetGamepadButton(Engine::GamepadButton::Start, true);
    Step();
    input.SetGamepadButton(Engine::GamepadButton::Start, false);
    EXPECT_FALSE(hud->paused());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    // Esc pauses and Enter, the overlay's main button, resumes.
    for (Engine::Key k : {Engine::Key::Escape, Engine::Key::Enter}) {
        input.SetKey(k, true);
        Step();
        input.SetKey(k, false);
        EXPECT_EQ(hud->paused(), k == Engine::Key::Escape);
    }

    // Leaving the match while paused gives the game its time back.
    ASSERT_TRUE(Click("Canvas/GameUIPanel/TopBar/PauseBtn"));
    ASSERT_TRUE(hud->paused());
    MsgDispatcher::Send(MsgType::OnGameOver);
    Step();
    EXPECT_FALSE(hud->paused());
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    // Once the result is up, neither a key nor a lost focus pauses.
    Man().LoadPlayScene(Tovu::MatchParams::FromSelection(1));
    Seconds(6);
    MsgDispatcher::Send(MsgType::StopCountDown);
    MsgDispatcher::Send(MsgType::OnGameWin, Payload{true, 2});
    input.SetKey(Engine::Key::Escape, true);
    Step();
    input.SetKey(Engine::Key::Escape, false);
    input.SetFocused(false);
    Step();
    input.SetFocused(true);
    EXPECT_FALSE(hud->paused());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}
