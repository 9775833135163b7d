// Off-screen frames of a level-sized scene at 720 x 1280: 200 meshes (floor, walls, boxes and
// characters built from primitives, one dynamic view cone), 40 UI quads and 20 text-sized
// textured quads. Set TOVU_BENCH_SHOT=file.png to save one frame for a look.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Loop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Bitmap.h"
#include "engine/render/BitmapIO.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

using namespace Engine;

namespace {

Color Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f,
            static_cast<float>((rgb >> 8) & 255) / 255.0f, static_cast<float>(rgb & 255) / 255.0f,
            a};
}

struct Scene {
    int meshes = 0;
    std::vector<std::shared_ptr<Bitmap>> bitmaps;
    std::shared_ptr<Mesh> cone;
    std::vector<Vector3> coneRim, coneWork;
    GameObject* coneObject = nullptr;
    DrawList2D ui;
};

MeshRenderer& Part(World& w, Scene& s, Transform* parent, const char* mesh, const Vector3& pos,
                   const Vector3& scale, const Color& c, bool outline = false) {
    GameObject& go = w.CreateObject(mesh, parent);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalScale(scale);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(mesh);
    r.material().SetColor(c);
    r.outline = outline;
    s.meshes++;
    return r;
}

// A toy figure: capsule body, sphere head, two eyes, and a hat: 6 meshes.
void Character(World& w, Scene& s, const Vector3& at, const Color& body, const Color& hat,
               float size = 1) {
    GameObject& root = w.CreateObject("Character");
    root.transform().SetPosition(at);
    root.transform().SetLocalScale({size, size, size});
    root.transform().SetEulerAngles({0, 180, 0});
    Transform* t = &root.transform();
    Part(w, s, t, "Capsule", {0, 0.55f, 0}, {0.6f, 0.42f, 0.5f}, body, true);
    Part(w, s, t, "Sphere", {0, 1.2f, 0}, {0.55f, 0.55f, 0.55f}, Hex(0xFFE0C4), true);
    Part(w, s, t, "Sphere", {-0.1f, 1.25f, 0.24f}, {0.08f, 0.1f, 0.08f}, Hex(0x262630));
    Part(w, s, t, "Sphere", {0.1f, 1.25f, 0.24f}, {0.08f, 0.1f, 0.08f}, Hex(0x262630));
    Part(w, s, t, "Cylinder", {0, 1.45f, 0}, {0.5f, 0.05f, 0.5f}, hat, true);
    Part(w, s, t, "Cone", {0, 1.48f, 0}, {0.36f, 0.3f, 0.36f}, hat, true);
}

void ViewCone(World& w, Scene& s, const Vector3& at, float radius, int angle) {
    GameObject& go = w.CreateObject("Scan");
    go.transform().SetPosition(at);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    s.cone = std::make_shared<Mesh>();
    s.cone->doubleSided = true;
    // The hitman's fan: centre, then 2·angle + 1 rim points half a degree apart.
    std::vector<Vector3> v{{0, 0.2f, 0}};
    std::vector<Vector2> uv{{0.5f, 0}};
    std::vector<std::uint32_t> tri;
    for (int k = 0; k <= 2 * angle; ++k) {
        float phi = (0.5f * static_cast<float>(k) - static_cast<float>(angle / 2)) * Mathf::Deg2Rad;
        v.push_back({radius * std::sin(phi), 0, radius * std::cos(phi)});
        uv.push_back({static_cast<float>(k) / (2.0f * static_cast<float>(angle)), 1});
    }
    for (int i = 2; i <= 2 * angle + 1; ++i)
        tri.insert(tri.end(),
                   {0u, static_cast<std::uint32_t>(i - 1), static_cast<std::uint32_t>(i)});
    s.cone->SetVertices(v);
    s.coneRim = v;
    s.coneWork = v;
    s.coneObject = &go;
    s.cone->SetUVs(uv);
    s.cone->SetTriangles(tri);
    r.SetMesh(s.cone);
    r.material().shader = Material::Shader::Unlit;
    r.material().SetColor(Color(0, 0, 0, 0.5f));
    r.material().SetColor("_Emission", Color(64 / 255.0f, 1, 73 / 255.0f, 0.5f));
    s.meshes++;
}

std::shared_ptr<Bitmap> Label(int w, int h, unsigned rgb) {
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->rgba.resize(static_cast<std::size_t>(w * h * 4));
    Color c = Hex(rgb);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Stripes stand in for glyphs: the upload and sampling cost is what matters.
            bool ink = ((x / 3) % 3 != 0) && y > h / 5 && y < h * 4 / 5;
            std::uint8_t* p = &b->rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = ink ? 255 : 0;
        }
    return b;
}

void Quad(DrawList2D& ui, float x, float y, float w, float h, const Color& c, const Bitmap* tex) {
    const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ui.AddQuad(corners, uvs, c, tex);
}

void BuildLevel(World& w, Scene& s) {
    GameObject& cam = w.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 12, -9});
    cam.transform().SetEulerAngles({55, 0, 0});
    cam.AddComponent<Camera>().backgroundColor = Hex(0x9FD3E8);
    GameObject& sun = w.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    Part(w, s, nullptr, "Plane", {0, 0, 4}, {1.6f, 1, 2.2f}, Hex(0xC9E4A6));
    const Color wall = Hex(0xF3E3C7), base = Hex(0xB98F6A);
    // Outer walls and a few inner ones: 2 meshes each (wall and its base).
    struct W {
        float x, z, sx, sz;
    };
    const W walls[] = {{0, 15, 16, 0.5f}, {0, -7, 16, 0.5f}, {-8, 4, 0.5f, 22}, {8, 4, 0.5f, 22},
                       {-4, 9, 6, 0.5f},  {4, 3, 6, 0.5f},   {-3, -1, 0.5f, 5}, {3, 11, 0.5f, 5},
                       {0, 6, 3, 0.5f},   {-5, 3, 3, 0.5f},  {5, 8, 0.5f, 3},   {-1, -4, 4, 0.5f}};
    for (const W& x : walls) {
        Part(w, s, nullptr, "Box", {x.x, 0.6f, x.z}, {x.sx, 1.2f, x.sz}, wall);
        Part(w, s, nullptr, "Box", {x.x, 0.08f, x.z}, {x.sx + 0.15f, 0.16f, x.sz + 0.15f}, base);
    }
    // Boxes to search, with lids: 2 meshes each.
    int boxes = 0;
    for (int i = 0; i < 36; ++i, ++boxes) {
        float x = -6.5f + static_cast<float>(i % 6) * 2.6f;
        float z = -5.5f + static_cast<float>(i / 6) * 3.4f;
        Color c = i % 3 == 0 ? Hex(0xE89A4A) : Hex(0xD9824B);
        Part(w, s, nullptr, "Box", {x, 0.35f, z}, {0.7f, 0.7f, 0.7f}, c, true);
        Part(w, s, nullptr, "Box", {x, 0.74f, z}, {0.76f, 0.1f, 0.76f}, Hex(0x8A5A3C));
    }
    // Doors and exits, trees: cylinders and cones.
    for (int i = 0; i < 16; ++i) {
        float x = i % 2 == 0 ? -7.2f : 7.2f;
        float z = -6 + static_cast<float>(i / 2) * 2.8f;
        Part(w, s, nullptr, "Cylinder", {x, 0.4f, z}, {0.3f, 0.4f, 0.3f}, Hex(0x8B6B4A));
        Part(w, s, nullptr, "Cone", {x, 0.7f, z}, {1.0f, 1.4f, 1.0f}, Hex(0x6DBE6A));
    }
    // Survivors and the hitman.
    const unsigned bodies[] = {0x5B9BD5, 0xF2C14E, 0xA77BD8, 0x5CC8A8};
    for (int i = 0; i < 4; ++i)
        Character(w, s, {-3.0f + static_cast<float>(i) * 2.0f, 0, 1.5f}, Hex(bodies[i]),
                  Hex(0xF26D6D));
    Character(w, s, {0, 0, 5}, Hex(0x3D3D4A), Hex(0xD64545), 1.3f);
    ViewCone(w, s, {0, 0, 5}, 6, 60);
    // Fill to 200 meshes with small props (discs and spheres on the floor).
    for (int i = 0; s.meshes < 200; ++i) {
        float x = -7 + static_cast<float>((i * 37) % 140) * 0.1f;
        float z = -6 + static_cast<float>((i * 53) % 200) * 0.1f;
        Part(w, s, nullptr, i % 2 ? "Disc" : "Sphere", {x, 0.05f, z}, {0.4f, 0.1f, 0.4f},
             Hex(i % 2 ? 0xFFFFFF : 0xF7D08A));
    }
    GameObject& fx = w.CreateObject("sp_dizziness");
    fx.transform().SetPosition({0, 2.6f, 5});
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.shape = ParticleSystem::Shape::Star;
    ps.burst = 5;
    ps.loop = true;
    ps.speed = {0, 0};
    ps.radius = 0.6f;
    ps.orbit = 180;
    ps.lifetime = {2, 2};
    ps.size = {0.35f, 0.35f};
    ps.endSize = 1;
    ps.endAlpha = 1;
    ps.color = ps.color2 = Hex(0xFFE14D);
    ps.Play();

    // HUD: 40 panel and button quads, 20 text labels.
    auto icon = Label(64, 64, 0xFFFFFF);
    s.bitmaps.push_back(icon);
    for (int i = 0; i < 40; ++i) {
        float x = 20 + static_cast<float>(i % 8) * 86;
        float y = 1040 + static_cast<float>(i / 8) * 46;
        Quad(s.ui, x, y, 78, 40, i % 5 == 0 ? Color(1, 1, 1, 0.9f) : Color(0.15f, 0.2f, 0.3f, 0.6f),
             i % 5 == 0 ? icon.get() : nullptr);
    }
    for (int i = 0; i < 20; ++i) {
        auto text = Label(160, 36, i % 2 ? 0xFFFFFF : 0xFFE14D);
        s.bitmaps.push_back(text);
        Quad(s.ui, 20 + static_cast<float>(i % 4) * 172, 20 + static_cast<float>(i / 4) * 40, 160,
             36, Color::White(), text.get());
    }
    w.GetSystem<RenderSystem>().AddOverlay(s.ui);
}

struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<WindowedBackend> backend;
    std::unique_ptr<World> world;
    Scene scene;
    std::string error;
};

Rig& GetRig() {
    static Rig rig = [] {
        Rig r;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.hidden = true;
        o.fitToDisplay = false;
        r.window = Window::Create(o, &r.error);
        if (!r.window)
            return r;
        r.backend = std::make_unique<WindowedBackend>(*r.window, WindowedBackend::Options{true});
        r.world = std::make_unique<World>();
        BuildLevel(*r.world, r.scene);
        if (const char* shot = std::getenv("TOVU_BENCH_SHOT")) {
            Bitmap b;
            r.backend->CaptureFrame(3, &b);
            RunLoop(*r.world, *r.backend, 3);
            std::string e;
            if (!SavePng(b, shot, &e))
                std::fprintf(stderr, "bench_render: %s\n", e.c_str());
        }
        return r;
    }();
    return rig;
}

// One frame as the loop runs it; the cone is refilled and turned first, as the hitman's is.
void Frame(Rig& r, std::int64_t i, bool present) {
    Scene& s = r.scene;
    float grow = 1.0f + 0.05f * std::sin(static_cast<float>(i) * 0.1f);
    for (std::size_t k = 1; k < s.coneRim.size(); ++k)
        s.coneWork[k] = s.coneRim[k] * grow;
    s.cone->SetVertices(s.coneWork);
    s.coneObject->transform().SetEulerAngles({0, static_cast<float>(i % 360), 0});
    Input::Instance().BeginFrame();
    r.backend->BeginFrame(*r.world);
    r.world->Step(r.backend->FrameSeconds(*r.world));
    if (present)
        r.backend->EndFrame(*r.world);
}

// Everything a frame costs on this machine, llvmpipe's rasterising included (it runs when the
// frame is presented).
void BM_RenderFrame(benchmark::State& state) {
    Rig& r = GetRig();
    if (!r.window) {
        state.SkipWithError(("no GL context: " + r.error).c_str());
        return;
    }
    auto& rs = r.world->GetSystem<RenderSystem>();
    rs.shadows = state.range(0) != 0;
    std::int64_t i = 0;
    for (auto _ : state)
        Frame(r, i++, true);
    state.counters["drawCalls"] = rs.lastFrame().drawCalls;
    state.counters["triangles"] = static_cast<double>(rs.lastFrame().triangles);
    rs.shadows = true;
}
// Argument: sun shadows off (0) or on (1).
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: the frame step with the render system building and submitting its draws
// (presenting, where llvmpipe draws, is left out of the timing).
void BM_RenderSubmit(benchmark::State& state) {
    Rig& r = GetRig();
    if (!r.window) {
        state.SkipWithError(("no GL context: " + r.error).c_str());
        return;
    }
    std::int64_t i = 0;
    for (auto _ : state) {
        Frame(r, i++, false);
        state.PauseTiming();
        r.backend->EndFrame(*r.world);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
