/*
 * Turns config rows and plain names into sprites and model instances by joining a folder prefix
 * with a name. The calls that take a rank or character id find its row first, then pass the names
 * in it to the overload that takes names. An id with no row is logged and gives empty sprites or a
 * null model, so callers must expect null. Reward and radar sprites are named after the id itself,
 * with no table consulted.
 */
#include "ui/framework/UIResourcesTool.h"

#include "config/ConfigMan.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

namespace Tovu::UI {

namespace {
using Engine::UI::Sprites::Load;

// The Icon and Model names of a character row; false (logged) when the id has no row.
bool CharacterNames(int id, bool isSurvivor, std::string& icon, std::string& model) {
    // Rows are looked up by the id as text. On failure icon and model are left as they came in.
    auto& config = Config::ConfigMan::Instance();
    std::string key = std::to_string(id);
    if (isSurvivor) {
        if (auto* row = config.Data<Config::SurvivorInfo>().Find_Id(key)) {
            icon = row->Icon;
            model = row->Model;
            return true;
        }
    } else if (auto* row = config.Data<Config::HitmanInfo>().Find_Id(key)) {
        icon = row->Icon;
        model = row->Model;
        return true;
    }
    Engine::Log::Error("{} {} has no row", isSurvivor ? "SurvivorInfo" : "HitmanInfo", id);
    return false;
}
}  // namespace

std::array<SpritePtr, 3> UIResourcesTool::GetRankIcon(int rankId) {
    auto* row = Config::ConfigMan::Instance().Data<Config::Rank>().Find_id(std::to_string(rankId));
    if (!row) {
        Engine::Log::Error("Rank {} has no row", rankId);
        // Three null sprites, so a caller can still index all three.
        return {};
    }
    return GetRankIcon(row->Image, row->LevelImg, row->ImageHome);
}

std::array<SpritePtr, 3> UIResourcesTool::GetRankIcon(const std::string& rankImg,
                                                      const std::string& levelImg,
                                                      const std::string& rankImgHome) {
    return {Load(rankPath + rankImg), Load(rankPath + levelImg), Load(rankPath + rankImgHome)};
}

std::array<SpritePtr, 2> UIResourcesTool::GetRankRewardIcon(int iconId) {
    std::string id = std::to_string(iconId);
    // The brackets join "_" and the id first, as two plain C strings cannot be added. Id 7 gives
    // UI/RankSprite/7 and UI/RankSprite/_7.
    return {Load(rankPath + id), Load(rankPath + ("_" + id))};
}

Engine::GameObject* UIResourcesTool::GetMod(int modId, bool isSurvivor) {
    std::string icon, model;
    if (!CharacterNames(modId, isSurvivor, icon, model))
        return nullptr;
    return GetMod(model);
}

Engine::GameObject* UIResourcesTool::GetMod(const std::string& name) {
    // No parent is passed, so placing the instance in the UI is left to the caller.
    return Engine::Instantiate(modPath + name);
}

SpritePtr UIResourcesTool::GetModSprite(int modId, bool isSurvivor) {
    std::string icon, model;
    if (!CharacterNames(modId, isSurvivor, icon, model))
        return nullptr;
    return GetModSprite(icon);
}

SpritePtr UIResourcesTool::GetModSprite(const std::string& name) {
    return Load(characterSpritePath + name);
}

std::array<SpritePtr, 3> UIResourcesTool::GetSkillButtonSprite(const std::string& name) {
    std::string base = skillBtnSpritePath + name;
    // A name X gives UI/SkillBtnSprite/X1, X2 and X3, in that order.
    return {Load(base + "1"), Load(base + "2"), Load(base + "3")};
}

SpritePtr UIResourcesTool::GetRadarSurvivorIcon(int id) {
    return Load(radarSurvivorIcon + std::to_string(id));
}

SpritePtr UIResourcesTool::GetCharacterIcon(const std::string& name) {
    return Load(characterIconPath + name);
}

}  // namespace Tovu::UI
