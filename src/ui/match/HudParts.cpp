/*
 * Animates the parts of the match HUD, which report to the rest of the game by bus messages. The
 * count-in ends with OnGameReady; the clock runs down in ticks of about a second and hands over to
 * TimeEndAnim, which sends OnCountDownOver. A KeyItem sends GetKeyComplete when it lands, and the
 * panel then fills the next slot of KeyStatus. Parts that store their running tween kill it before
 * starting another, so that an old animation does not pull against the new one.
 */
#include "ui/match/HudParts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/MsgDispatcher.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "match/TutorialMoments.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::Tween;
using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

namespace {

const Config::TutorialStage& Tutorial() {
    return DB::GameDataMan::Instance().CurrentTutorial();
}

}  // namespace

// --- CountDown ----------------------------------------------------------------------------

void CountDown::Load(Engine::FieldReader& f) {
    ReadComp(f, "countDownText", countDownText);
    ReadComp(f, "countDownTextWarning", countDownTextWarning);
    ReadComp(f, "endAnim", endAnim);
}

std::string CountDown::FormatTime(float t) {
    const int s = static_cast<int>(std::ceil(std::max(t, 0.0f)));
    return fmt::format("{:02d}:{:02d}", s / 60, s % 60);
}

// Resets the clock without starting it; Update stays idle while gameStart is false.
void CountDown::Init() {
    gameTime = kMatchSeconds;
    timer = 0;
    if (countDownText) {
        countDownText->SetText(FormatTime(kMatchSeconds));
        // A warning pop may be halfway between 1.5 and 1, so it is killed before the scale is set,
        // or it would go on changing it.
        Tweens::Kill(countDownText->gameObject());
        countDownText->transform().SetLocalScale({1, 1, 1});
    }
    gameStart = false;
    SetActive(countDownTextWarning, false);
}

void CountDown::Update() {
    if (!gameStart)
        return;
    timer += Engine::Time::deltaTime();
    // Frame times add up to at least a second before anything changes. The whole sum is then taken
    // off, so a tick of 1.02 seconds removes 1.02 and the clock does not drift.
    if (timer < 1)
        return;
    // Tested before this tick's time is taken off, so the end comes one tick after the time fell
    // below zero. From 0.5, a tick of 1 gives -0.5 and shows 00:00; the next tick ends the clock.
    if (gameTime < 0) {
        gameStart = false;
        if (endAnim)
            endAnim->OnTimeEnd();
        if (countDownText) {
            Tweens::Kill(countDownText->gameObject());
            Tweens::Kill(*countDownText);
            countDownText->transform().SetLocalScale({1, 1, 1});
        }
        if (countDownTextWarning) {
            Tweens::Kill(*countDownTextWarning);
            countDownTextWarning->color = Engine::Color{1, 0, 0, 1};
            countDownTextWarning->gameObject().SetActive(false);
        }
        return;
    }
    gameTime -= timer;
    const std::string text = FormatTime(gameTime);
    if (countDownText)
        countDownText->SetText(text);
    if (countDownTextWarning)
        countDownTextWarning->SetText(text);
    // Runs again on each tick of the last seconds: the red text flashes at 0.7 opacity and the
    // clock pops from 1.5 back to 1. Both last 0.8 seconds, so they finish before the next tick.
    if (gameTime < 15) {
        if (countDownTextWarning) {
            countDownTextWarning->gameObject().SetActive(true);
            Tweens::Kill(*countDownTextWarning);
            countDownTextWarning->color = Engine::Color{1, 0, 0, 0.7f};
            UIAnimTool::Fade(*countDownTextWarning, 0, 0.8f);
        }
        if (countDownText) {
            Engine::Transform& t = countDownText->transform();
            Tweens::Kill(t.gameObject());
            t.SetLocalScale({1.5f, 1.5f, 1.5f});
            Tweens::Scale(t, 1.0f, 0.8f).SetTarget(t.gameObject());
        }
    }
    timer = 0;
}

// --- ReadyCountDown -----------------------------------------------------------------------

void ReadyCountDown::Load(Engine::FieldReader& f) {
    ReadObjList(f, "elements", elements);
}

void ReadyCountDown::Init() {
    gameObject().SetActive(true);
    if (sequence)
        sequence->Kill();
    // Indices 0 to 3 are the count-in and index 4 is the flash. If one is missing, a plain wait of
    // kSeconds takes the place of the animation.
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
    // An earlier run leaves the flash faded out, so its colour has to be put back.
    if (auto* img = flash.GetComponent<Engine::UI::Image>())
        img->color = Engine::Color::White();
    for (auto& e : elements) {
        e->SetActive(true);
        // Stops tweens an interrupted run left on the element before its scale and angle are
        // reset.
        Tweens::Kill(*e);
        e->transform().SetLocalScale({0, 0, 0});
        e->transform().SetLocalEulerAngles({0, 0, 0});
    }
    TweenSequence& s = Tweens::Sequence();
    // Each of the first three elements takes one second: 0.3 to grow, 0.2 to hold, and 0.5 to
    // leave, because the spin of 0.3 and the shrinking of 0.5 start together. The fourth also sets
    // off the flash.
    for (int i = 0; i < 4; ++i) {
        Engine::Transform& t = elements[static_cast<std::size_t>(i)]->transform();
        s.Append(Tweens::Scale(t, 1.0f, 0.3f).SetTarget(t.gameObject()));
        if (i == 3) {
            Engine::Transform& ft = flash.transform();
            s.Join(Tweens::Scale(ft, 1.0f, 0.1f).SetDelay(0.1f).SetTarget(ft.gameObject()));
            // The fade starts 0.1 seconds before the end of what has been queued so far, so it
            // overlaps the fourth element's growth.
            if (auto* img = flash.GetComponent<Engine::UI::Image>())
                s.Insert(s.duration() - 0.1f, UIAnimTool::Fade(*img, 0, 0.3f));
        }
        s.AppendInterval(0.2f);
        s.Append(UIAnimTool::SpinZ(t, 360 * 5, 0.3f));
        s.Join(Tweens::Scale(t, 0.0f, 0.5f).SetTarget(t.gameObject()));
    }
    // The panel starts the clock on this message, unless a tutorial guide picture does so instead.
    s.AppendCallback([this] {
        MsgDispatcher::Send(MsgType::OnGameReady);
        gameObject().SetActive(false);
    });
    s.SetTarget(*this);
    sequence = &s;
}

// --- TimeEndAnim --------------------------------------------------------------------------

void TimeEndAnim::Load(Engine::FieldReader& f) {
    ReadComp(f, "Bg", Bg);
    ReadObj(f, "animRoot", animRoot);
    ReadObj(f, "clock", clock);
    ReadObj(f, "flashRoot", flashRoot);
    ReadObj(f, "guideMesage", guideMesage);
}

void TimeEndAnim::OnTimeEnd() {
    // The pieces are reset before the object is activated, so the last run's final state does not
    // show.
    if (Bg)
        Bg->SetFillAmount(0);
    if (animRoot)
        animRoot->transform().SetLocalScale({0, 0, 0});
    if (clock)
        clock->transform().SetLocalScale({1, 1, 1});
    if (flashRoot)
        flashRoot->transform().SetLocalEulerAngles({0, 0, 0});
    gameObject().SetActive(true);
    if (sequence)
        sequence->Kill();
    TweenSequence& s = Tweens::Sequence();
    // A missing piece is replaced by a pause of the same length, which keeps the later steps and
    // the final message on time.
    if (Bg)
        s.Append(UIAnimTool::FillTo(*Bg, 1, 0.2f));
    else
        s.AppendInterval(0.2f);
    if (animRoot) {
        Engine::Transform& t = animRoot->transform();
        s.Append(Tweens::Scale(t, 1.0f, 0.5f)
                     .SetEase(Engine::Ease::OutElastic)
                     .SetTarget(t.gameObject()));
    } else {
        s.AppendInterval(0.5f);
    }
    // 0.7 seconds in, after the fill of 0.2 and the growth of 0.5. The shake and the clock's punch
    // both start here.
    const float shakeStart = s.duration();
    if (flashRoot)
        s.Append(UIAnimTool::RotateZTo(flashRoot->transform(), 2, 0.05f)
                     .SetLoops(5, Engine::LoopType::Yoyo)
                     .SetEase(Engine::Ease::Linear));
    if (clock)
        s.Insert(shakeStart, Tweens::PunchScale(clock->transform(), {0.2f, 0.2f, 0.2f}, 1.0f, 10, 1)
                                 .SetTarget(*clock));
    // Pads the timeline to one second after shakeStart, whichever pieces exist. With flashRoot
    // alone, five swings of 0.05 end at 0.95, so 0.75 is added to reach 1.7.
    s.AppendInterval(std::max(0.0f, shakeStart + 1.0f - s.duration()));
    s.AppendInterval(0.5f);
    if (animRoot) {
        Engine::Transform& t = animRoot->transform();
        s.Append(Tweens::Scale(t, 0.0f, 0.2f).SetTarget(t.gameObject()));
    } else {
        s.AppendInterval(0.2f);
    }
    // Reached after about 2.4 seconds: 0.2 + 0.5 + 1.0 + 0.5 + 0.2. Until this message goes out,
    // the panel does not pass the end of time on to the level.
    s.AppendCallback([this] {
        MsgDispatcher::Send(MsgType::OnCountDownOver);
        gameObject().SetActive(false);
    });
    s.SetTarget(*this);
    sequence = &s;
}

// --- KeyStatus ----------------------------------------------------------------------------

void KeyStatus::Load(Engine::FieldReader& f) {
    ReadCompList(f, "keyFill", keyFill);
}

// Stores the callback for a new match; the overload without arguments only empties the bar and
// keeps the stored callback.
void KeyStatus::Init(std::function<void()> onAllKeyGet) {
    onAllKeyGetCallBack = std::move(onAllKeyGet);
    Init();
}

void KeyStatus::Init() {
    for (auto& img : keyFill) {
        if (img) {
            // A slot still filling would otherwise go on to full after the reset.
            Tweens::Kill(*img);
            img->SetFillAmount(0);
        }
    }
    curKeys = 0;
}

void KeyStatus::GetKey() {
    // The count stops at 4, so the callback runs once, on the fourth key, until Init resets the
    // count. It depends on the count and not on the icons, so a short icon list does not hold it
    // back.
    if (curKeys <= 3) {
        if (curKeys < static_cast<int>(keyFill.size()) &&
            keyFill[static_cast<std::size_t>(curKeys)])
            UIAnimTool::FillTo(*keyFill[static_cast<std::size_t>(curKeys)], 1, 0.3f);
        ++curKeys;
        if (curKeys == 4 && onAllKeyGetCallBack)
            onAllKeyGetCallBack();
    }
    // Sent after the count has changed: the first key reports 1. Further keys past the fourth
    // still report 4.
    SendTutorialEvent(Tutorial(), "keyReachesBar", std::to_string(curKeys));
}

Engine::GameObject* KeyStatus::CurKeyIcon() const {
    if (keyFill.empty())
        return nullptr;
    // Points at the next slot to fill, since curKeys is the number already filled. With four icons
    // and four keys the index stays at 3, the last icon.
    const std::size_t i =
        std::min<std::size_t>(static_cast<std::size_t>(curKeys), keyFill.size() - 1);
    return keyFill[i] ? &keyFill[i]->gameObject() : nullptr;
}

// --- KeyItem ------------------------------------------------------------------------------

void KeyItem::Load(Engine::FieldReader& f) {
    f.Read("flyOutTime", flyOutTime);
    f.Read("flyTime", flyTime);
    f.Read("minFlyOutDistance", minFlyOutDistance);
    f.Read("maxFlyOutDistance", maxFlyOutDistance);
    f.Read("startSize", startSize);
    f.Read("endSize", endSize);
}

void KeyItem::Awake() {
    layoutRect = GetComponent<Engine::UI::RectTransform>();
}

// Starts at an anchored position in the parent, darts off in a random direction, then flies to the
// target while changing to endSize. The end point is given as a transform position, not an
// anchored one.
void KeyItem::Init(const Engine::Vector3& from, const Engine::Vector3& to,
                   Engine::Transform& parent) {
    // The parent comes first because the anchored position set below is relative to it.
    transform().SetParent(&parent, false);
    gameObject().SetActive(true);
    if (_sequence)
        _sequence->Kill();
    if (layoutRect)
        layoutRect->SetAnchoredPosition({from.x, from.y});
    transform().SetLocalScale(startSize);
    const Engine::Vector2 dir = Engine::Random::insideUnitCircle();
    // Only the direction of the random point is used: (0.3, 0.4) has length 0.5 and gives (0.6,
    // 0.8). A point too close to the centre has no usable direction, so the key goes straight up.
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    const Engine::Vector2 n =
        len > 1e-4f ? Engine::Vector2{dir.x / len, dir.y / len} : Engine::Vector2{0, 1};
    const float dist = Engine::Random::Range(minFlyOutDistance, maxFlyOutDistance);
    Engine::Transform& t = transform();
    // Read after the anchored position is set, so it is the start point in the space that Move
    // works in.
    const Engine::Vector3 out = t.position() + Engine::Vector3{n.x * dist, n.y * dist, 0};
    TweenSequence& s = Tweens::Sequence();
    s.Append(Tweens::Move(t, out, flyOutTime).SetTarget(t.gameObject()));
    s.Append(Tweens::Move(t, to, flyTime).SetTarget(t.gameObject()));
    s.Join(Tweens::Scale(t, endSize, flyTime).SetTarget(t.gameObject()));
    s.AppendCallback([this] { OnComplete(); });
    s.SetTarget(*this);
    _sequence = &s;
}

// The key counts on arrival, through this message. The item serves a single flight and destroys
// itself afterwards.
void KeyItem::OnComplete() {
    SendMsg(MsgType::GetKeyComplete);
    Engine::Destroy(gameObject());
}

// --- CharacterStatus ----------------------------------------------------------------------

void CharacterStatus::Load(Engine::FieldReader& f) {
    ReadCompList(f, "statusIcons", statusIcons);
    std::vector<std::string> paths;
    if (f.Read("statSp", paths)) {
        statSp.clear();
        // An empty path still takes a place in the list, because a status number is used directly
        // as an index into it.
        for (const std::string& p : paths)
            statSp.push_back(p.empty() ? nullptr : Engine::UI::Sprites::Load(p));
    }
}

// Entry 0 of statSp is the picture a survivor starts with. The fall count starts over with it.
void CharacterStatus::Init() {
    killCount = 0;
    for (auto& icon : statusIcons)
        if (icon && !statSp.empty())
            icon->sprite = statSp[0];
}

// Both numbers come from a message and are used as indices, so a value out of range is logged and
// changes nothing.
void CharacterStatus::SetStatus(int index, int status) {
    if (index < 0 || index >= static_cast<int>(statusIcons.size()) || status < 0 ||
        status >= static_cast<int>(statSp.size())) {
        Engine::Log::Error("参数错误：status {} for survivor {} is out of range", status, index);
        return;
    }
    if (auto& icon = statusIcons[static_cast<std::size_t>(index)])
        icon->sprite = statSp[static_cast<std::size_t>(status)];
    // The tutorial counts the falls it reports.
    if (status == 3 && !Tutorial().Event("survivorFalls").empty()) {
        // Raised before sending, so the first fall reports 1.
        ++killCount;
        SendTutorialEvent(Tutorial(), "survivorFalls", std::to_string(killCount));
    }
}

// --- WarningEdge --------------------------------------------------------------------------

void WarningEdge::Awake() {
    image = GetComponent<Engine::UI::Image>();
}

void WarningEdge::Show() {
    gameObject().SetActive(true);
    if (image) {
        // Also stops a fade-out begun by Hide, which would otherwise work against this one and
        // switch the object off at its end.
        Tweens::Kill(*image);
        UIAnimTool::Fade(*image, 1, 0.5f);
    }
}

// Without an image there is nothing to fade, so the object is switched off at once.
void WarningEdge::Hide() {
    if (!image) {
        gameObject().SetActive(false);
        return;
    }
    Tweens::Kill(*image);
    // The fade can outlast the object, so its end checks a reference instead of using this.
    Engine::Ref<Engine::GameObject> go(&gameObject());
    UIAnimTool::Fade(*image, 0, 0.5f).OnComplete([go] {
        if (go)
            go->SetActive(false);
    });
}

// --- OpenBoxPanel -------------------------------------------------------------------------

void OpenBoxPanel::Load(Engine::FieldReader& f) {
    ReadObj(f, "pointer", pointer);
    ReadComp(f, "curOpenPercent", curOpenPercent);
    ReadComp(f, "stopButton", stopButton);
}

void OpenBoxPanel::Awake() {
    if (stopButton)
        stopButton->onClick.AddListener([this] { OnBtnStopClick(); });
}

// Swings the pointer from 0 to 90, through to -90 and back to 0 in one second. The speed is an
// even 360 degrees per second (90 in 0.25, 180 in 0.5), and each round ends where the next begins,
// so the loop shows no jump.
void OpenBoxPanel::StartSwing() {
    if (!pointer)
        return;
    Engine::Transform& t = pointer->transform();
    t.SetLocalEulerAngles({0, 0, 0});
    TweenSequence& s = Tweens::Sequence();
    s.Append(UIAnimTool::RotateZTo(t, 90, 0.25f).SetEase(Engine::Ease::Linear));
    s.Append(Tweens::FloatFromTo(
                 90, -90,
                 [&t](float z) {
                     t.SetLocalEulerAngles({0, 0, z});
                 },
                 0.5f)
                 .SetEase(Engine::Ease::Linear));
    s.Append(Tweens::FloatFromTo(
                 -90, 0,
                 [&t](float z) {
                     t.SetLocalEulerAngles({0, 0, z});
                 },
                 0.25f)
                 .SetEase(Engine::Ease::Linear));
    s.SetLoops(-1, Engine::LoopType::Restart).SetTarget(*this);
    sequence = &s;
    // Enabled again only here, because OnBtnStopClick disables the button after each stop.
    if (stopButton)
        stopButton->interactable = true;
}

void OpenBoxPanel::Show(int percet) {
    gameObject().SetActive(true);
    curPercent = percet;
    if (curOpenPercent)
        curOpenPercent->SetText(fmt::format("{}%", curPercent));
    if (sequence)
        sequence->Kill();
    StartSwing();
}

// Rewards stopping near the top, on either side alike. Angles to the right read as 270 to 360, so
// 330 becomes 30 and earns 20, and 357 becomes 3 and earns 50. The limits belong to the lower
// reward: exactly 4 earns 30.
int OpenBoxPanel::PercentFor(float a) {
    if (a > 90)
        a = 360 - a;
    a = std::fabs(a);
    return a < 4 ? 50 : a < 20 ? 30 : a < 50 ? 20 : 10;
}

void OpenBoxPanel::OnBtnStopClick() {
    if (sequence)
        sequence->Kill();
    // Read after the swing is killed, so the pointer no longer moves.
    float a = pointer ? pointer->transform().localEulerAngles().z : 0;
    const int add = PercentFor(a);
    Engine::Log::Info("pointer stopped at {} degrees: +{}%", a, add);
    curPercent += add;
    // 60 plus 50 is held at 100, and the swing does not start again. Below 100 the pointer rests
    // for a second before the next try.
    if (curPercent >= 100) {
        curPercent = 100;
    } else {
        Engine::Ref<OpenBoxPanel> self(this);
        Tweens::DelayedCall(1.0f, [self] {
            if (self && self->gameObject().activeInHierarchy())
                self->StartSwing();
        }).SetTarget(*this);
    }
    if (curOpenPercent)
        curOpenPercent->SetText(fmt::format("{}%", curPercent));
    // Keeps a second click during the rest from adding the same stop twice.
    if (stopButton)
        stopButton->interactable = false;
}

void OpenBoxPanel::Hide() {
    if (sequence)
        sequence->Kill();
    // The delayed restart is not held in sequence but has this panel as its target, so this call
    // cancels it.
    Tweens::Kill(*this);
    gameObject().SetActive(false);
}

// --- GuideMesage --------------------------------------------------------------------------

void GuideMesage::Load(Engine::FieldReader& f) {
    ReadComp(f, "message", message);
}

void GuideMesage::Awake() {
    canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    if (message) {
        // The slide moves this rectangle, not the whole box, so the background stays in place.
        layoutRect = message->gameObject().GetComponent<Engine::UI::RectTransform>();
        if (layoutRect)
            originPos = layoutRect->anchoredPosition();
    }
}

void GuideMesage::Show(const std::string& msg, bool) {
    gameObject().SetActive(true);
    // A new message may arrive during the slide or the fade-out; either is stopped before the box
    // starts again from transparent.
    if (sequence_)
        sequence_->Kill();
    if (canvasGroup)
        canvasGroup->alpha = 0;
    SetActive(message, false);
    if (layoutRect)
        layoutRect->SetAnchoredPosition(originPos);
    if (message)
        message->SetText(msg);
    Engine::Ref<GuideMesage> self(this);
    TweenSequence& s = Tweens::Sequence();
    s.Append(
        Tweens::Float([self] { return self && self->canvasGroup ? self->canvasGroup->alpha : 1; },
                      [self](float a) {
                          if (self && self->canvasGroup)
                              self->canvasGroup->alpha = a;
                      },
                      1, 0.2f));
    // Runs between the fade-in of 0.2 seconds and the slide of 0.5. The text is moved out to the
    // right in the same step that shows it.
    s.AppendCallback([self] {
        if (!self)
            return;
        SetActive(self->message, true);
        if (self->layoutRect) {
            const float width =
                self->layoutRect->parentRect() ? self->layoutRect->parentRect()->size().x : 720.0f;
            self->layoutRect->SetAnchoredPosition({self->originPos.x + width, self->originPos.y});
        }
    });
    s.Append(Tweens::FloatFromTo(
        1, 0,
        [self](float k) {
            if (self && self->layoutRect) {
                // Looked up on each step, so the slide follows a change in the parent's size; 720
                // stands in when there is no parent.
                const float width = self->layoutRect->parentRect()
                                        ? self->layoutRect->parentRect()->size().x
                                        : 720.0f;
                self->layoutRect->SetAnchoredPosition(
                    {self->originPos.x + width * k, self->originPos.y});
            }
        },
        0.5f));
    s.SetTarget(*this);
    sequence_ = &s;
}

void GuideMesage::Hide() {
    // Show's sequence drives the same alpha and has to stop before the fade to 0 begins from
    // wherever it stands.
    if (sequence_)
        sequence_->Kill();
    Engine::Ref<GuideMesage> self(this);
    sequence_ =
        &Tweens::Float([self] { return self && self->canvasGroup ? self->canvasGroup->alpha : 0; },
                       [self](float a) {
                           if (self && self->canvasGroup)
                               self->canvasGroup->alpha = a;
                       },
                       0, 0.3f)
             .OnComplete([self] {
                 if (self)
                     self->gameObject().SetActive(false);
             })
             .SetTarget(*this);
}

// --- GameGuide ----------------------------------------------------------------------------

void GameGuide::Load(Engine::FieldReader& f) {
    ReadObj(f, "image1", image1);
    ReadObj(f, "image2", image2);
    ReadObj(f, "image3", image3);
    ReadObj(f, "UIRoot", UIRoot);
    ReadComp(f, "button", button);
}

void GameGuide::Awake() {
    if (button)
        button->onClick.AddListener([this] { Hide(); });
}

// Lets the three pictures and then the button grow in turn, half a second each, so the button
// comes last, after 1.5 seconds if all are present. Missing pieces are skipped and shorten the
// run.
void GameGuide::Show() {
    if (sequence)
        sequence->Kill();
    // Hide shrinks the root to 0, so a guide shown again needs its size back.
    if (UIRoot)
        UIRoot->transform().SetLocalScale({1, 1, 1});
    Engine::GameObject* parts[4] = {image1.get(), image2.get(), image3.get(),
                                    button ? &button->gameObject() : nullptr};
    for (auto* p : parts)
        if (p)
            p->transform().SetLocalScale({0, 0, 0});
    gameObject().SetActive(true);
    TweenSequence& s = Tweens::Sequence();
    for (auto* p : parts)
        if (p)
            s.Append(Tweens::Scale(p->transform(), 1.0f, 0.5f).SetTarget(*p));
    s.SetTarget(*this);
    sequence = &s;
}

// Closing the guide is what starts a tutorial match: StartCountDown goes out once the root has
// shrunk, 0.3 seconds later, or at once when there is no root.
void GameGuide::Hide() {
    if (sequence)
        sequence->Kill();
    Engine::Ref<GameGuide> self(this);
    const auto done = [self] {
        if (!self)
            return;
        self->gameObject().SetActive(false);
        MsgDispatcher::Send(MsgType::StartCountDown);
    };
    if (!UIRoot) {
        done();
        return;
    }
    Engine::Transform& t = UIRoot->transform();
    sequence = &Tweens::Scale(t, 0.0f, 0.3f).SetTarget(t.gameObject()).OnComplete(done);
}

// --- GesturePulse -------------------------------------------------------------------------

void GesturePulse::OnEnable() {
    Engine::Transform& t = transform();
    // A killed pulse can leave the scale anywhere between 1 and 1.12, so each new pulse starts
    // again from 1.
    t.SetLocalScale({1, 1, 1});
    pulse_ = &Tweens::Scale(t, 1.12f, 0.6f)
                  .SetEase(Engine::Ease::InOutSine)
                  .SetLoops(-1, Engine::LoopType::Yoyo)
                  .SetTarget(t.gameObject());
}

// The loop has no end of its own, so it has to be killed when the hint is hidden.
void GesturePulse::OnDisable() {
    if (pulse_)
        pulse_->Kill();
}

}  // namespace Tovu::UI
