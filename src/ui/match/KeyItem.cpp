/*
 * Flies a key to its target in two legs: a short throw in a random direction, then a glide during
 * which it shrinks to endSize. Init sets the start pose and builds the tween sequence, whose last
 * callback, OnComplete, sends GetKeyComplete and destroys the object, so one instance serves one
 * flight.
 */
#include "ui/match/KeyItem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void KeyItem::Load(Engine::FieldReader& f) {
    f.Read("flyOutTime", flyOutTime);
    f.Read("flyTime", flyTime);
    f.Read("minFlyOutDistance", minFlyOutDistance);
    f.Read("maxFlyOutDistance", maxFlyOutDistance);
    f.Read("startSize", startSize);
    f.Read("endSize", endSize);
}

void KeyItem::Awake() {
    layoutRect = GetComponent<Engine::UI::RectTransform>();
}

void KeyItem::Init(const Engine::Vector3& from, const Engine::Vector3& to,
                   Engine::Transform& parent) {
    transform().SetParent(&parent, false);
    gameObject().SetActive(true);
    if (_sequence)
        _sequence->Kill();
    if (layoutRect)
        layoutRect->SetAnchoredPosition({from.x, from.y});
    transform().SetLocalScale(startSize);
    const Engine::Vector2 dir = Engine::Random::insideUnitCircle();
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // A draw too close to zero has no usable direction, so the key goes straight up instead of
    // dividing by almost nothing. Otherwise (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8),
    // leaving dist alone to set how far it is thrown.
    const Engine::Vector2 n =
        len > 1e-4f ? Engine::Vector2{dir.x / len, dir.y / len} : Engine::Vector2{0, 1};
    const float dist = Engine::Random::Range(minFlyOutDistance, maxFlyOutDistance);
    Engine::Transform& t = transform();
    const Engine::Vector3 out = t.position() + Engine::Vector3{n.x * dist, n.y * dist, 0};
    TweenSequence& s = Tweens::Sequence();
    s.Append(Tweens::Move(t, out, flyOutTime).SetTarget(t.gameObject()));
    s.Append(Tweens::Move(t, to, flyTime).SetTarget(t.gameObject()));
    s.Join(Tweens::Scale(t, endSize, flyTime).SetTarget(t.gameObject()));
    s.AppendCallback([this] { OnComplete(); });
    s.SetTarget(*this);
    _sequence = &s;
}

void KeyItem::OnComplete() {
    SendMsg(MsgType::GetKeyComplete);
    Engine::Destroy(gameObject());
}

}  // namespace Tovu::UI
