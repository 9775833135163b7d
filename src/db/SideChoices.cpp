/*
 * Spend and Add change the model's count in memory first, because Store writes whatever count and
 * save day the model holds when it runs.
 */
#include "db/SideChoices.h"

#include <algorithm>
#include <optional>
#include <string>

#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"

namespace Tovu::DB::SideChoices {
namespace {

void Store(GameDataMan& data) {
    data.SaveTogether([&] {
        PropertiesHelper& p = PropertiesHelper::Instance();
        p.SetValue(PropertiesHelper::KeyCharacterSelectCount, data.freeCharacterSelectCount);
        p.SetValue(PropertiesHelper::KeySaveDay, std::optional<std::string>(data.saveDayStr));
    });
}

}  // namespace

bool HasFree(const GameDataMan& data) {
    return data.freeCharacterSelectCount > 0;
}

void Spend(GameDataMan& data) {
    data.freeCharacterSelectCount = std::max(0, data.freeCharacterSelectCount - 1);
    Store(data);
}

void Add(GameDataMan& data) {
    // Clamping before adding turns a count of -2 into 1, not -1, so HasFree is true after every
    // added choice.
    data.freeCharacterSelectCount = std::max(0, data.freeCharacterSelectCount) + 1;
    Store(data);
}

}  // namespace Tovu::DB::SideChoices
