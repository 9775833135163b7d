#include "ui/framework/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/framework/UIItems.h"

namespace Tovu::UI {

void RegisterFrameworkComponents() {
    auto& r = Engine::ComponentRegistry::Instance();
    r.Register<HpBar>("HpBar");
    r.Register<EmojiItem>("EmojiItem");
    r.Register<Exclamation>("Exclamation");
    r.Register<GuidePointer>("GuidePointer");
}

}  // namespace Tovu::UI
