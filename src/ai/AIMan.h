#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigMan.h"
#include "match/MatchSetup.h"

namespace Tovu {

// The bot roster: before each match it decides, from the Level row's bot groups, the skins,
// upgrade levels and entity sets of the bots, and it answers the AI components' row lookups.
class AIMan {
public:
    static AIMan& Instance();
    // A roster over its own tables (tests, the table check).
    explicit AIMan(Config::ConfigMan& config);

    // Preloads the eight AI tables and indexes the AIGroup columns by name.
    void LoadAIConfig();
    // Prepares the roster for match `lv` (wins + 1).
    void InitLevelAI(int lv);
    // The next filled slot in rotation.
    SurvivorAIInfo RandomSurvivorAIInfo();

    // The first row of `entityRows` for this gate state and chase flag, or null.
    static const Config::AIEntity::Row* AIEntityRow(const AIEntityRowList& entityRows, int DoorOpen,
                                                    int Chased);
    const Config::AIProperty::Row* GetAIPropertyByID(std::string_view id);
    const Config::AIHitmanBehavior1::Row* GetAIHitmanBehavior1ByID(std::string_view id);
    const Config::AIHitmanBehavior2::Row* GetAIHitmanBehavior2ByID(std::string_view id);
    const Config::AISurvivorBehavior1::Row* GetAISurvivorBehavior1ByID(std::string_view id);
    const Config::AISurvivorBehavior2::Row* GetAISurvivorBehavior2ByID(std::string_view id);

    Config::ConfigMan& config() { return config_; }

    // Column name -> column index of an AIGroup row ("Entity3" -> 3).
    std::map<std::string, int, std::less<>> aiGroupRowFieldsDic;
    AIEntityRowList hitManEntityRows;
    std::vector<AIEntityRowList> aiEntityRows;
    std::vector<std::string> aiSurvivorSkinArr;
    std::string aiHitmanSkin = "1";
    std::vector<std::string> aiSurvivorLevelArr;
    std::string aiHitmanLevel = "1";
    int aiEntityRandIdx = 0;
    int survivorCount = 0;

private:
    const Config::AIGroup::Row* FindGroup(std::string_view id, const Config::Level::Row& level,
                                          std::string_view column);
    // Draws one of the group's five entity columns and returns its rows.
    AIEntityRowList RandomEntitySet(const Config::AIGroup::Row& group);
    std::string RandomSkin(const std::string& model, std::size_t rowCount);

    Config::ConfigMan& config_;
};

}  // namespace Tovu
