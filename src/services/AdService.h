#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Tovu::AD {

// What the game needs from a rewarded-video advertising service. An SDK stands behind it on a
// phone; the offline provider (OfflineAdService) serves our own countdown view.

enum class AdOrientation { VERTICAL, HORIZONTAL };

// The slot description handed to every load of one placement.
struct AdSlot {
    std::string codeId;
    bool supportDeepLink = true;
    int imageAcceptedWidth = 720;
    int imageAcceptedHeight = 1280;
    std::string userId;
    AdOrientation orientation = AdOrientation::VERTICAL;
};

// Notifications of one shown advert.
class IRewardAdInteractionListener {
public:
    virtual ~IRewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardVerify(bool rewardVerify, int rewardAmount,
                                std::string_view rewardName) = 0;
};

// A loaded advert, ready to show once.
class IRewardVideoAd {
public:
    virtual ~IRewardVideoAd() = default;
    virtual void SetRewardAdInteractionListener(
        std::shared_ptr<IRewardAdInteractionListener> listener) = 0;
    virtual void ShowRewardVideoAd() = 0;
};

// Notifications of one load request.
class IRewardVideoAdListener {
public:
    virtual ~IRewardVideoAdListener() = default;
    virtual void OnError(int code, std::string_view message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) = 0;
    virtual void OnExpressRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) = 0;
    virtual void OnRewardVideoCached() = 0;
};

// The service's advert loader.
class IAdNative {
public:
    virtual ~IAdNative() = default;
    virtual void RequestPermissionIfNecessary() = 0;
    virtual void LoadRewardVideoAd(const AdSlot& slot,
                                   std::shared_ptr<IRewardVideoAdListener> listener) = 0;
};

}  // namespace Tovu::AD
