#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/AdService.h"

namespace Engine::UI {
class Text;
class Image;
class Button;
}  // namespace Engine::UI

namespace Tovu::AD {

class OfflineRewardVideo;

// Our own advert service for builds without an advertising SDK: a load completes after a
// short real-time delay, and a shown "advert" is a full-screen view of ours that counts down
// and reports the video completed only when the countdown has run to its end. Closing it
// early reports only the close, so no reward is granted.
class OfflineAdService final : public IAdNative {
public:
    static constexpr const char* kViewTemplate = "UI/InnerView/AdvertView";

    OfflineAdService(float loadSeconds, float advertSeconds);
    ~OfflineAdService() override;

    void RequestPermissionIfNecessary() override {}
    void LoadRewardVideoAd(const AdSlot& slot,
                           std::shared_ptr<IRewardVideoAdListener> listener) override;

    // Loads still waiting for their delay.
    int pendingLoads() const;

    struct Core {
        float loadSeconds = 1;
        float advertSeconds = 5;
        std::vector<int> pendingTasks;
        Engine::Ref<Engine::GameObject> view;
    };

private:
    std::shared_ptr<Core> core_;
};

// One loaded offline advert; it can be shown once.
class OfflineRewardVideo final : public IRewardVideoAd,
                                 public std::enable_shared_from_this<OfflineRewardVideo> {
public:
    explicit OfflineRewardVideo(std::weak_ptr<OfflineAdService::Core> core)
        : core_(std::move(core)) {}
    void SetRewardAdInteractionListener(
        std::shared_ptr<IRewardAdInteractionListener> listener) override {
        listener_ = std::move(listener);
    }
    void ShowRewardVideoAd() override;

    // Called by the view.
    void ViewShown();
    void ViewFinished(bool completed);
    bool alive() const { return !core_.expired(); }

private:
    std::weak_ptr<OfflineAdService::Core> core_;
    std::shared_ptr<IRewardAdInteractionListener> listener_;
    bool shown_ = false;
};

// The full-screen advert: a title, a countdown with a progress bar and a close button. It
// runs on unscaled time, so a paused game does not stop it.
class AdvertView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> countDownText;
    Engine::Ref<Engine::UI::Text> hintText;
    Engine::Ref<Engine::UI::Image> progressFill;
    Engine::Ref<Engine::UI::Button> closeButton;

    void Begin(std::shared_ptr<OfflineRewardVideo> video, float seconds);
    void OnBtnCloseClick();
    float secondsLeft() const { return secondsLeft_; }

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;

private:
    void Finish(bool completed);
    void Refresh();
    std::shared_ptr<OfflineRewardVideo> video_;
    float duration_ = 5;
    float secondsLeft_ = 0;
    bool running_ = false;
};

}  // namespace Tovu::AD
