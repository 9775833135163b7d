/*
 * Exercises the pooled UI items that follow an object in the match, such as health bars and emoji
 * bubbles, and the two pool templates. A fixture test asks the static UIFactory for an item on
 * behalf of a holder, steps the world in sixtieths of a second and reads the item's fills, alpha,
 * position or active state. The factory's pools are static and can outlive a world, so the fixture
 * resets them before and after each test. The last test drives the pools alone, with plain numbers
 * and lists.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameComponents.h"
#include "match/CharacterHooks.h"
#include "ui/framework/Pools.h"
#include "ui/framework/UIFactory.h"

using namespace Tovu::UI;
using Engine::GameObject;

namespace {
class UIFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterEngineComponents();
        Tovu::RegisterGameComponents();
        Engine::Screen::SetSize(720, 1280);
        UIFactory::Reset();
        world.CreateObject("Canvas").AddComponent<Engine::UI::Canvas>();
        holder = &world.CreateObject("Survivor");
    }
    // The world is a member and is destroyed only after TearDown, so the pools are dropped while
    // their objects still exist.
    void TearDown() override { UIFactory::Reset(); }
    // Turns seconds into whole frames. The added half rounds to the nearest frame, so 0.45 s gives
    // 27 steps even if the float product lands just under 27.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            world.Step(1.0f / 60);
    }
    Engine::World world;
    // Owned by the world; one test destroys it there on purpose.
    GameObject* holder = nullptr;
};
}  // namespace

TEST_F(UIFactoryTest, TheFirstItemMakesTheSharedParentUnderTheCanvas) {
    HpBar* a = UIFactory::GetPlayerHpBar(holder, 100);
    ASSERT_NE(a, nullptr);
    GameObject* parent = GameObject::Find("Canvas/UIItemParent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    auto* rt = Engine::UI::RectOf(*parent);
    ASSERT_NE(rt, nullptr);
    // Both anchors at the bottom left corner make the items' local positions count from there,
    // which the position test below relies on.
    EXPECT_EQ(rt->anchorMin, Engine::Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax, Engine::Vector2(0, 0));
    HpBar* b = UIFactory::GetPlayerHpBar(&world.CreateObject("Other"), 80);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->transform().parent(), &parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 2);
    // A guide pointer goes first among its siblings, under the bars.
    GuidePointer* g = UIFactory::GetGuidePointer(holder);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform().GetSiblingIndex(), 0);
    // Survivors ask through the character hook and get a pooled bar.
    Tovu::IHpBar* hooked = Tovu::CharacterHooks::GetPlayerHpBar(holder->transform(), 60);
    ASSERT_NE(dynamic_cast<HpBar*>(hooked), nullptr);
    hooked->SetVisible(false);
    EXPECT_FALSE(dynamic_cast<HpBar*>(hooked)->gameObject().activeSelf());
}

TEST_F(UIFactoryTest, WithoutACanvasThereIsNoBarAndNothingIsBuilt) {
    Engine::World bare;  // a match world without its HUD
    std::size_t before = bare.objectCount();
    UIFactory::Reset();
    // The fixture's world still has its canvas, so a null result also shows that the bar is not
    // put under another world's canvas.
    EXPECT_EQ(UIFactory::GetPlayerHpBar(&bare.CreateObject("S"), 100), nullptr);
    EXPECT_EQ(bare.objectCount(), before + 1);  // only the holder made here
}

TEST_F(UIFactoryTest, HealthBarDropsAtOnceAndTheTrailFollows) {
    HpBar* bar = UIFactory::GetPlayerHpBar(holder, 100);
    ASSERT_NE(bar, nullptr);
    bar->LoseHp(30);
    EXPECT_NEAR(bar->fill->fillAmount(), 0.7f, 1e-5f);
    EXPECT_NEAR(bar->fillDelay->fillAmount(), 1.0f, 1e-5f);
    Run(0.45f);
    // The trail needs 3 s for a whole bar, so a drop of 0.3 takes 0.9 s. After 0.45 s it is half
    // way from 1.0 to 0.7, at 0.85; after 0.95 s it has arrived.
    EXPECT_NEAR(bar->fillDelay->fillAmount(), 0.85f, 0.02f);
    Run(0.5f);
    EXPECT_NEAR(bar->fillDelay->fillAmount(), 0.7f, 1e-4f);

    // More than is left: empty, and transparent once the trail has caught up (0.7 * 3 s).
    bar->LoseHp(500);
    EXPECT_EQ(bar->curLife, 0);
    EXPECT_EQ(bar->fill->fillAmount(), 0);
    // The two waits lie on either side of the 2.1 s the trail needs: at 1.0 s the bar is still
    // opaque, at 2.2 s it is gone.
    Run(1.0f);
    EXPECT_EQ(bar->canvasGroup->alpha, 1);
    Run(1.2f);
    EXPECT_EQ(bar->canvasGroup->alpha, 0);

    // Healing raises both fills at once, never past the maximum.
    bar->LoseHp(-40);
    EXPECT_NEAR(bar->fill->fillAmount(), 0.4f, 1e-5f);
    EXPECT_NEAR(bar->fillDelay->fillAmount(), 0.4f, 1e-5f);
    EXPECT_EQ(bar->canvasGroup->alpha, 1);
    bar->LoseHp(-1000);
    EXPECT_EQ(bar->curLife, 100);
    EXPECT_EQ(bar->fill->fillAmount(), 1);
}

TEST_F(UIFactoryTest, RecycledBarsComeBackResetAndFollowersReturnWhenTheirHolderGoes) {
    HpBar* bar = UIFactory::GetPlayerHpBar(holder, 100);
    ASSERT_NE(bar, nullptr);
    bar->LoseHp(100);
    // A full bar's trail takes 3 s, so 3.1 s leaves the bar transparent. That gives the reset
    // something to undo when the same bar is handed out again.
    Run(3.1f);
    ASSERT_EQ(bar->canvasGroup->alpha, 0);
    bar->RecycleSelf();
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(UIFactory::playerHpBarPool()->CatchCount(), 1);
    HpBar* again = UIFactory::GetPlayerHpBar(holder, 90);
    EXPECT_EQ(again, bar);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(again->canvasGroup->alpha, 1);
    EXPECT_EQ(again->fill->fillAmount(), 1);
    // The new maximum replaces the old one, so a full bar now means 90.
    EXPECT_EQ(again->curLife, 90);

    // The holder is destroyed: the bar returns to its pool within a frame or two.
    Engine::Destroy(*holder);
    Run(2.0f / 60);
    EXPECT_FALSE(bar->isActive);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(UIFactory::playerHpBarPool()->UsingCount(), 0);
    EXPECT_EQ(UIFactory::playerHpBarPool()->CatchCount(), 1);

    // Emoji bubbles also leave after three seconds on their own.
    GameObject& other = world.CreateObject("Other");
    EmojiItem* e = UIFactory::GetEmojiItem(&other, emojiType::kaixin_2);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(UIFactory::emojis().size(), 8u);
    // Checked on its own first, because two empty sprites would also compare equal in the next
    // line.
    EXPECT_TRUE(UIFactory::emojis()[5]);
    EXPECT_EQ(e->emoji->sprite, UIFactory::emojis()[5]);
    // 2.9 s and then 3.1 s in total enclose the three-second life of a bubble.
    Run(2.9f);
    EXPECT_TRUE(e->gameObject().activeSelf());
    Run(0.2f);
    EXPECT_FALSE(e->gameObject().activeSelf());
}

TEST_F(UIFactoryTest, ItemsSitOverTheirHolderOnAnyScreen) {
    GameObject& camGo = world.CreateObject("Main Camera");
    camGo.tag = "MainCamera";
    camGo.transform().SetPosition({0, 0, -10});
    auto& cam = camGo.AddComponent<Engine::Camera>();
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1280, 720}}) {
        Engine::Screen::SetSize(w, h);
        holder->transform().SetPosition({1.5f, -0.5f, 2});
        HpBar* bar = UIFactory::GetPlayerHpBar(holder, 100);
        ASSERT_NE(bar, nullptr);
        // The bar takes its place over the holder during a step, so its position is read only
        // after one.
        world.Step(1.0f / 60);
        Engine::Vector3 s = cam.WorldToScreenPoint(holder->transform().position());
        // In reference units from the bottom left, and so exactly over the holder on screen.
        Engine::Vector2 ref = Engine::UI::Canvas::ReferenceSize(w, h);
        // Screen pixels are scaled by reference size over screen size, for each axis separately.
        EXPECT_NEAR(bar->transform().localPosition().x, s.x * ref.x / w, 1e-2f) << w << "x" << h;
        EXPECT_NEAR(bar->transform().localPosition().y, s.y * ref.y / h, 1e-2f) << w << "x" << h;
        world.Step(1.0f / 60);
        // Where it is on screen, asked as the UI answers it (laid out for this screen).
        const Engine::Vector2 on = Engine::UI::RectOf(bar->gameObject())->LocalToWorld({0, 0});
        EXPECT_NEAR(on.x, s.x, 0.05f) << w << "x" << h;
        EXPECT_NEAR(on.y, s.y, 0.05f) << w << "x" << h;
        // The bar goes back to the pool, so the next screen size is tried on a reused bar rather
        // than a new one.
        bar->RecycleSelf();
    }
}

TEST_F(UIFactoryTest, PoolsOfAnEndedWorldAreDroppedNotReused) {
    HpBar* old = UIFactory::GetPlayerHpBar(holder, 100);
    ASSERT_NE(old, nullptr);
    // Putting the bar back makes it the one a surviving pool would hand out next, which is the
    // case under test.
    old->RecycleSelf();
    Engine::World next;  // the first world's objects stay, but the new match builds its own
    next.CreateObject("Canvas").AddComponent<Engine::UI::Canvas>();
    UIFactory::Reset();
    HpBar* fresh = UIFactory::GetPlayerHpBar(&next.CreateObject("S"), 50);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->gameObject().world(), &next);
}

TEST(Pools, SimplePoolReusesAndObjectPoolWarnsOnDoubleRelease) {
    int made = 0, resets = 0;
    // The factory numbers its items, so equal values mean the same item. Two are made in advance,
    // and the third Allocate finds the pool empty and makes number 3.
    SimpleObjectPool<int> pool([&] { return ++made; }, [&](int) { ++resets; }, 2);
    EXPECT_EQ(pool.CatchCount(), 2);
    int a = pool.Allocate(), b = pool.Allocate(), c = pool.Allocate();
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool.UsingCount(), 3);
    EXPECT_TRUE(pool.Recycle(b));
    EXPECT_EQ(pool.Allocate(), b);  // the last freed comes back first
    pool.RecycleAll();
    // One reset for the single Recycle of b, then three more when RecycleAll takes back a, b and
    // c.
    EXPECT_EQ(resets, 4);
    EXPECT_EQ(pool.UsingCount(), 0);
    EXPECT_EQ(pool.CatchCount(), 3);
    (void)a;
    (void)c;

    Engine::LogCapture log;
    ObjectPool<std::vector<int>> lists(nullptr, [](std::vector<int>& l) { l.clear(); });
    auto* l = lists.Get();
    l->push_back(1);
    lists.Release(l);
    // The pool still owns the released list, so the pointer can be read to see that the release
    // callback emptied it.
    EXPECT_TRUE(l->empty());
    lists.Release(l);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "already released to pool"));
    // Counts lists made, not lists put back, so the second release leaves it at one.
    EXPECT_EQ(lists.countAll(), 1);
    EXPECT_EQ(lists.Get(), l);
    EXPECT_EQ(lists.countActive(), 0);  // released twice, so one copy is still counted free
}
