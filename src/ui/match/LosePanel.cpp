/*
 * Shows the page for a lost match and leads on to a retry or back to the main panel. Show unpacks
 * a skin id and a side; the side picks the platform sprite, the model, the figure line and the
 * analytics event. It then builds one opening sequence on which the title, content and sweat mark
 * are timed. Update gives the confirm and back keys the same handlers that Awake connects to the
 * two buttons.
 */
#include "ui/match/LosePanel.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "db/GameDataMan.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ModelView.h"
#include "match/GamePlayComp.h"
#include "match/TutorialMoments.h"
#include "services/AnayticsManager.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/framework/ViewTypes.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

namespace {

DB::GameDataMan& Data() {
    return DB::GameDataMan::Instance();
}

AnayticsManager& Analytics() {
    return AnayticsManager::Instacce();
}

}  // namespace

void LosePanel::Load(Engine::FieldReader& f) {
    ReadObj(f, "panelRoot", panelRoot);
    ReadObj(f, "uiRoot", uiRoot);
    ReadObj(f, "title", title);
    ReadObj(f, "titleText", titleText);
    ReadObj(f, "animRoot", animRoot);
    ReadObj(f, "modPos", modPos);
    ReadObj(f, "rightEdge", rightEdge);
    ReadObj(f, "leftEdge", leftEdge);
    ReadObj(f, "sweat", sweat);
    ReadComp(f, "restartBtn", restartBtn);
    ReadComp(f, "endButton", endButton);
    ReadComp(f, "platform", platform);
    ReadSprite(f, "survivorPlatform", survivorPlatform);
    ReadSprite(f, "HitmanPlatform", HitmanPlatform);
    ReadComp(f, "figureText", figureText);
    ReadComp(f, "figureIcon", figureIcon);
    ReadSprite(f, "keySprite", keySprite);
    ReadSprite(f, "killSprite", killSprite);
}

void LosePanel::Awake() {
    Listen(restartBtn, [this] { OnBtnRestartClick(); });
    Listen(endButton, [this] { OnBtnBackHomeClick(); });
}

void LosePanel::Show(const Payload& param) {
    gameObject().SetActive(true);
    shownAt_ = Engine::Time::unscaledTime();
    const int wins = Data().gameWin;
    // This also decides whether the back key works, since Update ignores it while the button is
    // inactive.
    SetActive(endButton, Data().CurrentTutorial().loseWayHome);
    int skinId = 0;
    bool isSurvivor = true;
    if (!TryUnpack(param, "参数错误：", skinId, isSurvivor))
        return;
    // The children are gathered before the first is destroyed, so the loop never walks a child
    // list that is changing under it.
    if (modPos) {
        std::vector<Engine::GameObject*> old;
        for (Engine::Transform* child : modPos->transform().children())
            old.push_back(&child->gameObject());
        for (auto* go : old)
            Engine::Destroy(*go);
    }
    if (platform) {
        platform->sprite = isSurvivor ? survivorPlatform : HitmanPlatform;
        platform->SetNativeSize();
    }
    Analytics().Event(
        isSurvivor ? "BasePlay-SurvivorFail-ShowPage" : "BasePlay-HitmanFail-ShowPage",
        std::to_string(wins));
    if (modPos) {
        Engine::GameObject* mod = UIResourcesTool::GetMod(skinId, isSurvivor);
        // A model view films the model on a stage of its own; a plain node just holds it.
        if (auto* view = modPos->GetComponent<Engine::UI::ModelView>()) {
            view->SetModel(mod);
        } else if (mod) {
            // The local pose is reset after parenting, so the model stands exactly at modPos
            // whatever offset it came with.
            Engine::Transform& t = mod->transform();
            t.SetParent(&modPos->transform(), false);
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalScale({1, 1, 1});
            t.SetLocalEulerAngles({0, 0, 0});
        }
        if (auto* anim = mod ? mod->GetComponentInChildren<Engine::Animator>() : nullptr)
            anim->Play("fail");
    }
    ShowFigure(isSurvivor);
    ScaleOf(uiRoot, 0);
    // Kills the endless rocking left by an earlier showing, which runs outside `sequence` and is
    // reached only through its target. The tilt of 5 is where the next rocking starts, so there is
    // no jump.
    if (sweat) {
        Tweens::Kill(*sweat);
        sweat->transform().SetLocalScale({0, 0, 0});
        sweat->transform().SetLocalEulerAngles({0, 0, 5});
    }
    if (sequence)
        sequence->Kill();
    TweenSequence& s = Tweens::Sequence();
    // The returned time is where the later tweens are inserted, so sweat, animRoot and uiRoot all
    // start growing at the same moment, however long the opening steps before it take.
    const float together = UIAnimTool::AppendOpening(s, panelRoot.get(), titleText.get(),
                                                     rightEdge.get(), leftEdge.get());
    if (sweat) {
        Engine::Transform& t = sweat->transform();
        // The rocking begins only once the mark has grown to full size. After a one-second punch
        // it swings from 5 to 2 degrees and back, two seconds each way, without end, and so has a
        // sequence of its own.
        s.Insert(together, Tweens::Scale(t, 1.0f, 1.0f).SetTarget(t.gameObject()).OnComplete([&t] {
            TweenSequence& rock = Tweens::Sequence();
            rock.Append(Tweens::PunchScale(t, {0.05f, 0.05f, 0.05f}, 1.0f, 10, 1));
            rock.Append(Tweens::FloatFromTo(
                            5, 2,
                            [&t](float z) {
                                t.SetLocalEulerAngles({0, 0, z});
                            },
                            2.0f)
                            .SetEase(Engine::Ease::Linear)
                            .SetLoops(-1, Engine::LoopType::Yoyo));
            rock.SetTarget(t.gameObject());
        }));
    }
    if (animRoot) {
        animRoot->transform().SetLocalScale({0, 0, 0});
        s.Insert(together, UIAnimTool::ScaleTo(*animRoot, 1, 0.3f));
    }
    if (uiRoot)
        s.Insert(together, UIAnimTool::ScaleTo(*uiRoot, 1, 0.3f));
    s.SetTarget(*this);
    sequence = &s;
    if (restartBtn)
        UIAnimTool::ButtonShake(seqBtn, restartBtn->transform(), 0);
    SendTutorialEvent(Data().CurrentTutorial(), "failPage");
    Analytics().curPage = "GameFailPage";
}

void LosePanel::Update() {
    // The keys stay dead for a while after Show, so a press carried over from play does not
    // dismiss the page at once. Unscaled time keeps this wait running even when game time is
    // stopped.
    if (Engine::Time::unscaledTime() - shownAt_ < kKeysArmAfter)
        return;
    // If both keys are pressed in the same frame, confirm wins.
    if (ConfirmPressed() && restartBtn && restartBtn->gameObject().activeInHierarchy())
        OnBtnRestartClick();
    else if (BackPressed() && endButton && endButton->gameObject().activeInHierarchy())
        OnBtnBackHomeClick();
}

// Survivors see their key count and the other side its kills. Without a running match the figures
// are those of a default PlayerFigures.
void LosePanel::ShowFigure(bool isSurvivor) {
    const GamePlayComp* match = GamePlayComp::Instance();
    const PlayerFigures f = match ? match->Figures() : PlayerFigures{};
    if (figureIcon)
        figureIcon->sprite = isSurvivor ? keySprite : killSprite;
    if (figureText)
        figureText->SetText(isSurvivor ? fmt::format("获得钥匙数:{}", f.keys)
                                       : fmt::format("击杀人数:{}", f.kills));
}

void LosePanel::OnBtnRestartClick() {
    UIManager::Instance().HideView(std::string(Name(InnerViewType::LosePanel)));
    SendMsg(MsgType::OnGameRestart);
    SendTutorialEvent(Data().CurrentTutorial(), "retry");
}

// The main panel is pushed last, because a PopView after it would take it off again.
void LosePanel::OnBtnBackHomeClick() {
    SendMsg(MsgType::OnGameOver);
    UIManager::Instance().HideView(std::string(Name(InnerViewType::LosePanel)));
    UIManager::Instance().PopView();
    UIManager::Instance().PushMainPanel();
}

void LosePanel::Hide() {
    if (seqBtn)
        seqBtn->Kill();
    gameObject().SetActive(false);
    // Undoes the page name set at the end of Show.
    Analytics().curPage = Analytics().basePage;
}

}  // namespace Tovu::UI
