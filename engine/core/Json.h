#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Engine {

using Json = nlohmann::json;

// Parses JSON text; on failure returns nothing and fills `error` with the position and reason.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

class GameObject;

// Reads one component's fields from its definition. A field that is missing keeps the
// component's default; a field of the wrong type is reported with the file, object, component
// and key, and also keeps the default, so one bad value never stops a scene from loading.
class FieldReader {
public:
    FieldReader(const Json& fields, std::string where);

    const Json& json() const { return fields_; }
    bool Has(std::string_view key) const;

    template <class T>
    bool Read(std::string_view key, T& out) {
        auto it = fields_.find(key);
        if (it == fields_.end() || it->is_null())
            return false;
        try {
            out = it->template get<T>();
            return true;
        } catch (const std::exception& e) {
            Error(key, e.what());
            return false;
        }
    }

    // A reference to another object, written as a name path from the root of the definition
    // being loaded ({"ref": "Model/Head"} or just "Model/Head"). It is resolved once the whole
    // definition has been built, before any Awake.
    void ReadRef(std::string_view key, std::function<void(GameObject*)> assign);

    void Error(std::string_view key, std::string_view message) const;
    const std::string& where() const { return where_; }

    struct PendingRef {
        std::string path;
        std::string where;
        std::function<void(GameObject*)> assign;
    };
    std::vector<PendingRef>& pendingRefs() { return refs_; }

private:
    const Json& fields_;
    std::string where_;
    std::vector<PendingRef> refs_;
};

}  // namespace Engine

// Vectors as [x, y(, z(, w))]; colours as [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)";
// quaternions as Euler degrees [x, y, z].
namespace nlohmann {
template <>
struct adl_serializer<Engine::Vector2> {
    static void to_json(json& j, const Engine::Vector2& v);
    static void from_json(const json& j, Engine::Vector2& v);
};
template <>
struct adl_serializer<Engine::Vector3> {
    static void to_json(json& j, const Engine::Vector3& v);
    static void from_json(const json& j, Engine::Vector3& v);
};
template <>
struct adl_serializer<Engine::Vector4> {
    static void to_json(json& j, const Engine::Vector4& v);
    static void from_json(const json& j, Engine::Vector4& v);
};
template <>
struct adl_serializer<Engine::Quaternion> {
    static void to_json(json& j, const Engine::Quaternion& q);
    static void from_json(const json& j, Engine::Quaternion& q);
};
template <>
struct adl_serializer<Engine::Color> {
    static void to_json(json& j, const Engine::Color& c);
    static void from_json(const json& j, Engine::Color& c);
};
}  // namespace nlohmann
