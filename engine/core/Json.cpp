/*
 * Turns JSON text into a document tree, and JSON values into engine vectors, colours and
 * rotations. A failed parse comes back as an empty optional, while the conversions at the bottom
 * throw on a bad shape; FieldReader::Read catches that and logs it under the reader's location.
 * Object references are not looked up here: ReadRef queues a path and a callback in the list that
 * pendingRefs() hands out.
 */
#include "engine/core/Json.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

// Keeps a reference to `fields`, not a copy, so the JSON must outlive the reader.
FieldReader::FieldReader(const Json& fields, std::string where)
    : fields_(fields), where_(std::move(where)) {}

bool FieldReader::Has(std::string_view key) const {
    return fields_.is_object() && fields_.contains(key);
}

void FieldReader::ReadRef(std::string_view key, std::function<void(GameObject*)> assign) {
    auto it = fields_.find(key);
    // A missing or null key queues nothing, so `assign` is not called for it.
    if (it == fields_.end() || it->is_null())
        return;
    std::string path;
    if (it->is_string()) {
        path = it->get<std::string>();
    } else if (it->is_object() && it->contains("ref") && (*it)["ref"].is_string()) {
        path = (*it)["ref"].get<std::string>();
    } else {
        Error(key, "expected an object path or {\"ref\": path}");
        return;
    }
    // `key` is only a view, so its text is copied into the location now, for use after this call
    // has returned.
    refs_.push_back({std::move(path), fmt::format("{}.{}", where_, key), std::move(assign)});
}

void FieldReader::Error(std::string_view key, std::string_view message) const {
    Log::Error("{}.{}: {}", where_, key, message);
}

}  // namespace Engine

namespace {
using Engine::Json;

// Runs before the conversions index the array, because nlohmann's const operator[] does not check
// bounds. The exception derives from std::exception, which is what FieldReader::Read catches.
void ExpectNumbers(const Json& j, size_t minCount, size_t maxCount, const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        throw std::invalid_argument(
            fmt::format("expected {} as an array of {} to {} numbers", what, minCount, maxCount));
    for (const auto& e : j)
        if (!e.is_number())
            throw std::invalid_argument(fmt::format("expected numbers in {}", what));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

namespace nlohmann {

void adl_serializer<Engine::Vector2>::to_json(json& j, const Engine::Vector2& v) {
    j = json::array({v.x, v.y});
}
void adl_serializer<Engine::Vector2>::from_json(const json& j, Engine::Vector2& v) {
    ExpectNumbers(j, 2, 2, "a 2D vector");
    v = {j[0].get<float>(), j[1].get<float>()};
}
void adl_serializer<Engine::Vector3>::to_json(json& j, const Engine::Vector3& v) {
    j = json::array({v.x, v.y, v.z});
}
void adl_serializer<Engine::Vector3>::from_json(const json& j, Engine::Vector3& v) {
    ExpectNumbers(j, 3, 3, "a 3D vector");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
void adl_serializer<Engine::Vector4>::to_json(json& j, const Engine::Vector4& v) {
    j = json::array({v.x, v.y, v.z, v.w});
}
void adl_serializer<Engine::Vector4>::from_json(const json& j, Engine::Vector4& v) {
    ExpectNumbers(j, 4, 4, "a 4D vector");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}
// Angles come out wrapped, so a yaw of -90 is written as about 270.
void adl_serializer<Engine::Quaternion>::to_json(json& j, const Engine::Quaternion& q) {
    j = Engine::Quat::ToEuler(q);
}
void adl_serializer<Engine::Quaternion>::from_json(const json& j, Engine::Quaternion& q) {
    q = Engine::Quat::Euler(j.get<Engine::Vector3>());
}
void adl_serializer<Engine::Color>::to_json(json& j, const Engine::Color& c) {
    j = json::array({c.r, c.g, c.b, c.a});
}
void adl_serializer<Engine::Color>::from_json(const json& j, Engine::Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw std::invalid_argument("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
        float ch[4] = {1, 1, 1, 1};
        // Each step takes the next two digits after the '#': "#FF8000" gives 255, 128 and 0, so
        // about 1, 0.502 and 0, and alpha stays at 1. `c` is assigned only after every pair has
        // parsed.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0)
                throw std::invalid_argument("bad hex digit in colour " + s);
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = {ch[0], ch[1], ch[2], ch[3]};
        return;
    }
    // Numbers are not clamped, so a channel above 1 passes through.
    ExpectNumbers(j, 3, 4, "a colour");
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
         j.size() > 3 ? j[3].get<float>() : 1.0f};
}

}  // namespace nlohmann
