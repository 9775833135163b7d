#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"

namespace Tovu::UI {

// One side's selection block under its model on the home page: lit while the side is pinned
// for the next match. Unpinned, its button offers the pin for free while the day's free choices
// last, then for a rewarded video (and waits, disabled, until a video is ready).
// Template fields: "selectLight", "selectEffect", "selectBtnLight", "AdCharacterTitle",
// "normalTitle" (objects), "btnImage", "titleImage" (objects with Images; the button sits on
// btnImage), "unselect", "selected", "titleUnselect", "titleSelected" (sprites).
class RoleRoot : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> selectLight, selectEffect, selectBtnLight, AdCharacterTitle,
        normalTitle;
    Engine::Ref<Engine::UI::Image> btnImage, titleImage;
    Engine::UI::SpritePtr unselect, selected, titleUnselect, titleSelected;

    void Show();
    void Hide();
    bool shown() const { return shown_; }
    Engine::UI::Button* button() const;

    void Load(Engine::FieldReader& fields) override;

private:
    bool shown_ = false;
};

// A touch area over a model view that turns the model by dragging across it.
// Template fields: "modPos" (the object with the ModelView; default this one), "speed".
class DrugMod : public Engine::Component,
                public Engine::UI::IPointerDownHandler,
                public Engine::UI::IPointerUpHandler,
                public Engine::UI::IDragHandler {
public:
    bool isPointerDown = false;
    int speed = 5;
    Engine::Ref<Engine::UI::ModelView> modPos;

    // Degrees a model turns for a horizontal pointer movement of `units` canvas units.
    float TurnFor(float units) const;

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;

private:
    float movedThisFrame_ = 0;  // canvas units
};

// The fold-out music and sound switches of the home screen. The switches are the sound
// manager's, kept in the preference store.
// Template fields: "list", "button" (the arrow), "settingButton", "musicButton", "voiceButton"
// (objects with Buttons and Images), "musicOn", "musicOff", "voiceOn", "voiceOff" (sprites).
class SettingPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> list, button;
    bool isShow = false;
    Engine::Ref<Engine::UI::Image> musicButton, voiceButton;
    Engine::Ref<Engine::UI::Button> settingButton;
    Engine::UI::SpritePtr musicOn, musicOff, voiceOn, voiceOff;
    bool isMusicOn = true;
    bool isVoiceOn = true;

    // Folds the list away at once and shows the switches as stored.
    void Init();
    void OnBtnSettingClick();
    void CloseList();
    void OnBtnMusicClick();
    void OnBtnVoiceClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

private:
    void ShowSwitches();
    void Slide(bool open);
    float listHeight() const;
};

}  // namespace Tovu::UI
