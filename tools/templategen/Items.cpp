// The pick-ups lying in a level (templates/Items): the banana peel and the winged shoes.
#include "tools/templategen/TemplateKit.h"

namespace Templates {
namespace {

// The disc is lifted 0.02 so that it does not flicker against a floor at height 0. Part ignores
// the colour argument here because extra brings a material; the Unlit colour is the one that
// counts, and its alpha of 0x40 is 64/255, about a quarter opaque.
Json Shadow() {
    return Part("Shadow", "Disc", "#00000040",
                {.pos = {0, 0.02, 0},
                 .scale = {0.6, 1, 0.6},
                 .outline = false,
                 .extra = {{"material", Unlit("#00000040", "Alpha")}}});
}

// Model and shadow are siblings, so turning or bobbing the model leaves the shadow flat on the
// ground. The trigger collider belongs to the root and does not follow the model either.
Json Item(const std::string& name, const Json& model) {
    return {{"name", name},
            {"components",
             Json::array({{{"type", "CircleCollider"}, {"isTrigger", true}, {"radius", 0.5}}})},
            {"children", Json::array({model, Shadow()})}};
}

// The sole is a child, so its numbers are multiplied by the shoe's scale: 0.35 x 0.12 gives a
// height of 0.042, and -0.5 x 0.12 puts it 0.06 below the shoe's centre.
Json Shoe(const std::string& side, const Json& pos) {
    return Part(
        "Shoe" + side, "Cube", "#E8413C",
        {.pos = pos,
         .scale = {0.16, 0.12, 0.34},
         .children = {Part("Sole" + side, "Cube", "#FFFFFF",
                           {.pos = {0, -0.5, 0}, .scale = {1.05, 0.35, 1.05}, .outline = false})}});
}

void Write(const std::filesystem::path& assets) {
    Save(
        assets, "templates/Items", "Banana",
        Item("banana",
             Group("Spin",
                   {.pos = {0, 0.35, 0},
                    .children = {
                        Part("Half1", "Capsule", "#FFE03D",
                             {.pos = {-0.08, 0, 0}, .scale = {0.14, 0.2, 0.14}, .rot = {0, 0, 35}}),
                        Part("Half2", "Capsule", "#FFE03D",
                             {.pos = {0.08, 0, 0}, .scale = {0.14, 0.2, 0.14}, .rot = {0, 0, -35}}),
                        Part("Stalk", "Cylinder", "#6B4A22",
                             {.pos = {0, 0.2, 0}, .scale = {0.04, 0.04, 0.04}})}})));
    // The right shoe stands 0.05 further along z than the left, so the pair looks mid-step.
    Save(assets, "templates/Items", "Shoes",
         Item("shoes",
              Group("Pair", {.pos = {0, 0.2, 0},
                             .children = {Shoe("L", {-0.13, 0, 0}), Shoe("R", {0.13, 0, 0.05}),
                                          Part("Wing", "Cone", "#FFFFFF",
                                               {.pos = {0, 0.15, -0.1},
                                                .scale = {0.12, 0.25, 0.06},
                                                .rot = {-60, 0, 0}})}})));
}

// The order in which different source files initialise such constants is not fixed, so this step
// must not depend on files written by another one.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Items", &Write);

}  // namespace
}  // namespace Templates
