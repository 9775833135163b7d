/*
 * Keeps one pool per kind of item and serves each request through the same path. A Get method
 * calls Take, which reuses a free item or has the pool's factory build one through MakeItem and
 * ItemOf, then switches it on; the Get method last calls Init to tie it to its holder. The Recycle
 * methods lead back to the pool, whose reset callback switches the item off. Everything shares the
 * single State, and the pools are only valid while its parent object lives.
 */
#include "ui/framework/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Tovu::UI {

using Engine::GameObject;
using Engine::Ref;

// Built on first use and kept for the whole run, so it outlives the worlds whose objects it refers
// to. Take deals with that.
UIFactory::State& UIFactory::S() {
    static State s;
    return s;
}

// Lets go of the references without destroying any object. The loaded emoji sprites stay, as they
// do not hang under the parent.
void UIFactory::Reset() {
    State& s = S();
    s.parent.reset();
    s.hp.reset();
    s.exclamation.reset();
    s.emoji.reset();
    s.pointer.reset();
}

GameObject* UIFactory::UIItemParent() {
    State& s = S();
    if (s.parent)
        return s.parent.get();
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) {
        static bool warned = false;
        // The flag is static, so the warning appears once per run and not on each request for an
        // item.
        if (!warned)
            Engine::Log::Warning("no \"Canvas\" object: UI items are not shown");
        warned = true;
        return nullptr;
    }
    GameObject& p = Engine::World::Current().CreateObject("UIItemParent", &canvas->transform());
    auto& rt = p.AddComponent<Engine::UI::RectTransform>();
    // A point of zero size pinned to the canvas corner at (0, 0). Items can then use scaled screen
    // coordinates directly as their local position.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.sizeDelta = {0, 0};
    rt.SetAnchoredPosition({0, 0});
    p.transform().SetLocalScale({1, 1, 1});
    s.parent = &p;
    return &p;
}

GameObject* UIFactory::MakeItem(const char* path, bool first) {
    // Without a UI root (a match run without its HUD) there is nowhere to show an item.
    GameObject* parent = UIItemParent();
    if (!parent)
        return nullptr;
    GameObject* go = Engine::Instantiate(path);
    if (!go)
        return nullptr;
    go->transform().SetParent(&parent->transform(), false);
    go->transform().SetLocalScale({1, 1, 1});
    go->transform().SetLocalRotation(Engine::Quat::Identity());
    // Only guide pointers ask for this; the other kinds keep the place SetParent gave them.
    if (first)
        go->transform().SetAsFirstSibling();
    return go;
}

namespace {
template <class T>
Ref<T> ItemOf(GameObject* go, const char* path) {
    if (!go)
        return nullptr;
    T* item = go->GetComponent<T>();
    // An object without the component would never reach a pool, so it is destroyed here instead of
    // staying under the parent. The caller gets null.
    if (!item) {
        Engine::Log::Error("\"{}\" has no item component", path);
        Engine::Destroy(*go);
    }
    return item;
}
}  // namespace

Ref<HpBar> UIFactory::CreatePlayerHpBar() {
    return ItemOf<HpBar>(MakeItem(pathPlayer, false), pathPlayer);
}
Ref<Exclamation> UIFactory::CreateExclamation() {
    return ItemOf<Exclamation>(MakeItem(pathExclamation, false), pathExclamation);
}
Ref<EmojiItem> UIFactory::CreateEmojiItem() {
    return ItemOf<EmojiItem>(MakeItem(pathEmoji, false), pathEmoji);
}
Ref<GuidePointer> UIFactory::CreateGuidePointer() {
    return ItemOf<GuidePointer>(MakeItem(pathGuidePointer, true), pathGuidePointer);
}

void UIFactory::OnRecycleHpBar(Ref<HpBar> item) {
    if (HpBar* b = item.get()) {
        b->gameObject().SetActive(false);
        // A bar that ran out of life was faded to 0 by TrailEnded, and Init does not touch the
        // alpha, so the next user would get an invisible bar.
        if (b->canvasGroup)
            b->canvasGroup->alpha = 1;
    }
}
void UIFactory::OnExclamation(Ref<Exclamation> item) {
    if (auto* e = item.get())
        e->gameObject().SetActive(false);
}
void UIFactory::OnRecycleEmojiItem(Ref<EmojiItem> item) {
    if (auto* e = item.get())
        e->gameObject().SetActive(false);
}
void UIFactory::OnRecycleGuidePointer(Ref<GuidePointer> item) {
    if (auto* g = item.get())
        g->gameObject().SetActive(false);
}

// Returns an active item, or null when none could be made. The pool argument refers to a member of
// State, so the Reset below empties it too and a new pool is made right after.
template <class T>
T* UIFactory::Take(std::unique_ptr<ItemPool<T>>& pool, Ref<T> (*create)(), void (*reset)(Ref<T>)) {
    // Items live under the parent: when it is gone (its world ended) so are they all.
    if (!S().parent) {
        std::vector<Engine::UI::SpritePtr> keep = std::move(S().emojis);
        Reset();
        S().emojis = std::move(keep);
    }
    if (!pool)
        pool = std::make_unique<ItemPool<T>>(create, reset, 0);
    for (;;) {
        // Must be read before Allocate, which takes the item off the free list. It tells a dead
        // cached item, worth another try, from a failed creation, which would fail again. With two
        // dead items cached, the loop drops both and the third pass calls the factory.
        bool fromCache = pool->CatchCount() > 0;
        Ref<T> item = pool->Allocate();
        if (T* t = item.get()) {
            t->gameObject().SetActive(true);
            return t;
        }
        pool->Forget(item);  // destroyed behind the pool's back, or could not be made
        if (!fromCache)
            return nullptr;
    }
}

HpBar* UIFactory::GetPlayerHpBar(GameObject* holder, float hp) {
    HpBar* bar = Take(S().hp, &CreatePlayerHpBar, &OnRecycleHpBar);
    if (bar)
        bar->Init(holder, hp);
    return bar;
}

Exclamation* UIFactory::GetExclamation(GameObject* holder) {
    Exclamation* e = Take(S().exclamation, &CreateExclamation, &OnExclamation);
    if (e)
        e->Init(holder);
    return e;
}

EmojiItem* UIFactory::GetEmojiItem(GameObject* holder, emojiType type) {
    State& s = S();
    // Loaded on the first request, in the order of kEmojiNames. The enum lists the same names in
    // the same order, so its value serves as the index below.
    if (s.emojis.empty())
        for (const char* name : kEmojiNames)
            s.emojis.push_back(Engine::UI::Sprites::Load(std::string(pathEmojiIcon) + name));
    EmojiItem* e = Take(s.emoji, &CreateEmojiItem, &OnRecycleEmojiItem);
    if (e)
        e->Init(holder, s.emojis[static_cast<size_t>(type)]);
    return e;
}

GuidePointer* UIFactory::GetGuidePointer(GameObject* holder) {
    GuidePointer* g = Take(S().pointer, &CreateGuidePointer, &OnRecycleGuidePointer);
    if (g)
        g->Init(holder);
    return g;
}

void UIFactory::RecyclePlayerHpBar(HpBar* item) {
    // Without a pool there is nothing to return to, and the item is left as it is.
    if (S().hp)
        S().hp->Recycle(item);
}
void UIFactory::RecycleExclamation(Exclamation* item) {
    if (S().exclamation)
        S().exclamation->Recycle(item);
}
void UIFactory::RecycleEmojiItem(EmojiItem* item) {
    if (S().emoji)
        S().emoji->Recycle(item);
}
void UIFactory::RecycleGuidePointer(GuidePointer* item) {
    if (S().pointer)
        S().pointer->Recycle(item);
}

// Runs the reset callback on each item in use and moves it to the free list. Pools not created yet
// are skipped.
void UIFactory::RecycleAll() {
    State& s = S();
    if (s.hp)
        s.hp->RecycleAll();
    if (s.exclamation)
        s.exclamation->RecycleAll();
    if (s.emoji)
        s.emoji->RecycleAll();
    if (s.pointer)
        s.pointer->RecycleAll();
}

}  // namespace Tovu::UI
