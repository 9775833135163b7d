/*
 * Fades the edge image in or out over half a second. Show and Hide first kill the image's tweens,
 * so a Show soon after a Hide also cancels the pending switch-off.
 */
#include "ui/match/WarningEdge.h"

#include "engine/core/GameObject.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

namespace Tweens = Engine::Tweens;

void WarningEdge::Awake() {
    image = GetComponent<Engine::UI::Image>();
}

void WarningEdge::Show() {
    gameObject().SetActive(true);
    if (image) {
        Tweens::Kill(*image);
        UIAnimTool::Fade(*image, 1, 0.5f);
    }
}

void WarningEdge::Hide() {
    if (!image) {
        gameObject().SetActive(false);
        return;
    }
    Tweens::Kill(*image);
    // Held as a Ref and tested later, because the object may be destroyed during the fade.
    Engine::Ref<Engine::GameObject> go(&gameObject());
    UIAnimTool::Fade(*image, 0, 0.5f).OnComplete([go] {
        if (go)
            go->SetActive(false);
    });
}

}  // namespace Tovu::UI
