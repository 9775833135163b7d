#pragma once
#include "engine/core/Component.h"

namespace Tovu {

// A decorative spinner: turns its object about its local y axis by endAngle every rotateTime
// seconds, linearly, for ever.
class ZhuanZhuanComp : public Engine::Component {
public:
    float endAngle = 360;
    float rotateTime = 10;

    void Load(Engine::FieldReader& fields) override;
    void Start() override;
};

}  // namespace Tovu
