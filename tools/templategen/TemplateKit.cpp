/*
 * Turns option structs into JSON objects and writes the finished tree to disk. Trees grow from the
 * leaves up, since Part and Group take children that are already built. Optional fields are
 * written only when they differ from the default, which keeps the templates short. Unlit supplies
 * a material that reaches a Part through its extra fields.
 */
#include "tools/templategen/TemplateKit.h"

#include <cstdio>
#include <cstdlib>

namespace Templates {

Json Part(const std::string& name, const std::string& mesh, const std::string& color,
          const PartOpts& o) {
    Json renderer = {{"type", "MeshRenderer"}, {"mesh", mesh}};
    if (!o.extra.contains("material"))
        renderer["color"] = color;
    if (o.outline)
        renderer["outline"] = true;
    // Copied last, so an extra field replaces one of the same name set above, even mesh or
    // outline.
    for (const auto& [key, value] : o.extra.items())
        renderer[key] = value;
    Json part = {{"name", name},
                 {"position", o.pos},
                 {"scale", o.scale},
                 {"components", Json::array({renderer})}};
    // Null means no rotation was given; an explicit {0, 0, 0} is still written.
    if (!o.rot.is_null())
        part["rotation"] = o.rot;
    if (!o.children.empty())
        part["children"] = o.children;
    if (!o.active)
        part["active"] = false;
    return part;
}

Json Group(const std::string& name, const GroupOpts& o) {
    Json group = {{"name", name}, {"position", o.pos}};
    if (!o.rot.is_null())
        group["rotation"] = o.rot;
    if (!o.scale.is_null())
        group["scale"] = o.scale;
    if (!o.components.empty())
        group["components"] = o.components;
    if (!o.children.empty())
        group["children"] = o.children;
    if (!o.active)
        group["active"] = false;
    return group;
}

Json Particles(const Json& fields) {
    Json p = {{"type", "ParticleSystem"}};
    for (const auto& [key, value] : fields.items())
        p[key] = value;
    return p;
}

Json Unlit(const std::string& color, const std::string& blend) {
    Json m = {{"shader", "Unlit"}};
    if (!blend.empty())
        m["blend"] = blend;
    m["_Color"] = color;
    return m;
}

double Round(double v, int digits) {
    // The printed number must fit in 63 characters. Parsing the text back gives the double nearest
    // to the decimal: 0.44999999999999996 with 4 digits becomes "0.4500", then 0.45.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return std::strtod(text, nullptr);
}

void Save(const std::filesystem::path& assets, std::string_view folder, std::string_view name,
          const Json& value) {
    Gen::WriteJson(assets / folder / (std::string(name) + ".json"), value);
}

}  // namespace Templates
