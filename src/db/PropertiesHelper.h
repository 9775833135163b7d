#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::DB {

class PropertiesDAO;
class HeroLevelDAO;

// The two upgrade levels of one owned character.
struct HeroLevelInfo {
    int level1 = 0;
    int level2 = 0;
    HeroLevelInfo() = default;
    HeroLevelInfo(int l1, int l2) : level1(l1), level2(l2) {}
    bool operator==(const HeroLevelInfo&) const = default;
};

using HeroLevelMap = std::map<int, HeroLevelInfo>;

// A stored integer: nothing when the key has no row; nothing and `malformed` when its text is
// not a decimal 32-bit integer.
struct IntProperty {
    std::optional<int> value;
    bool malformed = false;
};

// The typed facade over the saved properties and the character levels.
class PropertiesHelper {
public:
    static constexpr const char* KeyStartGameCount = "StartGameCount";
    static constexpr const char* KeyGameCount = "GameCount";
    static constexpr const char* KeyGameWin = "GameWin";
    static constexpr const char* KeyHitmanWin = "HitmanWin";
    static constexpr const char* KeyHitmanLose = "HitmanLose";
    static constexpr const char* KeySurvivorWin = "SurvivorWin";
    static constexpr const char* KeySurvivorLose = "SurvivorLose";
    static constexpr const char* KeyKeyNum = "KeyNum";
    static constexpr const char* KeyKillNum = "KillNum";
    static constexpr const char* KeyRescue = "RescueNum";
    static constexpr const char* KeyCurHitmanId = "CurHitmanId";
    static constexpr const char* KeyCurSurvivorId = "CurSurvivorId";
    static constexpr const char* KeyCoin = "Coin";
    static constexpr const char* KeyDiamond = "Diamond";
    static constexpr const char* KeyRankId = "RankId";
    static constexpr const char* KeyRankStar = "RankStar";
    static constexpr const char* KeyRankBoxes = "RankBoxes";
    static constexpr const char* KeySignCount = "SignCount";
    static constexpr const char* KeySignDay = "SignDay";
    static constexpr const char* KeyDailyTaskInfo = "DailyTaskInfo";
    static constexpr const char* KeyAchievementTaskInfo = "AchievementTaskInfo";
    static constexpr const char* KeyCharacterSelectCount = "freeCharacterSelectCount";
    static constexpr const char* KeyTryHitman = "hitManTry";
    static constexpr const char* KeyTrySurvivor = "survivorManTry";
    static constexpr const char* KeySaveDay = "saveDayStr";
    static constexpr const char* KeyAdUnlockProgress = "adUnlockProgressDic";

    static PropertiesHelper& Instance();
    static void Forget();

    void Reset();
    bool KeyExists(std::string_view key);
    void SetValue(std::string_view key, int value);
    void SetValue(std::string_view key, const std::optional<std::string>& value);
    void SetValue(std::string_view key, const char* value) {
        SetValue(key, std::optional<std::string>(value));
    }
    std::optional<std::string> GetValue(std::string_view key);
    // 0 when the key is missing; a stored text that is not a decimal 32-bit integer also gives 0,
    // with a warning naming the key and the text.
    int GetIntValue(std::string_view key);
    IntProperty ReadIntValue(std::string_view key);
    void Remove(std::string_view key);

    // Pieces that are not integers are skipped with a warning; `malformed` reports them.
    std::vector<int> GetRankBoxes(bool* malformed = nullptr);
    void SetRankBoxes(const std::vector<int>& list);

    HeroLevelMap GetHitmanDic();
    HeroLevelMap GetSurvivorDic();
    // Updates or inserts one row per entry; rows of characters not in the map stay as they are.
    void SetHitmanDic(const HeroLevelMap& map);
    void SetSurvivorDic(const HeroLevelMap& map);

    // The text encodings of the stored values.
    static std::optional<int> ParseInt(std::string_view text);
    static std::string FormatRankBoxes(const std::vector<int>& list);

private:
    PropertiesHelper();
    HeroLevelMap GetDic(int type);
    void SetDic(int type, const HeroLevelMap& map);

    PropertiesDAO& _dao;
    HeroLevelDAO& _heroLevelDao;
};

}  // namespace Tovu::DB
