/*
 * Drives three small home screen widgets: a side's selection block, a drag area that turns a
 * model, and the fold-out sound switches. The selection block redraws itself from its pinned
 * state, the free choices left and the rewarded video's status, and calls itself again when a
 * video has loaded. The drag area gathers movement in its pointer events and spends it once per
 * frame in Update. The switches mirror the sound manager's settings, and their list and arrow move
 * by tweens bound to their own objects, so a new slide or a reset can stop the old one.
 */
#include "ui/home/HomeWidgets.h"

#include "db/GameDataMan.h"
#include "db/SideChoices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/ADManager.h"
#include "services/SoundManager.h"
#include "ui/home/HomeUi.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::ShowSprite;

namespace Tweens = Engine::Tweens;

// --- RoleRoot -----------------------------------------------------------------------------

void RoleRoot::Load(Engine::FieldReader& f) {
    ReadObj(f, "selectLight", selectLight);
    ReadObj(f, "selectEffect", selectEffect);
    ReadObj(f, "selectBtnLight", selectBtnLight);
    ReadObj(f, "AdCharacterTitle", AdCharacterTitle);
    ReadObj(f, "normalTitle", normalTitle);
    ReadComp(f, "btnImage", btnImage);
    ReadComp(f, "titleImage", titleImage);
    ReadSprite(f, "unselect", unselect);
    ReadSprite(f, "selected", selected);
    ReadSprite(f, "titleUnselect", titleUnselect);
    ReadSprite(f, "titleSelected", titleSelected);
}

// Looks the Button up on btnImage's object on each call, so the result is null when the image is
// unset or carries no Button; callers have to check it.
Engine::UI::Button* RoleRoot::button() const {
    return btnImage ? btnImage->gameObject().GetComponent<Engine::UI::Button>() : nullptr;
}

// A pinned side shows the normal title and a usable button whatever the video status is, which
// undoes the disabled state Hide may have left.
void RoleRoot::Show() {
    shown_ = true;
    ShowSprite(btnImage.get(), selected);
    ShowSprite(titleImage.get(), titleSelected);
    SetActive(selectLight, true);
    SetActive(selectEffect, true);
    SetActive(selectBtnLight, true);
    SetActive(normalTitle, true);
    SetActive(AdCharacterTitle, false);
    if (Engine::UI::Button* b = button())
        b->interactable = true;
}

// Picks one of two unpinned looks. While a free choice remains, the normal title shows and the
// button works at once. Otherwise the video title shows, and the button works only if a video is
// available now. It can run again while the side is already unpinned, which is how the video
// callback refreshes the block.
void RoleRoot::Hide() {
    shown_ = false;
    ShowSprite(btnImage.get(), unselect);
    ShowSprite(titleImage.get(), titleUnselect);
    SetActive(selectLight, false);
    SetActive(selectEffect, false);
    SetActive(selectBtnLight, false);
    Engine::UI::Button* b = button();
    if (DB::SideChoices::HasFree(DB::GameDataMan::Instance())) {
        SetActive(normalTitle, true);
        SetActive(AdCharacterTitle, false);
        if (b)
            b->interactable = true;
        return;
    }
    SetActive(normalTitle, false);
    SetActive(AdCharacterTitle, true);
    // With no ad manager the status counts as error: the button is disabled and the method returns
    // below without asking for a video.
    AD::ADManager* ads = AD::ADManager::Instance();
    const AD::ADSTATUS status = ads ? ads->GetADStatus(AD::ADManager::KEY3()) : AD::ADSTATUS::error;
    if (b)
        b->interactable = status == AD::ADSTATUS::available;
    if (status == AD::ADSTATUS::available || !ads)
        return;
    // Offered again, usable, once a video is ready.
    Engine::Ref<RoleRoot> self(this);
    // The load may finish much later, so the callback checks that the block still exists and has
    // not been pinned meanwhile. Running Hide again also rereads the free choices instead of
    // assuming the video is still what is needed.
    auto ready = [self] {
        if (RoleRoot* r = self.get(); r && !r->shown_)
            r->Hide();
    };
    // A load already under way only gets the callback added; in the remaining states a new load is
    // started.
    if (status == AD::ADSTATUS::loading)
        ads->AddLoadedCallback(AD::ADManager::KEY3(), ready);
    else
        ads->LoadRewardVideo(AD::ADManager::KEY3(), ready);
}

// --- DrugMod ------------------------------------------------------------------------------

void DrugMod::Load(Engine::FieldReader& f) {
    ReadComp(f, "modPos", modPos);
    f.Read("speed", speed);
}

void DrugMod::Awake() {
    // Over a model view by default: the model it turns is that view's.
    if (!modPos)
        modPos = gameObject().GetComponent<Engine::UI::ModelView>();
}

// With speed 5, a movement of 30 units gives -(30 * 0.1) * 5 = -15 degrees. The minus sign makes a
// rightward drag turn the model by a negative angle about its own y axis.
float DrugMod::TurnFor(float units) const {
    // The pointer's horizontal axis moves 0.1 per canvas unit.
    return -(units * 0.1f) * static_cast<float>(speed);
}

// The gathered movement is taken and zeroed before the early return, so movement that cannot be
// used now is dropped and does not make the model jump in a later frame.
void DrugMod::Update() {
    const float moved = movedThisFrame_;
    movedThisFrame_ = 0;
    if (!isPointerDown || moved == 0 || !modPos)
        return;
    if (Engine::GameObject* model = modPos->model())
        model->transform().Rotate({0, TurnFor(moved), 0}, Engine::Space::Self);
}

// Being disabled in mid-drag must not leave the press flag or leftover movement to act when the
// component is enabled again.
void DrugMod::OnDisable() {
    isPointerDown = false;
    movedThisFrame_ = 0;
}

void DrugMod::OnPointerDown(Engine::UI::PointerEventData&) {
    isPointerDown = true;
}

void DrugMod::OnPointerUp(Engine::UI::PointerEventData&) {
    isPointerDown = false;
}

void DrugMod::OnBeginDrag(Engine::UI::PointerEventData&) {
    isPointerDown = true;
}

void DrugMod::OnDrag(Engine::UI::PointerEventData& e) {
    // Screen pixels to canvas units, so a swipe turns the model as far on every screen.
    const auto* rt = Engine::UI::RectOf(gameObject());
    // Both points go through the same conversion and only their difference counts, so the
    // rectangle's own offset cancels out. Several drag events in one frame add up; if either
    // conversion fails, that event adds nothing.
    Engine::Vector2 a, b;
    if (rt && rt->ScreenToLocal({0, 0}, a) && rt->ScreenToLocal({e.delta.x, 0}, b))
        movedThisFrame_ += b.x - a.x;
}

void DrugMod::OnEndDrag(Engine::UI::PointerEventData&) {
    isPointerDown = false;
}

// --- SettingPanel -------------------------------------------------------------------------

void SettingPanel::Load(Engine::FieldReader& f) {
    ReadObj(f, "list", list);
    ReadObj(f, "button", button);
    ReadComp(f, "settingButton", settingButton);
    ReadComp(f, "musicButton", musicButton);
    ReadComp(f, "voiceButton", voiceButton);
    ReadSprite(f, "musicOn", musicOn);
    ReadSprite(f, "musicOff", musicOff);
    ReadSprite(f, "voiceOn", voiceOn);
    ReadSprite(f, "voiceOff", voiceOff);
}

void SettingPanel::Awake() {
    if (settingButton)
        settingButton->onClick.AddListener([this] { OnBtnSettingClick(); });
    // An unset image, or one whose object has no Button, is skipped, and that switch then simply
    // has no click handler.
    auto listen = [](Engine::UI::Image* image, std::function<void()> fn) {
        if (auto* b = image ? image->gameObject().GetComponent<Engine::UI::Button>() : nullptr)
            b->onClick.AddListener(std::move(fn));
    };
    listen(musicButton.get(), [this] { OnBtnMusicClick(); });
    listen(voiceButton.get(), [this] { OnBtnVoiceClick(); });
}

// Running slides are killed before the resting pose is set, since a live tween would overwrite it
// on its next step. The folded pose is y = 0 for the list and 0 degrees for the arrow.
void SettingPanel::Init() {
    isShow = false;
    if (list) {
        Tweens::Kill(*list);
        if (auto* rt = Engine::UI::RectOf(*list))
            rt->SetAnchoredPosition({rt->anchoredPosition().x, 0});
    }
    if (button) {
        Tweens::Kill(*button);
        button->transform().SetLocalEulerAngles({0, 0, 0});
    }
    ShowSwitches();
}

// The sound manager stores "disabled" flags while this panel keeps "on" flags, hence the negations
// here and in the click handlers.
void SettingPanel::ShowSwitches() {
    isMusicOn = !SoundManager::IsMusicDisabled();
    isVoiceOn = !SoundManager::IsSoundDisabled();
    ShowSprite(musicButton.get(), isMusicOn ? musicOn : musicOff);
    ShowSprite(voiceButton.get(), isVoiceOn ? voiceOn : voiceOff);
}

float SettingPanel::listHeight() const {
    const auto* rt = list ? Engine::UI::RectOf(*list) : nullptr;
    return rt ? rt->sizeDelta.y : 0;
}

// For a list 240 units high, opening moves its y to -240 and closing moves it back to 0, in half a
// second. The list starts from where it is now, so reversing a slide midway does not make it jump;
// the arrow is first set to its full starting angle, 0 or 180.
void SettingPanel::Slide(bool open) {
    if (button) {
        Tweens::Kill(*button);
        button->transform().SetLocalEulerAngles({0, 0, open ? 0.0f : 180.0f});
        Tweens::LocalRotate(button->transform(), {0, 0, open ? 180.0f : 0.0f}, 0.5f)
            .SetTarget(*button);
    }
    if (list) {
        Tweens::Kill(*list);
        if (auto* rt = Engine::UI::RectOf(*list)) {
            // The slide can outlive the rectangle, so each step tests the reference before moving
            // it. SetTarget ties the tween to the list's object, which is what the Kill calls use
            // to find it.
            Engine::Ref<Engine::UI::RectTransform> r(rt);
            Tweens::FloatFromTo(
                rt->anchoredPosition().y, open ? -listHeight() : 0.0f,
                [r](float y) {
                    if (r)
                        r->SetAnchoredPosition({r->anchoredPosition().x, y});
                },
                0.5f)
                .SetTarget(*list);
        }
    }
}

void SettingPanel::OnBtnSettingClick() {
    if (isShow) {
        CloseList();
        return;
    }
    isShow = true;
    Slide(true);
    ShowSwitches();
}

// Does nothing on a folded list; otherwise Slide(false) would snap the arrow to 180 degrees and
// turn it back for no reason.
void SettingPanel::CloseList() {
    if (!isShow)
        return;
    isShow = false;
    Slide(false);
}

// Flips the flag that ShowSwitches last read, stores its opposite as the disabled setting, and
// only then refreshes the music so that the refresh sees the new setting.
void SettingPanel::OnBtnMusicClick() {
    isMusicOn = !isMusicOn;
    SoundManager::SetMusicDisabled(!isMusicOn);
    SoundManager::RefreshMusic();
    ShowSprite(musicButton.get(), isMusicOn ? musicOn : musicOff);
}

void SettingPanel::OnBtnVoiceClick() {
    isVoiceOn = !isVoiceOn;
    SoundManager::SetSoundDisabled(!isVoiceOn);
    SoundManager::RefreshMusic();
    ShowSprite(voiceButton.get(), isVoiceOn ? voiceOn : voiceOff);
}

}  // namespace Tovu::UI
