/*
 * Keeps a rewarded video loaded for each placement key and plays it on request. Awake settles the
 * provider, then Start creates one AdRewardInfo per key, whose constructor begins the first load.
 * An arriving video makes the placement available and runs the waiting callbacks. Once a shown
 * video completes, the placement drops it and requests the next before the caller's own callback
 * runs. Load has to come before Awake, which uses the provider name and the times it reads.
 */
#include "services/ADManager.h"

#include <array>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "services/AnayticsManager.h"
#include "services/OfflineAdService.h"

#ifndef TOVU_AD_KEY1
#define TOVU_AD_KEY1 "100000001"
#endif
#ifndef TOVU_AD_KEY2
#define TOVU_AD_KEY2 "100000002"
#endif
#ifndef TOVU_AD_KEY3
#define TOVU_AD_KEY3 "100000003"
#endif
#ifndef TOVU_AD_KEY4
#define TOVU_AD_KEY4 "100000004"
#endif
#ifndef TOVU_AD_KEY5
#define TOVU_AD_KEY5 "100000005"
#endif
#ifndef TOVU_AD_PROVIDER
// This is only the starting value; the scene's provider field can replace it in Load.
#define TOVU_AD_PROVIDER "offline"
#endif

namespace Tovu::AD {

namespace {

// Empty entries are skipped because calling an empty std::function throws. The chain must not
// change during the loop, so callers pass a local copy.
void RunChain(const AdCallbackChain& chain) {
    for (const AdCallback& cb : chain)
        if (cb)
            cb();
}

// A random version-4 GUID in its hyphenated text form. The advert user id is not game
// randomness, so it does not draw from the game's seeded generator.
std::string NewGuid() {
    static std::mt19937_64 engine{std::random_device{}()};
    std::array<unsigned char, 16> b{};
    // Two 64-bit draws fill the 16 bytes, eight from each, lowest byte first.
    for (std::size_t i = 0; i < b.size(); i += 8) {
        std::uint64_t v = engine();
        for (std::size_t k = 0; k < 8; ++k)
            b[i + k] = static_cast<unsigned char>(v >> (k * 8));
    }
    // The high half of byte 6 becomes the version, so 0xAB turns into 0x4B. The top two bits of
    // byte 8 become the variant 10, so 0xFF turns into 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    return fmt::format(
        "{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-"
        "{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
        b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
        b[14], b[15]);
}

void SetPlayingAD(bool playing) {
    AnayticsManager::Instacce().playingAD = playing;
}

}  // namespace

void RewardVideoAdListener::OnError(int code, std::string_view message) {
    Engine::Log::Warning("advert load failed: {} {}", code, message);
    if (ActionOnError)
        ActionOnError();
}

void RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) {
    if (ActionOnRewardVideoAdLoad)
        ActionOnRewardVideoAdLoad(std::move(ad));
}

void RewardVideoInteractionListener::OnAdShow() {
    if (onVideoShow)
        onVideoShow();
}

void RewardVideoInteractionListener::OnVideoComplete() {
    // Copied: the first handler re-binds the placement for its next advert.
    const AdCallbackChain chain = onVideoComplete;
    RunChain(chain);
}

AdRewardInfo::AdRewardInfo(IAdNative* adNative, std::string slotId) : adNative_(adNative) {
    BindHandlers();
    adSlot.codeId = std::move(slotId);
    adSlot.supportDeepLink = true;
    adSlot.imageAcceptedWidth = 720;
    adSlot.imageAcceptedHeight = 1280;
    adSlot.userId = NewGuid();
    adSlot.orientation = AdOrientation::VERTICAL;
    // This comes last because the request uses the filled slot and copies the handlers bound
    // above.
    StartLoad();
}

void AdRewardInfo::BindHandlers() {
    // The handlers capture this, so the placement must stay at one address; copying is deleted and
    // the manager holds it by unique_ptr.
    onAdError = [this] { OnError(); };
    _onAdLoaded = [this](std::shared_ptr<IRewardVideoAd> video) { OnLoad(std::move(video)); };
    onShow = [this] { OnADShow(); };
    onVideoWatched.clear();
    // The placement's own handler goes first, so its cleanup and reload precede whatever
    // PlayRewardAD appends.
    onVideoWatched.push_back([this] { OnVideoWatched(); });
}

void AdRewardInfo::StartLoad() {
    if (!adNative_) {
        // Adverts switched off: every load fails at once, so nothing ever becomes available.
        OnError();
        return;
    }
    // Set before the request, so that a service answering at once does not have its result
    // overwritten by loading.
    adStatus = ADSTATUS::loading;
    adNative_->LoadRewardVideoAd(adSlot,
                                 std::make_shared<RewardVideoAdListener>(onAdError, _onAdLoaded));
}

void AdRewardInfo::LoadRewardVideo(AdCallback loaded) {
    BindHandlers();
    onAdLoaded.clear();
    // A null callback still empties the chain and starts a load.
    if (loaded)
        onAdLoaded.push_back(std::move(loaded));
    StartLoad();
}

void AdRewardInfo::AddLoadedCallback(AdCallback loaded) {
    if (loaded)
        onAdLoaded.push_back(std::move(loaded));
}

void AdRewardInfo::PlayRewardAD(AdCallback onWatched) {
    if (!rewardVideo) {
        // Callers offer the advert only while it is available; a request without a video is
        // dropped rather than left to pay out on some later advert.
        Engine::Log::Warning("advert placement {} has no loaded video to show", adSlot.codeId);
        return;
    }
    onVideoWatched.push_back(std::move(onWatched));
    // The listener gets its own copy of the chain, so onWatched survives when OnVideoWatched
    // rebinds the member.
    rewardVideo->SetRewardAdInteractionListener(
        std::make_shared<RewardVideoInteractionListener>(onVideoWatched, onShow));
    rewardVideo->ShowRewardVideoAd();
}

void AdRewardInfo::OnLoad(std::shared_ptr<IRewardVideoAd> video) {
    // The placement is ready before the loaded callbacks run, so a callback that asks for the
    // state (or shows the video at once) finds it available.
    adStatus = ADSTATUS::available;
    rewardVideo = std::move(video);
    // A callback may add to or replace onAdLoaded, so the loop runs over a copy.
    const AdCallbackChain chain = onAdLoaded;
    RunChain(chain);
}

// Waiting loaded callbacks are kept but not run, and no retry is started here.
void AdRewardInfo::OnError() {
    rewardVideo.reset();
    adStatus = ADSTATUS::error;
}

void AdRewardInfo::OnADShow() {
    adStatus = ADSTATUS::none;
    SetPlayingAD(true);
}

void AdRewardInfo::OnVideoWatched() {
    // Rebinding removes the callbacks of the finished advert, so the next one starts with the
    // placement's handler alone.
    BindHandlers();
    onAdLoaded.clear();
    rewardVideo.reset();
    StartLoad();
    SetPlayingAD(false);
}

ADManager* ADManager::_instance = nullptr;

ADManager::ADManager() : provider_(DefaultProvider()) {}

// The provider name is only a label here. providerGiven_ stops Load and Awake from replacing the
// service passed in.
ADManager::ADManager(std::unique_ptr<IAdNative> provider)
    : provider_(provider ? "given" : "none"),
      providerGiven_(true),
      adNative_(std::move(provider)) {}

ADManager::~ADManager() {
    // Placements hold a raw pointer to the service, so they go first.
    rewardVideoDic_.clear();
    adNative_.reset();
    // Only the registered manager clears the pointer; destroying another one must leave it in
    // place.
    if (_instance == this)
        _instance = nullptr;
}

std::string_view ADManager::KEY1() {
    return TOVU_AD_KEY1;
}
std::string_view ADManager::KEY2() {
    return TOVU_AD_KEY2;
}
std::string_view ADManager::KEY3() {
    return TOVU_AD_KEY3;
}
std::string_view ADManager::KEY4() {
    return TOVU_AD_KEY4;
}
std::string_view ADManager::KEY5() {
    return TOVU_AD_KEY5;
}
std::string_view ADManager::DefaultProvider() {
    return TOVU_AD_PROVIDER;
}

void ADManager::Load(Engine::FieldReader& f) {
    if (!providerGiven_)
        f.Read("provider", provider_);
    f.Read("loadSeconds", loadSeconds);
    f.Read("advertSeconds", advertSeconds);
    // An unknown name is reported and treated as none, so Awake creates no service.
    if (!providerGiven_ && provider_ != "offline" && provider_ != "none") {
        f.Error("provider", fmt::format("unknown advert provider \"{}\" (offline or none); "
                                        "adverts are switched off",
                                        provider_));
        provider_ = "none";
    }
}

void ADManager::Awake() {
    _instance = this;
    if (!providerGiven_ && provider_ == "offline")
        adNative_ = std::make_unique<OfflineAdService>(loadSeconds, advertSeconds);
    if (adNative_)
        adNative_->RequestPermissionIfNecessary();
    else
        Engine::Log::Info("adverts are switched off: no placement will become available");
}

void ADManager::Start() {
    // With adverts off the pointer passed is null, and each placement goes straight to the error
    // state.
    for (std::string_view key : {KEY1(), KEY2(), KEY3(), KEY4(), KEY5()})
        rewardVideoDic_[std::string(key)] =
            std::make_unique<AdRewardInfo>(adNative_.get(), std::string(key));
}

void ADManager::OnDestroy() {
    rewardVideoDic_.clear();
    adNative_.reset();
    if (_instance == this)
        _instance = nullptr;
}

AdRewardInfo* ADManager::Find(std::string_view key) const {
    auto it = rewardVideoDic_.find(key);
    if (it == rewardVideoDic_.end()) {
        Engine::Log::Warning("unknown advert placement {}", key);
        return nullptr;
    }
    return it->second.get();
}

ADSTATUS ADManager::GetADStatus(std::string_view key) const {
    // Looked up directly instead of through Find, so asking about an unknown key logs no warning
    // and returns none.
    auto it = rewardVideoDic_.find(key);
    return it == rewardVideoDic_.end() ? ADSTATUS::none : it->second->adStatus;
}

void ADManager::AddLoadedCallback(std::string_view key, AdCallback loadedCallback) {
    if (AdRewardInfo* info = Find(key))
        info->AddLoadedCallback(std::move(loadedCallback));
}

void ADManager::LoadRewardVideo(std::string_view key, AdCallback loadedCallback) {
    if (AdRewardInfo* info = Find(key))
        info->LoadRewardVideo(std::move(loadedCallback));
}

void ADManager::ShowRewardAd(std::string_view key, AdCallback watchedCallback) {
    if (AdRewardInfo* info = Find(key))
        info->PlayRewardAD(std::move(watchedCallback));
    // The listener is told even when the key is unknown or no video was loaded.
    if (RequestListener())
        RequestListener()();
}

AdCallback& ADManager::RequestListener() {
    // A function-local static exists from its first use, so the listener can be installed before
    // any manager and outlasts each one.
    static AdCallback listener;
    return listener;
}

void ADManager::SetRequestListener(AdCallback listener) {
    RequestListener() = std::move(listener);
}

}  // namespace Tovu::AD
