/*
 * Declares a panel that is both a bus component and an inner view, so one object can take bus
 * messages and the Show and Hide calls made on views. Its widgets, countdown state and animation
 * handle are members of that same object.
 */
#pragma once
#include "core/BusComponent.h"
#include "core/Payload.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

// A result view with a 15-second countdown; no flow opens it yet, and its revive button only
// stops the countdown.
class RevivePanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::UI::Image> title, countDownFill;
    Engine::Ref<Engine::UI::Text> textNumber;
    Engine::Ref<Engine::GameObject> animRoot, panelRoot, rightEdge, leftEdge, mark, titleText;
    Engine::Ref<Engine::UI::Button> giveupBtn, reviveBtn;
    // Whole seconds, while secTimer is a float that starts at zero. With isCountDown false at
    // first, a fresh panel holds its full time without counting.
    int countDownTime = 15;
    float secTimer = 0;
    bool isCountDown = false;
    Engine::Ref<Engine::Tween> sequence;

    void Show(const Payload& param) override;
    void Hide() override;
    void StartCountDown();
    void OnBtnClickGiveup();
    void OnBtnClickRevive();
    void OnVideoWatched();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;

protected:
    void OnBeforeDestroy() override {}

private:
    float shownAt_ = 0;
};

}  // namespace Tovu::UI
