/*
 * Checks the side of rendering that needs no graphics device: the geometry of built-in meshes,
 * material properties and their JSON loading, what registers with the RenderSystem, and particle
 * simulation. Tests that need objects build their own World and create the objects in it. The
 * resource root and the caches outlive a single test, so tests that point the root at a temporary
 * directory set it back to TOVU_TEST_ASSETS_DIR and clear the cache they filled. The particle
 * counts depend on the exact sequence of Simulate steps.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

using namespace Engine;

namespace {

// Expected bounds and facing for one built-in mesh. The closed flag decides how the inside vector
// is read: as a position within a solid, or as a direction for a flat shape.
struct PrimitiveCase {
    const char* name;
    Vector3 min, max;
    Vector3 inside;  // a point inside the solid, or the side the flat shape faces
    bool closed;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Every face must wind clockwise seen from outside (the outline and back-face culling rely on
// it), and the sizes must be the ones the content is built for.
TEST_P(Primitives, SizeAndWindingFaceOutwards) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.name);
    ASSERT_NE(mesh, nullptr);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(mesh->boundsMin()[k], c.min[k], 1e-4f) << c.name << " axis " << k;
        EXPECT_NEAR(mesh->boundsMax()[k], c.max[k], 1e-4f) << c.name << " axis " << k;
    }
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    ASSERT_EQ(t.size() % 3, 0u);
    ASSERT_FALSE(t.empty());
    ASSERT_EQ(mesh->normals().size(), v.size());
    ASSERT_EQ(mesh->uv().size(), v.size());
    for (std::size_t i = 0; i < t.size(); i += 3) {
        ASSERT_LT(t[i + 2], v.size());
        Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
        // For clockwise winding this cross product points at the viewer. Seen from -z with x right
        // and y up, (0,0,0), (0,1,0), (1,0,0) runs clockwise and gives (0, 0, -1).
        Vector3 n = glm::cross(b - a, d - a);
        // For a solid, outwards means from the inner point to the triangle's centre. The cone
        // needs a point above its base: measured from the origin, the base triangles would lie in
        // the same plane as the reference, their dot product would be 0 and the check below would
        // fail.
        Vector3 out = c.closed ? (a + b + d) / 3.0f - c.inside : c.inside;
        // Strictly greater than zero also rejects a triangle with no area, whose normal is the
        // zero vector.
        EXPECT_GT(glm::dot(n, out), 0) << c.name << " triangle " << i / 3;
    }
    // The flat shapes are wound for one side only, so they must carry the flag that keeps them
    // visible from behind.
    EXPECT_EQ(mesh->doubleSided, !c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    All, Primitives,
    ::testing::Values(
        PrimitiveCase{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},
        PrimitiveCase{"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},
        PrimitiveCase{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},
        PrimitiveCase{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, 0, 0}, true},
        PrimitiveCase{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, 0, 0}, true},
        PrimitiveCase{"Cone", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {0, 0.25f, 0}, true},
        PrimitiveCase{"Disc", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0, 1, 0}, false},
        PrimitiveCase{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, UnknownNameIsNull) {
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(Mesh, SettersBumpTheVersionAndOutlineNormalsAreShared) {
    auto cube = Mesh::Primitive("Cube");
    // The 24 face vertices meet at 8 corners; each corner has one averaged normal.
    for (std::size_t i = 0; i < cube->vertices().size(); ++i) {
        // The cube is centred on the origin, so the direction to a corner is also the average of
        // the three face normals meeting there. With separate face normals the dot product would
        // be about 0.577 instead of 1.
        Vector3 corner = Vec3::Normalized(cube->vertices()[i]);
        EXPECT_NEAR(glm::dot(cube->normals()[i], corner), 1.0f, 1e-4f);
    }
    Mesh m;
    std::uint32_t v0 = m.version();
    const Vector3 verts[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.SetVertices(verts, 3);
    EXPECT_GT(m.version(), v0);
    std::uint32_t v1 = m.version();
    const std::uint32_t tris[3] = {0, 1, 2};
    m.SetTriangles(tris, 3);
    EXPECT_GT(m.version(), v1);
    // A copy takes over the geometry but gets an id of its own, so the two can be told apart by
    // id.
    Mesh copy(m);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.vertices().size(), 3u);
}

TEST(Material, NamedPropertiesAndTransparency) {
    Material m;
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_Emission"));
    EXPECT_FALSE(m.transparent());
    m.SetColor("_Color", Color(1, 0, 0, 0.4f));
    EXPECT_TRUE(m.transparent());  // a fade in progress blends
    // An explicit blend mode overrides the alpha, which is still 0.4 here.
    m.blend = Material::Blend::Opaque;
    EXPECT_FALSE(m.transparent());
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7), 7);
    EXPECT_EQ(m.GetColor("_Missing", Color::Green()), Color::Green());
    auto tex = std::make_shared<Bitmap>();
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.GetTexture("_MainTex"), tex.get());
    // Read after the setters above, so that only the colour change below can account for the
    // increase.
    std::uint32_t before = m.version();
    m.SetColor(Color::White());
    EXPECT_GT(m.version(), before);
}

TEST(Material, JsonReportsBadKeysAndKeepsTheRest) {
    // Three entries are bad: the unknown blend value, the texture that does not exist and the key
    // "colour". Each must yield one error without stopping the others from loading.
    auto json = *ParseJson(R"({"shader": "Unlit", "blend": "Sparkly", "_Color": "#FF000080",
                               "_Emission": [0, 1, 0], "_Speed": 2, "_MainTex": "no/such/sprite",
                               "colour": 1})");
    std::vector<std::string> errors;
    LogCapture capture;
    auto m = Material::FromJson(json, "materials/Test.json", &errors);
    EXPECT_EQ(m->shader, Material::Shader::Unlit);
    // An unknown blend name leaves the material on Auto.
    EXPECT_EQ(m->blend, Material::Blend::Auto);
    EXPECT_NEAR(m->color().r, 1, 1e-3f);
    // The last two hex digits are the alpha: 0x80 is 128, about 0.502.
    EXPECT_NEAR(m->color().a, 128 / 255.0f, 1e-3f);
    // A colour given as three numbers gets alpha 1.
    EXPECT_EQ(m->GetColor("_Emission"), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Speed"), 2);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& e : errors)
        EXPECT_NE(e.find("materials/Test.json"), std::string::npos) << e;
    bool namesBlend = false;
    for (const auto& e : errors)
        namesBlend |= e.find("\"blend\"") != std::string::npos;
    EXPECT_TRUE(namesBlend);
}

TEST(Material, SharedFileIsLoadedOnceAndRecolouringReachesEveryUser) {
    TestSupport::TempDir assets;
    TestSupport::WriteFile(assets.path() / "materials/Wall.json", R"({"_Color": [0.5, 0.5, 0.5]})");
    Resources::SetRoot(assets.path());
    // Drops materials cached by earlier tests, so the load below reads the file just written.
    Materials::ClearCache();
    World w;
    MeshRenderer& a = w.CreateObject("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = w.CreateObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(Materials::Load("materials/Wall"));
    b.SetSharedMaterial(Materials::Load("materials/Wall"));
    ASSERT_NE(a.sharedMaterial(), nullptr);
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
    a.sharedMaterial()->SetColor(Color::Blue());
    EXPECT_EQ(b.sharedMaterial()->color(), Color::Blue());
    // An own copy for a fade leaves the other wall alone.
    a.material().SetColor(Color(0, 0, 1, 0.5f));
    EXPECT_EQ(b.sharedMaterial()->color(), Color::Blue());
    std::string error;
    EXPECT_EQ(Materials::Load("materials/Missing", &error), nullptr);
    EXPECT_FALSE(error.empty());
    Materials::ClearCache();
    Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
}

// Headless: the components load from a definition, register, keep their data, and a frame
// draws nothing without failing.
TEST(RenderHeadless, ComponentsLoadFromJsonAndFramesRunWithoutGraphics) {
    // The template names its components by type, so the types must be registered before
    // Instantiate.
    RegisterEngineComponents();
    TestSupport::TempDir assets;
    TestSupport::WriteFile(assets.path() / "templates/Guy.json", R"({
      "name": "Guy",
      "components": [ { "type": "Camera", "fieldOfView": 50, "clearFlags": "Depth",
                        "backgroundColor": "#102030", "rect": [0, 0, 0.5, 1], "depth": 2 } ],
      "children": [
        { "name": "Body", "components": [ { "type": "MeshRenderer", "mesh": "Capsule",
            "color": "#FF8040", "outline": true, "outlineWidth": 5 } ] },
        { "name": "Bad", "components": [ { "type": "MeshRenderer", "mesh": "Teapot" } ] },
        { "name": "Fx", "components": [ { "type": "ParticleSystem", "shape": "Star", "burst": 6,
            "lifetime": [1, 1], "orbit": 180, "radius": 0.5, "speed": [0, 0] } ] }
      ] })");
    Resources::SetRoot(assets.path());
    Resources::ClearCache();
    LogCapture capture;
    {
        // The inner scope ends the world and its objects before the root and cache are reset
        // below.
        World w;
        GameObject* guy = Instantiate("templates/Guy");
        ASSERT_NE(guy, nullptr);
        auto* cam = guy->GetComponent<Camera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
        EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::Depth);
        EXPECT_FLOAT_EQ(cam->rect.width, 0.5f);
        EXPECT_FLOAT_EQ(cam->depth, 2);
        auto* body = guy->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(body, nullptr);
        // Comparing addresses works because Mesh::Primitive hands out the same mesh for the same
        // name.
        EXPECT_EQ(body->mesh(), Mesh::Primitive("Capsule").get());
        EXPECT_TRUE(body->outline);
        EXPECT_FLOAT_EQ(body->outlineWidth, 5);
        EXPECT_NEAR(body->sharedMaterial()->color().b, 64 / 255.0f, 1e-3f);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Teapot"));

        auto& rs = w.GetSystem<RenderSystem>();
        EXPECT_FALSE(rs.hasGraphics());
        // Body and Bad: a renderer whose mesh name is unknown still registers, while the particle
        // system is not counted here.
        EXPECT_EQ(rs.renderers().size(), 2u);
        EXPECT_EQ(rs.cameras().size(), 1u);
        auto* fx = guy->transform().Find("Fx")->gameObject().GetComponent<ParticleSystem>();
        ASSERT_NE(fx, nullptr);
        // The burst is already out before the first Step.
        EXPECT_EQ(fx->particles().size(), 6u);
        for (int i = 0; i < 10; ++i)
            w.Step(1.0f / 60);
        EXPECT_EQ(rs.lastFrame().drawCalls, 0);
        Bitmap b;
        EXPECT_FALSE(rs.ReadPixels(b));
        // Orbiting keeps the stars on their ring.
        for (const auto& p : fx->particles())
            EXPECT_LE(glm::length(Vector2(p.position.x, p.position.z)), 0.5f + 1e-4f);
        // Deactivating takes the renderer off the list at once, with no Step in between; Bad
        // remains.
        guy->transform().Find("Body")->gameObject().SetActive(false);
        EXPECT_EQ(rs.renderers().size(), 1u);
    }
    Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
    Resources::ClearCache();
}

TEST(Particles, BurstRateLifetimeAndOwnRandomNumbers) {
    World w;
    w.random().InitState(42);
    float before = w.random().value();
    // Seeding again rewinds the generator to just before the recorded value, so the last check
    // fails if the effect draws even one number.
    w.random().InitState(42);
    ParticleSystem& ps = w.CreateObject("fx").AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.burst = 5;
    ps.rate = 10;
    ps.duration = 0.9f;
    ps.lifetime = {0.5f, 0.5f};
    ps.Play();
    EXPECT_EQ(ps.particles().size(), 5u);
    EXPECT_TRUE(ps.isPlaying());
    ps.Simulate(0.25f);  // 2.5 more at 10 a second: 2 now, the half carried over
    EXPECT_EQ(ps.particles().size(), 7u);
    // Particles age by the whole step that emits them: the 2 from the previous step count 0.25 +
    // 0.3 s, past their 0.5 s lifetime. The carried half plus 3 gives 3.5, so a half is carried
    // again.
    ps.Simulate(0.3f);  // everything from before is 0.55 s old and gone; 3 new ones
    EXPECT_EQ(ps.particles().size(), 3u);
    // Emission counts the full step although only 0.35 s of the duration was left: 0.5 carried +
    // 4.5 = 5.
    ps.Simulate(0.45f);  // 5 more, then the duration is over
    EXPECT_EQ(ps.particles().size(), 5u);
    // Playing ends with the emission, but the effect stays alive until its last particle is gone.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(0.1f);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.IsAlive());
    // The effect never drew from the game's generator.
    EXPECT_FLOAT_EQ(w.random().value(), before);
}

TEST(Particles, CapStopsEmissionAndColourFades) {
    World w;
    ParticleSystem& ps = w.CreateObject("fx").AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.burst = 100;
    ps.maxParticles = 16;
    ps.endAlpha = 0;
    ps.lifetime = {1, 1};
    ps.Play();
    // The surplus of the burst is dropped at the cap.
    EXPECT_EQ(ps.particles().size(), 16u);
    ps.Simulate(0.5f);
    const auto& p = ps.particles().front();
    EXPECT_NEAR(ps.CurrentColor(p).a, 0.75f, 1e-3f);  // 1 - t² at t = 0.5
    // Size changes linearly, unlike alpha: halfway through its life a particle is midway between
    // its own size and that size times endSize.
    EXPECT_NEAR(ps.CurrentSize(p), p.size * (1 + (ps.endSize - 1) * 0.5f), 1e-4f);
}

}  // namespace
