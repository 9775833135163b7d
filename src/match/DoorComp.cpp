/*
 * Opens a gate by tweening its leaf down from where it stands and switching the leaf off at the
 * end.
 */
#include "match/DoorComp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace Tovu {

void DoorComp::OpenDoor() {
    Engine::Transform* model = transform().Find("Model");
    if (!model) {
        Engine::Log::Warning("DoorComp: gate \"{}\" has no child \"Model\"", gameObject().name());
        return;
    }
    Engine::Vector3 to = model->position() - Engine::Vector3(0, 2.5f, 0);
    // The callback runs 1.5 s later, when the leaf may be gone, so it holds a Ref and tests it.
    Engine::Ref<Engine::GameObject> leaf(model->gameObject());
    Engine::Tweens::Move(*model, to, 1.5f).SetTarget(model->gameObject()).OnComplete([leaf] {
        if (leaf)
            leaf->SetActive(false);
    });
}

}  // namespace Tovu
