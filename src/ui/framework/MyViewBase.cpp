/*
 * Switches a panel's object on before its show hook runs, and off before its hide hook.
 */
#include "ui/framework/MyViewBase.h"

#include "engine/core/GameObject.h"

namespace Tovu::UI {

void MyViewBase::Awake() {
    InitView();
}

void MyViewBase::OnEnter(const Payload&) {
    gameObject().SetActive(true);
    ShowScalAm();
}

void MyViewBase::OnPause() {
    gameObject().SetActive(false);
}

void MyViewBase::OnExit() {
    gameObject().SetActive(false);
    HideScalAm();
}

void MyViewBase::OnResume() {
    gameObject().SetActive(true);
}

void MyViewBase::HideEnd() {
    gameObject().SetActive(false);
    // The scale a hide animation ends on must not carry over into the next enter.
    transform().SetLocalScale({1, 1, 1});
}

}  // namespace Tovu::UI
