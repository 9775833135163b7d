#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The shop's panels under a character the player does not own, by how it is obtained (the
// rank one is RankUnlockPanel).
namespace Tovu::UI {

// A character sold for diamonds: its price and the buy button.
// Template fields: "textDiamondCost", "freeDianmonCount" (objects with Texts), "buyButton"
// (object with a Button).
class DiamondBuyPanel : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> textDiamondCost, freeDianmonCount;
    Engine::Ref<Engine::UI::Button> buyButton;
    int _diamondCost = 0;
    int _freeDianmonCount = 50;
    bool _isSurvivor = true;
    int _id = 0;

    void Show(int id, bool isSurvivor);
    void OnBtnDiamondBuyClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
};

// A character unlocked by watching videos: the videos watched of those needed.
// Template fields: "fill" (object with an Image), "progress", "diamondReward" (objects with
// Texts).
class ADBuyPanel : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> fill;
    Engine::Ref<Engine::UI::Text> progress, diamondReward;
    int curAdCount = 0;

    void Show(int id, bool isSurvivor);
    void Load(Engine::FieldReader& fields) override;
};

// A character earned by signing in: the sign-ins needed and those made.
// Template fields: "signDay", "progressText" (objects with Texts), "progressFill" (object with
// an Image).
class SignUnlockPanel : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> signDay, progressText;
    Engine::Ref<Engine::UI::Image> progressFill;

    void Init(int id, bool isSurvivor);
    void Load(Engine::FieldReader& fields) override;
};

}  // namespace Tovu::UI
