/*
 * Gives the HUD tests a fixture that builds a world, a canvas and the game panel, then drives the
 * skill button by messages and taps. Build leaves hud and button pointing into the new world, and
 * Drop clears the UI manager before it destroys that world. The send and tap helpers also step the
 * world, so a test can read the outcome straight after them. FaceOf reduces the button's active
 * objects to one value to compare.
 */
#pragma once
// The match HUD from its shipped template over the small headless match of the character
// tests, with the progress model behind it and the analytics events recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiBot.h"
#include "services/AnayticsManager.h"
#include "src/db/ProgressTestSupport.h"
#include "src/match/CharacterTestWorld.h"
#include "ui/framework/UIManager.h"
#include "ui/match/GameUIPanel.h"

namespace HudTest {

struct Recorded {
    std::string id;
    Tovu::AnalyticsValues values;
};

// Copies each id and value into strings, since the views passed in need not outlive the call. The
// level calls are ignored, so the list holds only named events.
class RecordingAnalytics : public Tovu::IAnalyticsBackend {
public:
    explicit RecordingAnalytics(std::vector<Recorded>& out) : out_(out) {}
    void Start(std::string_view, std::string_view) override {}
    void Event(std::string_view id) override { out_.push_back({std::string(id), {}}); }
    void Event(std::string_view id, std::string_view value) override {
        // A single value is filed under the key "value", so "3" becomes {"value", "3"}. An event
        // without a value gets an empty set.
        out_.push_back({std::string(id), {{"value", std::string(value)}}});
    }
    void Event(std::string_view id, const Tovu::AnalyticsValues& values) override {
        out_.push_back({std::string(id), values});
    }
    void LevelStart(std::string_view) override {}
    void LevelFinish(std::string_view) override {}
    void LevelFail(std::string_view) override {}

private:
    std::vector<Recorded>& out_;
};

// What the button shows.
enum class Face { Hidden, Charging, Charged, Inuse };

// Tests compare these texts instead of the enum so that a failure prints a readable face.
inline std::string Name(Face f) {
    switch (f) {
        case Face::Hidden:
            return "hidden";
        case Face::Charging:
            return "charging";
        case Face::Charged:
            return "charged";
        case Face::Inuse:
            return "in use";
    }
    return "?";
}

class HudTest : public DbTest::ProgressTest {
protected:
    static constexpr const char* kButtonPath = "Canvas/GameUIPanel/SkillButton/Button";

    void SetUp() override {
        ProgressTest::SetUp();
        // Set before Build so that the HUD starts with this progress; the match start event then
        // reports level "5".
        Model().gameWin = 5;
        Build();
    }
    void TearDown() override {
        Drop();
        ProgressTest::TearDown();
    }
    // A fresh match and HUD (the progress model stays).
    void Rebuild() {
        Drop();
        Build();
    }
    void Build() {
        events.clear();
        w = std::make_unique<CharTest::CharWorld>();
        Engine::Input::Instance().Reset();
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        Tovu::UI::UIManager::Instance().Reset();
        // The recorder is in place before the panel is pushed, so events sent from then on are
        // caught.
        w->world.CreateObject("AnayticsManager")
            .AddComponent<Tovu::AnayticsManager>(std::make_unique<RecordingAnalytics>(events));
        Engine::Instantiate("UI/Canvas");
        // The canvas has to exist first, as the panel is looked up beneath it.
        Tovu::UI::UIManager::Instance().PushView("GameUIPanel");
        Engine::GameObject* go = Engine::GameObject::Find("Canvas/GameUIPanel");
        ASSERT_NE(go, nullptr);
        hud = go->GetComponent<Tovu::UI::GameUIPanel>();
        ASSERT_NE(hud, nullptr);
        button = hud->skillButton.get();
        ASSERT_NE(button, nullptr);
    }
    // The UI manager is reset while its views still exist. After this hud and button are stale
    // until Build sets them again.
    void Drop() {
        Tovu::UI::UIManager::Instance().Reset();
        w.reset();
        Engine::Input::Instance().Reset();
    }

    // Short skill times keep the table quick; every recharge is shorter than its effect so
    // that an effect timer left running would show.
    void ShortTimes() {
        // The times are written to the current world's parameters, so tests call this again after
        // Rebuild and before SkillInit.
        Tovu::Parameters& p = *w->params;
        for (float* fill : {&p.S2SkillFillTime, &p.S3SkillFillTime, &p.S5SkillFillTime,
                            &p.S6SkillFillTime, &p.H2SkillFillTime, &p.H3SkillFillTime,
                            &p.H4SkillFillTime, &p.H5SkillFillTime, &p.H6SkillFillTime})
            *fill = kFill;
        // S3 and H2 have a fill time above but no effect time here.
        for (float* effect : {&p.S2SkillEffectTime, &p.S5SkillEffectTime, &p.S6SkillEffectTime,
                              &p.H3SkillEffectTime, &p.H4SkillEffectTime, &p.H5SkillEffectTime,
                              &p.H6SkillEffectTime})
            *effect = kEffect;
    }
    static constexpr float kFill = 1.0f;
    // If an effect is ended early at 0 s, the recharge is full at 1.0 s, and a leftover timer
    // would fire at 2.5 s and visibly restart it.
    static constexpr float kEffect = 2.5f;

    void SkillInit(bool isSurvivor, int id) {
        Tovu::MsgDispatcher::Send(Tovu::MsgType::OnSkillInit, Tovu::Payload{isSurvivor, id});
        w->Step();
    }
    void Send(Tovu::MsgType t) {
        Tovu::MsgDispatcher::Send(t);
        w->Step();
    }
    void Tap() { Engine::UI::UiBot::ClickAndStep(w->world, kButtonPath); }

    Face FaceOf() const {
        // Looks at the whole hierarchy, so a closed parent also counts as hidden. Below, the
        // charged root is tested before the in-use root, and charging is what remains when neither
        // is active.
        if (!button->gameObject().activeInHierarchy())
            return Face::Hidden;
        if (button->chargeFullRoot->activeSelf())
            return Face::Charged;
        if (button->inuseRoot->activeSelf())
            return Face::Inuse;
        return Face::Charging;
    }

    std::vector<Recorded> events;
    // Declared after events so that it is destroyed first: the recorder inside the world holds a
    // reference to that list.
    std::unique_ptr<CharTest::CharWorld> w;
    Tovu::UI::GameUIPanel* hud = nullptr;
    Tovu::UI::SkillCharge* button = nullptr;
};

}  // namespace HudTest
