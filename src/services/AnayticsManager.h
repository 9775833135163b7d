#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "services/AnalyticsBackend.h"

namespace Tovu {

// The game's one gate to analytics: starts the service, forwards events and level reports, and
// tracks the page in front and whether an advert plays, so leaving the app is reported with
// that context. A component of the persistent main scene.
class AnayticsManager : public Engine::Component {
public:
    // The one instance; made on first use in the scene "Main" (else the active scene) when the
    // scene did not provide it.
    static AnayticsManager& Instacce();
    static AnayticsManager* InstacceOrNull() { return instance_; }

    // `backend` defaults to the JSON-lines file in the data folder.
    explicit AnayticsManager(std::unique_ptr<IAnalyticsBackend> backend = nullptr);
    ~AnayticsManager() override;

    bool isSurvivor = true;
    std::string basePage = "HomePage";
    std::string curPage = "HomePage";
    bool playingAD = false;

    void Event(std::string_view key);
    void Event(std::string_view key, std::string_view value);
    void Event(std::string_view id, const AnalyticsValues& valuePairs);
    void LevelStart(int id);
    void LevelEnd(int id, bool fail);

    // A screen becomes the base (and front) page; a popup only the front one; closing the
    // popup shows the base page again.
    void ShowPage(std::string_view page);
    void ShowPopup(std::string_view page);
    void ClosePopup() { curPage = basePage; }

    void Awake() override;
    void OnApplicationQuit() override;
    // The platform calls this when the app goes to the background (true) or comes back.
    void OnApplicationPause(bool pause);
    void OnDestroy() override;

    // The service settings; both are build settings (TOVU_ANALYTICS_APP_KEY, _CHANNEL).
    static std::string_view AppKey();
    static std::string_view Channel();

private:
    void SendQuit();

    static AnayticsManager* instance_;
    std::unique_ptr<IAnalyticsBackend> backend_;
};

}  // namespace Tovu
