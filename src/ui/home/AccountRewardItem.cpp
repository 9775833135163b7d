/*
 * Makes and flies one short-lived UI token. Launch copies a prototype and calls Init, which places
 * the copy and builds a tween sequence; the last step of the sequence calls OnComplete, which
 * destroys the object. The token thus ends itself, and a pointer from Launch is good only until
 * the flight is over.
 */
#include "ui/home/AccountRewardItem.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"

namespace Tovu::UI {

namespace Tweens = Engine::Tweens;

void AccountRewardItem::Load(Engine::FieldReader& f) {
    f.Read("flyOutTime", flyOutTime);
    f.Read("flyTime", flyTime);
    f.Read("minFlyOutDistance", minFlyOutDistance);
    f.Read("maxFlyOutDistance", maxFlyOutDistance);
    f.Read("startSize", startSize);
    f.Read("endSize", endSize);
}

void AccountRewardItem::Init(const Engine::Vector3& from, const Engine::Vector3& to,
                             Engine::Transform& parent) {
    Engine::Transform& t = transform();
    t.SetParent(&parent, false);
    gameObject().SetActive(true);
    // A repeated Init ends the flight under way, so that two sequences do not drive one transform.
    if (_sequence)
        _sequence->Kill();
    // Set after the parent, because from is a world position and a later change of parent would
    // move the token.
    t.SetPosition(from);
    t.SetLocalScale(startSize);
    // The burst is decoration: it draws on the tweens' own generator, never the game's.
    Engine::RandomGenerator& random = Tweens::Manager().shakeRandom();
    const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float distance = random.Range(minFlyOutDistance, maxFlyOutDistance);
    // Angle 0 and distance 40 from (100, 200) give (140, 200).
    const Engine::Vector3 out =
        from + Engine::Vector3(std::cos(angle), std::sin(angle), 0) * distance;
    Engine::TweenSequence& s = Tweens::Sequence();
    s.Append(Tweens::Move(t, out, flyOutTime).SetEase(Engine::Ease::OutQuad));
    s.Append(Tweens::Move(t, to, flyTime).SetEase(Engine::Ease::InQuad));
    // Runs beside the second move. With the default times the burst takes 0 to 0.25 s, flight and
    // shrinking 0.25 to 0.85 s, and then the callback fires.
    s.Join(Tweens::Scale(t, endSize, flyTime));
    s.AppendCallback([this] { OnComplete(); });
    s.SetTarget(gameObject());
    _sequence = &s;
}

void AccountRewardItem::OnComplete() {
    Engine::Destroy(gameObject());
}

AccountRewardItem* AccountRewardItem::Launch(Engine::GameObject& prototype,
                                             const Engine::Vector3& from, const Engine::Vector3& to,
                                             Engine::Transform& parent) {
    Engine::GameObject* go = Engine::Instantiate(prototype, &parent);
    if (!go)
        return nullptr;
    auto* item = go->GetComponent<AccountRewardItem>();
    if (!item) {
        // The copy cannot fly without the component, so it is not left behind.
        Engine::Destroy(*go);
        return nullptr;
    }
    item->Init(from, to, parent);
    return item;
}

}  // namespace Tovu::UI
