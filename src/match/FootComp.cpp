/*
 * Runs the fade of one pooled footprint. ChangeColor starts or restarts it, Update moves opacity
 * and height along one eased curve, and at the end the print goes back to the controller's pool.
 */
#include "match/FootComp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "match/CharacterLooks.h"
#include "match/GamePlayComp.h"

namespace Tovu {

void FootComp::ChangeColor(const Engine::Color& c, std::string_view texture) {
    color = c;
    Looks::Tint(gameObject(), Engine::Color::Black(), c, texture);
    fading_ = true;
    elapsed_ = 0;
    startY_ = transform().localPosition().y;
}

void FootComp::Update() {
    if (!fading_)
        return;
    elapsed_ += Engine::Time::deltaTime();
    float t = Engine::Evaluate(Engine::kDefaultEase, Engine::Mathf::Clamp01(elapsed_ / kLife));
    Looks::SetAlpha(gameObject(), color.a * (1 - t));
    Engine::Vector3 p = transform().localPosition();
    // The height runs from the start to 0.1: from 0.15 it is 0.125 when t is 0.5.
    transform().SetLocalPosition({p.x, startY_ + (0.1f - startY_) * t, p.z});
    if (elapsed_ >= kLife) {
        // Cleared before the return, so the print rests until ChangeColor starts it again.
        fading_ = false;
        if (GamePlayComp* gp = GamePlayComp::Instance())
            gp->pools.RecoverFoot(gameObject());
    }
}

}  // namespace Tovu
