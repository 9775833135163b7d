#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {

// The four-slot key bar.
class KeyStatus : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> keyFill;
    int curKeys = 0;
    std::function<void()> onAllKeyGetCallBack;
    void Init(std::function<void()> onAllKeyGet);
    void Init();
    void GetKey();
    // The slot the next key fills.
    Engine::GameObject* CurKeyIcon() const;
    void Load(Engine::FieldReader& fields) override;
};

}  // namespace Tovu::UI
