/*
 * Registers the item components under their names and gives the match code a way to obtain health
 * bars as IHpBar, without touching the pools itself.
 */
#include "ui/framework/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "match/CharacterHooks.h"
#include "ui/framework/UIFactory.h"
#include "ui/framework/UIItems.h"

namespace Tovu::UI {

void RegisterFrameworkComponents() {
    auto& r = Engine::ComponentRegistry::Instance();
    r.Register<HpBar>("HpBar");
    r.Register<EmojiItem>("EmojiItem");
    r.Register<Exclamation>("Exclamation");
    r.Register<GuidePointer>("GuidePointer");
    // Survivors get their bars from the pool.
    CharacterHooks::SetHpBarFactory([](Engine::Transform& holder, float hp) -> IHpBar* {
        // Null when no bar could be made, for instance without a canvas.
        return UIFactory::GetPlayerHpBar(&holder.gameObject(), hp);
    });
}

}  // namespace Tovu::UI
