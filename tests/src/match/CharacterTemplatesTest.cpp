/*
 * Instantiates the character, effect, item and match templates and checks that the parts named
 * here are in place. Each test builds a CharWorld first, then makes objects with Tmpl and
 * Instantiate and looks up their children by exact path. Two tests also hold a LogCapture, so a
 * template that loads but logs an error or a warning fails as well. BodyColor and PartCount reduce
 * a character to a colour and a number, which the first test gathers in sets to see how far the
 * characters differ.
 */
#include <set>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include "CharacterTestWorld.h"

using namespace CharTest;

namespace {

// The colour of the first renderer named "Body" (or "Cloak") under the model: each character's
// main colour.
Color BodyColor(GameObject& go) {
    // Model/Body is tried first; Model/Cloak is used only when there is no such child or it has no
    // MeshRenderer.
    for (const char* name : {"Model/Body", "Model/Cloak"})
        if (Transform* t = go.transform().Find(name))
            if (auto* r = t->gameObject().GetComponent<MeshRenderer>())
                return r->material().color();
    // Two characters with neither part would both give this colour and merge into one entry of the
    // caller's set.
    return Color::Clear();
}

// Counts the mesh renderers under Model. The object must have that child, because the lookup is
// dereferenced directly.
int PartCount(GameObject& go) {
    std::vector<MeshRenderer*> parts;
    go.transform().Find("Model")->gameObject().GetComponentsInChildren(parts, true);
    return static_cast<int>(parts.size());
}

}  // namespace

TEST(CharacterTemplates, EveryCharacterLoadsCleanlyWithTheChildrenTheMatchLooksUp) {
    CharWorld w;
    // Created after the world, so the counts below concern the templates loaded here and not the
    // setup of the match.
    LogCapture log;
    // Red, green and blue are compared as exact floats and alpha is left out, so two characters
    // count as alike only when all three channels are equal.
    std::set<std::tuple<float, float, float>> colours;
    std::set<int> survivorShapes, hitmanShapes;
    for (int id = 1; id <= 6; ++id) {
        for (bool hitman : {false, true}) {
            std::string path = std::string("templates/Characters/") +
                               (hitman ? "Hitman" : "Survivor") + std::to_string(id);
            SCOPED_TRACE(path);
            GameObject* go = Instantiate(Tmpl(path));
            // An ASSERT, since everything below dereferences the object; the child checks are
            // EXPECTs so that one run can report several missing parts.
            ASSERT_NE(go, nullptr);
            for (const char* child : {"Model", "Cylinder", "GuideArrow"})
                EXPECT_NE(go->transform().Find(child), nullptr) << child;
            EXPECT_NE(go->GetComponent<NavMeshAgent>(), nullptr);
            EXPECT_NE(go->GetComponent<Rigidbody>(), nullptr);
            EXPECT_NE(go->GetComponent<CapsuleCollider>(), nullptr);
            EXPECT_NE(go->transform().Find("Model")->gameObject().GetComponent<Animator>(),
                      nullptr);
            // The arrow has to start switched off in the template itself; nothing in this test
            // hides it.
            EXPECT_FALSE(go->transform().Find("GuideArrow")->gameObject().activeSelf());
            if (hitman) {
                EXPECT_NE(go->transform().Find("Scan"), nullptr);
            }
            Color c = BodyColor(*go);
            colours.insert({c.r, c.g, c.b});
            (hitman ? hitmanShapes : survivorShapes).insert(PartCount(*go));
        }
    }
    // Six ids times two sides make 12; a single shared colour would leave 11 entries.
    EXPECT_EQ(colours.size(), 12u);  // every character has a colour of its own
    // The sets hold part counts, so some characters may share one: counts of 5, 6, 7, 8, 8 and 5
    // would still give four entries.
    EXPECT_GE(survivorShapes.size(), 4u);
    EXPECT_GE(hitmanShapes.size(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(CharacterTemplates, SkillPartsSitWhereTheSkillsFindThem) {
    CharWorld w;
    GameObject* ranger = Instantiate(Tmpl("templates/Characters/Survivor3"));
    // The whole path matters: renaming any node along it makes the lookup return null.
    Transform* flash = ranger->transform().Find("Model/Cylinder021/sp_gunShotStar");
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->gameObject().activeSelf());
    EXPECT_NE(flash->gameObject().GetComponent<ParticleSystem>(), nullptr);
    GameObject* shield = Instantiate(Tmpl("templates/Characters/Survivor4"));
    EXPECT_NE(shield->transform().Find("Model/weapon"), nullptr);
    GameObject* phantom = Instantiate(Tmpl("templates/Characters/Hitman2"));
    EXPECT_NE(phantom->transform().Find("sp_target"), nullptr);
}

TEST(CharacterTemplates, EffectsItemsAndMatchPiecesLoadCleanly) {
    CharWorld w;
    LogCapture log;
    // Each path is only instantiated here; the few parts that need more than a clean load are
    // checked after the loop.
    for (const char* path :
         {"templates/Effects/sp_cure", "templates/Effects/sp_die", "templates/Effects/sp_dizziness",
          "templates/Effects/sp_damage", "templates/Effects/sp_speedUp",
          "templates/Effects/sp_triggerBox", "templates/Effects/sp_change",
          "templates/Effects/sp_flash", "templates/Effects/sp_xiaochou", "templates/Items/Banana",
          "templates/Items/Shoes", "templates/Match/Foot", "templates/Match/CameraRig",
          "templates/Match/Cage", "templates/Match/HitmanCircle", "templates/Match/SurvivorCircle1",
          "templates/Match/SurvivorCircle2"}) {
        SCOPED_TRACE(path);
        GameObject* go = Instantiate(Tmpl(path));
        ASSERT_NE(go, nullptr);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Items are triggers the characters walk through.
    GameObject* banana = Instantiate(Tmpl("templates/Items/Banana"));
    // Must stop the test on null, because the next line reads a field of the collider.
    ASSERT_NE(banana->GetComponent<CircleCollider>(), nullptr);
    EXPECT_TRUE(banana->GetComponent<CircleCollider>()->isTrigger);
    // CharWorld hands this template and Foot to the controller's pools, so each must carry its
    // component from the start.
    EXPECT_NE(Instantiate(Tmpl("templates/Effects/sp_speedUp"))->GetComponent<SpeedUpComp>(),
              nullptr);
    EXPECT_NE(Instantiate(Tmpl("templates/Match/Foot"))->GetComponent<FootComp>(), nullptr);
}
