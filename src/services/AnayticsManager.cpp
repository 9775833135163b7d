/*
 * Holds the analytics backend behind a single component and passes events and level reports on to
 * it. Awake starts the backend and registers the instance, and Instacce creates the component when
 * none is registered. The page fields and the advert flag are only kept here until a quit or a
 * pause puts them into a Quit event.
 */
#include "services/AnayticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AnalyticsEvents.h"

#ifndef TOVU_ANALYTICS_APP_KEY
#define TOVU_ANALYTICS_APP_KEY ""
#endif
#ifndef TOVU_ANALYTICS_CHANNEL
#define TOVU_ANALYTICS_CHANNEL "tovu"
#endif

namespace Tovu {

AnayticsManager* AnayticsManager::instance_ = nullptr;

AnayticsManager& AnayticsManager::Instacce() {
    if (!instance_) {
        Engine::World& world = Engine::World::Current();
        // CreateObject works on the active scene, so "Main" is made active just for that call and
        // the caller's scene is put back afterwards.
        Engine::Scene& previous = world.activeScene();
        if (Engine::Scene* main = world.GetScene("Main"))
            world.SetActiveScene(*main);
        auto& go = world.CreateObject("AnayticsManager");
        world.SetActiveScene(previous);
        go.AddComponent<AnayticsManager>();
    }
    // Only Awake sets instance_, so AddComponent must have run Awake by the time it returns.
    return *instance_;
}

AnayticsManager::AnayticsManager(std::unique_ptr<IAnalyticsBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<JsonLinesAnalytics>()) {}

AnayticsManager::~AnayticsManager() {
    // Clears the pointer only if it is still ours; a later component may have registered itself in
    // the meantime.
    if (instance_ == this)
        instance_ = nullptr;
}

std::string_view AnayticsManager::AppKey() {
    return TOVU_ANALYTICS_APP_KEY;
}
std::string_view AnayticsManager::Channel() {
    return TOVU_ANALYTICS_CHANNEL;
}

void AnayticsManager::Awake() {
    // The backend is started before the instance is published, so callers going through instance_
    // find it started.
    backend_->Start(AppKey(), Channel());
    instance_ = this;
}

void AnayticsManager::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

void AnayticsManager::Event(std::string_view key) {
    backend_->Event(key);
}
void AnayticsManager::Event(std::string_view key, std::string_view value) {
    backend_->Event(key, value);
}
void AnayticsManager::Event(std::string_view id, const AnalyticsValues& valuePairs) {
    backend_->Event(id, valuePairs);
}

void AnayticsManager::LevelStart(int id) {
    backend_->LevelStart(std::to_string(id));
}

void AnayticsManager::LevelEnd(int id, bool fail) {
    if (fail)
        backend_->LevelFail(std::to_string(id));
    else
        backend_->LevelFinish(std::to_string(id));
}

void AnayticsManager::ShowPage(std::string_view page) {
    // ShowPage("RankPage") and then ShowPopup("DailySignDialog") leaves basePage at "RankPage",
    // which is what ClosePopup copies back into curPage.
    basePage = page;
    curPage = page;
}

void AnayticsManager::ShowPopup(std::string_view page) {
    curPage = page;
}

// Reports the front page, so a quit from a popup names the popup. The map holds strings, hence the
// flag goes out as "True" or "False".
void AnayticsManager::SendQuit() {
    Event(Analytics::kQuit,
          AnalyticsValues{{"curPage", curPage}, {"AD", playingAD ? "True" : "False"}});
}

void AnayticsManager::OnApplicationQuit() {
    SendQuit();
}

// Going to the background counts as a quit, so one run can send several Quit events; coming back
// sends nothing.
void AnayticsManager::OnApplicationPause(bool pause) {
    if (pause)
        SendQuit();
}

}  // namespace Tovu
