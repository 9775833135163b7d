/*
 * Plays the count-in before a match and keeps it beside the player on screen. Init builds one
 * tween sequence that grows and shrinks four elements in turn, with a flash behind the last, and
 * ends by sending OnGameReady and hiding the object. Meanwhile LateUpdate moves the elements each
 * frame, touching only their position while the sequence drives scale and rotation.
 */
#include "ui/match/ReadyCountDown.h"

#include <algorithm>

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "match/CameraTopDown.h"
#include "match/GamePlayComp.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void ReadyCountDown::Load(Engine::FieldReader& f) {
    ReadObjList(f, "elements", elements);
    f.Read("headHeight", headHeight);
    f.Read("gap", gap);
    f.Read("clearTop", clearTop);
}

void ReadyCountDown::LateUpdate() {
    StandByThePlayer();
}

void ReadyCountDown::StandByThePlayer() {
    const GamePlayComp* game = GamePlayComp::Instance();
    const CameraTopDown* rig = game ? game->cameraTopDown : nullptr;
    Engine::GameObject* player = rig ? rig->player.get() : nullptr;
    const Engine::Camera* cam = rig ? rig->gameObject().GetComponent<Engine::Camera>() : nullptr;
    auto* area = GetComponent<Engine::UI::RectTransform>();
    // Without a player, camera or first element the elements simply stay where they were.
    if (!player || !cam || !area || elements.empty() || !elements[0])
        return;
    const Engine::Vector3 feet = player->transform().position();
    const Engine::Vector3 head = cam->WorldToScreenPoint(feet + Engine::Vector3{0, headHeight, 0});
    const Engine::Vector3 ground = cam->WorldToScreenPoint(feet);
    Engine::Vector2 top, bottom;
    // A head at or behind the camera plane has no usable screen point, so this frame is skipped.
    if (head.z <= 0 || !area->ScreenToLocal({head.x, head.y}, top) ||
        !area->ScreenToLocal({ground.x, ground.y}, bottom))
        return;
    auto* first = elements[0]->GetComponent<Engine::UI::RectTransform>();
    if (!first)
        return;
    // The first element's size stands for all of them, since they share one position.
    const Engine::Vector2 half = first->sizeDelta * 0.5f;
    const Engine::Vector2 room = area->size() * 0.5f;
    // With room.y 540, clearTop 200 and half.y 50, the upper edge may reach 340. A head at 300
    // gives y = 300 + 12 + 50 = 362 and an edge at 412, so the elements go under the feet instead.
    float y = top.y + gap + half.y;
    if (y + half.y > room.y - clearTop)
        y = bottom.y - gap - half.y;
    // Keeps the element inside the left and right edges. The clamp needs an element no wider than
    // the area, or its lower bound would exceed the upper one.
    const float x = std::clamp(top.x, -room.x + half.x, room.x - half.x);
    for (auto& e : elements)
        if (auto* rt = e ? e->GetComponent<Engine::UI::RectTransform>() : nullptr)
            rt->SetAnchoredPosition({x, y});
}

void ReadyCountDown::Init() {
    gameObject().SetActive(true);
    if (sequence)
        sequence->Kill();
    // Checked before anything else because the code below indexes element 4 and dereferences every
    // entry. The fallback waits kSeconds without animation.
    if (elements.size() < 5 ||
        std::any_of(elements.begin(), elements.end(), [](auto& e) { return !e; })) {
        Engine::Log::Error("ReadyCountDown needs four count-in elements and a flash image");
        // The match still has to start.
        TweenSequence& s = Tweens::Sequence();
        s.AppendInterval(kSeconds).AppendCallback([this] {
            MsgDispatcher::Send(MsgType::OnGameReady);
            gameObject().SetActive(false);
        });
        s.SetTarget(*this);
        sequence = &s;
        return;
    }
    Engine::GameObject& flash = *elements[4];
    // The fade of an earlier run leaves the flash transparent, so its colour is restored.
    if (auto* img = flash.GetComponent<Engine::UI::Image>())
        img->color = Engine::Color::White();
    for (auto& e : elements) {
        e->SetActive(true);
        Tweens::Kill(*e);
        e->transform().SetLocalScale({0, 0, 0});
        e->transform().SetLocalEulerAngles({0, 0, 0});
    }
    TweenSequence& s = Tweens::Sequence();
    // Each of the first three elements takes 1 s: 0.3 growing, 0.2 standing, 0.5 shrinking. The
    // shrink is joined to the turn so that both run together.
    for (int i = 0; i < 4; ++i) {
        Engine::Transform& t = elements[static_cast<std::size_t>(i)]->transform();
        s.Append(Tweens::Scale(t, 1.0f, 0.3f).SetTarget(t.gameObject()));
        if (i == 3) {
            Engine::Transform& ft = flash.transform();
            s.Join(Tweens::Scale(ft, 1.0f, 0.1f).SetDelay(0.1f).SetTarget(ft.gameObject()));
            // The duration here includes the last element's growth, so 3.3 - 0.1 starts the fade
            // at 3.2 s, just as the flash reaches full size (3.0 + 0.1 delay + 0.1 growth).
            if (auto* img = flash.GetComponent<Engine::UI::Image>())
                s.Insert(s.duration() - 0.1f, UIAnimTool::Fade(*img, 0, 0.3f));
        }
        s.AppendInterval(0.2f);
        // A slow tilt while it shrinks: a fast spin strobes at low frame rates.
        s.Append(UIAnimTool::SpinZ(t, kExitTurn, 0.5f));
        s.Join(Tweens::Scale(t, 0.0f, 0.5f).SetTarget(t.gameObject()));
    }
    s.AppendCallback([this] {
        MsgDispatcher::Send(MsgType::OnGameReady);
        gameObject().SetActive(false);
    });
    s.SetTarget(*this);
    sequence = &s;
}

}  // namespace Tovu::UI
