/*
 * Runs the home screen: two side models, pinning a side, the guided tutorial steps, the task and
 * sign-in markers, and the start of a match. Init sets the page up again from the saved game data:
 * it undoes a guide left over from before, picks the current step and refreshes models, side
 * blocks and entry buttons. The task and sign-in hints have refresh calls of their own, which Init
 * does not make. A pinned side stays in curSelectCharacter until it is tapped again or a match
 * starts, and only the start spends a side choice.
 */
#include "ui/home/HomePage.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "db/SideChoices.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "match/TutorialMoments.h"
#include "services/ADManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/framework/ViewTypes.h"
#include "ui/home/HomeUi.h"
#include "ui/home/HomeWidgets.h"
#include "ui/home/MatchStarter.h"
#include "ui/home/RankPanel.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Analytics;
using HomeUi::Data;

namespace Tweens = Engine::Tweens;

namespace {
// Text that does not parse as a number counts as 0.
int Int(const std::string& text) {
    return DB::PropertiesHelper::ParseInt(text).value_or(0);
}

// Shows character `id` of a side in `view`; `shownId` is the one on its stage, kept while it
// stays the same. The model stands on a turntable of its own: a model poses its own root
// every frame, so the view and the drag turn the turntable.
void ShowModel(Engine::UI::ModelView* view, int id, bool isSurvivor, int& shownId) {
    if (!view)
        return;
    // The model is rebuilt only when the stage is empty or the id differs, so repeated refreshes
    // keep the same object.
    if (!view->model() || shownId != id) {
        Engine::GameObject* turntable = nullptr;
        if (Engine::GameObject* model = UIResourcesTool::GetMod(id, isSurvivor)) {
            turntable = &view->gameObject().world().CreateObject("Turntable");
            model->transform().SetParent(&turntable->transform(), false);
            model->transform().SetLocalPosition({0, 0, 0});
        }
        view->SetModel(turntable);
        // A model that could not be made is recorded as 0, not as its id, and the stage is left
        // empty, so the next call tries again.
        shownId = turntable ? id : 0;
    }
    // This runs for a kept model too, which returns it to "Idle" after another animation such as
    // the hand shake.
    if (Engine::GameObject* model = view->model())
        if (auto* anim = model->GetComponentInChildren<Engine::Animator>())
            anim->Play("Idle");
}

Engine::Animator* AnimatorOf(Engine::UI::ModelView* view) {
    Engine::GameObject* model = view ? view->model() : nullptr;
    return model ? model->GetComponentInChildren<Engine::Animator>() : nullptr;
}

}  // namespace

// The strings must match the template's field names exactly, including spellings such as
// "taskPorgress" and "hitManShowRoot".
void HomePage::Load(Engine::FieldReader& f) {
    ReadComp(f, "modPos1", modPos1);
    ReadComp(f, "modPos2", modPos2);
    ReadComp(f, "startButton", startButton);
    ReadComp(f, "helpButton", helpButton);
    ReadComp(f, "signButton", signButton);
    ReadComp(f, "taskButton", taskButton);
    ReadComp(f, "rankButton", rankButton);
    ReadComp(f, "rankPanel", rankPanel);
    ReadComp(f, "survivorShowRoot", survivorShowRoot);
    ReadComp(f, "hitManShowRoot", hitManShowRoot);
    ReadObj(f, "guideMask1", guideMask1);
    ReadObj(f, "guideMask2", guideMask2);
    ReadObj(f, "guideGesture", guideGesture);
    ReadObj(f, "guideText", guideText);
    ReadObj(f, "taskPointer", taskPointer);
    ReadObj(f, "taskHintRoot", taskHintRoot);
    ReadObj(f, "signHint1", signHint1);
    ReadObj(f, "signHint2", signHint2);
    ReadObj(f, "countDownSurvivor", countDownSurvivor);
    ReadObj(f, "countDownHitman", countDownHitman);
    ReadComp(f, "taskHint", taskHint);
    ReadComp(f, "taskPorgress", taskPorgress);
}

void HomePage::Awake() {
    // Passing true lets a press on the start button open the character offer first; false goes
    // straight to the match.
    Listen(startButton, [this] { OnClickGameStart(true); });
    Listen(helpButton, [this] { ShowHelp(); });
    Listen(signButton, [this] { OnBtnClickSign(); });
    Listen(taskButton, [this] { OnBtnTaskClick(); });
    Listen(rankButton, [this] { OnBtnRankClick(); });
    if (survivorShowRoot)
        if (Engine::UI::Button* b = survivorShowRoot->button())
            b->onClick.AddListener([this] { OnSurvivorSelected(); });
    if (hitManShowRoot)
        if (Engine::UI::Button* b = hitManShowRoot->button())
            b->onClick.AddListener([this] { OnHitmanSelected(); });
}

// --- Entry and tutorial -------------------------------------------------------------------

void HomePage::Init(bool setRank) {
    if (setRank && rankPanel)
        rankPanel->SetRank(false);
    // The lifted buttons go back before the masks are hidden. While lifted they are children of a
    // mask and would vanish along with it.
    PutBack(startLifted_);
    PutBack(rankLifted_);
    for (auto* go : {guideMask1.get(), guideMask2.get(), guideGesture.get(), guideText.get()})
        if (go) {
            // A mask still closing from an earlier Init must not finish, or its completion would
            // lift the button again and mark the guide as ready.
            Tweens::Kill(*go);
            go->SetActive(false);
        }
    guideReady_ = false;
    guideStep_ = CurrentHomeGuide(Data());
    Engine::GameObject* start = startButton ? &startButton->gameObject() : nullptr;
    Engine::GameObject* rank = rankPanel ? &rankPanel->gameObject() : nullptr;
    switch (guideStep_) {
        case HomeGuideStep::FirstStart:
            // The shake is stopped before the guide takes the button over; only the None step
            // starts it again.
            StopButtonAnim();
            if (guideMask1 && start)
                ShowGuide(*guideMask1, *start, startLifted_);
            SendTutorialEvent(Data().CurrentTutorial(), "homeStartGuide");
            break;
        case HomeGuideStep::RankBox:
            StopButtonAnim();
            if (guideMask2 && rank)
                ShowGuide(*guideMask2, *rank, rankLifted_);
            SendTutorialEvent(Data().CurrentTutorial(), "homeRankGuide");
            break;
        case HomeGuideStep::SecondStart:
            StopButtonAnim();
            if (guideMask1 && start)
                ShowGuide(*guideMask1, *start, startLifted_);
            break;
        case HomeGuideStep::None:
            if (start)
                UIAnimTool::ButtonShake(btnSeq, start->transform(), 6);
            break;
    }
    OnModChanged();
    ShowSideBlocks();
    RefreshEntryButtons();
}

// Closes the mask around the target over 1.5 seconds, then lifts the target into the mask and
// shows the hand. Until that completes, guideReady_ stays false and `lifted` is empty, so PutBack
// has nothing to undo. The target must have a parent, as its place there is recorded.
void HomePage::ShowGuide(Engine::GameObject& mask, Engine::GameObject& target, Lifted& lifted) {
    // The mask's hole closes in on the button from ten times its size.
    mask.transform().SetPosition(target.transform().position());
    mask.SetActive(true);
    mask.transform().SetLocalScale({10, 10, 10});
    // The text belongs to one mask only, so it appears just when it is a child of the mask being
    // shown.
    const bool withText = guideText && guideText->transform().parent() == &mask.transform();
    Engine::Ref<HomePage> self(this);
    Engine::Ref<Engine::GameObject> maskRef(&mask), targetRef(&target);
    Tweens::Scale(mask.transform(), 1.0f, 1.5f)
        .SetTarget(mask)
        .OnComplete([self, maskRef, targetRef, &lifted, withText] {
            // The page may be gone when the tween ends. `lifted` refers to a member of the page,
            // so it may be touched only after this check.
            HomePage* page = self.get();
            Engine::GameObject* m = maskRef.get();
            Engine::GameObject* t = targetRef.get();
            if (!page || !m || !t)
                return;
            // Drawn above the mask, so only this button can be pressed.
            lifted.object = t;
            // Parent and index are saved before SetParent; afterwards they would describe the
            // place under the mask.
            lifted.parent = &t->transform().parent()->gameObject();
            lifted.siblingIndex = t->transform().GetSiblingIndex();
            t->transform().SetParent(&m->transform(), true);
            t->transform().SetAsLastSibling();
            if (Engine::GameObject* hand = page->guideGesture.get()) {
                Engine::Transform* point = m->transform().Find("GesturePoint");
                hand->transform().SetParent(&m->transform(), false);
                hand->transform().SetPosition(point ? point->position()
                                                    : t->transform().position());
                // Made last after the button was, so the hand is drawn over the button.
                hand->transform().SetAsLastSibling();
                hand->SetActive(true);
            }
            if (withText)
                page->guideText->SetActive(true);
            page->guideReady_ = true;
        });
}

// Returns a lifted object to its old parent and position among its siblings, then clears the
// record. An empty record changes nothing, so callers need not know whether the lift has happened
// yet.
void HomePage::PutBack(Lifted& lifted) {
    Engine::GameObject* object = lifted.object.get();
    Engine::GameObject* parent = lifted.parent.get();
    if (object && parent) {
        object->transform().SetParent(&parent->transform(), true);
        object->transform().SetSiblingIndex(lifted.siblingIndex);
    }
    lifted = {};
}

// --- Models and sides ---------------------------------------------------------------------

void HomePage::OnModChanged() {
    const DB::GameDataMan& data = Data();
    // A trial character takes precedence over the chosen one: with heroId 5 on trial and
    // curSurvivorId 3, the stage shows 5 and the countdown is on. A heroId of 0 means no trial.
    const bool survivorTrial = data.survivorTry.heroId != 0;
    const bool hitmanTrial = data.hitManTry.heroId != 0;
    SetActive(countDownSurvivor, survivorTrial);
    SetActive(countDownHitman, hitmanTrial);
    ShowModel(modPos1.get(), survivorTrial ? data.survivorTry.heroId : data.curSurvivorId, true,
              shownSurvivor_);
    ShowModel(modPos2.get(), hitmanTrial ? data.hitManTry.heroId : data.curHitmanId, false,
              shownHitman_);
}

// Shows at most one block; with no side pinned both are hidden.
void HomePage::ShowSideBlocks() {
    RoleRoot* survivor = survivorShowRoot.get();
    RoleRoot* hitman = hitManShowRoot.get();
    if (survivor)
        curSelectCharacter == 1 ? survivor->Show() : survivor->Hide();
    if (hitman)
        curSelectCharacter == 2 ? hitman->Show() : hitman->Hide();
}

// Pins without checking for a free choice; SelectSide or the video callbacks must have seen to
// that first.
void HomePage::PinSide(int side) {
    if (Engine::Animator* anim = AnimatorOf(side == 1 ? modPos1.get() : modPos2.get()))
        anim->SetTrigger("ShakeHand");
    curSelectCharacter = side;
    ShowSideBlocks();
}

void HomePage::SelectSide(int side) {
    // Tapping the pinned side again unpins it and costs nothing, since choices are spent only at
    // the start of a match.
    if (curSelectCharacter == side) {
        curSelectCharacter = 0;
        ShowSideBlocks();
        return;
    }
    if (!DB::SideChoices::HasFree(Data())) {
        AD::ADManager* ads = AD::ADManager::Instance();
        if (!ads)
            return;
        // The page may be destroyed while the advert runs, so the callback holds a Ref and does
        // nothing if the page has gone.
        Engine::Ref<HomePage> self(this);
        ads->ShowRewardAd(AD::ADManager::KEY3(), [self, side] {
            if (HomePage* page = self.get())
                side == 1 ? page->OnSurvivorVideoWatched() : page->OnHitmanVideoWatched();
        });
        return;
    }
    PinSide(side);
}

void HomePage::OnSurvivorSelected() {
    SelectSide(1);
}

void HomePage::OnHitmanSelected() {
    SelectSide(2);
}

void HomePage::OnSurvivorVideoWatched() {
    // The choice earned by the video is added before pinning, so there is one to spend when the
    // match starts.
    DB::SideChoices::Add(Data());
    PinSide(1);
}

void HomePage::OnHitmanVideoWatched() {
    DB::SideChoices::Add(Data());
    PinSide(2);
}

// --- Markers ------------------------------------------------------------------------------

void HomePage::RefreshSignHint() {
    // Compares day strings, so the hints return as soon as the current day differs from the day
    // last signed.
    const bool notSigned = Data().signDay != DB::GameDataMan::CurDayStr();
    SetActive(signHint1, notSigned);
    SetActive(signHint2, notSigned);
}

// Picks the daily task to show in the hint and decides whether the task button gets its marker.
// Daily tasks affect both; achievements can only switch the marker on.
void HomePage::RefreshTaskHint() {
    DB::GameDataMan& data = Data();
    auto& config = data.config();
    bool open = false, ready = false;
    int hint = 0, firstOpen = 0;
    const Config::DailyMissionEvent::Row* hintRow = nullptr;
    for (const auto& row : config.Data<Config::DailyMissionEvent>().GetRowList()) {
        const int index = Int(row.index);
        const DB::TaskInfo* task = data.FindDailyTask(index);
        // Tasks without a record and those with `get` above 0 are left out of both the hint and
        // the marker.
        if (!task || task->get > 0)
            continue;
        open = true;
        if (firstOpen == 0)
            firstOpen = index;
        if (task->count >= Int(row.Condition)) {
            ready = true;
            // A later ready task replaces an earlier one, while firstOpen keeps the first. With
            // tasks 1, 2 and 4 open and 2 and 4 ready, the hint is 4; with none ready it is 1.
            hint = index;
        }
    }
    if (open && !ready)
        hint = firstOpen;
    bool marker = ready;
    if (!marker)
        for (const auto& row : config.Data<Config::Achievement>().GetRowList()) {
            const int index = Int(row.index);
            const DB::TaskInfo* task = data.FindAchievement(index);
            // A finished achievement has nothing left to claim.
            if (task && !data.IsAchievementFinished(index) &&
                task->count >= data.AchievementTarget(index)) {
                marker = true;
                break;
            }
        }
    // 0 stands for no hint, so a row whose index parses to 0 is never shown.
    if (hint != 0)
        hintRow = config.Data<Config::DailyMissionEvent>().Find_index(std::to_string(hint));
    if (open && hintRow) {
        const DB::TaskInfo* task = data.FindDailyTask(hint);
        const int condition = Int(hintRow->Condition);
        if (taskHint)
            taskHint->SetText(hintRow->Des);
        // Progress is capped at the goal: a count of 5 against a condition of 3 reads (3/3). The
        // inner max keeps the upper bound from falling below 0, which clamp requires.
        if (taskPorgress)
            taskPorgress->SetText(fmt::format(
                "({0}/{1})", std::clamp(task ? task->count : 0, 0, std::max(0, condition)),
                hintRow->Condition));
        SetActive(taskHintRoot, true);
    } else {
        SetActive(taskHintRoot, false);
    }
    SetActive(taskPointer, marker);
}

// --- Buttons ------------------------------------------------------------------------------

void HomePage::RefreshEntryButtons() {
    // The sign-in and task panels come with their own screens; until they are there their
    // buttons stay off rather than opening nothing.
    UIManager& ui = UIManager::Instance();
    if (signButton)
        signButton->interactable = ui.HasTemplate(Name(InnerViewType::SignPanel));
    if (taskButton)
        taskButton->interactable = ui.HasTemplate(Name(InnerViewType::TaskPanel));
}

// Ends a start-button guide, may offer a character instead, and otherwise starts the match. When
// the offer opens, the function returns early, so the pinned side and its choice are kept for the
// next start.
void HomePage::OnClickGameStart(bool showTryPanel) {
    DB::GameDataMan& data = Data();
    const int wins = data.gameWin;
    if (guideStep_ == HomeGuideStep::FirstStart || guideStep_ == HomeGuideStep::SecondStart) {
        // The button leaves the mask before the mask is hidden, otherwise it would disappear with
        // it.
        PutBack(startLifted_);
        SetActive(guideMask1, false);
        SetActive(guideGesture, false);
        SetActive(guideText, false);
        guideStep_ = HomeGuideStep::None;
        SendTutorialEvent(data.CurrentTutorial(), "startButton");
    }
    auto& config = data.config();
    // Holding fewer characters than the config has rows, on either side, counts as missing some.
    const bool missing = data.hitmanDic.size() < config.Data<Config::HitmanInfo>().NumRows() ||
                         data.survivorDic.size() < config.Data<Config::SurvivorInfo>().NumRows();
    const std::string tryPanel(Name(InnerViewType::CharacterTryPanel));
    if (showTryPanel && wins > 10 && missing && UIManager::Instance().HasTemplate(tryPanel)) {
        // Past ten wins this always holds: the offer comes with every start, one tap away.
        if (Engine::Random::Range(0, 100) < static_cast<long long>(wins) * 100) {
            UIManager::Instance().ShowView(tryPanel);
            return;
        }
    }
    // The parameters are taken while the side is still pinned; it is reset further down.
    const MatchParams params = MatchParams::FromSelection(curSelectCharacter);
    UIManager::Instance().PopView();
    MatchStarter::Start(params);
    // A choice is spent only if a side was pinned; with 0 the start is free.
    if (curSelectCharacter != 0) {
        curSelectCharacter = 0;
        DB::SideChoices::Spend(data);
    }
}

void HomePage::OnBtnRankClick() {
    DB::GameDataMan& data = Data();
    if (guideStep_ == HomeGuideStep::RankBox) {
        // As with the start button, the rank button must be out of the mask before the mask goes
        // off.
        PutBack(rankLifted_);
        SetActive(guideMask2, false);
        SetActive(guideGesture, false);
        SendTutorialEvent(data.CurrentTutorial(), "rankButton");
    }
    Analytics().Event(Analytics::kClickStartGame,
                      AnalyticsValues{{"Level", std::to_string(data.gameWin)},
                                      {"Identity", std::to_string(curSelectCharacter)}});
    UIManager::Instance().PushView(std::string(Name(PanelType::RankRewardPanel)));
    Analytics().LevelStart(data.gameWin);
}

void HomePage::ShowHelp() {
    // The help screen takes itself off again through PopView in GuideHelp::OnBtnCloseClick.
    UIManager::Instance().PushView(std::string(Name(PanelType::GuideHelp)));
}

void HomePage::OnBtnClickSign() {
    UIManager::Instance().ShowView(std::string(Name(InnerViewType::SignPanel)));
}

void HomePage::OnBtnTaskClick() {
    UIManager::Instance().ShowView(std::string(Name(InnerViewType::TaskPanel)));
}

void HomePage::StopButtonAnim() {
    if (btnSeq)
        btnSeq->Kill();
    // A shake killed midway can leave the button at an odd size, so the scale is set back to 1.
    if (startButton)
        startButton->transform().SetLocalScale({1, 1, 1});
}

void HomePage::PlayButtonAnim() {
    // Any running shake is killed first, so two never work on the button's scale at once.
    if (btnSeq)
        btnSeq->Kill();
    if (startButton)
        UIAnimTool::ButtonShake(btnSeq, startButton->transform(), 0);
}

}  // namespace Tovu::UI
