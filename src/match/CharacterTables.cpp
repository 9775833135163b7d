/*
 * Turns table cells into numbers. Both parsers trim the cell, require that all of the remaining
 * text is the number, and otherwise log the cell and return the caller's fallback.
 */
#include "match/CharacterTables.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Tovu::CharacterTables {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is trimmed only here because it ends the last cell of a line with
    // Windows line endings.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

float Float(std::string_view text, std::string_view table, std::string_view id,
            std::string_view column, float fallback) {
    std::string_view t = Trim(text);
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "12abc" parses as 12 but stops before the "a", so the end check rejects it. from_chars also
    // accepts "inf" and "nan", which the last test turns away.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) {
        Engine::Log::Error("CSV/{}: row {} column {}: '{}' is not a number; using {}", table, id,
                           column, text, fallback);
        return fallback;
    }
    return v;
}

int Int(std::string_view text, std::string_view table, std::string_view id, std::string_view column,
        int fallback) {
    std::string_view t = Trim(text);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "2.5" stops at the point and falls back, and a value too large for int is reported through
    // `ec`.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        Engine::Log::Error("CSV/{}: row {} column {}: '{}' is not a whole number; using {}", table,
                           id, column, text, fallback);
        return fallback;
    }
    return v;
}

}  // namespace Tovu::CharacterTables
