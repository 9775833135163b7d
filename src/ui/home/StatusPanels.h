#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// A five-segment level bar: bought levels in one sprite, the rest in another.
// Template fields: "innerBars" (objects with Images, one per level), "upgradeSp",
// "unUpgradeSp" (sprites).
class StatusBar : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> innerBars;
    Engine::UI::SpritePtr upgradeSp, unUpgradeSp;

    void setLevel(int curLevel);
    // Segments showing a bought level, for tests and the bot.
    int shownLevel() const { return shownLevel_; }

    void Load(Engine::FieldReader& fields) override;

private:
    int shownLevel_ = 0;
};

// What one upgrade track of a status panel shows.
struct TrackWidgets {
    Engine::Ref<StatusBar> bar;
    Engine::Ref<Engine::UI::Text> value, cost;
    Engine::Ref<Engine::UI::Button> upgradeButton;
    Engine::Ref<Engine::GameObject> maxLevel, affordable;
    int upgradeCost = 0;  // price of the next level, 0 at the top
};

// The two upgrade tracks of an owned character of one side. Both sides' panels share this;
// they differ in their second track (the hitman's scouting range, the survivor's healing).
class StatusPanel : public Engine::Component {
public:
    int heroId = 0;

    // Fills both tracks for character `id` of the panel's side.
    void Init(int id);
    // Buys one level of a track (0 speed, 1 the second) of the character shown.
    void OnBtnUpgradeClick(int track);
    void OnTrackChanged(int track);
    const TrackWidgets& track(int i) const { return tracks_[i]; }

    void Awake() override;

protected:
    StatusPanel(bool survivor, const char* secondFormat)
        : survivor_(survivor), secondFormat_(secondFormat) {}
    void LoadTrack(Engine::FieldReader& f, int i, const char* bar, const char* value,
                   const char* cost, const char* button, const char* maxLevel,
                   const char* affordable);

private:
    void Refresh(int track);
    bool survivor_;
    const char* secondFormat_;
    TrackWidgets tracks_[2];
};

// Template fields: "speedStatus", "scopeStatus" (objects with StatusBars), "speedLevel",
// "scopeLevel", "speedCost", "scopeCost" (objects with Texts), "speedUpgradeButton",
// "scopeUpgradeButton" (objects with Buttons), "speedMaxLevel", "scopeMaxLevel",
// "availableSpeedUpgrade", "availableScopeUpgrade" (objects).
class StatusPanelSupervisor : public StatusPanel {
public:
    StatusPanelSupervisor() : StatusPanel(false, "侦察范围：{}") {}
    void OnSpeedChanged() { OnTrackChanged(0); }
    void OnScopeChanged() { OnTrackChanged(1); }
    void OnBtnUpgradeSpeedClick() { OnBtnUpgradeClick(0); }
    void OnBtnUpgradeScopeClick() { OnBtnUpgradeClick(1); }
    void Load(Engine::FieldReader& fields) override;
};

// Template fields: as the hitman's panel with "heal" for "scope" and "upgradeHintSpeed",
// "upgradeHintHeal" as the affordable markers.
class StatusPanelSurvivor : public StatusPanel {
public:
    StatusPanelSurvivor() : StatusPanel(true, "治疗速度：{}秒") {}
    void OnSpeedChanged() { OnTrackChanged(0); }
    void OnHealChanged() { OnTrackChanged(1); }
    void OnBtnUpgradeSpeedClick() { OnBtnUpgradeClick(0); }
    void OnBtnUpgradeHealClick() { OnBtnUpgradeClick(1); }
    void Load(Engine::FieldReader& fields) override;
};

// The badge on the shop tab: how many owned characters have an upgrade the coins cover.
// Template field: "hintNumber" (object with a Text).
class AvailableUpgradeHint : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> hintNumber;
    void SetNumber();
    void Load(Engine::FieldReader& fields) override;
};

// The bobbing marker that a level can be bought.
class UpgradeHintAnim : public Engine::Component {
public:
    Engine::Vector3 pos;
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Tovu::UI
