/*
 * Offers characters on trial in return for a video, presents a single character in a popup, and
 * shows the trial time left. CharacterTryButton runs in a cycle: a timer calls Show, the offer
 * grows in and its fill drains, then ShrinkThenWait hides it and arms the next timer. The two
 * popups share their loading, opening and closing helpers. A watched video leads to StartTrial in
 * the game data, and TryCountDown reads the remaining time from there each frame. Delayed
 * callbacks hold a Ref and test it before use, because the view may be gone by then.
 */
#include "ui/home/TrialViews.h"

#include <fmt/format.h>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "core/TimeInvoke.h"
#include "db/GameDataMan.h"
#include "db/Shop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "services/ADManager.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/framework/ViewTypes.h"
#include "ui/home/HomeUi.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Data;
using HomeUi::ShowSprite;
namespace Tweens = Engine::Tweens;

namespace {

// Handed to PickTrial as its source of random numbers.
int Draw(int a, int b) {
    return Engine::Random::Range(a, b);
}

// The opening both character popups share; `uiAfter`: the content grows after the punches
// instead of with them.
void Opening(Engine::Ref<Engine::Tween>& sequence, Engine::Component& owner,
             Engine::GameObject* panelRoot, Engine::GameObject* uiRoot,
             Engine::GameObject* titleText, Engine::GameObject* rightEdge,
             Engine::GameObject* leftEdge, bool uiAfter) {
    // A popup opened again before its last opening finished would otherwise have two sequences
    // scaling the same objects.
    if (Engine::Tween* old = sequence.get())
        old->Kill();
    // The content starts at nothing, so it is not seen at full size before its turn in the
    // sequence.
    if (uiRoot)
        uiRoot->transform().SetLocalScale({0, 0, 0});
    Engine::TweenSequence& s = Tweens::Sequence();
    // Holds the time in the sequence at which the content may grow along with the shared opening.
    // Insert places the growth at that time, while Append puts it after everything added so far.
    const float together = UIAnimTool::AppendOpening(s, panelRoot, titleText, rightEdge, leftEdge);
    if (uiRoot) {
        if (uiAfter)
            s.Append(UIAnimTool::ScaleTo(*uiRoot, 1, 0.3f));
        else
            s.Insert(together, UIAnimTool::ScaleTo(*uiRoot, 1, 0.3f));
    }
    s.SetTarget(owner);
    sequence = &s;
}

void ReadPopup(Engine::FieldReader& f, Engine::Ref<Engine::GameObject>& panelRoot,
               Engine::Ref<Engine::GameObject>& uiRoot, Engine::Ref<Engine::GameObject>& titleText,
               Engine::Ref<Engine::GameObject>& rightEdge,
               Engine::Ref<Engine::GameObject>& leftEdge, Engine::Ref<Engine::UI::Image>& title,
               Engine::Ref<Engine::UI::Image>& characterImg,
               Engine::Ref<Engine::UI::Text>& characterName,
               Engine::Ref<Engine::UI::Button>& videoRewardBtn,
               Engine::Ref<Engine::UI::Button>& closeBtn) {
    ReadObj(f, "panelRoot", panelRoot);
    ReadObj(f, "uiRoot", uiRoot);
    ReadObj(f, "titleText", titleText);
    ReadObj(f, "rightEdge", rightEdge);
    ReadObj(f, "leftEdge", leftEdge);
    ReadComp(f, "title", title);
    ReadComp(f, "characterImg", characterImg);
    ReadComp(f, "characterName", characterName);
    ReadComp(f, "videoRewardBtn", videoRewardBtn);
    ReadComp(f, "closeBtn", closeBtn);
}

// Shrinks the popup's root away, then puts it back to full size for the next opening.
void ShrinkAway(Engine::Component& view, Engine::GameObject* panelRoot,
                std::function<void()> done) {
    // With no root to shrink, the view is hidden at once, and `done` still runs so that the
    // caller's next step is not lost.
    if (!panelRoot) {
        view.gameObject().SetActive(false);
        done();
        return;
    }
    Engine::Ref<Engine::GameObject> self(&view.gameObject()), root(panelRoot);
    UIAnimTool::ScaleTo(*panelRoot, 0, 0.3f).OnComplete([self, root, done = std::move(done)] {
        // Full size is restored in the same callback that deactivates the view, so the popup does
        // not flash up again. `done` comes last and runs even if the view has been destroyed
        // meanwhile.
        ScaleOf(root, 1);
        if (Engine::GameObject* go = self.get())
            go->SetActive(false);
        done();
    });
}

}  // namespace

// --- CharacterTryButton -------------------------------------------------------------------

void CharacterTryButton::Load(Engine::FieldReader& f) {
    ReadComp(f, "bgFill", bgFill);
    ReadComp(f, "characterIcon", characterIcon);
    ReadComp(f, "button", button);
}

void CharacterTryButton::Awake() {
    if (!button)
        button = gameObject().GetComponent<Engine::UI::Button>();
    Listen(button, [this] { OnBtnTryClick(); });
}

// Ends the timer and the tweens along with the button.
void CharacterTryButton::OnDestroy() {
    Cancel();
}

// Asks the parent because the button is itself inactive between offers and would always answer no.
// A button without a parent counts as shown.
bool CharacterTryButton::PanelShown() const {
    const Engine::Transform* parent = transform().parent();
    return !parent || parent->gameObject().activeInHierarchy();
}

// Keeps at most one timer: a pending one is deleted before the new one is added. `timerTid` is -1
// while none is pending.
void CharacterTryButton::ArmTimer(double seconds) {
    TimeInvoke* timers = TimeInvoke::InstanceOrNull();
    if (!timers)
        return;
    if (timerTid != -1)
        timers->DeleteTimeTask(timerTid);
    Engine::Ref<CharacterTryButton> self(this);
    timerTid = timers->AddTimeTask(
        [self] {
            if (CharacterTryButton* b = self.get()) {
                // This task has fired, so its id is forgotten before Show runs and Cancel will not
                // try to delete it later.
                b->timerTid = -1;
                b->Show();
            }
        },
        seconds, EPETimeUnit::Second, 1);
}

// Starts the cycle afresh: whatever was pending is dropped, the button is hidden, and the first
// offer comes after `seconds`.
void CharacterTryButton::ShowAfter(double seconds) {
    Cancel();
    gameObject().SetActive(false);
    ArmTimer(seconds);
}

void CharacterTryButton::Cancel() {
    // Makes advert callbacks handed out earlier void. One created at generation 4 finds 5 when it
    // arrives and does nothing, while the timer and tweens can be ended directly below.
    ++generation_;
    if (timerTid != -1) {
        if (TimeInvoke* timers = TimeInvoke::InstanceOrNull())
            timers->DeleteTimeTask(timerTid);
        timerTid = -1;
    }
    if (Engine::Tween* t = fillTween.get())
        t->Kill();
    Tweens::Kill(gameObject());
}

void CharacterTryButton::Show() {
    // With the panel hidden the cycle stops here, as no new timer is armed. A later call to
    // ShowAfter or Show sets it going again.
    if (!PanelShown())
        return;
    AD::ADManager* ads = AD::ADManager::Instance();
    const AD::ADSTATUS status = ads ? ads->GetADStatus(AD::ADManager::KEY5()) : AD::ADSTATUS::error;
    Engine::Ref<CharacterTryButton> self(this);
    const int generation = generation_;
    // Runs Show from the top once the video has loaded, so the panel, the advert status and the
    // pick are all judged anew.
    auto again = [self, generation] {
        if (CharacterTryButton* b = self.get(); b && b->generation_ == generation)
            b->Show();
    };
    // A load already under way just gets the callback. Other states short of available disable the
    // button and ask for a load, if there is a manager to ask.
    if (status == AD::ADSTATUS::loading) {
        ads->AddLoadedCallback(AD::ADManager::KEY5(), again);
        return;
    }
    if (status != AD::ADSTATUS::available) {
        if (button)
            button->interactable = false;
        if (ads)
            ads->LoadRewardVideo(AD::ADManager::KEY5(), again);
        return;
    }
    // Picked only once a video is available, so the offer reflects what is owned at that moment
    // and not when the wait began.
    const auto pick = DB::Shop::PickTrial(Data(), Draw);
    if (!pick)
        return;  // everything is owned
    trySurvivor = pick->isSurvivor;
    tryId = pick->id;
    const auto candidates = DB::Shop::CandidatesFor(Data());
    survivorId = candidates.survivorIds;
    hitmanId = candidates.hitmanIds;

    gameObject().SetActive(true);
    if (button)
        button->interactable = true;
    // The icon name is the side and the id joined, for example "Survivor_3".
    ShowSprite(characterIcon.get(),
               UIResourcesTool::GetCharacterIcon((trySurvivor ? "Survivor_" : "Hitman_") +
                                                 std::to_string(tryId)));
    // Clears the tweens of the previous offer before the fill and scale are reset; an old one
    // would go on changing them.
    if (Engine::Tween* t = fillTween.get())
        t->Kill();
    Tweens::Kill(gameObject());
    if (bgFill)
        bgFill->SetFillAmount(1);
    // Grows from nothing in 0.2 seconds. The fill starts to drain when that is done, so the player
    // has the whole of `kOfferSeconds` at full size.
    transform().SetLocalScale({0, 0, 0});
    Tweens::Scale(transform(), 1.0f, 0.2f).SetTarget(gameObject()).OnComplete([self] {
        CharacterTryButton* b = self.get();
        if (!b || !b->bgFill)
            return;
        Engine::Ref<Engine::UI::Image> fill = b->bgFill;
        b->fillTween = &Tweens::FloatFromTo(
                            1, 0,
                            [fill](float v) {
                                if (fill)
                                    fill->SetFillAmount(v);
                            },
                            kOfferSeconds)
                            .SetEase(Engine::Ease::Linear)
                            .SetTarget(b->gameObject())
                            .OnComplete([self] {
                                // An offer that runs out is hidden in the same way as one that was
                                // used, and the next wait follows.
                                if (CharacterTryButton* btn = self.get())
                                    btn->Hide();
                            });
    });
}

// Both the growth and the drain are ended first, so neither can finish during the shrinking and
// start another countdown or hide. The timer is armed after the button is gone, so `kPauseSeconds`
// counts from then.
void CharacterTryButton::ShrinkThenWait() {
    Tweens::Kill(gameObject());
    if (Engine::Tween* t = fillTween.get())
        t->Kill();
    Engine::Ref<CharacterTryButton> self(this);
    Tweens::Scale(transform(), 0.0f, 0.2f).SetTarget(gameObject()).OnComplete([self] {
        if (CharacterTryButton* b = self.get()) {
            b->gameObject().SetActive(false);
            b->ArmTimer(kPauseSeconds);
        }
    });
}

void CharacterTryButton::Hide() {
    ShrinkThenWait();
}

void CharacterTryButton::OnBtnTryClick() {
    AD::ADManager* ads = AD::ADManager::Instance();
    // `tryId` is 0 before the first offer and after a used one, so a tap while the button shrinks
    // after a reward has no effect.
    if (!ads || tryId == 0)
        return;
    Engine::Ref<CharacterTryButton> self(this);
    const int generation = generation_;
    ads->ShowRewardAd(AD::ADManager::KEY5(), [self, generation] {
        // Hide leaves the generation alone, so a video that lasts longer than the countdown still
        // reaches OnVideoWatched. After Cancel it does not.
        if (CharacterTryButton* b = self.get(); b && b->generation_ == generation)
            b->OnVideoWatched();
    });
}

void CharacterTryButton::OnVideoWatched() {
    // The first argument is true for the hitman side, hence the negation; TryCountDown asks for
    // the time left by the same rule.
    if (tryId != 0)
        Data().StartTrial(!trySurvivor, tryId);
    // Marks the offer as used, so a second call starts no further trial.
    tryId = 0;
    ShrinkThenWait();
}

// --- CharacterTryPanel --------------------------------------------------------------------

void CharacterTryPanel::Load(Engine::FieldReader& f) {
    ReadPopup(f, panelRoot, uiRoot, titleText, rightEdge, leftEdge, title, characterImg,
              characterName, videoRewardBtn, closeBtn);
}

void CharacterTryPanel::Awake() {
    Listen(closeBtn, [this] { OnBtnCloseClick(); });
    Listen(videoRewardBtn, [this] {
        AD::ADManager* ads = AD::ADManager::Instance();
        if (!ads || id == 0)
            return;
        Engine::Ref<CharacterTryPanel> self(this);
        ads->ShowRewardAd(AD::ADManager::KEY5(), [self] {
            if (CharacterTryPanel* p = self.get())
                p->OnVideoWatched();
        });
    });
}

void CharacterTryPanel::Show(const Payload&) {
    // Lets the next Hide work again after an earlier closing.
    hiding_ = false;
    if (auto pick = DB::Shop::PickTrial(Data(), Draw)) {
        id = pick->id;
        isSurvivor = pick->isSurvivor;
    }
    if (title)
        title->SetNativeSize();
    ShowSprite(characterImg.get(), UIResourcesTool::GetModSprite(id, isSurvivor));
    if (characterName)
        characterName->SetText("试用30分钟");
    gameObject().SetActive(true);
    // The last argument makes the content wait until the punches are over.
    Opening(sequence, *this, panelRoot.get(), uiRoot.get(), titleText.get(), rightEdge.get(),
            leftEdge.get(), true);
    if (videoRewardBtn) {
        // `id` stays 0 until a character has been picked, and without one there is nothing to give
        // for a video.
        videoRewardBtn->interactable = id != 0;
        UIAnimTool::ButtonShake(btnSequence, videoRewardBtn->transform(), 0);
    }
}

void CharacterTryPanel::OnVideoWatched() {
    // The trial is entered before the view is closed, because Hide ends by sending
    // OnTriggerStartGame.
    if (id != 0)
        Data().StartTrial(!isSurvivor, id);
    UIManager::Instance().HideView(std::string(Name(InnerViewType::CharacterTryPanel)));
    Data().SaveTryInfo();
}

void CharacterTryPanel::OnBtnCloseClick() {
    UIManager::Instance().HideView(std::string(Name(InnerViewType::CharacterTryPanel)));
}

void CharacterTryPanel::Hide() {
    // One start per offer, however often it is closed.
    if (hiding_ || !gameObject().activeSelf())
        return;
    hiding_ = true;
    // The button's shake and the opening are ended before the shrinking starts, so they do not go
    // on scaling the popup's parts.
    if (Engine::Tween* b = btnSequence.get())
        b->Kill();
    if (Engine::Tween* s = sequence.get())
        s->Kill();
    // The message waits for the shrinking to finish and goes out after the view is inactive. With
    // no root to shrink it is sent at once.
    ShrinkAway(*this, panelRoot.get(),
               [] { MsgDispatcher::Send(MsgType::OnTriggerStartGame, Payload{false}); });
}

// --- CharacterGetPanel --------------------------------------------------------------------

void CharacterGetPanel::Load(Engine::FieldReader& f) {
    ReadPopup(f, panelRoot, uiRoot, titleText, rightEdge, leftEdge, title, characterImg,
              characterName, videoRewardBtn, closeBtn);
}

void CharacterGetPanel::Awake() {
    Listen(closeBtn, [this] { OnBtnCloseClick(); });
}

void CharacterGetPanel::Show(const Payload& param) {
    int heroId = 0;
    bool survivor = true;
    // A payload that is not [id, isSurvivor] leaves the popup closed.
    if (!TryUnpack(param, "参数错误：", heroId, survivor))
        return;
    ShowSprite(characterImg.get(), UIResourcesTool::GetModSprite(heroId, survivor));
    auto& config = Data().config();
    const std::string key = std::to_string(heroId);
    // Points at the name inside the table row. It stays null when the character has no row, and
    // the id is then shown in its place, for example "7".
    const std::string* name = nullptr;
    if (survivor) {
        if (const auto* row = config.Data<Config::SurvivorInfo>().Find_Id(key))
            name = &row->NameCN;
    } else if (const auto* row = config.Data<Config::HitmanInfo>().Find_Id(key)) {
        name = &row->NameCN;
    }
    if (characterName)
        characterName->SetText(name ? *name : key);
    gameObject().SetActive(true);
    // Here the content grows together with the punches, unlike in CharacterTryPanel.
    Opening(sequence, *this, panelRoot.get(), uiRoot.get(), titleText.get(), rightEdge.get(),
            leftEdge.get(), false);
}

void CharacterGetPanel::OnBtnCloseClick() {
    UIManager::Instance().HideView(std::string(Name(InnerViewType::CharacterGetPanel)));
}

void CharacterGetPanel::Hide() {
    if (Engine::Tween* s = sequence.get())
        s->Kill();
    // Closing this popup has no follow-up, so the callback is empty.
    ShrinkAway(*this, panelRoot.get(), [] {});
}

// --- TryCountDown -------------------------------------------------------------------------

void TryCountDown::Load(Engine::FieldReader& f) {
    // The template sets the side, so one component serves either side's countdown.
    f.Read("isSurvivor", isSurvivor);
    ReadComp(f, "timeText", timeText);
}

void TryCountDown::Awake() {
    if (!timeText)
        timeText = gameObject().GetComponent<Engine::UI::Text>();
}

void TryCountDown::Update() {
    DB::GameDataMan* data = DB::GameDataMan::InstanceOrNull();
    const int left = data ? data->TrialSecondsLeft(!isSurvivor) : 0;
    // Without game data the time counts as 0. Once inactive the object gets no more updates, so it
    // must be activated from elsewhere when a trial starts; the reset to -1 makes the first update
    // then write the text.
    if (left <= 0) {
        shown_ = -1;
        gameObject().SetActive(false);
        return;
    }
    if (left == shown_ || !timeText)
        return;  // the text changes once a second
    shown_ = left;
    // Minutes and seconds with two digits each: 125 seconds give 02:05.
    timeText->SetText(fmt::format("试用中 {:02}:{:02}", left / 60, left % 60));
}

}  // namespace Tovu::UI
