#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/Payload.h"
#include "engine/core/Component.h"
#include "match/MatchSetup.h"

namespace Engine {
class AsyncOperation;
}

namespace Tovu {

// The bootstrap of the persistent main scene. At launch it decides between the home screen and
// a tutorial match; it keeps the parameters of the next match and owns the life of the level
// scene: loading it next to the main scene, handing it to the match controller and the HUD,
// unloading it at the end and reloading it for a replay. One instance, registered when it is
// created.
class GameMan : public Engine::Component {
public:
    static GameMan* Instance() { return _instance; }

    bool isDebug = true;
    std::string curLevelName;
    int startType = 0;
    int hitmanId = 1;
    int hitmanLevel1 = 1;
    int hitmanLevel2 = 1;
    int survivorId = 1;
    int survivorLevel1 = 1;
    int survivorLevel2 = 1;

    // Stores the seven match parameters and starts loading the level of the next match.
    void LoadPlayScene(int startType, int hitmanId, int hitmanLevel1, int hitmanLevel2,
                       int survivorId, int survivorLevel1, int survivorLevel2);
    void LoadPlayScene(const MatchParams& params);
    // Unloads the current level, waits for that to complete, then loads with these parameters.
    void ReplayGame(int startType, int hitmanId, int hitmanLevel1, int hitmanLevel2, int survivorId,
                    int survivorLevel1, int survivorLevel2);
    // Starts unloading the current level; nothing waits for it.
    void GameEndClear();
    // Applies the level's colour scheme, records the scene and starts the match.
    void GameSceneStart(std::string_view levelName);

    // Sets the side of the match being loaded: a scripted run asks for one after the launch
    // rules have started the match with the side left to chance.
    void SetStartType(int startType);

    MatchParams matchParams() const;
    // The match being loaded or played, decided by the last LoadPlayScene.
    const MatchSetup& matchSetup() const { return setup_; }

    // A level load or replay is running (from LoadPlayScene until the HUD is pushed).
    bool isLoading() const { return loading_; }
    // The colour scheme applied by the last GameSceneStart (-1 when none).
    int lastColorIdx() const { return lastColorIdx_; }

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Engine::Sequence LoadLevel();
    Engine::Sequence Replay(MatchParams params);
    Payload HudCallbacks();

    MatchSetup setup_;
    bool loading_ = false;
    int lastColorIdx_ = -1;
    static GameMan* _instance;
};

}  // namespace Tovu
