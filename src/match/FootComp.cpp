#include "match/FootComp.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "match/CharacterLooks.h"
#include "match/GamePlayComp.h"

namespace Tovu {

void FootComp::ChangeColor(const Engine::Color& c, std::string_view texture) {
    color = c;
    Looks::Tint(gameObject(), Engine::Color::Black(), c, texture);
    Engine::Tweens::Manager().Kill(*this);
    Engine::Ref<FootComp> self(this);
    Looks::FadeAlpha(gameObject(), 0, 3.0f);
    Engine::Tweens::DelayedCall(3.0f, [self] {
        if (self)
            if (GamePlayComp* gp = GamePlayComp::Instance())
                gp->RecoverFoot(self->gameObject());
    }).SetTarget(*this);
    Engine::Vector3 p = transform().localPosition();
    Engine::Tweens::LocalMove(transform(), {p.x, 0.1f, p.z}, 3.0f).SetTarget(*this);
}

}  // namespace Tovu
