#pragma once
#include <array>
#include <string>

#include "engine/ui/Sprite.h"

namespace Engine {
class GameObject;
}

namespace Tovu::UI {

using Engine::UI::SpritePtr;

// Maps the sprite and model names of the config tables to resources. A name that is not
// found gives an empty (null) sprite, which shows nothing.
struct UIResourcesTool {
    static constexpr const char* rankPath = "UI/RankSprite/";
    static constexpr const char* modPath = "UI/UIMod/";
    static constexpr const char* characterSpritePath = "UI/CharacterSprite/";
    static constexpr const char* skillBtnSpritePath = "UI/SkillBtnSprite/";
    static constexpr const char* radarSurvivorIcon = "UI/SkillBtnSprite/SurvivorIcon/";
    static constexpr const char* characterIconPath = "UI/CharacterIcon/";

    // The rank's Image, LevelImg and ImageHome sprites, in that order.
    static std::array<SpritePtr, 3> GetRankIcon(int rankId);
    static std::array<SpritePtr, 3> GetRankIcon(const std::string& rankImg,
                                                const std::string& levelImg,
                                                const std::string& rankImgHome);
    // The reward box sprites <id> and _<id>.
    static std::array<SpritePtr, 2> GetRankRewardIcon(int iconId);
    // A new instance of the character's model template; null when there is no such row or
    // template.
    static Engine::GameObject* GetMod(int modId, bool isSurvivor);
    static Engine::GameObject* GetMod(const std::string& name);
    static SpritePtr GetModSprite(int modId, bool isSurvivor);
    static SpritePtr GetModSprite(const std::string& name);
    static std::array<SpritePtr, 3> GetSkillButtonSprite(const std::string& name);
    static SpritePtr GetRadarSurvivorIcon(int id);
    static SpritePtr GetCharacterIcon(const std::string& name);
};

}  // namespace Tovu::UI
