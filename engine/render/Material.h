#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace Engine {

// How a surface looks: a shading model, a blend mode and named properties. The renderer reads
//   "_Color"    base colour (rgb) and opacity (a); multiplies the texture
//   "_Emission" light the surface gives off (rgb), added after lighting
//   "_MainTex"  the base texture; "_MainTex_ST" its tiling (x, y) and offset (z, w)
// Any other name can be stored and read back, so game code may keep its own values here.
//
// Materials are shared: every renderer that names "materials/Wall" draws with the same one, so
// changing its colour recolours every wall. MeshRenderer::material() gives a renderer its own
// copy first (for fades of one object).
class Material {
public:
    enum class Shader : std::uint8_t {
        Lit,    // directional light and sky/ground ambient, flat-shaded facets
        Unlit,  // colour, texture and emission only (effects, the view cone)
    };
    enum class Blend : std::uint8_t {
        Auto,  // opaque while "_Color" alpha is 1, alpha-blended while it fades
        Opaque,
        Alpha,     // always blended, depth not written
        Additive,  // glows: adds colour × alpha
    };

    Material();
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::string name;
    Shader shader = Shader::Lit;
    Blend blend = Blend::Auto;
    // Draw order among blended surfaces at the same distance; higher draws later.
    int sortingOrder = 0;

    bool HasProperty(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    // The colour or vector stored under `name`, else `fallback`.
    Color GetColor(std::string_view name, const Color& fallback = Color::Black()) const;
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name, const Vector4& fallback = Vector4(0)) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetTexture(std::string_view name, std::shared_ptr<const Bitmap> texture);
    const Bitmap* GetTexture(std::string_view name) const;
    std::shared_ptr<const Bitmap> GetTextureShared(std::string_view name) const;

    Color color() const { return GetColor("_Color", Color::White()); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    bool transparent() const;

    // Changes whenever a property or setting changes; bumped by every setter.
    std::uint32_t version() const { return version_; }

    // Reads {"shader": "Lit" | "Unlit", "blend": "Auto" | "Opaque" | "Alpha" | "Additive",
    // "sortingOrder": 0, "_Color": "#RRGGBB(AA)" or [r, g, b(, a)], "_Emission": ...,
    // "_MainTex": "sprite/path", "_AnyFloat": 0.5}. Bad entries are reported in `errors` (one
    // line each, naming `where` and the key) and skipped; the rest still applies.
    static std::shared_ptr<Material> FromJson(const Json& json, std::string_view where,
                                              std::vector<std::string>* errors = nullptr);

private:
    struct Property {
        std::string name;
        enum class Kind : std::uint8_t { Vector, Float, Texture } kind = Kind::Vector;
        Vector4 value{0};
        std::shared_ptr<const Bitmap> texture;
    };
    Property* Find(std::string_view name);
    const Property* Find(std::string_view name) const;
    Property& Slot(std::string_view name, Property::Kind kind);
    std::vector<Property> properties_;
    std::uint32_t version_ = 1;
};

// Shared materials and textures from the asset folder, loaded once and cached by path.
namespace Materials {
// "materials/Wall" reads assets/materials/Wall.json. Null (and an error naming the file and
// key) when it cannot be read.
std::shared_ptr<Material> Load(std::string_view path, std::string* error = nullptr);
// A sprite image ("UI/Foot/foot1" -> assets/UI/Foot/foot1.png) as a texture.
std::shared_ptr<const Bitmap> LoadTexture(std::string_view path, std::string* error = nullptr);
// The plain white material used when a renderer names none.
std::shared_ptr<Material> Default();
void ClearCache();
}  // namespace Materials

}  // namespace Engine
