#include "ui/match/LosePanel.h"

#include <string>
#include <vector>

#include "db/GameDataMan.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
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
}

void LosePanel::Awake() {
    Listen(restartBtn, [this] { OnBtnRestartClick(); });
    Listen(endButton, [this] { OnBtnBackHomeClick(); });
}

void LosePanel::Show(const Payload& param) {
    gameObject().SetActive(true);
    const int wins = Data().gameWin;
    SetActive(endButton, Data().CurrentTutorial().loseWayHome);
    int skinId = 0;
    bool isSurvivor = true;
    if (!TryUnpack(param, "参数错误：", skinId, isSurvivor))
        return;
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
        if (Engine::GameObject* mod = UIResourcesTool::GetMod(skinId, isSurvivor)) {
            Engine::Transform& t = mod->transform();
            t.SetParent(&modPos->transform(), false);
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalScale({1, 1, 1});
            t.SetLocalEulerAngles({0, 0, 0});
            if (auto* anim = mod->GetComponentInChildren<Engine::Animator>())
                anim->Play("fail");
        }
    }
    ScaleOf(uiRoot, 0);
    if (sweat) {
        Tweens::Kill(*sweat);
        sweat->transform().SetLocalScale({0, 0, 0});
        sweat->transform().SetLocalEulerAngles({0, 0, 5});
    }
    if (sequence)
        sequence->Kill();
    TweenSequence& s = Tweens::Sequence();
    const float together = UIAnimTool::AppendOpening(s, panelRoot.get(), titleText.get(),
                                                     rightEdge.get(), leftEdge.get());
    if (sweat) {
        Engine::Transform& t = sweat->transform();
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

void LosePanel::OnBtnRestartClick() {
    UIManager::Instance().HideView(std::string(Name(InnerViewType::LosePanel)));
    SendMsg(MsgType::OnGameRestart);
    SendTutorialEvent(Data().CurrentTutorial(), "retry");
}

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
    Analytics().curPage = Analytics().basePage;
}

}  // namespace Tovu::UI
