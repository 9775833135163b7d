// The player's skill button over a real match controller and characters: charge, tap,
// effects ended early by the character, death and revive, and the match going away.
#include "HudTestWorld.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

using namespace HudTest;
using Tovu::MsgType;

namespace {

struct Row {
    bool survivor;
    int id;
    Face ready;     // once the first recharge has run
    Face afterTap;  // a tap on the charged button (a survivor 5 that is hurt)
    Face afterEnd;  // the character ends the effect early (OnSkillEnd)
    Face refilled;  // a recharge later
    int uses;       // skill uses through the button after the tap
    bool radar;     // the tap opens this side's radar
};

std::string RowName(const Row& r) {
    return std::string(r.survivor ? "survivor " : "hitman ") + std::to_string(r.id);
}

class SkillButtonTest : public HudTest::HudTest {
protected:
    // The player's character with a bot of the other side standing well away.
    void Place(bool survivor, int id) {
        if (survivor) {
            CharTest::SurvivorComp& s = w->Survivor(id, {0, 0, 0}, true);
            if (id == 5)
                s.curHP = s.maxHP * 0.5f;  // a heal that has something to do
            w->Hitman(1, {12, 0, 12}, 45, false);
        } else {
            w->Hitman(id, {0, 0, 0}, 0, true);
            w->Survivor(2, {-10, 0, -10}, false);
        }
        w->Step();
    }
    bool RadarOpen(bool survivorSide) const {
        return survivorSide ? hud->gameRadarSurvivor->isStart : hud->gameRadarHitman->isStart;
    }
};

}  // namespace

TEST_F(SkillButtonTest, EachSkilledCharacterChargesFiresEndsDiesAndRevives) {
    const Face H = Face::Hidden, C = Face::Charging, R = Face::Charged, U = Face::Inuse;
    const Row rows[] = {
        {true, 2, R, U, C, R, 1, false},  {true, 3, U, U, C, U, 1, false},
        {true, 4, U, U, H, H, 0, false},  {true, 5, R, U, C, R, 1, false},
        {true, 6, R, U, C, R, 1, true},   {false, 2, R, C, C, R, 1, false},
        {false, 3, R, U, C, R, 1, false}, {false, 4, R, U, C, R, 1, false},
        {false, 5, R, U, C, R, 1, false}, {false, 6, R, U, C, R, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(RowName(r));
        Rebuild();
        ShortTimes();
        Place(r.survivor, r.id);
        SkillInit(r.survivor, r.id);
        EXPECT_EQ(Name(FaceOf()), Name(r.id == 4 && r.survivor ? U : C));
        EXPECT_FALSE(button->skillButton->IsInteractable());

        w->Run(kFill + 0.1f);
        EXPECT_EQ(Name(FaceOf()), Name(r.ready));
        EXPECT_EQ(button->skillButton->IsInteractable(), r.ready == R);
        if (r.survivor && r.id == 3) {
            EXPECT_TRUE(w->gp->survivorComps[0]->skill3CanFire);  // the gun armed itself
        }

        Tap();
        w->Step();
        EXPECT_EQ(Name(FaceOf()), Name(r.afterTap));
        EXPECT_EQ(button->skillUses, r.uses);
        if (r.radar) {
            EXPECT_TRUE(RadarOpen(r.survivor));
        }

        Send(MsgType::OnSkillEnd);
        EXPECT_EQ(Name(FaceOf()), Name(r.afterEnd));
        if (r.radar) {
            EXPECT_FALSE(RadarOpen(r.survivor));
            // The recharge started at once and no effect timer is left to restart it later.
        }
        w->Run(kFill + 0.1f);
        EXPECT_EQ(Name(FaceOf()), Name(r.refilled));
        // Past the effect time (a timer left running would have restarted the recharge).
        w->Run(kEffect - kFill + 0.2f);
        EXPECT_EQ(Name(FaceOf()), Name(r.refilled));

        // Death freezes the recharge on an empty charging face; revive starts it again.
        Send(MsgType::OnDeath);
        const Face dead = r.afterEnd == H ? H : C;
        EXPECT_EQ(Name(FaceOf()), Name(dead));
        w->Run(kFill + 0.5f);
        EXPECT_EQ(Name(FaceOf()), Name(dead));
        if (dead == C) {
            EXPECT_FLOAT_EQ(button->chargeFill->fillAmount(), 0);
        }
        Send(MsgType::OnRevive);
        EXPECT_EQ(Name(FaceOf()), Name(dead));
        w->Run(kFill + 0.1f);
        EXPECT_EQ(Name(FaceOf()), Name(r.refilled));
    }
}

TEST_F(SkillButtonTest, ATimedSkillRunsForItsEffectTimeThenRecharges) {
    ShortTimes();
    Place(false, 5);
    SkillInit(false, 5);
    w->Run(kFill + 0.1f);
    Tap();
    EXPECT_EQ(Name(FaceOf()), Name(Face::Inuse));
    EXPECT_TRUE(w->gp->hitmanComp->inSkillEffect);
    w->Run(kEffect - 0.3f);
    EXPECT_EQ(Name(FaceOf()), Name(Face::Inuse));
    EXPECT_FALSE(button->skillButton->IsInteractable());
    w->Run(0.5f);
    EXPECT_EQ(Name(FaceOf()), Name(Face::Charging));
    EXPECT_GT(button->chargeFill->fillAmount(), 0);
    EXPECT_LT(button->chargeFill->fillAmount(), 0.5f);
}

TEST_F(SkillButtonTest, CharactersWithoutASkillGetNoButtonButTheMatchStartIsLoggedForTheirSide) {
    for (bool survivor : {true, false}) {
        SCOPED_TRACE(survivor ? "survivor 1" : "hitman 1");
        Rebuild();
        Place(survivor, 1);
        Tovu::AnayticsManager::Instacce().isSurvivor = !survivor;
        Engine::LogCapture log;
        SkillInit(survivor, 1);
        EXPECT_EQ(Name(FaceOf()), Name(Face::Hidden));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "没有技能或技能图标错误"));
        EXPECT_EQ(Tovu::AnayticsManager::Instacce().isSurvivor, survivor);
        int starts = 0;
        for (const Recorded& e : events)
            if (e.id == "BasePlay-Start") {
                ++starts;
                EXPECT_EQ(e.values,
                          (Tovu::AnalyticsValues{{"Level", "5"},
                                                 {"Identity", survivor ? "Survivor" : "Hitman"},
                                                 {"CharacterID", "1"}}));
            }
        EXPECT_EQ(starts, 1);
    }
}

TEST_F(SkillButtonTest, SurvivorFiveAtFullHealthSpendsTheChargeWithoutHealing) {
    ShortTimes();
    CharTest::SurvivorComp& s = w->Survivor(5, {0, 0, 0}, true);
    w->Step();
    SkillInit(true, 5);
    w->Run(kFill + 0.1f);
    ASSERT_EQ(Name(FaceOf()), Name(Face::Charged));
    const float hp = s.curHP;
    Tap();
    EXPECT_EQ(Name(FaceOf()), Name(Face::Charging));
    EXPECT_FALSE(s.inSkillEffect);
    EXPECT_FLOAT_EQ(s.curHP, hp);
}

TEST_F(SkillButtonTest, HitmanTwoKeepsItsChargeWhenTheBlinkMarkerIsUnreachable) {
    ShortTimes();
    // At the floor's edge, facing out: the marker 5 ahead lies off the navigation mesh.
    CharTest::HitmanComp& h = w->Hitman(2, {0, 0, 18}, 0, true);
    w->Step();
    SkillInit(false, 2);
    w->Run(kFill + 0.1f);
    ASSERT_EQ(Name(FaceOf()), Name(Face::Charged));
    const Engine::Vector3 before = h.transform().position();
    Tap();
    w->Run(1.0f);
    EXPECT_EQ(Name(FaceOf()), Name(Face::Charged));
    EXPECT_EQ(button->skillUses, 0);
    EXPECT_LT(CharTest::FlatDistance(h.transform().position(), before), 0.5f);
}

TEST_F(SkillButtonTest, SpaceAndGamepadAPressTheChargedButtonOnly) {
    ShortTimes();
    Place(false, 3);
    SkillInit(false, 3);
    Engine::Input& in = Engine::Input::Instance();
    const auto press = [&](bool space) {
        in.BeginFrame();
        if (space)
            in.SetKey(Engine::Key::Space, true);
        else
            in.SetGamepadButton(Engine::GamepadButton::South, true);
        w->Step();
        in.BeginFrame();
        in.SetKey(Engine::Key::Space, false);
        in.SetGamepadButton(Engine::GamepadButton::South, false);
        w->Step();
    };
    for (bool space : {true, false}) {
        SCOPED_TRACE(space ? "Space" : "gamepad A");
        press(space);  // still charging: nothing happens
        EXPECT_EQ(Name(FaceOf()), Name(Face::Charging));
        w->Run(kFill + 0.1f);
        press(space);
        EXPECT_EQ(Name(FaceOf()), Name(Face::Inuse));
        EXPECT_TRUE(w->gp->hitmanComp->inClone);
        Send(MsgType::OnSkillEnd);
    }
    EXPECT_EQ(button->skillUses, 2);
}

TEST_F(SkillButtonTest, LeavingTheMatchStopsTheRechargeAndTheEffectTimer) {
    ShortTimes();
    Place(false, 5);
    SkillInit(false, 5);
    w->Run(kFill + 0.1f);
    Tap();
    ASSERT_TRUE(button->effectTimer);
    hud->OnGameOver();
    EXPECT_EQ(Name(FaceOf()), Name(Face::Hidden));
    EXPECT_FALSE(button->effectTimer);
    EXPECT_FALSE(button->chargeTween);
    // Nothing of the button is left to run into the next level's controller.
    EXPECT_EQ(Engine::Tweens::Kill(*button), 0);
    EXPECT_TRUE(button->OnSkillEnd.empty());
}

TEST(SkillTexts, SurvivorSixSaysItsRadarFindsTheBoxes) {
    const auto* row =
        Tovu::Config::ConfigMan::Instance().Data<Tovu::Config::SurvivorInfo>().Find_Id("6");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->Des_Skill.find("宝箱"), std::string::npos) << row->Des_Skill;
    EXPECT_EQ(row->Des_Skill.find("监管者"), std::string::npos) << row->Des_Skill;
}
