/*
 * Turns widget paths and screen points into pointer events queued in Input, which a world step has
 * to read before BeginFrame clears them.
 */
#include "engine/ui/UiBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

bool UiBot::ScreenPointOf(World& world, std::string_view path, Vector2& out) {
    // A widget moved or created since the last layout would otherwise give an old position.
    world.GetSystem<UiSystem>().LayoutNow();
    GameObject* go = GameObject::Find(path);
    RectTransform* rt = go && go->activeInHierarchy() ? RectOf(*go) : nullptr;
    if (!rt)
        return false;
    out = rt->ScreenCenterTopLeft();
    return true;
}

void UiBot::ClickAt(Vector2 p, int pointerId) {
    Input& in = Input::Instance();
    in.PushPointer({pointerId, PointerPhase::Down, p});
    in.PushPointer({pointerId, PointerPhase::Up, p});
}

bool UiBot::Click(World& world, std::string_view path) {
    Vector2 p;
    if (!ScreenPointOf(world, path, p))
        return false;
    ClickAt(p);
    return true;
}

void UiBot::Step(World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(1.0f / 60.0f);
        // Clearing comes after the step; done first, it would drop the events just pushed.
        Input::Instance().BeginFrame();
    }
}

bool UiBot::ClickAndStep(World& world, std::string_view path) {
    // Drops events left from earlier, so only this click reaches the step.
    Input::Instance().BeginFrame();
    if (!Click(world, path))
        return false;
    Step(world, 1);
    return true;
}

void UiBot::Drag(World& world, Vector2 from, Vector2 to, int steps, int pointerId) {
    Input& in = Input::Instance();
    in.BeginFrame();
    in.PushPointer({pointerId, PointerPhase::Down, from});
    Step(world, 1);
    // At least one move, which also keeps the division below from zero. From x 0 to 100 in 5 steps
    // the moves land on 20, 40, 60, 80 and 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        in.PushPointer({pointerId, PointerPhase::Move, from + (to - from) * (float(i) / steps)});
        Step(world, 1);
    }
    in.PushPointer({pointerId, PointerPhase::Up, to});
    Step(world, 1);
}

}  // namespace Engine::UI
