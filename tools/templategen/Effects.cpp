// The particle effects (templates/Effects): cure, death, dizziness, damage, speed-up, box
// trigger, the hitmen's transformations and the joker's burst.
#include "tools/templategen/TemplateKit.h"

#include <string>

namespace Templates {
namespace {

// Components comes from a List, so it is a JSON array even with a single system in it. An effect
// has no child objects: several systems sit side by side as components of the one root at the
// origin, and children is written as an explicit empty array rather than null.
Json Effect(const std::string& name, const List& systems) {
    return {{"name", name},
            {"position", {0, 0, 0}},
            {"components", systems},
            {"children", Json::array()}};
}

// The brace lists rely on how the JSON library reads them: a list made up wholly of two-element
// entries led by a string becomes an object, so {"shape", "Star"} is a field, while {0.6, 1.0}
// starts with a number and stays an array. One entry with a third element would turn the whole
// field list into an array, and Particles would then copy its entries under the keys "0", "1" and
// so on. The lifetime, speed and size pairs put the smaller number first; equal numbers leave no
// spread.
void Write(const std::filesystem::path& assets) {
    // The name serves twice: save("sp_cure", ...) writes templates/Effects/sp_cure.json, and the
    // root object inside is also called sp_cure. Extra components are appended behind the particle
    // systems, so the systems keep the first places in the array. Capturing assets by reference is
    // fine because save is used only while Write runs.
    const auto save = [&](const std::string& name, const List& systems, const List& extra = {}) {
        Json e = Effect(name, systems);
        for (const Json& c : extra)
            e["components"].push_back(c);
        Save(assets, "templates/Effects", name, e);
    };
    // A system here sets either loop or duration, not both. With loop the data holds no end, so an
    // effect that should finish by itself needs the duration form, as in sp_die.
    save("sp_cure", {Particles({{"shape", "Star"},
                                {"burst", 4},
                                {"rate", 10},
                                {"loop", true},
                                {"lifetime", {0.6, 1.0}},
                                {"speed", {0.4, 0.9}},
                                {"size", {0.15, 0.25}},
                                {"endSize", 0.6},
                                {"spread", 25},
                                {"color", "#6CFF8A"},
                                {"color2", "#C8FFB0"},
                                {"additive", true}})});
    // The grey smoke leaves additive out. Additive blending only adds light, so grey puffs would
    // brighten the scene behind them instead of covering it.
    save("sp_die", {Particles({{"shape", "Puff"},
                               {"burst", 18},
                               {"duration", 0.5},
                               {"lifetime", {0.6, 1.1}},
                               {"speed", {0.8, 2.0}},
                               {"size", {0.4, 0.7}},
                               {"endSize", 1.8},
                               {"drag", 1.5},
                               {"color", "#9A9AA5"},
                               {"color2", "#D6D6DE"}})});
    // Both speeds are 0, so the stars' movement has to come from radius and orbit, which no other
    // effect here sets. Giving them a speed as well would mix a drift into the circling.
    save("sp_dizziness", {Particles({{"shape", "Star"},
                                     {"burst", 5},
                                     {"rate", 3},
                                     {"loop", true},
                                     {"lifetime", {1.2, 1.6}},
                                     {"speed", {0, 0}},
                                     {"size", {0.18, 0.24}},
                                     {"endSize", 1.0},
                                     {"radius", 0.4},
                                     {"orbit", 240},
                                     {"color", "#FFE45C"},
                                     {"color2", "#FFF7B0"},
                                     {"endAlpha", 0.6}})});
    // There is a burst but no rate, and duration plus the longest lifetime bounds the effect: 0.3
    // + 0.5 = 0.8.
    save("sp_damage", {Particles({{"shape", "Star"},
                                  {"burst", 10},
                                  {"duration", 0.3},
                                  {"lifetime", {0.3, 0.5}},
                                  {"speed", {2, 4}},
                                  {"size", {0.2, 0.35}},
                                  {"endSize", 0.4},
                                  {"color", "#FF3B30"},
                                  {"color2", "#FFB199"},
                                  {"additive", true}})});
    // The speed-up puff also carries the component that returns it to its pool.
    save("sp_speedUp",
         {Particles({{"shape", "Puff"},
                     {"burst", 6},
                     {"duration", 0.6},
                     {"align", "Ground"},
                     {"lifetime", {0.4, 0.8}},
                     {"speed", {0.2, 0.6}},
                     {"size", {0.25, 0.4}},
                     {"endSize", 1.4},
                     {"color", "#6FE7FF"},
                     {"color2", "#FFFFFF"},
                     {"additive", true}})},
         {{{"type", "SpeedUpComp"}}});
    // Rate times lifetime tells how many stars stay alive once the opening 14 are gone: from 6 x
    // 0.6 to 6 x 1.0, so about 4 to 6. Raising either field makes the lasting effect denser.
    save("sp_triggerBox", {Particles({{"shape", "Star"},
                                      {"burst", 14},
                                      {"rate", 6},
                                      {"loop", true},
                                      {"lifetime", {0.6, 1.0}},
                                      {"speed", {1, 2}},
                                      {"size", {0.15, 0.3}},
                                      {"endSize", 0.5},
                                      {"spread", 40},
                                      {"gravity", 2},
                                      {"color", "#FFD84A"},
                                      {"color2", "#FFFFFF"},
                                      {"additive", true}})});
    // The smoke and the rings are separate systems because they blend differently. A colour as
    // dark as #2A1140 would hardly show if it were added to the background, so only the ring is
    // additive. The smoke also has a rate, so it goes on emitting after its burst of 30 until its
    // duration of 1.2 is over.
    save("sp_change", {Particles({{"shape", "Puff"},
                                  {"burst", 30},
                                  {"duration", 1.2},
                                  {"rate", 10},
                                  {"lifetime", {0.8, 1.4}},
                                  {"speed", {1, 2.5}},
                                  {"size", {0.6, 1.0}},
                                  {"endSize", 2.4},
                                  {"drag", 1.2},
                                  {"color", "#7B3FD9"},
                                  {"color2", "#2A1140"}}),
                       Particles({{"shape", "Ring"},
                                  {"align", "Ground"},
                                  {"burst", 2},
                                  {"duration", 1.0},
                                  {"lifetime", {0.8, 1.0}},
                                  {"speed", {0, 0}},
                                  {"size", {1.0, 1.2}},
                                  {"endSize", 5},
                                  {"color", "#C08CFF"},
                                  {"additive", true}})});
    // The ring has no speed and a size pair of two equal numbers, so its spread over the ground
    // comes from endSize alone. Both systems use duration 0.2; change them together to keep the
    // ring and the sparks in step.
    save("sp_flash", {Particles({{"shape", "Ring"},
                                 {"align", "Ground"},
                                 {"burst", 1},
                                 {"duration", 0.2},
                                 {"lifetime", {0.4, 0.5}},
                                 {"speed", {0, 0}},
                                 {"size", {0.8, 0.8}},
                                 {"endSize", 4},
                                 {"color", "#E9D6FF"},
                                 {"additive", true}}),
                      Particles({{"shape", "Star"},
                                 {"burst", 12},
                                 {"duration", 0.2},
                                 {"lifetime", {0.3, 0.5}},
                                 {"speed", {2, 4}},
                                 {"size", {0.2, 0.3}},
                                 {"endSize", 0.3},
                                 {"color", "#FFFFFF"},
                                 {"color2", "#B86CFF"},
                                 {"additive", true}})});
    // Neither system is additive, so the four colours keep their hue where particles overlap
    // instead of summing towards white. Drag is set on the puffs and gravity on the stars, which
    // makes the two layers part after a common start.
    save("sp_xiaochou", {Particles({{"shape", "Puff"},
                                    {"burst", 24},
                                    {"duration", 0.5},
                                    {"lifetime", {0.6, 1.2}},
                                    {"speed", {1.5, 3}},
                                    {"size", {0.4, 0.7}},
                                    {"endSize", 1.6},
                                    {"drag", 1.5},
                                    {"color", "#FF4FA3"},
                                    {"color2", "#FFE45C"}}),
                         Particles({{"shape", "Star"},
                                    {"burst", 16},
                                    {"duration", 0.5},
                                    {"lifetime", {0.8, 1.2}},
                                    {"speed", {2, 4}},
                                    {"size", {0.15, 0.25}},
                                    {"endSize", 0.5},
                                    {"gravity", 3},
                                    {"color", "#2FB36B"},
                                    {"color2", "#38E1FF"}})});
}

// Initialising this constant hands Write to the generator before main calls Gen::Run; main itself
// names no step. Nothing reads the value, hence maybe_unused, but deleting the line would drop the
// effects from the output.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Effects", &Write);

}  // namespace
}  // namespace Templates
