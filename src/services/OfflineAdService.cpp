/*
 * Simulates rewarded adverts with a timer and a countdown view. A load waits in TimeInvoke and
 * then hands the listener an OfflineRewardVideo; showing that instantiates an AdvertView, which
 * counts down and reports back through the video to its interaction listener. The service owns the
 * shared Core, while timers and videos hold it weakly, so once the service is gone late callbacks
 * find it expired and do nothing.
 */
#include "services/OfflineAdService.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "core/TimeInvoke.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tovu::AD {

OfflineAdService::OfflineAdService(float loadSeconds, float advertSeconds)
    : core_(std::make_shared<Core>()) {
    // Negative delays become 0, and an advert lasts at least 0.1 seconds, so the countdown has a
    // positive length.
    core_->loadSeconds = std::max(0.0f, loadSeconds);
    core_->advertSeconds = std::max(0.1f, advertSeconds);
}

OfflineAdService::~OfflineAdService() {
    // Cancels the loads still waiting and removes a view still on screen; neither is reported to a
    // listener.
    if (TimeInvoke* timer = TimeInvoke::InstanceOrNull())
        for (int tid : core_->pendingTasks)
            timer->DeleteTimeTask(tid);
    if (Engine::GameObject* view = core_->view.get(); view && !view->isDestroyed())
        Engine::Destroy(*view);
}

int OfflineAdService::pendingLoads() const {
    return static_cast<int>(core_->pendingTasks.size());
}

void OfflineAdService::LoadRewardVideoAd(const AdSlot& slot,
                                         std::shared_ptr<IRewardVideoAdListener> listener) {
    if (!listener)
        return;
    std::weak_ptr<Core> weak = core_;
    // The id is known only after AddTimeTask returns, yet the task needs it to remove itself, so
    // both share it through this pointer.
    auto tid = std::make_shared<int>(0);
    *tid = TimeInvoke::Instance().AddTimeTask(
        [weak, tid, listener] {
            auto core = weak.lock();
            if (!core)
                return;
            // Removed before the listener is called, so pendingLoads read from inside the callback
            // no longer counts this load.
            std::erase(core->pendingTasks, *tid);
            listener->OnRewardVideoAdLoad(std::make_shared<OfflineRewardVideo>(weak));
        },
        core_->loadSeconds, EPETimeUnit::Second);
    core_->pendingTasks.push_back(*tid);
    Engine::Log::Debug("advert placement {} loading", slot.codeId);
}

void OfflineRewardVideo::ShowRewardVideoAd() {
    auto core = core_.lock();
    if (!core || shown_)
        return;
    if (core->view && !core->view->isDestroyed()) {
        // One advert at a time: a second request while one plays is not shown again.
        Engine::Log::Warning("an advert is already showing");
        return;
    }
    Engine::GameObject* go = Engine::Instantiate(OfflineAdService::kViewTemplate);
    AdvertView* view = go ? go->GetComponent<AdvertView>() : nullptr;
    if (!view) {
        Engine::Log::Error("advert view template {} has no AdvertView",
                           OfflineAdService::kViewTemplate);
        if (go)
            Engine::Destroy(*go);
        // shown_ is still false here, so the same advert may be shown again after this error.
        if (listener_)
            listener_->OnVideoError();
        return;
    }
    // Both are set before Begin, because Begin calls OnAdShow directly and a listener asking for
    // another show from there must be turned away.
    shown_ = true;
    core->view = go;
    view->Begin(shared_from_this(), core->advertSeconds);
}

void OfflineRewardVideo::ViewShown() {
    if (alive() && listener_)
        listener_->OnAdShow();
}

// A full run reports completion and then close; an early close reports the close alone.
void OfflineRewardVideo::ViewFinished(bool completed) {
    if (!alive() || !listener_)
        return;
    // Hold the listener: the completion may hand the placement a new one.
    auto listener = listener_;
    if (completed)
        listener->OnVideoComplete();
    listener->OnAdClose();
}

// A reference whose object lacks the wanted component leaves its field null, and the view checks
// each field before using it.
void AdvertView::Load(Engine::FieldReader& f) {
    f.ReadRef("countDownText", [this](Engine::GameObject* go) {
        countDownText = go ? go->GetComponent<Engine::UI::Text>() : nullptr;
    });
    f.ReadRef("hintText", [this](Engine::GameObject* go) {
        hintText = go ? go->GetComponent<Engine::UI::Text>() : nullptr;
    });
    f.ReadRef("progressFill", [this](Engine::GameObject* go) {
        progressFill = go ? go->GetComponent<Engine::UI::Image>() : nullptr;
    });
    f.ReadRef("closeButton", [this](Engine::GameObject* go) {
        closeButton = go ? go->GetComponent<Engine::UI::Button>() : nullptr;
    });
}

void AdvertView::Awake() {
    if (closeButton)
        closeButton->onClick.AddListener([this] { OnBtnCloseClick(); });
}

void AdvertView::Begin(std::shared_ptr<OfflineRewardVideo> video, float seconds) {
    video_ = std::move(video);
    duration_ = seconds;
    secondsLeft_ = seconds;
    running_ = true;
    gameObject().SetActive(true);
    // Drawn before ViewShown, so the full count is already set when the listener hears of the
    // advert.
    Refresh();
    if (video_)
        video_->ViewShown();
}

void AdvertView::Update() {
    if (!running_)
        return;
    secondsLeft_ -= Engine::Time::unscaledDeltaTime();
    if (secondsLeft_ <= 0) {
        secondsLeft_ = 0;
        Finish(true);
        return;
    }
    Refresh();
}

void AdvertView::OnBtnCloseClick() {
    // Once the countdown has finished, running_ is false and a late click cannot report a second
    // ending.
    if (running_)
        Finish(false);
}

void AdvertView::Refresh() {
    // Rounded up so that the count reaches 0 only at the very end: with 4.2 of 5 seconds left it
    // shows 5 and the bar is filled to 0.16.
    const int whole = static_cast<int>(std::ceil(secondsLeft_));
    if (countDownText)
        countDownText->SetText(fmt::format("{}", whole));
    if (hintText)
        hintText->SetText(fmt::format("再观看 {} 秒即可获得奖励", whole));
    if (progressFill)
        progressFill->SetFillAmount(duration_ > 0 ? 1.0f - secondsLeft_ / duration_ : 1.0f);
}

void AdvertView::Finish(bool completed) {
    // The state is cleared and the view destroyed before the listener is told, since the listener
    // may ask for the next advert at once and ShowRewardVideoAd refuses while an undestroyed view
    // is recorded. The local pointer keeps the video alive through the callback.
    running_ = false;
    auto video = std::move(video_);
    Engine::Destroy(gameObject());
    if (video)
        video->ViewFinished(completed);
}

}  // namespace Tovu::AD
