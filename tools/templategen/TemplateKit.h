#pragma once
// Builders for the 3D templates (assets/templates/**.json): the game's art is low-poly shapes
// made of primitive meshes, so a template is a tree of Part()s and Group()s. Positions,
// rotations and scales are JSON numbers as written: {0, 0.65, 0} keeps 0 integral.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/Generator.h"

namespace Templates {

using Gen::Json;
using List = std::vector<Json>;

struct PartOpts {
    Json pos = {0, 0, 0};
    Json scale = {1, 1, 1};
    Json rot = nullptr;  // Euler degrees
    bool outline = true;
    List children{};
    bool active = true;
    Json extra = Json::object();  // more renderer fields; a "material" replaces the colour
};
// One primitive mesh ("Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Disc") in a colour.
Json Part(const std::string& name, const std::string& mesh, const std::string& color,
          const PartOpts& o = {});

struct GroupOpts {
    Json pos = {0, 0, 0};
    Json rot = nullptr;
    Json scale = nullptr;
    List components{};
    List children{};
    bool active = true;
};
// An object without a mesh of its own: a pivot, a holder of parts or of components.
Json Group(const std::string& name, const GroupOpts& o = {});

// A particle system with the given fields after its type.
Json Particles(const Json& fields);

// An unlit material in one colour, optionally blended ("Alpha", "Additive").
Json Unlit(const std::string& color, const std::string& blend = "");

// `v` correctly rounded to `digits` decimals (ties to even), as the nearest double, so a
// computed position prints as 0.2912 rather than 0.29120000000000001.
double Round(double v, int digits);

// Writes `value` as assets/<folder>/<name>.json.
void Save(const std::filesystem::path& assets, std::string_view folder, std::string_view name,
          const Json& value);

}  // namespace Templates
