#pragma once
#include <vector>

#include "core/BusComponent.h"
#include "core/Payload.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

// The floating offer of a 30-minute trial on the home screen: shown for 30 s while a video is
// ready, then gone for 3 s and offered again with a new pick.
// Template fields: "bgFill", "characterIcon" (objects with Images), "button" (object with a
// Button; the node's own by default).
class CharacterTryButton : public Engine::Component {
public:
    static constexpr float kOfferSeconds = 30;
    static constexpr double kPauseSeconds = 3;

    Engine::Ref<Engine::UI::Image> bgFill, characterIcon;
    Engine::Ref<Engine::UI::Button> button;
    bool trySurvivor = false;
    int tryId = 0;
    std::vector<int> survivorId, hitmanId;
    int timerTid = -1;
    Engine::Ref<Engine::Tween> fillTween;

    void Show();
    void Hide();
    void OnBtnTryClick();
    void OnVideoWatched();
    // The home panel opens: the button waits hidden and shows after `seconds`.
    void ShowAfter(double seconds);
    // The home panel closes: no timer, animation or advert callback of the button goes on
    // running into the match.
    void Cancel();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    // The button's panel is on screen (nothing is offered over a match).
    bool PanelShown() const;
    void ShrinkThenWait();
    void ArmTimer(double seconds);
    // Bumped by Cancel: advert callbacks of an earlier opening do nothing.
    int generation_ = 0;
};

// The trial offer before a match. Closing it, or watching its video, starts the match.
// Template fields: "panelRoot", "uiRoot", "titleText", "rightEdge", "leftEdge" (objects),
// "title", "characterImg" (objects with Images), "characterName" (object with a Text),
// "videoRewardBtn", "closeBtn" (objects with Buttons).
class CharacterTryPanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::GameObject> panelRoot, uiRoot, titleText, rightEdge, leftEdge;
    Engine::Ref<Engine::UI::Image> title, characterImg;
    Engine::Ref<Engine::UI::Text> characterName;
    Engine::Ref<Engine::UI::Button> videoRewardBtn, closeBtn;
    int id = 0;
    bool isSurvivor = false;
    Engine::Ref<Engine::Tween> sequence, btnSequence;

    void Show(const Payload& param) override;
    void Hide() override;
    void OnVideoWatched();
    void OnBtnCloseClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}

private:
    bool hiding_ = false;
};

// A newly gained character. Payload: [id, isSurvivor].
// Template fields: as CharacterTryPanel.
class CharacterGetPanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::GameObject> panelRoot, uiRoot, titleText, rightEdge, leftEdge;
    Engine::Ref<Engine::UI::Image> title, characterImg;
    Engine::Ref<Engine::UI::Text> characterName;
    Engine::Ref<Engine::UI::Button> videoRewardBtn, closeBtn;
    Engine::Ref<Engine::Tween> sequence, btnSequence;

    void Show(const Payload& param) override;
    void Hide() override;
    void OnBtnCloseClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}
};

// The time left of one side's trial, "试用中 mm:ss"; it hides itself when the trial is over.
// Template fields: "isSurvivor", "timeText" (object with a Text; the node's own by default).
class TryCountDown : public Engine::Component {
public:
    bool isSurvivor = true;
    Engine::Ref<Engine::UI::Text> timeText;

    void Update() override;
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

private:
    int shown_ = -1;
};

}  // namespace Tovu::UI
