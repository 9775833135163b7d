/*
 * Plays the ending of a match and then announces it. Each ending stops the countdown first, and
 * finishes by pausing the music, playing its jingle, sending the result message and reporting the
 * numbers, in that order. The three sequences put timed camera work and poses in between, sharing
 * HitmanCaught and the two camera helpers, while SurvivorLose does everything at once. Cast,
 * camera and props are read from the match controller and may be absent, in which case the shots
 * that need them are skipped.
 */
#include "match/MatchResults.h"

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "match/CameraTopDown.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/MatchHooks.h"
#include "match/MoveComp.h"
#include "match/SurvivorComp.h"
#include "match/TutorialMoments.h"
#include "services/SoundManager.h"

namespace Tovu {

using Engine::GameObject;
using Engine::Vector3;

namespace {

void ReportGameEnd(bool win, bool isHitman, int key, int kill, int rescue) {
    // Without a sink the result is only logged, and the ending still completes.
    if (IMatchResultSink* sink = MatchHooks::ResultSink())
        sink->GameEnd(win, isHitman, key, kill, rescue);
    else
        Engine::Log::Warning("match result ({} as {}) has no progress model to go to",
                             win ? "won" : "lost", isHitman ? "hitman" : "survivor");
}

}  // namespace

void MatchResults::FreezePlayer() {
    if (m_.moveComp)
        m_.moveComp->isStopMove = true;
}

// The waits add up to 1.5 + 1.5 + 1.0 = 4 seconds. The hitman is looked up again after the first
// wait rather than held across it.
Engine::Sequence MatchResults::HitmanCaught() {
    co_await Engine::Wait(1.5);
    if (m_.hitmanComp)
        m_.hitmanComp->PlayAnim("FailAngry");
    co_await Engine::Wait(1.5);
    DropCage();
    co_await Engine::Wait(1.0);
}

void MatchResults::ShowHitman(float seconds) {
    if (m_.cameraTopDown && m_.hitmanComp)
        m_.GlideCamera(m_.cameraTopDown->CameraWinLoseTransfromTo(m_.hitmanComp->transform()),
                       seconds);
}

void MatchResults::ShowSurvivor(const SurvivorComp& survivor, float seconds) {
    if (m_.cameraTopDown)
        m_.GlideCamera(m_.cameraTopDown->SurvivorCameraTransfromTo(survivor.transform()), seconds);
}

void MatchResults::DropCage() {
    if (!m_.cageTemplate || !m_.hitmanComp || !m_.gameScene)
        return;
    const Vector3 at = m_.hitmanComp->transform().position();
    // The cage starts 3 units above the hitman and drops to its position in half a second, which
    // fits inside the last one-second wait of HitmanCaught.
    GameObject* cage = Engine::Instantiate(*m_.cageTemplate, &m_.gameScene->transform(),
                                           at + Vector3(0, 3, 0), Engine::Quat::Identity());
    if (cage)
        Engine::Tweens::Move(cage->transform(), at, 0.5f);
}

Engine::Sequence MatchResults::HitmanWin(int kills) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    if (m_.hitmanComp) {
        m_.hitmanComp->PlayAnim("ShowOff");
        m_.hitmanComp->StopMove(true);
        m_.hitmanComp->transform().SetLocalEulerAngles({0, 180, 0});
        FreezePlayer();
        m_.SetCameraAngle(40);
        ShowHitman(0.5f);
    }
    // This wait runs even when there is no hitman to show, so the result comes 2.5 seconds in
    // either way.
    co_await Engine::Wait(2.5);
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Win_Hitman);
    // The first value tells the side that won, false for the hitman and true for the survivor; the
    // second is that side's count, kills or keys.
    MsgDispatcher::Send(MsgType::OnGameWin, Payload{false, kills});
    ReportGameEnd(true, true, 0, kills, m_.rescue);
}

Engine::Sequence MatchResults::SurvivorWin(int keys, Engine::Ref<SurvivorComp> survivor) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    SendTutorialEvent(m_.setup.tutorial, "escape");
    if (m_.hitmanComp) {
        m_.hitmanComp->HitmanEnd();
        m_.hitmanComp->transform().SetLocalEulerAngles({0, 180, 0});
        m_.SetCameraAngle(40);
        ShowHitman(1.5f);
        co_await HitmanCaught();
        // Four seconds have passed in HitmanCaught, so the reference is tested again before use.
        // If the survivor is gone, the camera stays on the hitman and the wait below still runs.
        if (survivor) {
            survivor->transform().SetLocalEulerAngles({0, 120, 0});
            m_.SetCameraAngle(26);
            ShowSurvivor(*survivor, 1.0f);
        }
        // With a hitman the result comes after 4 + 3.5 = 7.5 seconds; without one the whole block
        // is skipped and it comes at once.
        co_await Engine::Wait(3.5);
    }
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Win_Survivor);
    MsgDispatcher::Send(MsgType::OnGameWin, Payload{true, keys});
    ReportGameEnd(true, false, keys, 0, m_.rescue);
}

Engine::Sequence MatchResults::HitmanLose(Engine::Ref<SurvivorComp> survivor) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    // Without a survivor to show there is no cut-scene and the result follows immediately. With
    // one it takes 3 + 4 = 7 seconds.
    if (survivor) {
        if (m_.hitmanComp)
            m_.hitmanComp->HitmanEnd();
        m_.SetCameraAngle(26);
        ShowSurvivor(*survivor, 1.5f);
        co_await Engine::Wait(3.0);
        // Tested anew because the sequence was suspended for three seconds since the last check.
        if (m_.hitmanComp) {
            ShowHitman(1.5f);
            m_.hitmanComp->transform().SetLocalEulerAngles({0, 180, 0});
        }
        co_await HitmanCaught();
    }
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Fail_Hitman);
    // The message needs a character even if the hitman is gone, so the id chosen at setup stands
    // in.
    const int skin = m_.hitmanComp ? m_.hitmanComp->skinId : m_.setup.params.hitmanId;
    const int kills = m_.hitmanComp ? m_.hitmanComp->killNum : 0;
    MsgDispatcher::Send(MsgType::OnGameLose, Payload{skin, false});
    ReportGameEnd(false, true, 0, kills, m_.rescue);
}

void MatchResults::SurvivorLose(int characterId) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    if (m_.hitmanComp)
        m_.hitmanComp->StopMove(true);
    FreezePlayer();
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Fail_Survivor);
    MsgDispatcher::Send(MsgType::OnGameLose, Payload{characterId, true});
    // The keys the player's survivor found still count towards the lifetime total.
    const int keys =
        !m_.selfIsHitman && !m_.survivorComps.empty() ? m_.survivorComps[0]->ownKey : 0;
    ReportGameEnd(false, false, keys, 0, m_.rescue);
}

}  // namespace Tovu
