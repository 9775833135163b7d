#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BusComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The parts of the match HUD (GameUIPanel): count-in, match clock, time-up animation, key bar
// and flying key, survivor status, warning edge, box-opening game, tutorial message and
// picture guides.
namespace Tovu::UI {

class TimeEndAnim;

// The 90-second match clock.
class CountDown : public Engine::Component {
public:
    static constexpr float kMatchSeconds = 90;
    float gameTime = kMatchSeconds;
    Engine::Ref<Engine::UI::Text> countDownText, countDownTextWarning;
    bool gameStart = false;
    Engine::Ref<TimeEndAnim> endAnim;
    float timer = 0;

    void Init();
    void StartCountDown() { gameStart = true; }
    void StopCountDown() { gameStart = false; }
    static std::string FormatTime(float t);

    void Load(Engine::FieldReader& fields) override;
    void Update() override;
};

// The count-in before play: three numbers and the start sign, then OnGameReady (4 s).
class ReadyCountDown : public Engine::Component {
public:
    static constexpr float kSeconds = 4;
    std::vector<Engine::Ref<Engine::GameObject>> elements;  // four elements, then the flash
    Engine::Ref<Engine::Tween> sequence;
    void Init();
    bool running() const { return sequence && sequence->isActive(); }
    void Load(Engine::FieldReader& fields) override;
};

// The time-up animation (2.4 s), ending with OnCountDownOver.
class TimeEndAnim : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Bg;
    Engine::Ref<Engine::GameObject> animRoot, clock, flashRoot, guideMesage;
    Engine::Ref<Engine::Tween> sequence;
    void OnTimeEnd();
    void Load(Engine::FieldReader& fields) override;
};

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

// A key flying from the opened box to its slot on the key bar.
class KeyItem : public BusComponent {
public:
    float flyOutTime = 0.25f, flyTime = 0.6f;
    float minFlyOutDistance = 60, maxFlyOutDistance = 120;
    Engine::Vector3 startSize{1.4f, 1.4f, 1}, endSize{0.8f, 0.8f, 1};
    Engine::Ref<Engine::UI::RectTransform> layoutRect;
    Engine::Ref<Engine::Tween> _sequence;
    // `from` in reference units (anchored position), `to` a world position.
    void Init(const Engine::Vector3& from, const Engine::Vector3& to, Engine::Transform& parent);
    void OnComplete();
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}
};

// The survivors' status icons.
class CharacterStatus : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> statusIcons;
    std::vector<Engine::UI::SpritePtr> statSp;  // 0 normal, 1 being cured, 2 unused, 3 dead
    int killCount = 0;
    void Init();
    void SetStatus(int index, int status);
    void Load(Engine::FieldReader& fields) override;
};

// The red screen-edge warning.
class WarningEdge : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> image;
    void Show();
    void Hide();
    void Awake() override;
};

// The box-opening pointer game.
class OpenBoxPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> pointer;
    Engine::Ref<Engine::UI::Text> curOpenPercent;
    int curPercent = 0;
    Engine::Ref<Engine::Tween> sequence;
    Engine::Ref<Engine::UI::Button> stopButton;
    void Show(int percet);
    void OnBtnStopClick();
    void Hide();
    // The percent one stop at angle `a` adds.
    static int PercentFor(float angle);
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

private:
    void StartSwing();
};

// The sliding tutorial message.
class GuideMesage : public Engine::Component {
public:
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Text> message;
    Engine::Vector2 originPos{0, 0};
    Engine::Ref<Engine::UI::RectTransform> layoutRect;
    void Show(const std::string& msg, bool isStay);
    void Hide();
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Tween> sequence_;
};

// A picture guide of the second and third tutorial matches; dismissing it starts the clock.
class GameGuide : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> image1, image2, image3, UIRoot;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::Tween> sequence;
    void Show();
    void Hide();
    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
};

// A gentle pulse on the swipe-gesture hint while it is shown.
class GesturePulse : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Tween> pulse_;
};

}  // namespace Tovu::UI
