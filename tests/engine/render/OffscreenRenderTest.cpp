// Renders small scenes off screen (SDL's offscreen driver with Mesa's llvmpipe) and checks the
// pixels. Skipped only when no GL context can be made on this machine at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Loop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

using namespace Engine;

namespace {

// Channels are ints, not bytes, so a difference can go below zero and -1 can stand for a probe
// that hit no pixel. Alpha is not kept; the checks compare colour alone.
struct Rgb {
    int r, g, b;
};

// Row 0 is the top of the picture, so a larger y lies further down. A coordinate outside the
// bitmap records a non-fatal failure and the test carries on.
Rgb At(const Bitmap& b, int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) {
        ADD_FAILURE() << "pixel " << x << ", " << y << " lies outside " << b.width << " x "
                      << b.height;
        // This value lies within Near's default tolerance of black, so it is the ADD_FAILURE above
        // that makes a stray probe fail the test, not the comparison that follows.
        return {-1, -1, -1};
    }
    // Pixels are four bytes each, stored row by row: in a picture 180 wide, (90, 160) starts at
    // byte (160 * 180 + 90) * 4 = 115560.
    const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 3) {
    // The tolerance holds for every channel on its own, not for their sum. With the default of 3,
    // a channel of 125 passes for a wanted 128 and 124 does not.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

// One hidden window serves the whole suite, while each test builds its own World. After
// SetUpTestSuite exactly one of window_ and skipReason_ is set, and SetUp relies on that when it
// reads the reason.
class OffscreenRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before Window::Create, because SDL picks its video driver when video starts.
        // The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = 180;
        o.height = 320;
        o.hidden = true;
        o.samples = 0;  // exact edges for pixel checks
        std::string error;
        // Ownership passes from the unique_ptr to the static raw pointer, so TearDownTestSuite has
        // to delete it.
        window_ = Window::Create(o, &error).release();
        if (!window_)
            skipReason_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        // One of the two pointers is null here, which delete accepts, so teardown also works when
        // the tests were skipped.
        delete window_;
        window_ = nullptr;
        delete skipReason_;
        skipReason_ = nullptr;
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and the test body, which would dereference window_, does
        // not run.
        if (!window_)
            GTEST_SKIP() << "no GL context can be made here: " << *skipReason_;
        // Input is one shared instance, so state left by an earlier test would otherwise carry
        // over into this one.
        Input::Instance().Reset();
    }

    // A camera 5 units in front of the origin looking at it (+z), clearing to `clear`.
    static Camera& AddCamera(World& w, const Color& clear) {
        GameObject& go = w.CreateObject("Camera");
        go.transform().SetPosition({0, 0, -5});
        Camera& cam = go.AddComponent<Camera>();
        cam.backgroundColor = clear;
        // The angle is vertical: 160 rows over tan 30 give about 277 px for one unit at distance
        // 1, and so about 55 px per unit at the origin, 5 units away. The probe positions in the
        // tests follow from this.
        cam.fieldOfView = 60;
        return cam;
    }
    static MeshRenderer& AddMesh(World& w, const char* primitive, const Color& color,
                                 Material::Shader shader = Material::Shader::Unlit) {
        GameObject& go = w.CreateObject(primitive);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        // Non-fatal, so an unknown primitive name is reported here and the caller still gets a
        // valid renderer.
        EXPECT_TRUE(r.SetMesh(primitive));
        // With the default Unlit shader the material colour reaches the screen unshaded, which
        // lets tests compare exact colours.
        r.material().SetColor(color);
        r.material().shader = shader;
        return r;
    }
    // Runs `frames` frames and returns the last picture.
    static Bitmap Render(World& w, int frames = 2) {
        // Fixed steps keep the simulated time per frame independent of how fast the machine draws.
        // The backend lives for this call only; the window and the world go on, so a second Render
        // continues the same scene.
        WindowedBackend backend(*window_, {.fixedStep = true});
        Bitmap shot;
        // The capture must be asked for before the loop runs. Passing the same count to both makes
        // the captured frame the last one.
        backend.CaptureFrame(frames, &shot);
        RunLoop(w, backend, frames);
        // A failed capture is reported with the backend's error, but the bitmap is still returned
        // and the caller's checks run on it.
        EXPECT_TRUE(backend.captured()) << backend.graphicsError();
        return shot;
    }

    static Window* window_;
    static std::string* skipReason_;
};

Window* OffscreenRender::window_ = nullptr;
std::string* OffscreenRender::skipReason_ = nullptr;

// The box's front face is 4.5 units away, so its half side of 0.5 covers about 31 px: columns 59
// to 121 and rows 129 to 191. The corner probes, (90, 40) and (20, 160) all fall outside that.
TEST_F(OffscreenRender, RedBoxAtTheCentreWithTheClearColourAround) {
    World w;
    AddCamera(w, Color(0.2f, 0.4f, 0.6f));
    AddMesh(w, "Box", Color::Red());
    Bitmap shot = Render(w);
    // Fatal checks, because the fixed probe positions below only make sense at this picture size.
    ASSERT_EQ(shot.width, 180);
    ASSERT_EQ(shot.height, 320);
    EXPECT_TRUE(Near(At(shot, 90, 160), {255, 0, 0}));
    // The clear colour times 255: 0.2, 0.4 and 0.6 become 51, 102 and 153.
    const Rgb clear{51, 102, 153};
    for (auto [x, y] : {std::pair{2, 2}, {177, 2}, {2, 317}, {177, 317}, {90, 40}, {20, 160}})
        EXPECT_TRUE(Near(At(shot, x, y), clear)) << "at " << x << ", " << y;
}

// No Light is added, so this covers the shading the renderer applies to a scene without one.
TEST_F(OffscreenRender, LitFacesAreShadedByTheLightAndStayRed) {
    World w;
    Camera& cam = AddCamera(w, Color::Black());
    // Look down on a corner so three faces show, each lit differently.
    cam.transform().SetPosition({-3, 3, -3});
    cam.transform().LookAt({0, 0, 0});
    AddMesh(w, "Box", Color::Red(), Material::Shader::Lit);
    Bitmap shot = Render(w);
    // The near corner of the box projects to the centre (90, 160). The probes sit 10 px above it,
    // and 12 px below it to either side, which puts one on each visible face.
    Rgb top = At(shot, 90, 150), left = At(shot, 80, 172), right = At(shot, 100, 172);
    for (const Rgb& c : {top, left, right}) {
        EXPECT_GT(c.r, 60);
        EXPECT_LT(c.g, c.r / 2);
        EXPECT_LT(c.b, c.r / 2);
    }
    // Flat shading: the faces differ from one another.
    EXPECT_TRUE(std::abs(top.r - left.r) > 8 || std::abs(left.r - right.r) > 8)
        << top.r << " " << left.r << " " << right.r;
}

// Compares floor in the shadow with floor in the open inside one picture, then repeats the probes
// with the caster switched off. The second half shows that the dark spot came from the shadow and
// not from uneven lighting.
TEST_F(OffscreenRender, SunShadowFallsOnTheFloorBehindACaster) {
    World w;
    Camera& cam = AddCamera(w, Color::Black());
    cam.gameObject().tag = "MainCamera";
    cam.transform().SetPosition({0, 10, 0});
    cam.transform().SetEulerAngles({90, 0, 0});  // straight down, +z up the screen
    GameObject& sun = w.CreateObject("Sun");
    sun.transform().SetEulerAngles({60, 0, 0});  // falls towards +z
    sun.AddComponent<Light>();
    AddMesh(w, "Plane", Color::White(), Material::Shader::Lit);
    MeshRenderer& box = AddMesh(w, "Box", Color::White(), Material::Shader::Lit);
    box.transform().SetPosition({0, 1.5f, 0});
    // The shadow lands 1.5 / tan 60 = 0.87 further along +z: 24 px above the box's centre.
    Bitmap shot = Render(w);
    // Row 128 is 32 px above the centre, or z = 1.16 on the floor. The shadow runs from about z =
    // 0.08 to 1.65, and the box itself hides only the first 17 px, so the probe sees shaded floor.
    // Row 40 is z = 4.3, well clear of it.
    int shade = At(shot, 90, 128).r, open = At(shot, 90, 40).r;
    EXPECT_LT(shade, open * 0.8) << shade << " vs " << open;
    box.castShadows = false;
    Bitmap none = Render(w);
    EXPECT_NEAR(At(none, 90, 128).r, At(none, 90, 40).r, 3);
}

TEST_F(OffscreenRender, FadingSurfaceBlendsWithWhatIsBehind) {
    World w;
    AddCamera(w, Color::Blue());
    MeshRenderer& quad = AddMesh(w, "Quad", Color(1, 1, 1, 0.5f));
    // At 3 units wide the quad spans about 166 px, so the centre probe is far from its edges.
    quad.transform().SetLocalScale({3, 3, 1});
    Bitmap shot = Render(w);
    // Half white over blue: red and green are 0.5 * 255 = 128, and blue stays at 255.
    EXPECT_TRUE(Near(At(shot, 90, 160), {128, 128, 255}, 4));
}

TEST_F(OffscreenRender, OverlayDrawsOverTheSceneWithItsTexture) {
    World w;
    AddCamera(w, Color::Black());
    // Scaled by 3, the front face is 3.5 units away and reaches from about row 41 to row 279
    // across the full width. Row 5 is therefore black behind the strip, and row 100 is red.
    AddMesh(w, "Box", Color::Red()).transform().SetLocalScale({3, 3, 3});
    Bitmap tex;
    tex.width = 2;
    tex.height = 2;
    // Top row green, bottom row yellow.
    tex.rgba = {0, 255, 0, 255, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
    DrawList2D list;
    // Overlay corners are in pixels from the top left, and v = 0 is the texture's first row, so
    // green belongs at the upper edge of the quad.
    const Vector2 corners[4] = {{60, 120}, {120, 120}, {120, 200}, {60, 200}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(corners, uvs, Color::White(), &tex);
    const Vector2 strip[4] = {{0, 0}, {180, 0}, {180, 10}, {0, 10}};
    list.AddQuad(strip, uvs, Color(1, 1, 1, 0.5f), nullptr);
    w.GetSystem<RenderSystem>().AddOverlay(list);
    Bitmap shot = Render(w);
    // Rows 125 and 195 are v = 0.06 and v = 0.94, near the ends of the quad and away from v = 0.5,
    // where green and yellow meet.
    EXPECT_TRUE(Near(At(shot, 90, 125), {0, 255, 0}));
    EXPECT_TRUE(Near(At(shot, 90, 195), {255, 255, 0}));
    EXPECT_TRUE(Near(At(shot, 90, 5), {128, 128, 128}, 4));  // half-white over black
    EXPECT_TRUE(Near(At(shot, 90, 100), {255, 0, 0}));       // the box outside the quad

    // The quad covered this spot before, so red here shows that the removed list is no longer
    // drawn and that the scene beneath it was intact.
    w.GetSystem<RenderSystem>().RemoveOverlay(list);
    Bitmap after = Render(w);
    EXPECT_TRUE(Near(At(after, 90, 125), {255, 0, 0}));
}

TEST_F(OffscreenRender, CameraIntoATextureShownInTheOverlay) {
    World w;
    AddCamera(w, Color::Black());
    // A model far away on layer 5, seen only by its own camera.
    MeshRenderer& model = AddMesh(w, "Sphere", Color::Green());
    model.gameObject().layer = 5;
    model.transform().SetPosition({100, 0, 0});
    // Layers are bits in the mask: layer 5 is 1 << 5 = 32. The main camera takes every bit but
    // that one, and the model's camera takes only that one.
    Camera::main()->cullingMask = ~(1u << 5);
    GameObject& viewGo = w.CreateObject("ModelCamera");
    viewGo.transform().SetPosition({100, 0, -3});
    Camera& view = viewGo.AddComponent<Camera>();
    view.cullingMask = 1u << 5;
    view.backgroundColor = Color(1, 1, 1, 1);
    // Only the size is set here; the test supplies no pixels, so what the overlay shows must come
    // from the camera.
    view.targetTexture = std::make_shared<Bitmap>();
    view.targetTexture->width = 64;
    view.targetTexture->height = 64;
    DrawList2D list;
    const Vector2 corners[4] = {{40, 40}, {140, 40}, {140, 140}, {40, 140}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The quad is added while the texture is still undrawn, so the overlay has to pick up the
    // picture made during the render.
    list.AddQuad(corners, uvs, Color::White(), view.targetTexture.get());
    w.GetSystem<RenderSystem>().AddOverlay(list);
    Bitmap shot = Render(w);
    // The quad runs from 40 to 140 both ways, so (90, 90) is the texture's centre and (45, 45) is
    // at 0.05 of its width and height, close to a corner.
    EXPECT_TRUE(Near(At(shot, 90, 90), {0, 255, 0}, 6));      // the sphere in the middle
    EXPECT_TRUE(Near(At(shot, 45, 45), {255, 255, 255}, 6));  // its camera's background
    EXPECT_TRUE(Near(At(shot, 90, 250), {0, 0, 0}));          // main camera sees no sphere
}

// Both fills have four vertices and six indices, so only the contents differ. A renderer that
// compared sizes alone would keep showing the first square.
TEST_F(OffscreenRender, DynamicMeshIsUploadedAgainWhenRefilled) {
    World w;
    AddCamera(w, Color::Black());
    GameObject& go = w.CreateObject("Cone");
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    // Makes the square visible whichever way its triangles wind.
    mesh->doubleSided = true;
    r.SetMesh(mesh);
    r.material().shader = Material::Shader::Unlit;
    r.material().SetColor(Color::White());
    auto square = [&](float x0) {
        const Vector3 v[4] = {{x0, -0.5f, 0}, {x0 + 1, -0.5f, 0}, {x0 + 1, 0.5f, 0}, {x0, 0.5f, 0}};
        const std::uint32_t t[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(v, 4);
        mesh->SetTriangles(t, 6);
    };
    // One unit is about 55 px here, so this square covers columns 12 to 68 and the second one 112
    // to 168. Probes 45 and 135 each fall inside one square and outside the other.
    square(-1.4f);  // left of centre
    Bitmap before = Render(w);
    square(0.4f);  // right of centre
    Bitmap after = Render(w);
    EXPECT_GT(At(before, 45, 160).r, 200);
    EXPECT_LT(At(before, 135, 160).r, 20);
    EXPECT_LT(At(after, 45, 160).r, 20);
    EXPECT_GT(At(after, 135, 160).r, 200);
}

TEST_F(OffscreenRender, OutlineRimsTheMeshWhenSwitchedOn) {
    World w;
    AddCamera(w, Color::Black());
    MeshRenderer& box = AddMesh(w, "Box", Color::Red());
    // Colour and width are set while the outline is still off; the first render checks that they
    // draw nothing by themselves.
    box.outlineColor = Color::Green();
    box.outlineWidth = 4;
    Bitmap plain = Render(w);
    // Probe a pixel just above the box's top front edge (the screen now has the window's size).
    Vector3 top = Camera::main()->WorldToScreenPoint({0, 0.5f, -0.5f});
    // WorldToScreenPoint counts y upwards from the bottom, so it is flipped. The edge is at about
    // 190.8, which gives 320 - 190 - 2 = 128, one row above the box and within the 4 px rim.
    int x = 90, y = 320 - static_cast<int>(top.y) - 2;
    EXPECT_TRUE(Near(At(plain, x, y), {0, 0, 0}));
    box.outline = true;
    Bitmap outlined = Render(w);
    EXPECT_TRUE(Near(At(outlined, x, y), {0, 255, 0}));
    EXPECT_TRUE(Near(At(outlined, 90, 160), {255, 0, 0}));  // the box itself is untouched
}

TEST_F(OffscreenRender, ParticleBurstDrawsAndFadesAway) {
    World w;
    AddCamera(w, Color::Black());
    GameObject& fx = w.CreateObject("sp_puff");
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.burst = 20;
    // Without speed the particles stay at the emitter, in front of the centre probe, and equal
    // ends in size, lifetime and colour leave nothing to chance.
    ps.speed = {0, 0};
    ps.size = {1.5f, 1.5f};
    ps.lifetime = {0.5f, 0.5f};
    ps.color = ps.color2 = Color::White();
    ps.Play();
    Bitmap shot = Render(w, 2);
    EXPECT_GT(At(shot, 90, 160).r, 100);
    // The same world runs on, so the burst ages from where the first render left it instead of
    // starting over.
    Bitmap later = Render(w, 40);  // well past the lifetime
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_TRUE(Near(At(later, 90, 160), {0, 0, 0}));
}

TEST_F(OffscreenRender, LitSurfacesShowTheirColourAtMostAndExactlyWhereTheSunFacesThem) {
    World w;
    Camera& cam = AddCamera(w, Color::Black());
    cam.transform().SetPosition({-3, 3, -3});
    cam.transform().LookAt({0, 0, 0});
    GameObject& sun = w.CreateObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down: the top faces the sun
    Light& light = sun.AddComponent<Light>();
    light.intensity = 3;  // a strong sun still never burns a surface past its own colour
    w.GetSystem<RenderSystem>().shadows = false;
    const Rgb authored{200, 120, 80};
    // Dividing by 255 makes the material come out as exactly the authored bytes when it is fully
    // lit and not brightened.
    AddMesh(w, "Box", Color(200 / 255.0f, 120 / 255.0f, 80 / 255.0f), Material::Shader::Lit);
    Bitmap shot = Render(w);
    Rgb top = At(shot, 90, 150), left = At(shot, 80, 172), right = At(shot, 100, 172);
    EXPECT_TRUE(Near(top, authored));
    for (const Rgb& side : {left, right}) {
        // The side faces are at right angles to the sun's direction and get no direct light from
        // it, so they must be clearly darker than the top.
        EXPECT_LT(side.r, top.r - 20);
        EXPECT_LE(side.g, top.g);
        EXPECT_LE(side.b, top.b);
        // Still the same hue: darker, not washed towards another colour.
        EXPECT_GT(side.r, side.g);
        EXPECT_GT(side.g, side.b);
    }
}

// Thirty boxes in a grid of six columns and five rows, odd ones red and even ones green. Materials
// of their own must not split the batch, and batching must not mix up the colours.
TEST_F(OffscreenRender, SurfacesSharingAMeshGoOutInOneDrawCallWithTheirOwnColours) {
    World w;
    AddCamera(w, Color::Black()).transform().SetPosition({0, 0, -12});
    // With shadows off, the draw call count below covers only the surfaces and their outlines.
    w.GetSystem<RenderSystem>().shadows = false;
    for (int i = 0; i < 30; ++i) {
        // Each with a material of its own, as tinted props are.
        MeshRenderer& r = AddMesh(w, "Box", Color(i % 2 ? 1.0f : 0.0f, i % 2 ? 0.0f : 1.0f, 0));
        r.transform().SetPosition(
            {static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 2, 0});
        r.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        r.outline = i < 10;
    }
    Bitmap shot = Render(w);
    // One call for the boxes, one for the outlines of the first ten.
    EXPECT_EQ(w.GetSystem<RenderSystem>().lastFrame().drawCalls, 2);
    const auto at = [&](float x, float y) {
        Vector3 p = Camera::main()->WorldToScreenPoint({x, y, -0.4f});
        // Screen y grows upwards and bitmap rows grow downwards, so y = 0 becomes row 319, the
        // last one.
        return At(shot, static_cast<int>(p.x), 319 - static_cast<int>(p.y));
    };
    // Box 24 is column 0 of row 4, at (-2.5, 2), and box 25 is its right neighbour. Neither has an
    // outline, and z = -0.4 is their front face.
    EXPECT_TRUE(Near(at(-2.5f, 2), {0, 255, 0}));  // box 24
    EXPECT_TRUE(Near(at(-1.5f, 2), {255, 0, 0}));  // box 25
}

TEST_F(OffscreenRender, AHiddenCharacterShowsItsSilhouetteAndAVisibleOneItself) {
    World w;
    AddCamera(w, Color::Black());
    w.GetSystem<RenderSystem>().shadows = false;
    MeshRenderer& wall = AddMesh(w, "Box", Color::White());
    wall.transform().SetLocalScale({1.2f, 1.2f, 0.2f});
    // The line from the camera to the left sphere's centre crosses the wall's front at x = -0.6,
    // inside its span from -1.4 to -0.2. The right sphere's line passes at +0.6 and is clear.
    wall.transform().SetPosition({-0.8f, 0, 0});
    // The same body twice: one behind the wall, one in the open.
    for (float x : {-0.8f, 0.8f}) {
        MeshRenderer& body = AddMesh(w, "Sphere", Color::Red(), Material::Shader::Lit);
        body.transform().SetPosition({x, 0, 1.5f});
        body.silhouetteColor = Color(0, 0, 1, 1);
    }
    Bitmap shot = Render(w);
    const auto at = [&](float x) {
        Vector3 p = Camera::main()->WorldToScreenPoint({x, 0, 1.5f});
        return At(shot, static_cast<int>(p.x), 319 - static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(at(-0.8f), {0, 0, 255}));  // through the wall
    const Rgb open = at(0.8f);                  // lit red, not its silhouette
    EXPECT_GT(open.r, 100);
    EXPECT_LT(open.b, 20);
}

// An opening needs both a character position in the render system and _SeeThrough on the material.
// The three renders have the position only, then both, then the material flag only.
TEST_F(OffscreenRender, SeeThroughSurfacesOpenAroundACharacterBehindThem) {
    World w;
    AddCamera(w, Color::Black());
    auto& rs = w.GetSystem<RenderSystem>();
    rs.shadows = false;
    MeshRenderer& wall = AddMesh(w, "Box", Color::White());
    wall.transform().SetLocalScale({3, 3, 0.2f});
    MeshRenderer& behind = AddMesh(w, "Box", Color::Red());
    behind.transform().SetPosition({0, 0, 2});
    const Vector3 character{0, 0, 2};
    rs.SetSeeThrough(&character, 1);
    rs.seeThroughRadius = 0.7f;
    Bitmap solid = Render(w);
    EXPECT_TRUE(Near(At(solid, 90, 160), {255, 255, 255}));  // the wall is not see-through
    wall.material().SetFloat("_SeeThrough", 1);
    Bitmap open = Render(w);
    EXPECT_TRUE(Near(At(open, 90, 160), {255, 0, 0}));
    // 60 px above the centre is about 1.06 units up the wall's front, outside the radius of 0.7.
    EXPECT_TRUE(Near(At(open, 90, 100), {255, 255, 255}));  // the wall away from the character
    // Null with a count of 0 clears the characters; the wall's own flag stays on.
    rs.SetSeeThrough(nullptr, 0);
    Bitmap closed = Render(w);
    EXPECT_TRUE(Near(At(closed, 90, 160), {255, 255, 255}));
}

TEST_F(OffscreenRender, OnlyTheLiveMainCameraDrawsTheScreen) {
    World w;
    Camera& home = AddCamera(w, Color::Blue());
    home.gameObject().tag = "MainCamera";
    Bitmap homeShot = Render(w);
    EXPECT_TRUE(Near(At(homeShot, 90, 160), {0, 0, 255}));
    // A match camera tagged the same way takes over while it is enabled; the home camera stops
    // drawing instead of being drawn over.
    Camera& match = AddCamera(w, Color::Green());
    match.gameObject().tag = "MainCamera";
    // The match camera must win even with a depth of -1, while the home camera stays active with
    // the same tag.
    match.depth = -1;
    Bitmap matchShot = Render(w);
    EXPECT_EQ(Camera::main(), &match);
    EXPECT_TRUE(Near(At(matchShot, 90, 160), {0, 255, 0}));
    // A count of 1 shows that the home camera was skipped, which the green pixel alone could not
    // tell from being drawn over.
    EXPECT_EQ(w.GetSystem<RenderSystem>().lastFrame().cameras, 1);
    match.gameObject().SetActive(false);
    Bitmap back = Render(w);
    EXPECT_EQ(Camera::main(), &home);
    EXPECT_TRUE(Near(At(back, 90, 160), {0, 0, 255}));
}

TEST_F(OffscreenRender, OverlayDrawsSmallBitmapsAndPlainQuadsTogether) {
    World w;
    AddCamera(w, Color::Black());
    // Sized up front, so the addresses handed to AddQuad stay valid while the loop fills the
    // bitmaps.
    std::vector<Bitmap> bitmaps(8);
    DrawList2D list;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 8; ++i) {
        Bitmap& b = bitmaps[static_cast<std::size_t>(i)];
        b.width = 3;
        b.height = 2;
        // Left column red, the rest green, as a label's pixels differ across it.
        for (int k = 0; k < 6; ++k) {
            // Indices 0 and 3 start the two rows, so they are the left column.
            const bool left = k % 3 == 0;
            b.rgba.insert(b.rgba.end(),
                          {std::uint8_t(left ? 255 : 0), std::uint8_t(left ? 0 : 255), 0, 255});
        }
        // Textured and plain quads alternate, so a renderer that started a new call at every
        // change of texture would need sixteen.
        const float y = 10 + 38.0f * static_cast<float>(i);
        const Vector2 quad[4] = {{10, y}, {100, y}, {100, y + 30}, {10, y + 30}};
        list.AddQuad(quad, uvs, Color::White(), &b);
        const Vector2 plain[4] = {{110, y}, {170, y}, {170, y + 30}, {110, y + 30}};
        list.AddQuad(plain, uvs, Color(1, 1, 0, 1), nullptr);
    }
    auto& rs = w.GetSystem<RenderSystem>();
    rs.AddOverlay(list);
    Bitmap shot = Render(w);
    // The camera's clear and one overlay call for all sixteen quads.
    EXPECT_EQ(rs.lastFrame().drawCalls, 1);
    for (int i = 0; i < 8; ++i) {
        // The middle of a 30 px high quad. Column 14 is u = 0.04, in the red third, and column 90
        // is u = 0.89, in the green part.
        const int y = 25 + 38 * i;
        EXPECT_TRUE(Near(At(shot, 14, y), {255, 0, 0})) << i;
        EXPECT_TRUE(Near(At(shot, 90, y), {0, 255, 0})) << i;
        EXPECT_TRUE(Near(At(shot, 140, y), {255, 255, 0})) << i;
    }
}

}  // namespace
