#include "ui/match/ReadyCountDown.h"

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void ReadyCountDown::Load(Engine::FieldReader& f) {
    ReadObjList(f, "elements", elements);
}

void ReadyCountDown::Init() {
    gameObject().SetActive(true);
    if (sequence)
        sequence->Kill();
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
    if (auto* img = flash.GetComponent<Engine::UI::Image>())
        img->color = Engine::Color::White();
    for (auto& e : elements) {
        e->SetActive(true);
        Tweens::Kill(*e);
        e->transform().SetLocalScale({0, 0, 0});
        e->transform().SetLocalEulerAngles({0, 0, 0});
    }
    TweenSequence& s = Tweens::Sequence();
    for (int i = 0; i < 4; ++i) {
        Engine::Transform& t = elements[static_cast<std::size_t>(i)]->transform();
        s.Append(Tweens::Scale(t, 1.0f, 0.3f).SetTarget(t.gameObject()));
        if (i == 3) {
            Engine::Transform& ft = flash.transform();
            s.Join(Tweens::Scale(ft, 1.0f, 0.1f).SetDelay(0.1f).SetTarget(ft.gameObject()));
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
