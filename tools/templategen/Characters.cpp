// The six survivors and six hitmen (templates/Characters) and their showcase models for the
// menus (UI/UIMod). The match code looks up the children named "Model", "Scan", "Cylinder",
// "GuideArrow", "weapon", "Cylinder021/sp_gunShotStar" and "sp_target".
#include "tools/templategen/TemplateKit.h"

#include <map>
#include <string>

namespace Templates {
namespace {

const std::string kSkin = "#F2C9A0";
const std::string kDark = "#2B2B33";

// One animation state of an Animator. Entries that leave out next keep it null, and StateJson then
// writes no "next" key.
struct State {
    const char* name;
    double length;
    bool loop;
    const char* next = nullptr;
};

// Idle has to be in this list and in the hitmen's: Animator names it as the default whatever it is
// given, and ShakeHand names it as its next state.
const std::vector<State> kSurvivorStates = {{"Idle", 1.6, true},
                                            {"Run", 0.6, true},
                                            {"GetDamage", 0.4, false},
                                            {"Die", 0.8, false},
                                            {"CureLoop", 1.0, true},
                                            {"Win", 1.2, true},
                                            {"Climb", 1.1, false},
                                            {"SlideDown", 1.5, false},
                                            {"GetUp", 1.5, false},
                                            {"shoot", 0.6, false},
                                            {"ShakeHand", 1.2, false, "Idle"}};
const std::vector<State> kHitmanStates = {
    {"Idle", 1.6, true},         {"Run", 0.7, true},
    {"Change", 1.5, false},      {"Attack", 1.1, false},
    {"ShowOff", 2.0, true},      {"FailAngry", 1.5, true},
    {"SlideDown", 1.5, false},   {"GetUp", 1.5, false},
    {"GetDizziness", 1.0, true}, {"ShakeHand", 1.2, false, "Idle"}};

Json StateJson(const State& s) {
    Json j = {{"name", s.name}, {"length", s.length}, {"loop", s.loop}};
    if (s.next)
        j["next"] = s.next;
    return j;
}

Json Animator(const std::vector<State>& states) {
    Json list = Json::array();
    for (const State& s : states)
        list.push_back(StateJson(s));
    return {{"type", "Animator"}, {"states", list}, {"default", "Idle"}};
}

// The bots' view radius in debug builds; scaled to (r, 0.02, r) by the character.
Json DebugDisc() {
    // Lies 0.02 above the ground, under the view cone's 0.05, so the two flat surfaces do not
    // share a height. It starts inactive; Character adds it to survivors and hitmen alike.
    return Part("Cylinder", "Cylinder", "#FFFFFF30",
                {.pos = {0, 0.02, 0},
                 .outline = false,
                 .active = false,
                 .extra = {{"material", Unlit("#FFFFFF30", "Alpha")}}});
}

Json GuideArrow(double height) {
    // height is where the tip sits; the shaft is 0.3 above it and the cone is turned over by 180
    // degrees, so the arrow points down at the character. It starts inactive, and its Unlit
    // materials come in through extra.
    return Group("GuideArrow", {.pos = {0, height, 0},
                                .children = {Part("Tip", "Cone", "#FFD21F",
                                                  {.pos = {0, 0, 0},
                                                   .scale = {0.35, 0.4, 0.35},
                                                   .rot = {180, 0, 0},
                                                   .extra = {{"material", Unlit("#FFD21F")}}}),
                                             Part("Shaft", "Cube", "#FFD21F",
                                                  {.pos = {0, 0.3, 0},
                                                   .scale = {0.12, 0.35, 0.12},
                                                   .extra = {{"material", Unlit("#FFD21F")}}})},
                                .active = false});
}

// What shows of a character hidden behind a wall: survivors in blue, hitmen in red.
const std::string kSurvivorSilhouette = "#4FC3FFB0";
const std::string kHitmanSilhouette = "#FF4A3DB0";

// Gives every mesh of a model the silhouette colour (the renderer shows it for the lit, opaque
// ones only).
void AddSilhouette(Json& node, const std::string& color) {
    // Checks with contains first because indexing a mutable Json with a missing key would insert
    // it as null, and that would end up in the saved template.
    if (node.contains("components"))
        for (Json& c : node["components"])
            if (c["type"] == "MeshRenderer")
                c["silhouetteColor"] = color;
    if (node.contains("children"))
        for (Json& child : node["children"])
            AddSilhouette(child, color);
}

// Builds a full match template: the root holds body, collider and agent, and the children are the
// model, the debug disc, the guide arrow and then extra. The name does more than label: a prefix
// of "Hitman" selects the red silhouette, and anything else gets the blue one. Pass parts of the
// figure in model and helpers in extra, since AddSilhouette and Showcase work on the model alone.
Json Character(const std::string& name, double radius, double height, double speed,
               const std::vector<State>& states, const List& model, const List& extra = {}) {
    // The Animator goes in as the first component because Showcase adds its state to
    // components[0].
    Json body = Group("Model", {.components = {Animator(states)}, .children = model});
    // Has to run before body is copied into children; a later call would colour the local copy and
    // leave the template unchanged. The disc, the arrow and extra are added afterwards and so stay
    // free of the silhouette colour.
    AddSilhouette(body, name.starts_with("Hitman") ? kHitmanSilhouette : kSurvivorSilhouette);
    // The arrow floats 0.7 above the character's height: 1.6 puts it at 2.3.
    List children = {body, DebugDisc(), GuideArrow(height + 0.7)};
    children.insert(children.end(), extra.begin(), extra.end());
    // The root's origin is at the feet: centring the capsule at half its height puts its lower end
    // at y 0, for example 0.8 for a height of 1.6. Collider and agent take the same radius and
    // height, so path finding and physics agree on the character's size.
    return {{"name", name},
            {"components",
             {{{"type", "Rigidbody"}, {"mass", 1}, {"freezeRotation", true}, {"drag", 2}},
              {{"type", "CapsuleCollider"},
               {"radius", radius},
               {"height", height},
               {"center", {0, height / 2, 0}}},
              {{"type", "NavMeshAgent"},
               {"speed", speed},
               {"radius", radius},
               {"height", height},
               {"angularSpeed", 720},
               {"stoppingDistance", 0.1}}}},
            {"children", children}};
}

// A round head with two dark eyes, scaled with its size.
Json Head(double y, double size = 0.5, const std::string& color = kSkin) {
    // The eyes are children, so their numbers are relative to the head's scale. Dividing e by size
    // cancels it out, which leaves 0.24 by 0.24 by 0.12 for any head; the spacing does change,
    // from 0.1 either side at size 0.5 to 0.12 at 0.6. The positive z puts the face at the front.
    const double e = size * 0.12;
    List eyes;
    for (double x : {-0.1, 0.1})
        eyes.push_back(Part("Eye", "Sphere", kDark,
                            {.pos = {x * size / 0.5, 0.05, 0.45},
                             .scale = {e / size * 2, e / size * 2, e / size},
                             .outline = false}));
    return Part("Head", "Sphere", color,
                {.pos = {0, y, 0}, .scale = {size, size, size}, .children = eyes});
}

// Returns the six templates by name. Write uses the key as the file name, while Character stores
// its first argument in the tree, so the two strings must stay equal. Positions are in the
// character's own space with y up from the feet; positive z is in front, as for the brim of the
// cap, and negative z behind, as for the parcel.
std::map<std::string, Json> Survivors() {
    std::map<std::string, Json> out;
    const auto& states = kSurvivorStates;
    // 1 Orange: the courier with a cap and a parcel on his back.
    out["Survivor1"] = Character(
        "Survivor1", 0.35, 1.6, 3.0, states,
        {Part("Body", "Capsule", "#FF8A2A", {.pos = {0, 0.65, 0}, .scale = {0.6, 0.45, 0.6}}),
         Head(1.35),
         Part("Cap", "Cylinder", "#2F6FD6", {.pos = {0, 1.57, 0}, .scale = {0.52, 0.05, 0.52}}),
         Part("Brim", "Cube", "#2F6FD6", {.pos = {0, 1.54, 0.25}, .scale = {0.32, 0.04, 0.22}}),
         Part("Parcel", "Cube", "#A8743F", {.pos = {0, 0.8, -0.38}, .scale = {0.42, 0.36, 0.24}})});
    // 2 Sprout: the small kid with a big head and a sprout on top.
    out["Survivor2"] = Character(
        "Survivor2", 0.3, 1.3, 3.0, states,
        {Part("Body", "Capsule", "#7BD35B", {.pos = {0, 0.5, 0}, .scale = {0.5, 0.33, 0.5}}),
         Head(1.08, 0.6),
         Part("Stem", "Cylinder", "#3F9B2F", {.pos = {0, 1.45, 0}, .scale = {0.05, 0.1, 0.05}}),
         Part("LeafL", "Sphere", "#4CC23A",
              {.pos = {-0.1, 1.56, 0}, .scale = {0.22, 0.05, 0.12}, .rot = {0, 0, 20}}),
         Part("LeafR", "Sphere", "#4CC23A",
              {.pos = {0.1, 1.56, 0}, .scale = {0.22, 0.05, 0.12}, .rot = {0, 0, -20}})});
    // 3 Ranger: ranger hat and the stun gun in the right hand.
    const Json gunStar =
        Group("sp_gunShotStar", {.pos = {-0.25, 0, 0.12},
                                 .rot = {0, -90, 0},
                                 .components = {Particles({{"shape", "Star"},
                                                           {"burst", 8},
                                                           {"duration", 0.3},
                                                           {"lifetime", {0.2, 0.35}},
                                                           {"speed", {1.5, 3}},
                                                           {"size", {0.15, 0.25}},
                                                           {"endSize", 0.5},
                                                           {"spread", 35},
                                                           {"color", "#FFF3A0"},
                                                           {"color2", "#FFB020"},
                                                           {"additive", true},
                                                           {"playOnAwake", false}})},
                                 .active = false});
    // The star has to stay a child of Cylinder021 for the match code's path to resolve. The gun is
    // turned 90 degrees about y, so its barrel runs along local x with the muzzle on the negative
    // side; the star sits beyond it at -0.25 and turns back by -90 to face the way the character
    // does. It starts inactive with playOnAwake off, so loading the template sets off no burst.
    out["Survivor3"] = Character(
        "Survivor3", 0.35, 1.65, 3.0, states,
        {Part("Body", "Capsule", "#B58B4C", {.pos = {0, 0.68, 0}, .scale = {0.6, 0.47, 0.6}}),
         Head(1.4),
         Part("Brim", "Cylinder", "#6B4A22", {.pos = {0, 1.6, 0}, .scale = {0.85, 0.02, 0.85}}),
         Part("Crown", "Cylinder", "#6B4A22", {.pos = {0, 1.7, 0}, .scale = {0.45, 0.1, 0.45}}),
         Group("Cylinder021",
               {.pos = {0.38, 0.85, 0.2},
                .rot = {0, 90, 0},
                .children = {
                    Part("Barrel", "Cylinder", "#3A3F47",
                         {.pos = {-0.1, 0, 0}, .scale = {0.09, 0.2, 0.09}, .rot = {0, 0, 90}}),
                    Part("Grip", "Cube", "#3A3F47",
                         {.pos = {0.05, -0.1, 0}, .scale = {0.08, 0.18, 0.08}}),
                    gunStar}})});
    // 4 Shield: stocky, with the round shield ("weapon") that takes the first hit.
    out["Survivor4"] = Character(
        "Survivor4", 0.42, 1.7, 3.0, states,
        {Part("Body", "Cube", "#5D7896", {.pos = {0, 0.75, 0}, .scale = {0.8, 0.9, 0.55}}),
         Head(1.48, 0.5),
         Part("weapon", "Cylinder", "#C9D2DC",
              {.pos = {0, 0.85, 0.36},
               .scale = {0.7, 0.04, 0.7},
               .rot = {90, 0, 0},
               .children = {Part("Boss", "Sphere", "#E8B931",
                                 {.pos = {0, 0.8, 0}, .scale = {0.3, 2.0, 0.3}})}})});
    // 5 Medic: white coat, nurse cap with a red cross and a kit at the hip.
    out["Survivor5"] = Character(
        "Survivor5", 0.35, 1.6, 3.0, states,
        {Part("Body", "Capsule", "#F4F7F6", {.pos = {0, 0.65, 0}, .scale = {0.58, 0.45, 0.58}}),
         Part("Sash", "Cube", "#33B5A5", {.pos = {0, 0.8, 0}, .scale = {0.62, 0.12, 0.62}}),
         Head(1.35),
         Part("NurseCap", "Cube", "#FFFFFF",
              {.pos = {0, 1.6, 0.05},
               .scale = {0.34, 0.12, 0.22},
               .children =
                   {Part("CrossV", "Cube", "#E23B3B",
                         {.pos = {0, 0, 0.52}, .scale = {0.15, 0.7, 0.05}, .outline = false}),
                    Part("CrossH", "Cube", "#E23B3B",
                         {.pos = {0, 0, 0.52}, .scale = {0.4, 0.25, 0.05}, .outline = false})}}),
         Part("Kit", "Cube", "#E23B3B", {.pos = {-0.36, 0.55, 0}, .scale = {0.14, 0.22, 0.3}})});
    // 6 Scout: slim and tall, goggles and an antenna.
    out["Survivor6"] = Character(
        "Survivor6", 0.32, 1.8, 3.0, states,
        {Part("Body", "Capsule", "#8E5BD6", {.pos = {0, 0.75, 0}, .scale = {0.5, 0.55, 0.5}}),
         Head(1.5, 0.46),
         Part("Goggles", "Cube", "#38E1FF", {.pos = {0, 1.55, 0.2}, .scale = {0.4, 0.1, 0.08}}),
         Part("Antenna", "Cylinder", "#444444",
              {.pos = {0.12, 1.85, 0}, .scale = {0.03, 0.15, 0.03}}),
         Part("Tip", "Sphere", "#FF4FA3", {.pos = {0.12, 2.02, 0}, .scale = {0.1, 0.1, 0.1}})});
    return out;
}

// The view cone: its mesh is made by the hitman; the material glows with "_Emission".
Json Scan() {
    // Spells out its renderer instead of using Part, which takes a mesh name, while this mesh does
    // not exist yet when the template is written.
    return Group("Scan", {.pos = {0, 0.05, 0},
                          .components = {{{"type", "MeshRenderer"},
                                          {"material",
                                           {{"shader", "Unlit"},
                                            {"blend", "Alpha"},
                                            {"_Color", "#00000080"},
                                            {"_Emission", "#40FF4980"},
                                            {"sortingOrder", -1}}}}}});
}

// Same scheme as Survivors, with the hitman states and speed 3.4 against 3.0. The hitmen also pass
// helpers as extra, which places them beside the model under the root, so they move with the
// character but carry no silhouette and do not reach the menu model.
std::map<std::string, Json> Hitmen() {
    std::map<std::string, Json> out;
    const auto& states = kHitmanStates;
    // Shared by five of the six; Hitman2 builds its own list because it also needs the target
    // marker.
    const List scan = {Scan()};
    // 1 Butcher: barrel chest, apron and cleaver.
    out["Hitman1"] = Character(
        "Hitman1", 0.5, 2.1, 3.4, states,
        {Part("Body", "Cube", "#8E3B2E", {.pos = {0, 0.95, 0}, .scale = {1.0, 1.1, 0.7}}),
         Part("Apron", "Cube", "#EDEDED", {.pos = {0, 0.8, 0.36}, .scale = {0.8, 0.9, 0.04}}),
         Head(1.85, 0.62),
         Part("Cleaver", "Cube", "#B8C0C8", {.pos = {0.6, 1.0, 0.3}, .scale = {0.06, 0.4, 0.32}})},
        scan);
    // 2 Phantom: a hooded cone of a cloak with glowing eyes, and the blink marker.
    const Json target = Group(
        "sp_target", {.pos = {0, 0, 5},
                      .children = {Part("Mark", "Disc", "#B86CFF",
                                        {.pos = {0, 0.05, 0},
                                         .scale = {1.2, 1, 1.2},
                                         .outline = false,
                                         .extra = {{"material", Unlit("#B86CFFC0", "Additive")}}}),
                                   Part("Pin", "Cone", "#B86CFF",
                                        {.pos = {0, 1.2, 0},
                                         .scale = {0.3, 0.5, 0.3},
                                         .rot = {180, 0, 0},
                                         .outline = false,
                                         .extra = {{"material", Unlit("#B86CFF")}}})},
                      .active = false});
    // The hood gets its own eyes instead of Head's: unlit, so they keep their colour whatever the
    // lighting. As children of the hood, which is scaled by 0.6, they sit 0.108 to either side of
    // its middle.
    List eyes;
    for (const auto& [name, x] : {std::pair{"EyeL", -0.18}, std::pair{"EyeR", 0.18}})
        eyes.push_back(Part(name, "Sphere", "#D8A6FF",
                            {.pos = {x, 0.05, 0.45},
                             .scale = {0.15, 0.1, 0.05},
                             .outline = false,
                             .extra = {{"material", Unlit("#D8A6FF")}}}));
    // The marker is handed over as extra, so sp_target is a direct child of the root and its z of
    // 5 counts from the character, in front of it. It starts inactive, and being outside the model
    // it is left out of the showcase.
    out["Hitman2"] =
        Character("Hitman2", 0.5, 2.2, 3.4, states,
                  {Part("Cloak", "Cone", "#2D2240", {.pos = {0, 0, 0}, .scale = {1.1, 1.9, 1.1}}),
                   Part("Hood", "Sphere", "#2D2240",
                        {.pos = {0, 1.85, 0}, .scale = {0.6, 0.6, 0.6}, .children = eyes})},
                  {Scan(), target});
    // 3 Joker: jester hat with two bells, white face and a red nose.
    out["Hitman3"] = Character(
        "Hitman3", 0.5, 2.1, 3.4, states,
        {Part("Body", "Capsule", "#6A2C91", {.pos = {0, 0.9, 0}, .scale = {0.85, 0.65, 0.85}}),
         Part("Collar", "Cylinder", "#2FB36B", {.pos = {0, 1.4, 0}, .scale = {0.9, 0.06, 0.9}}),
         Head(1.75, 0.6, "#FAFAFA"),
         Part("Nose", "Sphere", "#E0302C", {.pos = {0, 1.75, 0.3}, .scale = {0.14, 0.14, 0.14}}),
         Part("HatL", "Cone", "#2FB36B",
              {.pos = {-0.15, 1.98, 0}, .scale = {0.3, 0.55, 0.3}, .rot = {0, 0, 40}}),
         Part("HatR", "Cone", "#6A2C91",
              {.pos = {0.15, 1.98, 0}, .scale = {0.3, 0.55, 0.3}, .rot = {0, 0, -40}}),
         Part("BellL", "Sphere", "#FFD21F", {.pos = {-0.5, 2.3, 0}, .scale = {0.12, 0.12, 0.12}}),
         Part("BellR", "Sphere", "#FFD21F", {.pos = {0.5, 2.3, 0}, .scale = {0.12, 0.12, 0.12}})},
        scan);
    // 4 Shade: a slender dark figure with a long scarf.
    out["Hitman4"] = Character(
        "Hitman4", 0.45, 2.3, 3.4, states,
        {Part("Body", "Capsule", "#3B3F4A", {.pos = {0, 1.0, 0}, .scale = {0.65, 0.75, 0.65}}),
         Head(2.0, 0.52, "#5A5F6B"),
         Part("Scarf", "Cube", "#9C1F3A",
              {.pos = {0, 1.55, -0.2}, .scale = {0.3, 0.08, 0.9}, .rot = {-20, 0, 0}})},
        scan);
    // 5 Gale: leaning forward, with swept-back fins.
    out["Hitman5"] = Character(
        "Hitman5", 0.5, 2.0, 3.4, states,
        {Part("Body", "Capsule", "#1FB7C9",
              {.pos = {0, 0.9, 0}, .scale = {0.8, 0.6, 0.8}, .rot = {15, 0, 0}}),
         Head(1.75, 0.58),
         Part("FinL", "Cone", "#F2F2F2",
              {.pos = {-0.45, 1.2, -0.3}, .scale = {0.25, 0.7, 0.15}, .rot = {-70, 0, 30}}),
         Part("FinR", "Cone", "#F2F2F2",
              {.pos = {0.45, 1.2, -0.3}, .scale = {0.25, 0.7, 0.15}, .rot = {-70, 0, -30}}),
         Part("Band", "Cube", "#F2F2F2", {.pos = {0, 1.85, 0}, .scale = {0.62, 0.1, 0.62}})},
        scan);
    // 6 Hawk: brown plumage, orange beak and folded wings.
    out["Hitman6"] = Character(
        "Hitman6", 0.5, 2.1, 3.4, states,
        {Part("Body", "Capsule", "#7A4E2D", {.pos = {0, 0.9, 0}, .scale = {0.9, 0.65, 0.9}}),
         Head(1.8, 0.6, "#EDE3D1"),
         Part("Beak", "Cone", "#F39A1E",
              {.pos = {0, 1.75, 0.3}, .scale = {0.2, 0.35, 0.2}, .rot = {90, 0, 0}}),
         Part("WingL", "Cube", "#5C3A20",
              {.pos = {-0.55, 1.0, -0.05}, .scale = {0.12, 0.9, 0.6}, .rot = {0, 0, 12}}),
         Part("WingR", "Cube", "#5C3A20",
              {.pos = {0.55, 1.0, -0.05}, .scale = {0.12, 0.9, 0.6}, .rot = {0, 0, -12}})},
        scan);
    return out;
}

// The model alone, as the menus show it inside a model view ("UI/UIMod/<name>"), with the
// lose view's "fail" state and its idle motion; survivors also wave.
Json Showcase(const Json& character, bool survivor) {
    // Filled with a copy, so the additions below do not reach the character itself. Collider,
    // agent, disc, arrow and view cone stay behind, as they hang on the root and not on the model.
    Json model;
    // Character names this child; the two strings must agree, or model stays null and the menu
    // gets a tree without a figure.
    for (const Json& child : character["children"])
        if (child["name"] == "Model")
            model = child;
    model["name"] = character["name"];
    model["position"] = {0, 0, 0};
    // Index 0 is the Animator that Character puts first. Adding the state here keeps "fail" out of
    // the match templates.
    model["components"][0]["states"].push_back(StateJson({"fail", 1.5, true}));
    model["components"].push_back({{"type", "ProceduralMotion"}});
    if (survivor)
        model["components"].push_back({{"type", "SurvivorMod"}});
    return model;
}

// Saves each character twice, 24 files in all: the full template and the model cut out of it. Both
// come from the same tree, so a change to a figure shows up in the match and in the menus after
// one run. The flag tells Showcase which side it has, as it does not read the name.
void Write(const std::filesystem::path& assets) {
    for (const auto& [name, character] : Survivors()) {
        Save(assets, "templates/Characters", name, character);
        Save(assets, "UI/UIMod", name, Showcase(character, true));
    }
    for (const auto& [name, character] : Hitmen()) {
        Save(assets, "templates/Characters", name, character);
        Save(assets, "UI/UIMod", name, Showcase(character, false));
    }
}

// Static initialisation runs top to bottom within a file, so the colour strings and state tables
// above exist before Write is registered here. Keep this line below them.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Characters", &Write);

}  // namespace
}  // namespace Templates
