// The two skill radars: markers on a ring at the targets' bearings, the view cone turning with
// the player, and markers following boxes opened and survivors downed and back up.
#include "HudTestWorld.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "match/BoxTriggerComp.h"
#include "ui/match/RadarMath.h"

using namespace HudTest;
using Engine::Vector3;
using Tovu::UI::RadarMath;

namespace {

void ExpectAt(const Engine::GameObject* marker, float x, float y) {
    ASSERT_NE(marker, nullptr);
    const Vector3 p = marker->transform().localPosition();
    EXPECT_NEAR(p.x, x, 0.01f);
    EXPECT_NEAR(p.y, y, 0.01f);
}

// The screen direction the cone points in.
Engine::Vector2 ConeUp(const Engine::GameObject& cone) {
    const Vector3 up = cone.transform().localRotation() * Vector3(0, 1, 0);
    return {up.x, up.y};
}

constexpr float kDiag = 45 * 0.70710678f;

}  // namespace

TEST(RadarMath, MarkersSitOnTheRingAtTheTargetsGroundBearing) {
    struct Case {
        Vector3 target;
        float x, y;
    };
    const Vector3 centre(2, 0, -1);
    const Case cases[] = {
        {{2, 0, 30}, 0, 45},  {{2, 0, -0.5f}, 0, 45},  // +z, far or near
        {{5, 0, -1}, 45, 0},  {{-40, 0, -1}, -45, 0},  // +x, -x
        {{2, 0, -9}, 0, -45}, {{7, 0, 4}, kDiag, kDiag},
        {{2, 3, 3}, 0, 45},  // a target higher up keeps to the ring
        {{2, 0, -1}, 0, 0},  // on the centre itself: the middle, not NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y << ", " << c.target.z);
        const Vector3 p = RadarMath::MarkerPosition(centre, c.target);
        EXPECT_NEAR(p.x, c.x, 0.01f);
        EXPECT_NEAR(p.y, c.y, 0.01f);
        EXPECT_EQ(p.z, 0);
    }
}

class RadarTest : public HudTest::HudTest {
protected:
    void ChargeAndTap(bool survivor, int id) {
        SkillInit(survivor, id);
        w->Run(kFill + 0.1f);
        ASSERT_EQ(Name(FaceOf()), Name(Face::Charged));
        Tap();
    }
    Tovu::BoxTriggerComp& Box(Vector3 at) {
        Engine::GameObject& go = w->world.CreateObject("Box");
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<Tovu::BoxTriggerComp>();
        w->gp->boxTriggerComps.push_back(&box);
        return box;
    }
};

TEST_F(RadarTest, SurvivorRadarPointsAtUnopenedBoxesAndDropsOpenedOnes) {
    ShortTimes();
    CharTest::SurvivorComp& self = w->Survivor(6, {0, 0, 0}, true);
    Tovu::BoxTriggerComp& north = Box({0, 0, 6});
    Tovu::BoxTriggerComp& east = Box({6, 0, 0});
    Box({-4, 0, -4});
    w->Step();
    Tovu::UI::GameRadarSurvivor& radar = *hud->gameRadarSurvivor;
    EXPECT_FALSE(radar.gameObject().activeSelf());
    ChargeAndTap(true, 6);

    ASSERT_TRUE(radar.isStart);
    EXPECT_TRUE(radar.gameObject().activeInHierarchy());
    ASSERT_EQ(radar.itemList.size(), 3u);
    ExpectAt(radar.itemList[0].get(), 0, 45);
    ExpectAt(radar.itemList[1].get(), 45, 0);
    ExpectAt(radar.itemList[2].get(), -kDiag, -kDiag);
    EXPECT_FLOAT_EQ(radar.itemList[0]->transform().localScale().x, 0.34f);

    // The cone turns with the survivor.
    self.transform().SetRotation(Engine::Quat::Euler(0, 90, 0));
    w->Step();
    EXPECT_NEAR(ConeUp(*radar.viewRange).x, 1, 0.01f);
    EXPECT_NEAR(ConeUp(*radar.viewRange).y, 0, 0.01f);

    north.PlayOpenAnim(true);
    w->Step();
    ASSERT_EQ(radar.itemList.size(), 2u);
    ExpectAt(radar.itemList[0].get(), 45, 0);
    ExpectAt(radar.itemList[1].get(), -kDiag, -kDiag);

    // A box that counts as closed again finds no marker for it: logged, markers kept.
    {
        Engine::LogCapture log;
        north.isOpen = false;
        w->Step();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "宝箱数量错误:3 2"));
        EXPECT_EQ(radar.itemList.size(), 2u);
        north.isOpen = true;
    }

    // The effect ends: the radar closes and leaves no marker behind.
    w->Run(kEffect);
    EXPECT_FALSE(radar.isStart);
    EXPECT_FALSE(radar.gameObject().activeSelf());
    EXPECT_TRUE(radar.itemList.empty());
    w->Step();
    EXPECT_EQ(radar.Bg->transform().childCount(), 3);  // ring, cone and centre only

    // Started again, it shows what is left.
    east.PlayOpenAnim(true);
    w->Run(kFill + 0.1f);
    Tap();
    ASSERT_EQ(radar.itemList.size(), 1u);
    ExpectAt(radar.itemList[0].get(), -kDiag, -kDiag);
}

TEST_F(RadarTest, HitmanRadarFollowsLivingSurvivorsAndRebuildsWhenOneComesBack) {
    ShortTimes();
    w->Hitman(6, {0, 0, 0}, 0, true);
    CharTest::SurvivorComp& a = w->Survivor(2, {0, 0, 8}, false);
    CharTest::SurvivorComp& b = w->Survivor(2, {8, 0, 0}, false);
    CharTest::SurvivorComp& c = w->Survivor(5, {0, 0, -8}, false);
    w->Step();
    Tovu::UI::GameRadarHitman& radar = *hud->gameRadarHitman;
    ChargeAndTap(false, 6);

    ASSERT_TRUE(radar.isStart);
    ASSERT_EQ(radar.itemList.size(), 3u);
    // Two survivors with the same skin keep a marker each.
    EXPECT_EQ(radar.itemList[0].id, 2);
    EXPECT_EQ(radar.itemList[1].id, 2);
    EXPECT_EQ(radar.itemList[2].id, 5);
    ExpectAt(radar.itemList[0].item.get(), 0, 45);
    ExpectAt(radar.itemList[1].item.get(), 45, 0);
    ExpectAt(radar.itemList[2].item.get(), 0, -45);
    for (const Tovu::UI::RadarItem& r : radar.itemList) {
        const auto* img = r.item->GetComponent<Engine::UI::Image>();
        ASSERT_NE(img, nullptr);
        EXPECT_NE(img->sprite, nullptr) << "icon of survivor " << r.id;
    }
    EXPECT_NE(radar.itemList[0].item->GetComponent<Engine::UI::Image>()->sprite,
              radar.itemList[2].item->GetComponent<Engine::UI::Image>()->sprite);

    // A survivor goes down: its marker goes; the others follow their survivors.
    b.survivorState = Tovu::SurvivorState::DEAD;
    a.transform().SetPosition({-5, 0, 0});
    w->Step();
    ASSERT_EQ(radar.itemList.size(), 2u);
    ExpectAt(radar.itemList[0].item.get(), -45, 0);
    ExpectAt(radar.itemList[1].item.get(), 0, -45);

    // Back on its feet: every marker is made anew.
    b.survivorState = Tovu::SurvivorState::MOVE;
    w->Step();
    ASSERT_EQ(radar.itemList.size(), 3u);
    ExpectAt(radar.itemList[1].item.get(), 45, 0);

    // A survivor no marker stands for is logged and the markers wait for the next frame;
    // the marks that frame made must not hide the others' markers afterwards.
    {
        Engine::LogCapture log;
        c.skinId = 4;
        w->Step();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "id不在列表中：4"));
        EXPECT_EQ(radar.itemList.size(), 3u);
        c.skinId = 5;
        w->Step();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        ASSERT_EQ(radar.itemList.size(), 3u);
        for (const Tovu::UI::RadarItem& r : radar.itemList)
            EXPECT_FALSE(r.hasSet);
    }

    // The HUD closes the radar when the match ends.
    hud->OnGameOver();
    EXPECT_FALSE(radar.isStart);
    EXPECT_TRUE(radar.itemList.empty());
}
