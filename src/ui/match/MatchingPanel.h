#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

// One player slot of the matching screen: searching until it is given a player.
class InfoItem : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> rankIcon, rankLevel, Bg;
    Engine::Ref<Engine::UI::Text> playerName;
    Engine::Ref<Engine::GameObject> matching;
    Engine::Ref<Engine::UI::Image> playerIdentity;
    Engine::Ref<Engine::GameObject> matchingIcon;
    Engine::UI::SpritePtr AIBg, playerBg, unknowSp, survivorSp, HitmanSp;

    void Init();
    // identity 1 = hitman, 2 = survivor.
    void SetInfo(const std::string& name, int rank, int identity, bool isPlayer);
    bool filled() const { return filled_; }

    void Load(Engine::FieldReader& fields) override;

private:
    bool filled_ = false;
};

// The searching text: three, two, one dot, one step per second of game time.
class TextMatching : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> matching;
    void Awake() override;
    void Update() override;
};

// The searching spinner: one turn every 2 s while it is shown.
class MatchingIcon : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Tween> spin_;
};

// The screen shown while a match is being prepared.
class MatchingPanel : public MyViewBase {
public:
    Engine::Ref<Engine::UI::Text> tips;
    std::vector<Engine::Ref<InfoItem>> infoItems;
    Engine::Ref<Engine::GameObject> newBeeRoot, normalRoot;
    std::vector<InfoItem*> infoUnset;
    static const std::array<const char*, 7> tipsString;

    void OnEnter(const Payload& param) override;
    void OnExit() override;
    void SetItem(const std::string& name, int rank, int identity, bool isPlayer);
    void EndMatching();

    void Load(Engine::FieldReader& fields) override;

private:
    void OnSetMatchingPlayerInfo(const Payload& p);
    void OnGameStart(const Payload& p);
};

}  // namespace Tovu::UI
