/*
 * Runs the opening of a key box as a timed sequence of about 1.5 seconds, from sound to
 * disappearance. Start collects the parts to animate, and Init links the match, whose pools supply
 * the key effect. The sequence only starts the fade; Update then steps it frame by frame.
 */
#include "match/BoxTriggerComp.h"

#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "match/GamePlayComp.h"
#include "services/SoundManager.h"

namespace Tovu {

namespace {
// A box without the named child is left as it is.
void ShowChild(Engine::Transform& t, const char* name, bool show) {
    if (Engine::Transform* c = t.Find(name))
        c->gameObject().SetActive(show);
}
}  // namespace

void BoxTriggerComp::Start() {
    animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    gameObject().GetComponentsInChildren(renderers_, true);
    // Room for each colour is set aside now, so that FadeOut does not allocate during play.
    fadeFrom_.reserve(renderers_.size());
    // This clears any key given earlier, so keys must be handed out after Start has run.
    SetHasKey(false);
}

void BoxTriggerComp::SetHasKey(bool has) {
    hasKey = has;
    ShowChild(transform(), "key", has);
}

void BoxTriggerComp::Init(GamePlayComp& comp) {
    gamePlayComp = &comp;
    ShowChild(transform(), "Arrow", comp.setup.tutorial.boxArrows);
}

void BoxTriggerComp::PlayOpenAnim(bool isPlayer) {
    if (isOpen)
        return;
    // Set before the sequence starts, so another touch during the animation is turned away and
    // GetKey is sent at most once.
    isOpen = true;
    StartSequence(OpenSequence(isPlayer));
}

Engine::Sequence BoxTriggerComp::OpenSequence(bool isPlayer) {
    SoundManager::PlaySound(AudioTypes::AT_OpenCase);
    ShowChild(transform(), "Arrow", false);
    if (animator)
        animator->CrossFade("open", 0.1f);

    co_await Engine::Wait(0.2);
    if (hasKey && gamePlayComp) {
        effect_ = gamePlayComp->pools.TakeEffect(gamePlayComp->sp_triggerBox, transform());
        if (effect_)
            effect_->transform().SetLocalPosition({0, 0.6f, 0});
    }

    co_await Engine::Wait(0.3);
    if (hasKey) {
        // Half a second after opening, the collider goes off before the key is announced.
        if (auto* collider = GetComponent<Engine::Collider>())
            collider->SetEnabled(false);
        MsgDispatcher::Send(MsgType::GetKey, Payload{transform().position(), isPlayer});
    }

    co_await Engine::Wait(0.5);
    FadeOut(0.5f);

    // As long as the fade, so the box is switched off about when it has become transparent.
    co_await Engine::Wait(0.5);
    // The effect goes back under the same sp_triggerBox it was taken with, before the box is
    // deactivated.
    if (hasKey && gamePlayComp)
        gamePlayComp->pools.ReturnEffect(gamePlayComp->sp_triggerBox, effect_);
    gameObject().SetActive(false);
}

void BoxTriggerComp::FadeOut(float seconds) {
    // Colours are stored in the order of renderers_, since Update pairs the two lists by index.
    fadeFrom_.clear();
    for (Engine::MeshRenderer* r : renderers_)
        fadeFrom_.push_back(r->material().color());
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
    fading_ = true;
}

void BoxTriggerComp::Update() {
    if (!fading_)
        return;
    fadeElapsed_ += Engine::Time::deltaTime();
    // Halfway, 0.25 of 0.5 seconds gives 0.5; a zero length jumps straight to the end instead of
    // dividing by zero.
    const float t = fadeSeconds_ > 0 ? Engine::Mathf::Clamp01(fadeElapsed_ / fadeSeconds_) : 1;
    const float eased = Engine::Evaluate(Engine::kDefaultEase, t);
    for (std::size_t i = 0; i < renderers_.size() && i < fadeFrom_.size(); ++i)
        renderers_[i]->material().SetColor(
            Engine::Color::Lerp(fadeFrom_[i], Engine::Color(1, 1, 1, 0), eased));
    // Checked after the colours are written, so the final step at t = 1 is still applied.
    fading_ = t < 1;
}

}  // namespace Tovu
