// The match's own objects (templates/Match): footprints, the camera rig, the cage a caught
// survivor waits in, and the rings under the characters.
#include "tools/templategen/TemplateKit.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Templates {
namespace {

constexpr double kPi = std::numbers::pi;

Json Cage() {
    List parts;
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * kPi * k / 12;
        parts.push_back(
            Part("Bar", "Cylinder", "#4A4E57",
                 {.pos = {Round(0.9 * std::sin(a), 4), 1.2, Round(0.9 * std::cos(a), 4)},
                  .scale = {0.07, 1.2, 0.07}}));
    }
    parts.push_back(
        Part("Top", "Cylinder", "#3A3D44", {.pos = {0, 2.45, 0}, .scale = {2.0, 0.06, 2.0}}));
    parts.push_back(
        Part("Bottom", "Cylinder", "#3A3D44", {.pos = {0, 0.03, 0}, .scale = {2.0, 0.03, 2.0}}));
    parts.push_back(Part("Hook", "Cylinder", "#3A3D44",
                         {.pos = {0, 2.7, 0}, .scale = {0.25, 0.03, 0.25}, .rot = {90, 0, 0}}));
    return {{"name", "Cage"}, {"children", parts}};
}

// A shoe print: sole and heel. The match lays it with rotation (90, yaw, roll), so the parts are
// turned to lie flat under that.
Json Foot() {
    const Json print = {{"shader", "Unlit"}, {"blend", "Alpha"}, {"_Color", "#FFFFFFFF"}};
    return {
        {"name", "Foot"},
        {"components", Json::array({{{"type", "FootComp"}}})},
        {"children",
         Json::array({Group("Print", {.rot = {-90, 0, 0},
                                      .children = {Part("Sole", "Disc", "#FFFFFF",
                                                        {.pos = {0, 0, 0.06},
                                                         .scale = {0.17, 1, 0.26},
                                                         .outline = false,
                                                         .extra = {{"material", print}}}),
                                                   Part("Heel", "Disc", "#FFFFFF",
                                                        {.pos = {0, 0, -0.15},
                                                         .scale = {0.13, 1, 0.13},
                                                         .outline = false,
                                                         .extra = {{"material", print}}})}})})}};
}

// The match camera: high and well back, so the player sees the room he is in and the next
// door, with the character below the middle of the screen and the way ahead above him. It is
// the scene's main camera while the match lasts (world-space UI and shadows follow it).
Json CameraRig() {
    return {{"name", "GameCamera"},
            {"tag", "MainCamera"},
            {"components", Json::array({{{"type", "Camera"},
                                         {"fieldOfView", 55},
                                         {"nearClipPlane", 0.3},
                                         {"farClipPlane", 200}},
                                        {{"type", "CameraTopDown"},
                                         {"offsetPos", {0, 15, -8.1}},
                                         {"pitch", 58},
                                         {"followSharpness", 6.32}}})}};
}

// A flat ring under a character; the hitman's has a circle of dashes that spins on the ground.
Json Ring(const std::string& name, const std::string& base, const std::string& dash = "") {
    List children = {Part(
        "Base", "Disc", base,
        {.scale = {0.6, 1, 0.6}, .outline = false, .extra = {{"material", Unlit(base, "Alpha")}}})};
    if (dash.empty())
        return {{"name", name}, {"children", children}};
    List dashes;
    for (int k = 0; k < 10; ++k) {
        const double a = 2 * kPi * k / 10;
        dashes.push_back(
            Part("Dash", "Cube", dash,
                 {.pos = {Round(0.36 * std::cos(a), 4), Round(0.36 * std::sin(a), 4), 0},
                  .scale = {0.05, 0.12, 0.01},
                  .rot = {0, 0, Round(a * (180.0 / kPi), 2)},
                  .outline = false,
                  .extra = {{"material", Unlit(dash, "Additive")}}}));
    }
    // Lying flat: its local z axis points up, so spinning about z turns it on the ground.
    children.push_back(
        Group("CircleS", {.pos = {0, 0.01, 0}, .rot = {90, 0, 0}, .children = dashes}));
    return {{"name", name},
            {"children", children},
            {"components", Json::array({{{"type", "HitmanCircleComp"}, {"circleS", "CircleS"}}})}};
}

void Write(const std::filesystem::path& assets) {
    Save(assets, "templates/Match", "Foot", Foot());
    Save(assets, "templates/Match", "CameraRig", CameraRig());
    Save(assets, "templates/Match", "Cage", Cage());
    Save(assets, "templates/Match", "HitmanCircle", Ring("HitmanCircle", "#FF3B3050", "#FF6A5E"));
    Save(assets, "templates/Match", "SurvivorCircle1", Ring("SurvivorCircle1", "#3FA9FF50"));
    Save(assets, "templates/Match", "SurvivorCircle2", Ring("SurvivorCircle2", "#4CFF7A70"));
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Match", &Write);

}  // namespace
}  // namespace Templates
