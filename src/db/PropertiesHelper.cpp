/*
 * Reads and writes the saved game values as typed data on top of two DAOs: single values and the
 * rank box list as text in the properties table, character levels as rows of their own. Setters
 * turn integers and lists into text; ReadIntValue and GetRankBoxes parse it back strictly, logging
 * and reporting what they cannot read. One lazily built instance holds references to both DAOs.
 * Forget drops it, and the next Instance call builds a new one that binds the DAOs again.
 */
#include "db/PropertiesHelper.h"

#include <charconv>
#include <memory>

#include "db/DatabaseManager.h"
#include "db/HeroLevelDAO.h"
#include "db/PropertiesDAO.h"
#include "engine/core/Log.h"

namespace Tovu::DB {
namespace {
std::unique_ptr<PropertiesHelper> _instance;
}  // namespace

PropertiesHelper& PropertiesHelper::Instance() {
    if (!_instance)
        _instance.reset(new PropertiesHelper());
    return *_instance;
}

// References handed out by Instance dangle after this, so callers must fetch the instance again.
void PropertiesHelper::Forget() {
    _instance.reset();
}

// Properties first: its AUTOINCREMENT creates sqlite_sequence, which every insert then reads.
PropertiesHelper::PropertiesHelper()
    : _dao(PropertiesDAO::Instance()), _heroLevelDao(HeroLevelDAO::Instance()) {}

// Both tables are emptied in one transaction so that the save is not left half cleared.
void PropertiesHelper::Reset() {
    DatabaseManager::Instance().RunInTransaction([&] {
        _dao.RemoveAll();
        _heroLevelDao.RemoveAll();
    });
}

bool PropertiesHelper::KeyExists(std::string_view key) {
    return _dao.KeyExists(key);
}

void PropertiesHelper::SetValue(std::string_view key, int value) {
    _dao.UpdateOrCreateValueByKey(key, std::to_string(value));
}

void PropertiesHelper::SetValue(std::string_view key, const std::optional<std::string>& value) {
    _dao.UpdateOrCreateValueByKey(key, value);
}

std::optional<std::string> PropertiesHelper::GetValue(std::string_view key) {
    return _dao.FindValueByKey(key);
}

// The whole text must be one number: from_chars takes no leading space or plus sign, and the end
// check refuses a tail. "-3" gives -3; "12a", "" and "3000000000" give nothing.
std::optional<int> PropertiesHelper::ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

IntProperty PropertiesHelper::ReadIntValue(std::string_view key) {
    auto table = DatabaseManager::Instance().ExecuteQuery(
        "select pvalue from properties where pkey = ?", {key});
    // A missing row counts as not saved rather than malformed; a row holding NULL goes on to the
    // warning below.
    if (!table || table->Rows.empty())
        return {};
    auto text = table->Rows[0].GetString("pvalue");
    if (text) {
        if (auto value = ParseInt(*text))
            return {value, false};
    }
    Engine::Log::Warning("Saved value of \"{}\" is not an integer: \"{}\"; using the default", key,
                         text ? *text : std::string("NULL"));
    return {std::nullopt, true};
}

int PropertiesHelper::GetIntValue(std::string_view key) {
    return ReadIntValue(key).value.value_or(0);
}

void PropertiesHelper::Remove(std::string_view key) {
    _dao.DeleteByKey(key);
}

// "3,x,7" gives 3 and 7 and sets `malformed`; an absent or empty value gives an empty list and
// leaves it false.
std::vector<int> PropertiesHelper::GetRankBoxes(bool* malformed) {
    std::vector<int> out;
    if (malformed)
        *malformed = false;
    auto text = GetValue(KeyRankBoxes);
    if (!text || text->empty())
        return out;
    std::string_view rest = *text;
    while (true) {
        auto comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        if (auto id = ParseInt(piece)) {
            out.push_back(*id);
        } else {
            if (malformed)
                *malformed = true;
            Engine::Log::Warning(
                "Saved value of \"{}\" has a piece that is not a rank id: \"{}\" "
                "in \"{}\"; skipping it",
                KeyRankBoxes, piece, *text);
        }
        if (comma == std::string_view::npos)
            break;
        // After "3," the rest is empty and still gets one more pass, so a trailing comma counts as
        // a malformed piece.
        rest.remove_prefix(comma + 1);
    }
    return out;
}

// {3, 7} becomes "3,7"; an empty list becomes "", which GetRankBoxes reads back as no boxes.
std::string PropertiesHelper::FormatRankBoxes(const std::vector<int>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(list[i]);
    }
    return out;
}

void PropertiesHelper::SetRankBoxes(const std::vector<int>& list) {
    SetValue(KeyRankBoxes, std::optional<std::string>(FormatRankBoxes(list)));
}

// Reads the whole table and filters by type; should two rows share a character, the later one read
// wins.
HeroLevelMap PropertiesHelper::GetDic(int type) {
    HeroLevelMap out;
    for (const HeroLevelEntity& e : _heroLevelDao.FindAll())
        if (e.Type == type)
            out[e.HeroId] = HeroLevelInfo(e.Level1, e.Level2);
    return out;
}

void PropertiesHelper::SetDic(int type, const HeroLevelMap& map) {
    DatabaseManager::Instance().RunInTransaction([&] {
        for (const auto& [heroId, levels] : map) {
            HeroLevelEntity e(type, heroId, levels.level1, levels.level2);
            _heroLevelDao.CreateOrUpdate(e);
        }
    });
}

HeroLevelMap PropertiesHelper::GetHitmanDic() {
    return GetDic(HeroLevelEntity::TypeHitman);
}
HeroLevelMap PropertiesHelper::GetSurvivorDic() {
    return GetDic(HeroLevelEntity::TypeSurvivor);
}
void PropertiesHelper::SetHitmanDic(const HeroLevelMap& map) {
    SetDic(HeroLevelEntity::TypeHitman, map);
}
void PropertiesHelper::SetSurvivorDic(const HeroLevelMap& map) {
    SetDic(HeroLevelEntity::TypeSurvivor, map);
}

}  // namespace Tovu::DB
