#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// The rank badge on the home page: the current rank, its star progress, the next rank's
// reward, and a glow and a shake while a rank box waits to be opened.
// Template fields: "fill", "box", "rankIcon", "rankLevel", "rewardIcon", "LightEdge" (objects
// with Images), "availableMask" (object), "progressText", "rankName" (objects with Texts),
// "boxOpen", "boxClose" (sprites).
class RankPanel : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> fill, box, rankIcon, rankLevel, rewardIcon, LightEdge;
    Engine::Ref<Engine::GameObject> availableMask;
    Engine::Ref<Engine::UI::Text> progressText, rankName;
    Engine::UI::SpritePtr boxOpen, boxClose;
    Engine::Ref<Engine::Tween> rewardSeq;

    // Shows the player's rank; with needAnim the star fill grows to its value over 1 s first.
    void SetRank(bool needAnim);
    bool boxWaiting() const { return boxWaiting_; }

    void Load(Engine::FieldReader& fields) override;

private:
    void ShowBoxState();
    Engine::Ref<Engine::Tween> edgeSeq_;
    bool boxWaiting_ = false;
};

// The shop's note under a character that a rank unlocks: the badge of that rank.
// Template fields: "rankIcon", "rankLevel" (objects with Images), "rankName" (object with a
// Text, optional).
class RankUnlockPanel : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> rankIcon, rankLevel;
    Engine::Ref<Engine::UI::Text> rankName;

    // For a character whose ObtainType is "rank": shows the badge of the rank its UnlockCost
    // names. Other characters leave the panel as it is.
    void Show(int id, bool isSurvivor);

    void Load(Engine::FieldReader& fields) override;
};

}  // namespace Tovu::UI
