/*
 * Places items on the canvas over the scene nodes they follow. After Init sets the holder and
 * isActive, LateUpdate projects the holder's position to the screen each frame and moves the item
 * there. When the holder is gone, or an emoji's time is up, RecycleSelf clears isActive, stops
 * running animations where the item has them, and returns the item to UIFactory. Since items are
 * reused, Init has to undo what the previous use left behind.
 */
#include "ui/framework/UIItems.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "ui/framework/UIFactory.h"

#include "engine/render/Camera.h"

namespace Tovu::UI {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

// Returns false without a main camera and leaves the output untouched, so callers must test the
// result before using it.
bool WorldToScreenPoint(const Vector3& world, Vector3& screen) {
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam)
        return false;
    screen = cam->WorldToScreenPoint(world);
    return true;
}

namespace {
void ReadImageRef(Engine::FieldReader& f, std::string_view key,
                  Engine::Ref<Engine::UI::Image>& out) {
    f.ReadRef(key, [&out](GameObject* go) {
        // A reference that does not resolve leaves the field as it was, which is why the users of
        // these images test them first.
        if (go)
            out = go->GetComponent<Engine::UI::Image>();
    });
}
}  // namespace

// ------------------------------------------------------------------ FollowItem

void FollowItem::Awake() {
    layoutRect = Engine::UI::RectOf(gameObject());
    if (!layoutRect)
        layoutRect = &gameObject().AddComponent<Engine::UI::RectTransform>();
    ChooseReference();
}

void FollowItem::ChooseReference() {
    Vector2 r =
        Engine::UI::Canvas::ReferenceSize(Engine::Screen::width(), Engine::Screen::height());
    fixedWidth = r.x;
    fixedHeight = r.y;
}

bool FollowItem::Place(Vector2 p) {
    transform().SetLocalPosition({p.x, p.y, 0});
    return true;
}

// False means the holder is gone and the item should be recycled. A missing camera still gives
// true, with placed set to false and the item left where it was.
bool FollowItem::Follow() {
    GameObject* h = _holder.get();
    if (!h || h->isDestroyed())
        return false;
    Vector3 s;
    placed = WorldToScreenPoint(h->transform().position(), s);
    if (placed) {
        // Asked again on each call so that a change of screen size is picked up.
        ChooseReference();
        float w = static_cast<float>(Engine::Screen::width());
        float hgt = static_cast<float>(Engine::Screen::height());
        // Converts pixels to canvas units. With a reference width of 720 on a screen 1440 pixels
        // wide, x = 360 becomes 180.
        Place({s.x * fixedWidth / w, s.y * fixedHeight / hgt});
    }
    return true;
}

// ------------------------------------------------------------------ HpBar

void HpBar::Load(Engine::FieldReader& f) {
    ReadImageRef(f, "fill", fill);
    ReadImageRef(f, "fillDelay", fillDelay);
    f.Read("size", size);
    f.Read("hpDelayTime", hpDelayTime);
    f.Read("raise", raise);
}

void HpBar::Awake() {
    FollowItem::Awake();
    if (Engine::UI::Image* f = fill.get())
        width = f->rectTransform().sizeDelta.x;
    canvas = GameObject::Find("Canvas");
    canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    // LoseHp and TrailEnded use the group without a test, so one must exist after Awake.
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<Engine::UI::CanvasGroup>();
    root = transform().Find("Bar");
    if (root) {
        root->SetLocalScale(size);
        float ratio = static_cast<float>(Engine::Screen::height()) / Engine::Screen::width();
        // Only tall screens raise the bar: 1280 by 720 gives 1.78 and does, 1024 by 768 gives 1.33
        // and does not.
        if (ratio >= 1.5f)
            root->SetLocalPosition({0, raise, 0});
    }
}

void HpBar::Init(GameObject* holder, float hp) {
    _holder = holder;
    // The starting life is also the maximum that later hits are measured against.
    lifeAmount = curLife = hp;
    if (auto* f = fill.get())
        f->SetFillAmount(1);
    if (auto* f = fillDelay.get())
        f->SetFillAmount(1);
    isActive = true;
}

// The main fill jumps to the new share at once and the trail follows at a steady rate. With 100
// life and a hit of 30, the fill goes to 0.7 and a full trail takes 0.3 * hpDelayTime seconds to
// reach it. The clamp keeps life between 0 and the starting amount.
void HpBar::LoseHp(float hurt) {
    curLife = Engine::Mathf::Clamp(curLife - hurt, 0.0f, std::max(lifeAmount, 0.0f));
    // A bar without life to lose shows empty rather than dividing by zero.
    float target = lifeAmount > 0 ? curLife / lifeAmount : 0.0f;
    if (auto* f = fill.get())
        f->SetFillAmount(target);
    canvasGroup->alpha = 1;
    // A hit during an earlier trail replaces it. The new trail starts from wherever the old one
    // stopped, and no two tweens write the same image.
    if (Engine::Tween* t = sequenceDelay.get())
        t->Kill();
    sequenceDelay.reset();
    Engine::UI::Image* trail = fillDelay.get();
    if (!trail)
        return TrailEnded();
    float seconds = (trail->fillAmount() - target) * hpDelayTime;
    // Nothing to run down, as when life went up or the trail is already level, so it is set
    // directly.
    if (seconds <= 0) {
        trail->SetFillAmount(target);
        return TrailEnded();
    }
    Engine::Ref<Engine::UI::Image> ref = trail;
    Engine::Tween& t = Engine::Tweens::FloatFromTo(
        trail->fillAmount(), target,
        [ref](float v) {
            if (auto* i = ref.get())
                i->SetFillAmount(v);
        },
        seconds);
    t.SetEase(Engine::Ease::Linear).SetTarget(gameObject()).OnComplete([this] { TrailEnded(); });
    sequenceDelay = &t;
}

void HpBar::SetVisible(bool visible) {
    if (gameObject().activeSelf() != visible)
        gameObject().SetActive(visible);
}

void HpBar::TrailEnded() {
    // An empty bar disappears here and not in LoseHp, so the player still sees the trail run out
    // after the last hit.
    canvasGroup->alpha = curLife <= 0 ? 0.0f : 1.0f;
}

void HpBar::LateUpdate() {
    if (!isActive)
        return;
    if (!Follow())
        RecycleSelf();
}

void HpBar::RecycleSelf() {
    isActive = false;
    // Otherwise the trail could go on changing the fill and alpha after the bar has been handed to
    // another holder.
    if (Engine::Tween* t = sequenceDelay.get())
        t->Kill();
    sequenceDelay.reset();
    UIFactory::RecyclePlayerHpBar(this);
}

// ------------------------------------------------------------------ EmojiItem

void EmojiItem::Load(Engine::FieldReader& f) {
    ReadImageRef(f, "emoji", emoji);
}

void EmojiItem::Init(GameObject* holder, Engine::UI::SpritePtr sprite) {
    if (auto* e = emoji.get()) {
        e->sprite = std::move(sprite);
        // The size comes from the sprite, so the new sprite has to be set first.
        e->SetNativeSize();
    }
    _holder = holder;
    gameObject().SetActive(true);
    timer = Engine::Time::time();
    isActive = true;
}

void EmojiItem::LateUpdate() {
    if (!isActive)
        return;
    // An emoji lasts 3 seconds from Init, or less if its holder goes away earlier.
    if (!Follow() || Engine::Time::time() - timer >= 3.0f)
        RecycleSelf();
}

void EmojiItem::RecycleSelf() {
    isActive = false;
    UIFactory::RecycleEmojiItem(this);
}

// ------------------------------------------------------------------ Exclamation

void Exclamation::Awake() {
    FollowItem::Awake();
    canvas = GameObject::Find("Canvas");
    canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<Engine::UI::CanvasGroup>();
    root = transform().Find("Mark");
    if (root)
        if (auto* r = Engine::UI::RectOf(root->gameObject()))
            width = r->sizeDelta.x;
}

void Exclamation::Init(GameObject* holder) {
    _holder = holder;
    isActive = true;
    float w = static_cast<float>(Engine::Screen::width()),
          h = static_cast<float>(Engine::Screen::height());
    Vector3 s;
    // Placed right away, so the mark does not appear at its previous holder's position. This class
    // scales to a fixed 720 by 1280 canvas.
    if (holder && WorldToScreenPoint(holder->transform().position(), s))
        Place({s.x * 720.0f / w, s.y * 1280.0f / h});
    if (!root)
        return;
    // The height depends on the screen's shape: at 720 by 1280, w / h is 0.5625 and y is about
    // 176; a narrower screen gives a higher value.
    root->SetLocalPosition({0, w / h * -1750.0f + 1160.0f, 0});
    // Clears animations left on the mark before new ones start, so that they do not compete for
    // its scale and angle.
    Engine::Tweens::Kill(root->gameObject());
    root->SetLocalScale({0, 0, 0});
    Engine::Tweens::Scale(*root, 1.0f, 0.5f);
    // A steady wobble about the screen axis: five degrees each way every half second.
    Engine::Transform* mark = root;
    Engine::Tweens::FloatFromTo(
        0, 1,
        [mark](float t) {
            // One loop covers a full sine period: 5 degrees at a quarter, -5 at three quarters,
            // and 0 at both ends, so the repeat shows no jump.
            mark->SetLocalEulerAngles({0, 0, 5.0f * std::sin(t * 2 * Engine::Mathf::PI)});
        },
        0.5f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1)
        .SetTarget(root->gameObject());
}

void Exclamation::LateUpdate() {
    if (!isActive)
        return;
    GameObject* h = _holder.get();
    if (!h || h->isDestroyed())
        return RecycleSelf();
    Vector3 s;
    float w = static_cast<float>(Engine::Screen::width()),
          hgt = static_cast<float>(Engine::Screen::height());
    if (WorldToScreenPoint(h->transform().position(), s))
        Place({s.x * 720.0f / w, s.y * 1280.0f / hgt});
}

void Exclamation::RecycleSelf() {
    isActive = false;
    // The wobble loops without end and would not stop by itself.
    if (root)
        Engine::Tweens::Kill(root->gameObject());
    UIFactory::RecycleExclamation(this);
}

// ------------------------------------------------------------------ GuidePointer

void GuidePointer::Awake() {
    FollowItem::Awake();
    root = transform().Find("Pointer");
}

void GuidePointer::Init(GameObject* holder) {
    _holder = holder;
    isActive = true;
    if (!root)
        return;
    Engine::Tweens::Kill(root->gameObject());
    // A punch stopped halfway leaves the pointer off its rest point, and the new one would bounce
    // around that spot.
    root->SetLocalPosition({0, 0, 0});
    Engine::Tweens::PunchPosition(*root, {0, 10, 0}, 1.0f, 2, 0.0f)
        .SetLoops(-1)
        .SetTarget(root->gameObject());
}

void GuidePointer::LateUpdate() {
    if (!isActive)
        return;
    if (!Follow())
        return RecycleSelf();
    // Without a fresh position from Follow, the shift below would be added to the already shifted
    // one and the pointer would drift outwards frame by frame.
    if (!placed)
        return;
    // Pulled towards the screen edge it points at, as the HUD's flying key is.
    Vector3 p = transform().localPosition();
    // The shift grows with the distance from the middle: none at the centre, 15 units outwards at
    // either edge. For a width of 720 and x = 720 that is 360 * 60 / 720 * 0.5 = 15.
    p.x += (p.x - fixedWidth * 0.5f) * 60.0f / fixedWidth * 0.5f;
    transform().SetLocalPosition(p);
}

void GuidePointer::RecycleSelf() {
    isActive = false;
    // The bounce repeats forever, so it has to be ended before the pointer goes back to the pool.
    if (root)
        Engine::Tweens::Kill(root->gameObject());
    UIFactory::RecycleGuidePointer(this);
}

}  // namespace Tovu::UI
