/*
 * Opens a guide whose pictures and button pop in one after another, and closes it by shrinking the
 * whole root. Both directions share one tween reference, so each kills what the other left running
 * before it starts its own. The clock message goes out only when the closing has finished.
 */
#include "ui/match/GameGuide.h"

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void GameGuide::Load(Engine::FieldReader& f) {
    ReadObj(f, "image1", image1);
    ReadObj(f, "image2", image2);
    ReadObj(f, "image3", image3);
    ReadObj(f, "UIRoot", UIRoot);
    ReadComp(f, "button", button);
}

void GameGuide::Awake() {
    if (button)
        button->onClick.AddListener([this] { Hide(); });
}

void GameGuide::Show() {
    if (sequence)
        sequence->Kill();
    // Hide leaves the root at scale 0, so without this a second Show would stay invisible.
    if (UIRoot)
        UIRoot->transform().SetLocalScale({1, 1, 1});
    Engine::GameObject* parts[4] = {image1.get(), image2.get(), image3.get(),
                                    button ? &button->gameObject() : nullptr};
    for (auto* p : parts)
        if (p)
            p->transform().SetLocalScale({0, 0, 0});
    gameObject().SetActive(true);
    TweenSequence& s = Tweens::Sequence();
    for (auto* p : parts)
        if (p)
            s.Append(Tweens::Scale(p->transform(), 1.0f, 0.5f).SetTarget(*p));
    s.SetTarget(*this);
    sequence = &s;
}

void GameGuide::Hide() {
    if (sequence)
        sequence->Kill();
    // The callback may run after the guide is destroyed; it then finds the reference empty and
    // sends nothing.
    Engine::Ref<GameGuide> self(this);
    const auto done = [self] {
        if (!self)
            return;
        self->gameObject().SetActive(false);
        MsgDispatcher::Send(MsgType::StartCountDown);
    };
    // With no root to shrink, the guide closes and starts the clock at once.
    if (!UIRoot) {
        done();
        return;
    }
    Engine::Transform& t = UIRoot->transform();
    sequence = &Tweens::Scale(t, 0.0f, 0.3f).SetTarget(t.gameObject()).OnComplete(done);
}

}  // namespace Tovu::UI
