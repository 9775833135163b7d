/*
 * Gives widgets their look and their response to clicks. Pointer events and enabling change a
 * Selectable's state, and RefreshLook copies the matching look onto the target image when the
 * state differs from the one last applied. Button and Toggle add click behavior behind the same
 * IsInteractable check. A ToggleGroup and its toggles call each other to keep one on at a time,
 * with SetIsOn as the path for changes after loading.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

namespace {
// A missing key or a malformed look keeps the values already set, so the constructor's tints act
// as defaults.
void ReadLook(FieldReader& f, std::string_view key, WidgetLook& look) {
    if (!f.Has(key))
        return;
    const Json& j = f.json()[std::string(key)];
    if (!j.is_object()) {
        f.Error(key, "a look is an object with \"sprite\" and \"color\"");
        return;
    }
    FieldReader inner(j, f.where() + ": " + std::string(key));
    std::string path;
    if (inner.Read("sprite", path) && !path.empty())
        look.sprite = Sprites::Load(path);
    inner.Read("color", look.color);
}
}  // namespace

Selectable::Selectable() {
    pressed.color = {0.78f, 0.78f, 0.78f, 1};
    disabled.color = {0.6f, 0.6f, 0.6f, 0.7f};
}

void Selectable::Load(FieldReader& f) {
    f.Read("interactable", interactable);
    ReadLook(f, "normal", normal);
    ReadLook(f, "pressed", pressed);
    ReadLook(f, "disabled", disabled);
    f.ReadRef("target", [this](GameObject* go) {
        if (go)
            target = go->GetComponent<Image>();
    });
}

void Selectable::Awake() {
    // An image named in the loaded data wins over the one on this object.
    if (!target)
        target = GetComponent<Image>();
}

void Selectable::OnEnable() {
    // CurrentState never returns None, so the refresh below can't be skipped as unchanged.
    applied_ = State::None;
    RefreshLook();
}

void Selectable::OnDisable() {
    // A widget disabled while held would otherwise come back looking pressed if the release never
    // reached it.
    pressed_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable())
        return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::RefreshLook() {
    State s = CurrentState();
    if (s == applied_)
        return;
    applied_ = s;
    Image* img = target.get();
    if (!img)
        return;
    const WidgetLook& look = s == State::Pressed    ? pressed
                             : s == State::Disabled ? disabled
                                                    : normal;
    img->tint = look.color;
    img->overrideSprite = look.sprite;
}

// Checks every frame because interactable and the groups above can change without notifying this
// widget.
void Selectable::LateUpdate() {
    RefreshLook();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::Click() {
    if (IsInteractable())
        onClick.Invoke();
}

void Toggle::Load(FieldReader& f) {
    Selectable::Load(f);
    f.Read("isOn", isOn_);
    f.ReadRef("graphic", [this](GameObject* go) { graphic = go; });
    f.ReadRef("group", [this](GameObject* go) {
        if (go)
            group_ = go->GetComponent<ToggleGroup>();
    });
}

void Toggle::Awake() {
    Selectable::Awake();
    if (auto* g = group_.get()) {
        // Joining while on switches the other members off, so the last such toggle to wake stays
        // on.
        g->Add(*this);
        if (isOn_)
            g->TurnedOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.get())
        g->Remove(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* g = group_.get())
        g->Remove(*this);
    group_ = group;
    if (group) {
        group->Add(*this);
        if (isOn_)
            group->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    // Without allowSwitchOff, a click can't turn off the toggle that is on; SetIsOn from code
    // still can.
    if (isOn_ && group_ && !group_->allowSwitchOff)
        return;
    SetIsOn(!isOn_);
}

// isOn_ changes before the group is told, and switching the others off passes false, which doesn't
// call the group again, so the calls end. The others are off before this toggle's own
// onValueChanged runs.
void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_)
        return;
    isOn_ = on;
    ShowGraphic();
    if (on)
        if (auto* g = group_.get())
            g->TurnedOn(*this);
    if (notify)
        onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (auto* g = graphic.get(); g && g->activeSelf() != isOn_)
        g->SetActive(isOn_);
}

void ToggleGroup::Load(FieldReader& f) {
    f.Read("allowSwitchOff", allowSwitchOff);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& t : toggles_)
        if (t && t->isOn())
            return t.get();
    return nullptr;
}

void ToggleGroup::Add(Toggle& t) {
    for (auto& r : toggles_)
        if (r.get() == &t)
            return;
    toggles_.push_back(&t);
}

void ToggleGroup::Remove(Toggle& t) {
    // Also drops references to toggles that no longer exist.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::TurnedOn(Toggle& on) {
    for (auto& r : toggles_)
        if (r && r.get() != &on && r->isOn())
            r->SetIsOn(false);
}

}  // namespace Engine::UI
