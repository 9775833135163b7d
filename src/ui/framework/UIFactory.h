#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "ui/framework/Pools.h"
#include "ui/framework/UIItems.h"

namespace Tovu::UI {

// Member names are the sprite names under "UI/Emojis/".
enum class emojiType { deyi_1, deyi_2, jingkong_1, jingkong_2, kaixin_1, kaixin_2, ku_1, ku_2 };
inline constexpr const char* kEmojiNames[] = {"deyi_1",   "deyi_2",   "jingkong_1", "jingkong_2",
                                              "kaixin_1", "kaixin_2", "ku_1",       "ku_2"};

// Hands out the items that follow scene nodes on screen (health bars, exclamation marks,
// emoji bubbles, guide pointers), one pool per kind, all under one "UIItemParent" on the
// canvas. Items return to their pool by themselves when the node they follow is gone.
class UIFactory {
public:
    static constexpr const char* pathPlayer = "UI/UIItem/PlayerHpBar";
    static constexpr const char* pathExclamation = "UI/UIItem/Exclamation";
    static constexpr const char* pathEmoji = "UI/UIItem/EmojiItem";
    static constexpr const char* pathGuidePointer = "UI/UIItem/GuidePointer";
    static constexpr const char* pathEmojiIcon = "UI/Emojis/";

    template <class T>
    using ItemPool = SimpleObjectPool<Engine::Ref<T>>;

    // Null (logged) when the item's template cannot be made.
    static HpBar* GetPlayerHpBar(Engine::GameObject* holder, float hp);
    static Exclamation* GetExclamation(Engine::GameObject* holder);
    static EmojiItem* GetEmojiItem(Engine::GameObject* holder, emojiType type);
    static GuidePointer* GetGuidePointer(Engine::GameObject* holder);

    static void RecyclePlayerHpBar(HpBar* item);
    static void RecycleExclamation(Exclamation* item);
    static void RecycleEmojiItem(EmojiItem* item);
    static void RecycleGuidePointer(GuidePointer* item);
    static void RecycleAll();

    static Engine::GameObject* UIItemParent();
    static ItemPool<HpBar>* playerHpBarPool() { return S().hp.get(); }
    static const std::vector<Engine::UI::SpritePtr>& emojis() { return S().emojis; }

    static Engine::Ref<HpBar> CreatePlayerHpBar();
    static Engine::Ref<Exclamation> CreateExclamation();
    static Engine::Ref<EmojiItem> CreateEmojiItem();
    static Engine::Ref<GuidePointer> CreateGuidePointer();
    static void OnRecycleHpBar(Engine::Ref<HpBar> item);
    static void OnExclamation(Engine::Ref<Exclamation> item);
    static void OnRecycleEmojiItem(Engine::Ref<EmojiItem> item);
    static void OnRecycleGuidePointer(Engine::Ref<GuidePointer> item);

    // Drops the pools and the parent (their objects belonged to a world that has ended).
    static void Reset();

private:
    struct State {
        Engine::Ref<Engine::GameObject> parent;
        std::unique_ptr<ItemPool<HpBar>> hp;
        std::unique_ptr<ItemPool<Exclamation>> exclamation;
        std::unique_ptr<ItemPool<EmojiItem>> emoji;
        std::unique_ptr<ItemPool<GuidePointer>> pointer;
        std::vector<Engine::UI::SpritePtr> emojis;
    };
    static State& S();
    static Engine::GameObject* MakeItem(const char* path, bool first);
    template <class T>
    static T* Take(std::unique_ptr<ItemPool<T>>& pool, Engine::Ref<T> (*create)(),
                   void (*reset)(Engine::Ref<T>));
};

}  // namespace Tovu::UI
