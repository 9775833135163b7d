/*
 * Stores a material as a list of named, kinded properties beside a few fixed settings, and builds
 * materials from JSON. The setters go through Slot, which creates or retypes an entry and advances
 * version_; the getters go through Find and fall back when the name is absent or the kind differs.
 * Load reads a material file and hands it to FromJson, which calls LoadTexture for texture paths.
 * Both loaders share one process-wide cache keyed by path, so repeated loads return the same
 * object until ClearCache.
 */
#include "engine/render/Material.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/BitmapIO.h"

namespace Engine {

Material::Material() {
    SetColor("_Color", Color::White());
    SetColor("_Emission", Color(0, 0, 0, 0));
}

// Leaves version_ out, so the copy starts from that member's own initial value. Texture properties
// are shared pointers, so both materials refer to the same bitmaps.
Material::Material(const Material& other)
    : name(other.name),
      shader(other.shader),
      blend(other.blend),
      sortingOrder(other.sortingOrder),
      properties_(other.properties_) {}

Material& Material::operator=(const Material& other) {
    if (this == &other)
        return *this;
    name = other.name;
    shader = other.shader;
    blend = other.blend;
    sortingOrder = other.sortingOrder;
    properties_ = other.properties_;
    // Advances this object's own count instead of taking the other's. If both stood at 5, copying
    // the number would leave 5 in place although the contents had changed.
    ++version_;
    return *this;
}

// Names stay unique because Slot appends an entry only when this search fails.
Material::Property* Material::Find(std::string_view n) {
    for (auto& p : properties_)
        if (p.name == n)
            return &p;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view n) const {
    for (auto& p : properties_)
        if (p.name == n)
            return &p;
    return nullptr;
}

// Counts as a change even if the caller then writes the value already there. Retyping an entry
// leaves its other storage alone, so kind alone says whether value or texture is current, which is
// why the getters test it.
Material::Property& Material::Slot(std::string_view n, Property::Kind kind) {
    ++version_;
    Property* p = Find(n);
    if (!p) {
        p = &properties_.emplace_back();
        p->name = std::string(n);
    }
    p->kind = kind;
    return *p;
}

bool Material::HasProperty(std::string_view n) const {
    return Find(n) != nullptr;
}

// Colours are stored as vectors, so GetVector can read them too and GetColor can read a vector.
void Material::SetColor(std::string_view n, const Color& c) {
    Slot(n, Property::Kind::Vector).value = {c.r, c.g, c.b, c.a};
}

Color Material::GetColor(std::string_view n, const Color& fallback) const {
    const Property* p = Find(n);
    if (!p || p->kind != Property::Kind::Vector)
        return fallback;
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::SetVector(std::string_view n, const Vector4& v) {
    Slot(n, Property::Kind::Vector).value = v;
}

Vector4 Material::GetVector(std::string_view n, const Vector4& fallback) const {
    const Property* p = Find(n);
    return p && p->kind == Property::Kind::Vector ? p->value : fallback;
}

// The number sits in x under its own kind, so GetVector on this name returns its fallback rather
// than (v, 0, 0, 0).
void Material::SetFloat(std::string_view n, float v) {
    Slot(n, Property::Kind::Float).value = Vector4(v, 0, 0, 0);
}

float Material::GetFloat(std::string_view n, float fallback) const {
    const Property* p = Find(n);
    return p && p->kind == Property::Kind::Float ? p->value.x : fallback;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<const Bitmap> texture) {
    Slot(n, Property::Kind::Texture).texture = std::move(texture);
}

// The pointer is borrowed: replacing the texture can free the bitmap. Use GetTextureShared to hold
// it for longer.
const Bitmap* Material::GetTexture(std::string_view n) const {
    const Property* p = Find(n);
    return p && p->kind == Property::Kind::Texture ? p->texture.get() : nullptr;
}

std::shared_ptr<const Bitmap> Material::GetTextureShared(std::string_view n) const {
    const Property* p = Find(n);
    return p && p->kind == Property::Kind::Texture ? p->texture : nullptr;
}

bool Material::transparent() const {
    switch (blend) {
        case Blend::Opaque:
            return false;
        case Blend::Alpha:
        case Blend::Additive:
            return true;
        case Blend::Auto:
            break;
    }
    // Auto decides by alpha, with a little slack for rounding: 0.9995 still counts as opaque,
    // while 254/255, about 0.996, blends.
    return color().a < 0.999f;
}

// Never returns null: a bad key is reported and skipped, so the material keeps its default for
// that setting. Messages are always logged, and also collected when errors is given.
std::shared_ptr<Material> Material::FromJson(const Json& json, std::string_view where,
                                             std::vector<std::string>* errors) {
    auto m = std::make_shared<Material>();
    auto report = [&](const std::string& key, const std::string& what) {
        std::string line = std::string(where) + ": material key \"" + key + "\": " + what;
        if (errors)
            errors->push_back(line);
        Log::Error("{}", line);
    };
    if (!json.is_object()) {
        report("", "a material is an object of properties");
        return m;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Catching per key means a value of the wrong type costs only that key, and the loop
        // carries on with the rest.
        try {
            if (key == "shader") {
                std::string s = v.get<std::string>();
                if (s == "Lit") {
                    m->shader = Shader::Lit;
                } else if (s == "Unlit") {
                    m->shader = Shader::Unlit;
                } else {
                    report(key, "\"" + s + "\" is not Lit or Unlit");
                }
            } else if (key == "blend") {
                std::string s = v.get<std::string>();
                if (s == "Auto") {
                    m->blend = Blend::Auto;
                } else if (s == "Opaque") {
                    m->blend = Blend::Opaque;
                } else if (s == "Alpha") {
                    m->blend = Blend::Alpha;
                } else if (s == "Additive") {
                    m->blend = Blend::Additive;
                } else {
                    report(key, "\"" + s + "\" is not Auto, Opaque, Alpha or Additive");
                }
            } else if (key == "sortingOrder") {
                m->sortingOrder = v.get<int>();
            } else if (key == "name") {
                m->name = v.get<std::string>();
            } else if (!key.empty() && key[0] == '_') {
                if (v.is_number()) {
                    // A non-empty string that does not start with '#' is taken as a texture path.
                    // Whatever is left, such as "#FFF4E0", goes to the Color conversion, which may
                    // throw into the catch below.
                    m->SetFloat(key, v.get<float>());
                } else if (v.is_string() && !v.get<std::string>().empty() &&
                           v.get<std::string>()[0] != '#') {
                    std::string error;
                    auto tex = Materials::LoadTexture(v.get<std::string>(), &error);
                    if (tex) {
                        m->SetTexture(key, std::move(tex));
                    } else {
                        report(key, error);
                    }
                } else {
                    m->SetColor(key, v.get<Color>());
                }
            } else {
                report(key, "unknown key (properties start with '_')");
            }
        } catch (const std::exception& e) {
            report(key, e.what());
        }
    }
    return m;
}

namespace Materials {
namespace {
// The transparent comparator std::less<> lets find take a string_view without building a string
// first.
struct Cache {
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>> textures;
};
Cache& C() {
    static Cache c;
    return c;
}
}  // namespace

// Callers share the cached object, so a change made through one pointer shows for all; copy the
// material to vary it. Read and parse failures return null and are not cached, so a later call
// tries again.
std::shared_ptr<Material> Load(std::string_view path, std::string* error) {
    auto& cache = C().materials;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    std::string err;
    auto text = Resources::LoadText(path, &err);
    if (!text) {
        if (error)
            *error = err;
        return nullptr;
    }
    auto doc = ParseJson(*text, &err);
    if (!doc) {
        if (error)
            *error = std::string(path) + ".json: " + err;
        return nullptr;
    }
    std::vector<std::string> errors;
    auto m = Material::FromJson(*doc, std::string(path) + ".json", &errors);
    if (m->name.empty())
        m->name = std::string(path);
    // Bad keys still yield a usable material, so a set error does not imply a null result. Only
    // the first message is passed on, and a later cache hit leaves error untouched.
    if (!errors.empty() && error)
        *error = errors.front();
    cache.emplace(std::string(path), m);
    return m;
}

// Failures are not cached here either, so a missing image is looked up again on the next call.
std::shared_ptr<const Bitmap> LoadTexture(std::string_view path, std::string* error) {
    auto& cache = C().textures;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    std::string err;
    auto file = Resources::SpritePath(path, &err);
    if (!file) {
        if (error)
            *error = err;
        return nullptr;
    }
    auto bitmap = LoadBitmap(*file, &err);
    if (!bitmap) {
        if (error)
            *error = err;
        return nullptr;
    }
    auto shared = std::make_shared<const Bitmap>(std::move(*bitmap));
    cache.emplace(std::string(path), shared);
    return shared;
}

// One instance for the whole process, held outside the cache, so ClearCache does not replace it.
std::shared_ptr<Material> Default() {
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default";
        return d;
    }();
    return m;
}

// Drops only the cache's own references. Materials and bitmaps held elsewhere live on, but the
// next load of the same path makes a separate object.
void ClearCache() {
    C().materials.clear();
    C().textures.clear();
}

}  // namespace Materials

}  // namespace Engine
