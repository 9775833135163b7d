/*
 * Checks how ADManager moves an advert placement through its statuses and when it runs the
 * callbacks that callers hand it. The manager asks a service for a video, becomes available when
 * one arrives, and pays the caller only once the video reports completion. The first fixture
 * answers for the service by hand, so a test decides when loads and viewing notifications happen.
 * The second set has no service at all, and the last runs the offline one in real steps and clicks
 * its view. Callers have to wait for the available status, since a show request made before that
 * is dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineComponents.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiBot.h"
#include "engine/ui/UiSystem.h"
#include "flow/GameComponents.h"
#include "services/ADManager.h"
#include "services/AnayticsManager.h"
#include "services/OfflineAdService.h"
#include "src/db/ProgressTestSupport.h"

using namespace Tovu;
using namespace Tovu::AD;

namespace {

// The advertising service as the game sees it, driven by the test: loads and notifications
// happen when the test says so.
struct ScriptedVideo final : IRewardVideoAd {
    // Filled in by the manager. Tests fire the viewing notifications through it, in whatever order
    // they want to try.
    std::shared_ptr<IRewardAdInteractionListener> listener;
    int shows = 0;
    void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l) override {
        listener = std::move(l);
    }
    // Only counts the call. Nothing plays and no notification follows until the test sends one.
    void ShowRewardVideoAd() override { ++shows; }
};

// Stores load requests without answering them, so a placement stays in loading until Deliver or
// Fail calls the stored listener.
struct ScriptedService final : IAdNative {
    struct Request {
        AdSlot slot;
        std::shared_ptr<IRewardVideoAdListener> listener;
    };
    // In order of arrival, and answered requests stay in the list. That allows one request to be
    // answered twice and loads to be counted over the whole test.
    std::vector<Request> requests;
    int permissionRequests = 0;
    void RequestPermissionIfNecessary() override { ++permissionRequests; }
    void LoadRewardVideoAd(const AdSlot& slot,
                           std::shared_ptr<IRewardVideoAdListener> listener) override {
        requests.push_back({slot, std::move(listener)});
    }
    // Answers the latest request for the placement with a new video.
    std::shared_ptr<ScriptedVideo> Deliver(std::string_view key) {
        // The video is also returned, because the test needs its listener to play the viewer.
        // Calling Deliver again without a new request reaches the same load listener once more.
        auto video = std::make_shared<ScriptedVideo>();
        Last(key).listener->OnRewardVideoAdLoad(video);
        return video;
    }
    void Fail(std::string_view key) { Last(key).listener->OnError(-1, "no fill"); }
    // Searches from the back, so after a reload it is the newest request that gets the answer. It
    // throws when there is none, which fails the test with the placement's name in the message.
    Request& Last(std::string_view key) {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->slot.codeId == key)
                return *it;
        throw std::runtime_error("no load request for " + std::string(key));
    }
    int LoadsOf(std::string_view key) const {
        int n = 0;
        for (auto& r : requests)
            n += r.slot.codeId == key;
        return n;
    }
};

class ADManagerTest : public DbTest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        auto owned = std::make_unique<ScriptedService>();
        // The plain pointer has to be taken before the move below hands ownership to the manager.
        // It is good only as long as the manager lives.
        service = owned.get();
        auto& go = world_.CreateObject("ADManager");
        manager = &go.AddComponent<ADManager>(std::move(owned));
        Frame();  // Start: the five placements
    }
    void TearDown() override {
        // The manager goes first, followed by a frame for the destruction to take effect, while
        // the base fixture's world is still there.
        world_.Destroy(manager->gameObject());
        Frame();
        ProgressTest::TearDown();
    }
    ScriptedService* service = nullptr;
    ADManager* manager = nullptr;
    const std::string key2{ADManager::KEY2()};
};

}  // namespace

TEST_F(ADManagerTest, StartLoadsEveryPlacementWithItsSlot) {
    ASSERT_EQ(ADManager::Instance(), manager);
    EXPECT_EQ(service->permissionRequests, 1);
    // Has to stop the test on a mismatch, because the loop below indexes the requests by key and
    // also relies on their order.
    ASSERT_EQ(service->requests.size(), 5u);
    const std::vector<std::string_view> keys{ADManager::KEY1(), ADManager::KEY2(),
                                             ADManager::KEY3(), ADManager::KEY4(),
                                             ADManager::KEY5()};
    std::set<std::string> users;
    // The shape of a random, version 4 UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const AdSlot& s = service->requests[i].slot;
        EXPECT_EQ(s.codeId, keys[i]);
        EXPECT_EQ(keys[i].size(), 9u) << "placement ids are nine-digit code ids";
        EXPECT_TRUE(s.supportDeepLink);
        EXPECT_EQ(s.imageAcceptedWidth, 720);
        EXPECT_EQ(s.imageAcceptedHeight, 1280);
        EXPECT_EQ(s.orientation, AdOrientation::VERTICAL);
        EXPECT_TRUE(std::regex_match(s.userId, guid)) << s.userId;
        users.insert(s.userId);
        EXPECT_EQ(manager->GetADStatus(keys[i]), ADSTATUS::loading);
    }
    // A set drops duplicates, so five entries mean that every placement was requested under a user
    // id of its own.
    EXPECT_EQ(users.size(), 5u);
    // A key that is not a placement reads as none; asking about it is not an error.
    EXPECT_EQ(manager->GetADStatus("999999999"), ADSTATUS::none);
}

TEST_F(ADManagerTest, LoadedCallbacksStayInTheChainUntilReplaced) {
    int a = 0, b = 0, c = 0;
    // The loads started in SetUp are still unanswered, so callbacks added now are in time for the
    // first delivery.
    manager->AddLoadedCallback(key2, [&] { ++a; });
    manager->AddLoadedCallback(key2, [&] {
        ++b;
        // The placement is already usable when its callbacks run.
        EXPECT_EQ(manager->GetADStatus(key2), ADSTATUS::available);
    });
    auto first = service->Deliver(key2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);

    // A later successful load runs the same chain again.
    service->Deliver(key2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);

    // LoadRewardVideo replaces the chain.
    manager->LoadRewardVideo(key2, [&] { ++c; });
    EXPECT_EQ(manager->GetADStatus(key2), ADSTATUS::loading);
    service->Deliver(key2);
    // The two earlier callbacks are gone, so a stays at 2 and only the new one runs.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(c, 1);

    // A completed video empties the chain as well.
    manager->AddLoadedCallback(key2, [&] { ++a; });
    int watched = 0;
    auto video = service->Deliver(key2);
    // A callback added after the replacement joins it. The chain is now c followed by a, so one
    // delivery takes a from 2 to 3 and c from 1 to 2.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 2);
    manager->ShowRewardAd(key2, [&] { ++watched; });
    video->listener->OnAdShow();
    video->listener->OnVideoComplete();
    EXPECT_EQ(watched, 1);
    // Completion has already started another load, which this answers. The counters stand still
    // because the chain is empty.
    service->Deliver(key2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 2);
}

TEST_F(ADManagerTest, TwoShowRequestsBothRunOnCompletionAndTheNextAdvertLoads) {
    auto video = service->Deliver(key2);
    ASSERT_EQ(manager->GetADStatus(key2), ADSTATUS::available);
    std::vector<int> order;
    manager->ShowRewardAd(key2, [&] { order.push_back(1); });
    manager->ShowRewardAd(key2, [&] { order.push_back(2); });
    // Both requests reach the video, since the placement stays available until the video reports
    // that it is on screen.
    EXPECT_EQ(video->shows, 2);
    video->listener->OnAdShow();
    // Being shown uses the video up at once, long before anyone knows whether it will be watched
    // to the end.
    EXPECT_EQ(manager->GetADStatus(key2), ADSTATUS::none);
    EXPECT_TRUE(AnayticsManager::Instacce().playingAD);
    // Counted after OnAdShow, so the extra load found below can only come from the completion.
    const int loadsBefore = service->LoadsOf(key2);

    video->listener->OnVideoComplete();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(AnayticsManager::Instacce().playingAD);
    // The completion itself starts the next load.
    EXPECT_EQ(service->LoadsOf(key2), loadsBefore + 1);
    EXPECT_EQ(manager->GetADStatus(key2), ADSTATUS::loading);

    // The next advert's completion runs only its own request.
    auto next = service->Deliver(key2);
    manager->ShowRewardAd(key2, [&] { order.push_back(3); });
    next->listener->OnAdShow();
    next->listener->OnVideoComplete();
    // Completion also clears the finished requests. Had they been kept, 1 and 2 would appear here
    // a second time.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ADManagerTest, OnlyTheCompletedNotificationGrantsTheReward) {
    auto video = service->Deliver(key2);
    int granted = 0;
    manager->ShowRewardAd(key2, [&] { ++granted; });
    video->listener->OnAdShow();
    // Even a positive verification pays nothing, and neither do the click, the error and the close
    // that follow.
    video->listener->OnRewardVerify(true, 1, "coins");
    video->listener->OnAdVideoBarClick();
    video->listener->OnVideoError();
    video->listener->OnAdClose();
    EXPECT_EQ(granted, 0);
    // Closed early: nothing loads until a caller asks.
    const int loads = service->LoadsOf(key2);
    // A frame gives the manager the chance to reload by itself, which it must not do after an
    // early close.
    Frame();
    EXPECT_EQ(manager->GetADStatus(key2), ADSTATUS::none);
    EXPECT_EQ(service->LoadsOf(key2), loads);

    int ready = 0;
    manager->LoadRewardVideo(key2, [&] { ++ready; });
    EXPECT_EQ(service->LoadsOf(key2), loads + 1);
    auto again = service->Deliver(key2);
    EXPECT_EQ(ready, 1);
    manager->ShowRewardAd(key2, [&] { ++granted; });
    again->listener->OnAdShow();
    again->listener->OnVideoComplete();
    // Exactly one: the request from the advert that was closed early was discarded. Had it waited
    // for the next completion, this would be 2.
    EXPECT_EQ(granted, 1);
}

TEST_F(ADManagerTest, FailedLoadsStayInErrorUntilACallerReloads) {
    service->Fail(key2);
    EXPECT_EQ(manager->GetADStatus(key2), ADSTATUS::error);
    const int loads = service->LoadsOf(key2);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(service->LoadsOf(key2), loads) << "no automatic retry";

    // Asking to show without a video is dropped, and does not pay out on a later advert.
    int granted = 0;
    manager->ShowRewardAd(key2, [&] { ++granted; });
    // A reload without a callback is allowed, and it is what takes the placement out of the error
    // status.
    manager->LoadRewardVideo(key2, nullptr);
    auto video = service->Deliver(key2);
    // Adds 10 where the dropped request would add 1, so the total tells which of them ran: 11
    // would mean that both did.
    manager->ShowRewardAd(key2, [&] { granted += 10; });
    video->listener->OnAdShow();
    video->listener->OnVideoComplete();
    EXPECT_EQ(granted, 10);
}

TEST_F(ADManagerTest, ARequestCountsForTheAdvertTasksWatchedOrNot) {
    Tovu::RegisterGameComponents();  // the start-up wiring tells the tasks of every request
    auto& model = Model();
    auto* daily = model.FindDailyTask(9);  // "观看1次视频", DataType 9
    ASSERT_NE(daily, nullptr);
    const int before = daily->count;
    auto video = service->Deliver(key2);
    manager->ShowRewardAd(key2, [] {});
    // The count rises on the request itself, before the video reports anything, and the early
    // close below neither adds to it nor takes it back.
    EXPECT_EQ(daily->count, before + 1);
    video->listener->OnAdShow();
    video->listener->OnAdClose();  // not watched to the end
    EXPECT_EQ(daily->count, before + 1);

    // Stored at once: the next run sees it.
    Restart();
    Tovu::DB::GameDataMan::Forget();
    // The task is looked up again because daily belongs to the model fetched before the restart.
    EXPECT_EQ(Model().FindDailyTask(9)->count, before + 1);
}

// The advert buttons' side of the protocol with no provider: placements never become usable.
using AdvertsOffTest = DbTest::ProgressTest;
TEST_F(AdvertsOffTest, PlacementsNeverBecomeAvailable) {
    auto& go = world_.CreateObject("ADManager");
    // A null service is a valid setting for the manager: loads then end in error and callers need
    // no special case.
    auto& manager = go.AddComponent<ADManager>(nullptr);
    Frame();
    int ready = 0;
    for (std::string_view key : {ADManager::KEY1(), ADManager::KEY2(), ADManager::KEY3(),
                                 ADManager::KEY4(), ADManager::KEY5()}) {
        EXPECT_NE(manager.GetADStatus(key), ADSTATUS::available);
        // Both ways of registering a callback are tried for each placement, so up to ten calls
        // could raise ready. It has to stay at zero.
        manager.LoadRewardVideo(key, [&] { ++ready; });
        manager.AddLoadedCallback(key, [&] { ++ready; });
    }
    // 600 frames are about ten seconds at 60 a second, long enough for a delayed load to show up.
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(manager.GetADStatus(ADManager::KEY2()), ADSTATUS::error);
    world_.Destroy(go);
    Frame();
}

namespace {

// The offline provider end to end: its load delay, its countdown view and the close button,
// clicked as a player would.
class OfflineAdTest : public DbTest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        Engine::RegisterEngineComponents();
        Tovu::RegisterGameComponents();
        // The input state is shared by the whole process, so presses left by an earlier test have
        // to go before the buttons are clicked.
        Engine::Input::Instance().Reset();
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        auto& go = world_.CreateObject("ADManager");
        // One second until a load is answered and a three-second countdown. The waits in the test
        // are chosen around these two numbers.
        manager = &go.AddComponent<ADManager>(std::make_unique<OfflineAdService>(1.0f, 3.0f));
        Frame();
    }
    void TearDown() override {
        world_.Destroy(manager->gameObject());
        Frame();
        ProgressTest::TearDown();
    }
    // Turns seconds into steps at 60 a second, so 0.5 gives 30. The cast drops a fraction of a
    // step, hence the waits stay a tenth of a second clear of a limit.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            Engine::UI::UiBot::Step(world_);
    }
    // Looks the view up by name on every call and gives null when it is absent, so no pointer
    // outlives a closed view.
    AdvertView* View() {
        auto* go = Engine::GameObject::Find("AdvertView");
        return go ? go->GetComponent<AdvertView>() : nullptr;
    }
    ADManager* manager = nullptr;
    const std::string key{ADManager::KEY4()};
};

}  // namespace

TEST_F(OfflineAdTest, LoadsAfterADelayAndRewardsOnlyAFullCountdown) {
    EXPECT_EQ(manager->GetADStatus(key), ADSTATUS::loading);
    Seconds(0.5f);
    EXPECT_EQ(manager->GetADStatus(key), ADSTATUS::loading);
    // 0.5 + 0.6 = 1.1 seconds in total, just past the one-second load delay.
    Seconds(0.6f);
    ASSERT_EQ(manager->GetADStatus(key), ADSTATUS::available);

    // Closed early: no reward, the placement is spent.
    int granted = 0;
    manager->ShowRewardAd(key, [&] { ++granted; });
    ASSERT_NE(View(), nullptr);
    // The offline view opens within the call, with no step in between, so the placement is already
    // spent here.
    EXPECT_EQ(manager->GetADStatus(key), ADSTATUS::none);
    Seconds(1.0f);
    // About two of the three seconds should be left. The loose bound only makes sure that the
    // close below really comes early.
    EXPECT_GT(View()->secondsLeft(), 1.5f);
    ASSERT_TRUE(Engine::UI::UiBot::ClickAndStep(world_, "AdvertView/CloseBtn"));
    // One more step lets the removal of the view take effect before it is looked up again.
    Engine::UI::UiBot::Step(world_);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(manager->GetADStatus(key), ADSTATUS::none);

    // Reloaded by a caller and watched to the end: the reward, and the next advert loads.
    manager->LoadRewardVideo(key, nullptr);
    Seconds(1.1f);
    ASSERT_EQ(manager->GetADStatus(key), ADSTATUS::available);
    manager->ShowRewardAd(key, [&] { ++granted; });
    // A tenth of a second short of the countdown: no reward yet and the view still open. The 0.2
    // seconds below carry it to 3.1.
    Seconds(2.9f);
    EXPECT_EQ(granted, 0);
    ASSERT_NE(View(), nullptr);
    Seconds(0.2f);
    // One, not two: closing the first advert threw its callback away.
    EXPECT_EQ(granted, 1);
    Engine::UI::UiBot::Step(world_);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(manager->GetADStatus(key), ADSTATUS::loading);
    // Nobody asked for this load. The completion started it, and the usual one-second delay
    // applies again.
    Seconds(1.1f);
    EXPECT_EQ(manager->GetADStatus(key), ADSTATUS::available);
}
