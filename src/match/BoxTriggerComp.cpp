#include "match/BoxTriggerComp.h"

#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "match/GamePlayComp.h"
#include "services/SoundManager.h"

namespace Tovu {

namespace {
void ShowChild(Engine::Transform& t, const char* name, bool show) {
    if (Engine::Transform* c = t.Find(name))
        c->gameObject().SetActive(show);
}
}  // namespace

void BoxTriggerComp::Start() {
    animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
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
    isOpen = true;
    StartSequence(OpenSequence(isPlayer));
}

Engine::Sequence BoxTriggerComp::OpenSequence(bool isPlayer) {
    SoundManager::PlaySound(AudioTypes::AT_OpenCase);
    ShowChild(transform(), "Arrow", false);
    if (animator)
        animator->CrossFade("open", 0.1f);

    co_await Engine::Wait(0.2);
    if (hasKey && gamePlayComp && gamePlayComp->sp_triggerBox) {
        effect_ = Engine::Instantiate(*gamePlayComp->sp_triggerBox, &transform());
        if (effect_)
            effect_->transform().SetLocalPosition({0, 0.6f, 0});
    }

    co_await Engine::Wait(0.3);
    if (hasKey) {
        if (auto* collider = GetComponent<Engine::Collider>())
            collider->SetEnabled(false);
        MsgDispatcher::Send(MsgType::GetKey, Payload{transform().position(), isPlayer});
    }

    co_await Engine::Wait(0.5);
    FadeOut(0.5f);

    co_await Engine::Wait(0.5);
    if (hasKey && effect_) {
        Engine::Destroy(*effect_);
        effect_.reset();
    }
    gameObject().SetActive(false);
}

void BoxTriggerComp::FadeOut(float seconds) {
    std::vector<Engine::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (Engine::MeshRenderer* r : renderers) {
        Engine::Material& m = r->material();
        Engine::Tweens::ColorTo([&m] { return m.color(); },
                                [&m](const Engine::Color& c) { m.SetColor(c); },
                                Engine::Color(1, 1, 1, 0), seconds)
            .SetTarget(*r);
    }
}

}  // namespace Tovu
