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

// The lose view: the player's character in its fail pose, restart or the way home.
class LosePanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::GameObject> panelRoot, uiRoot, title, titleText, animRoot, modPos,
        rightEdge, leftEdge, sweat;
    Engine::Ref<Engine::UI::Button> restartBtn, endButton;
    Engine::Ref<Engine::UI::Image> platform;
    Engine::UI::SpritePtr survivorPlatform, HitmanPlatform;
    // What the player did: keys found as a survivor, survivors downed as the hitman.
    Engine::Ref<Engine::UI::Text> figureText;
    Engine::Ref<Engine::UI::Image> figureIcon;
    Engine::UI::SpritePtr keySprite, killSprite;
    Engine::Ref<Engine::Tween> sequence, seqBtn;

    void Show(const Payload& param) override;
    void Hide() override;
    void OnBtnRestartClick();
    void OnBtnBackHomeClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    // Enter or South restarts; Esc, Back or East goes home where that way is offered.
    void Update() override;

protected:
    void OnBeforeDestroy() override {}

private:
    void ShowFigure(bool isSurvivor);
    float shownAt_ = 0;
};

}  // namespace Tovu::UI
