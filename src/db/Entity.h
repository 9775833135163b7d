#pragma once
#include <optional>
#include <string>

namespace Tovu::DB {

// A stored record; an Id without value has not been stored yet.
struct Entity {
    std::optional<int> Id;

    std::optional<int> GetPrimaryKey() const { return Id; }
    void SetPrimaryKey(std::optional<int> id) { Id = id; }
};

// The upgrade levels of one owned character. Its id is type * 1000 + heroId, computed here and
// never by SQLite, so each character has exactly one row.
struct HeroLevelEntity : Entity {
    static constexpr int TypeHitman = 1;
    static constexpr int TypeSurvivor = 2;

    int Type;
    int HeroId;
    int Level1;
    int Level2;

    HeroLevelEntity(int type, int heroId, int level1, int level2)
        : Type(type), HeroId(heroId), Level1(level1), Level2(level2) {
        Id = heroId + type * 1000;
    }
};

// One saved property; a Value without value is stored as NULL.
struct PropertyEntity : Entity {
    std::string Key;
    std::optional<std::string> Value;

    std::string ToString() const {
        return "[PropertyEntity: Id=" + (Id ? std::to_string(*Id) : std::string()) +
               ", Key=" + Key + ", Value=" + Value.value_or("") + "]";
    }
};

}  // namespace Tovu::DB
