/*
 * Switches a bridge between two tilts. The state is loaded, applied once at Start and then flipped
 * by triggers, with ChangeState keeping the blockers and the deck's angle in step.
 */
#include "match/BridgeComp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace Tovu {

void BridgeComp::Load(Engine::FieldReader& f) {
    f.ReadRef("deck1", [this](Engine::GameObject* go) { deck1 = go; });
    f.ReadRef("deck2", [this](Engine::GameObject* go) { deck2 = go; });
    f.ReadRef("obstacle1", [this](Engine::GameObject* go) { obstacle1 = go; });
    f.ReadRef("obstacle2", [this](Engine::GameObject* go) { obstacle2 = go; });
    f.ReadRef("deck", [this](Engine::GameObject* go) { deck = go; });
    f.ReadRef("ground", [this](Engine::GameObject* go) { ground = go; });
    f.Read("state", state);
}

void BridgeComp::Start() {
    for (Engine::GameObject* go : {deck1, deck2, ground})
        if (go)
            go->SetActive(false);
    if (deck)
        deck->SetActive(true);
    // Brings blockers and tilt in line with the loaded state, whatever the scene had.
    ChangeState(state);
}

void BridgeComp::ChangeState(int s) {
    state = s;
    if (obstacle1)
        obstacle1->SetActive(s == 1);
    // Exactly one blocker is active at a time; a state other than 1 counts as 2.
    if (obstacle2)
        obstacle2->SetActive(s != 1);
    if (deck)
        deck->transform().SetLocalEulerAngles({0, 0, s == 1 ? -10.0f : 10.0f});
}

void BridgeComp::OnBridgeTrigger(int index) {
    // Repeating a trigger changes nothing: in state 2, index 2 matches neither branch.
    if (index == 2 && state == 1)
        ChangeState(2);
    else if (index == 1 && state == 2)
        ChangeState(1);
}

}  // namespace Tovu
