#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "services/AdService.h"

namespace Tovu::AD {

// State of one placement.
enum class ADSTATUS : int {
    none = 0,       // an advert has been shown and nothing is loaded yet
    available = 1,  // loaded and ready to show
    loading = 2,    // a load request is pending
    error = 3,      // the last load failed
};

using AdCallback = std::function<void()>;
// Callbacks run in the order they were added.
using AdCallbackChain = std::vector<AdCallback>;
using RewardVideoHandle = std::function<void(std::shared_ptr<IRewardVideoAd>)>;

// The load listener handed to the service with every load.
class RewardVideoAdListener final : public IRewardVideoAdListener {
public:
    RewardVideoAdListener(AdCallback onError, RewardVideoHandle onLoad)
        : ActionOnError(std::move(onError)), ActionOnRewardVideoAdLoad(std::move(onLoad)) {}
    AdCallback ActionOnError;
    RewardVideoHandle ActionOnRewardVideoAdLoad;

    void OnError(int code, std::string_view message) override;
    void OnRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) override;
    void OnExpressRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd>) override {}
    void OnRewardVideoCached() override {}
};

// The interaction listener given to a video before it shows: only "shown" and "completed"
// matter; closing, clicks and the reward check grant nothing.
class RewardVideoInteractionListener final : public IRewardAdInteractionListener {
public:
    RewardVideoInteractionListener(AdCallbackChain onComplete, AdCallback onShow)
        : onVideoComplete(std::move(onComplete)), onVideoShow(std::move(onShow)) {}
    AdCallbackChain onVideoComplete;
    AdCallback onVideoShow;

    void OnAdShow() override;
    void OnVideoComplete() override;
    void OnAdVideoBarClick() override {}
    void OnAdClose() override {}
    void OnVideoError() override {}
    void OnRewardVerify(bool, int, std::string_view) override {}
};

// One placement: its slot, the advert ready to show and the callbacks waiting on it.
class AdRewardInfo {
public:
    // Builds the slot and starts the first load.
    AdRewardInfo(IAdNative* adNative, std::string slotId);
    AdRewardInfo(const AdRewardInfo&) = delete;
    AdRewardInfo& operator=(const AdRewardInfo&) = delete;

    std::shared_ptr<IRewardVideoAd> rewardVideo;
    AdSlot adSlot;
    ADSTATUS adStatus = ADSTATUS::none;
    AdCallback onAdError;
    AdCallback onShow;
    AdCallbackChain onVideoWatched;
    AdCallbackChain onAdLoaded;  // empty: none
    RewardVideoHandle _onAdLoaded;

    // Replaces the loaded-callback chain with `loaded` (and drops pending watched callbacks),
    // then loads.
    void LoadRewardVideo(AdCallback loaded);
    void AddLoadedCallback(AdCallback loaded);
    // Shows the loaded video; `onWatched` runs once it has been watched to the end.
    void PlayRewardAD(AdCallback onWatched);

    void OnLoad(std::shared_ptr<IRewardVideoAd> video);
    void OnError();
    void OnADShow();
    void OnVideoWatched();

private:
    void BindHandlers();
    void StartLoad();
    IAdNative* adNative_;
};

// Keeps one preloaded rewarded video per placement and shows it on request. A component of
// the persistent main scene; one instance. Without a provider (switched off in the settings)
// no placement ever becomes available, so every advert button stays disabled.
class ADManager : public Engine::Component {
public:
    static ADManager* Instance() { return _instance; }

    // The provider named by the settings ("offline" or "none").
    ADManager();
    // A given provider; null means none.
    explicit ADManager(std::unique_ptr<IAdNative> provider);
    ~ADManager() override;

    // Placement ids, build settings (TOVU_AD_KEY1 ... TOVU_AD_KEY5).
    static std::string_view KEY1();
    static std::string_view KEY2();
    static std::string_view KEY3();
    static std::string_view KEY4();
    static std::string_view KEY5();
    // The provider the build chose ("offline" or "none", TOVU_AD_PROVIDER).
    static std::string_view DefaultProvider();

    ADSTATUS GetADStatus(std::string_view key) const;
    void AddLoadedCallback(std::string_view key, AdCallback loadedCallback);
    void LoadRewardVideo(std::string_view key, AdCallback loadedCallback);
    // Shows the placement's video and tells the request listener (the tasks count requests).
    void ShowRewardAd(std::string_view key, AdCallback watchedCallback);
    // Who hears of every advert request, watched to the end or not; installed at start-up.
    static void SetRequestListener(AdCallback listener);

    IAdNative* adNative() const { return adNative_.get(); }
    const std::map<std::string, std::unique_ptr<AdRewardInfo>, std::less<>>& rewardVideoDic()
        const {
        return rewardVideoDic_;
    }

    // Scene data: "provider" ("offline" | "none"), "loadSeconds" and "advertSeconds" of the
    // offline provider.
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    float loadSeconds = 1.0f;
    float advertSeconds = 5.0f;

private:
    AdRewardInfo* Find(std::string_view key) const;
    static AdCallback& RequestListener();

    std::string provider_;
    bool providerGiven_ = false;
    std::unique_ptr<IAdNative> adNative_;
    std::map<std::string, std::unique_ptr<AdRewardInfo>, std::less<>> rewardVideoDic_;
    static ADManager* _instance;
};

}  // namespace Tovu::AD
