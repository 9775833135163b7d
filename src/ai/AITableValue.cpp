/*
 * Turns table text into numbers strictly: a cell counts only when all of it, apart from
 * surrounding blanks and a leading plus, is a number.
 */
#include "ai/AITableValue.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace Tovu::AITable {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The '\r' matters for files with CRLF line ends, where it can cling to the last cell of a
    // row.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

template <class T>
bool Parse(std::string_view text, T& out) {
    text = Trim(text);
    // from_chars takes no leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses leftovers, such as "12a", or "3.5" read as an int.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int Int(std::string_view text, std::string_view table, std::string_view rowId,
        std::string_view column, int fallback) {
    int v = 0;
    if (Parse(text, v))
        return v;
    Engine::Log::Error("CSV/{}: row id \"{}\", column {}: \"{}\" is not a whole number", table,
                       rowId, column, text);
    return fallback;
}

float Float(std::string_view text, std::string_view table, std::string_view rowId,
            std::string_view column, float fallback) {
    float v = 0;
    // from_chars accepts "inf" and "nan" for floats, so isfinite is needed to send them to the
    // fallback.
    if (Parse(text, v) && std::isfinite(v))
        return v;
    Engine::Log::Error("CSV/{}: row id \"{}\", column {}: \"{}\" is not a number", table, rowId,
                       column, text);
    return fallback;
}

}  // namespace Tovu::AITable
