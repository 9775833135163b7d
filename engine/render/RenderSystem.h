#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList2D.h"

namespace Engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class Light;
class GLRenderer;
struct SeeThroughHole;

// Draws the world each frame (after LateUpdate): for every enabled camera in ascending depth
// (cameras with a target texture first), every active MeshRenderer and particle effect on a
// layer the camera sees, opaque surfaces first, then their outlines, then the silhouettes of
// what hides behind them, then blended surfaces and particles from far to near; then every
// registered 2D overlay in ascending order. Of the cameras tagged "MainCamera" only the live
// main camera (mainCamera()) draws: a match camera takes over the screen from the home scene's.
//
// Colour: materials and lights are authored in sRGB. Lit surfaces are lit in linear light and
// the light is scaled so that a face turned fully to the sun shows exactly its authored colour
// and no face shows more; the result goes to the screen in sRGB. Unlit surfaces, particles and
// the overlays show their authored colours as they are.
//
// Without a GL context (headless runs, tests) the components still register and hold their
// data, particles still simulate, and nothing is drawn.
class RenderSystem final : public System {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    int order() const override { return SystemOrder::Render; }
    void OnAnimate(float dt) override;
    void OnRender() override;

    // Called by the windowed backend once its GL context is current. False (with the reason)
    // when the context is too old or the shaders do not build.
    bool AttachGraphics(std::string* error = nullptr);
    // Frees the GL objects; the context must still be current.
    void DetachGraphics();
    bool hasGraphics() const { return gl_ != nullptr; }
    // Copies the frame just drawn (before it is presented) into `out`, top row first.
    bool ReadPixels(Bitmap& out) const;

    // 2D layers drawn over the 3D picture in ascending `order` (ties in the order added). The
    // list must outlive its registration; the UI rebuilds it each frame before rendering.
    void AddOverlay(const DrawList2D& list, int order = 0);
    void RemoveOverlay(const DrawList2D& list);

    // Lighting used while no Light component is enabled. direction is where the light travels;
    // colours are sRGB, intensity scales the sun against the sky and ground ambient.
    struct Lighting {
        Vector3 direction = Vec3::Normalized({-0.35f, -0.85f, 0.45f});
        Color color{1.0f, 0.96f, 0.88f, 1.0f};
        float intensity = 0.5f;
        Color sky{0.58f, 0.6f, 0.66f, 1.0f};
        Color ground{0.34f, 0.31f, 0.36f, 1.0f};
    };
    Lighting defaultLighting;
    // What lights the frame: the first enabled Light, else defaultLighting.
    Lighting CurrentLighting() const;
    // Sun shadows: the main camera's view of the ground, up to shadowDistance away, gets a
    // shadow map of every opaque lit mesh that casts (MeshRenderer::castShadows).
    bool shadows = true;
    float shadowDistance = 40.0f;
    // False: frames are not drawn at all (an off-screen run skips the frames it does not keep;
    // everything else about the frame goes on as usual).
    bool drawFrames = true;
    // Characters the main camera keeps in view this frame (set each frame, after the camera
    // moves): surfaces whose material sets "_SeeThrough" are cut away in a circle of
    // seeThroughRadius world units around each where they stand between it and the camera.
    static constexpr int kMaxSeeThrough = 8;
    void SetSeeThrough(const Vector3* points, int count);
    float seeThroughRadius = 1.2f;
    // The colour the screen is cleared to when no camera draws to it.
    Color emptyColor{0.08f, 0.08f, 0.1f, 1.0f};

    // Registration; the components call these as they are enabled and disabled.
    void Register(Camera& c);
    void Unregister(Camera& c);
    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    void Register(ParticleSystem& p);
    void Unregister(ParticleSystem& p);
    void Register(Light& l);
    void Unregister(Light& l);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    // The live main camera: of the enabled cameras tagged "MainCamera" the one enabled last,
    // else the enabled screen camera of lowest depth; null when there is none.
    Camera* mainCamera() const;

    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;
        std::int64_t triangles = 0;
        int meshUploads = 0;
        int textureUploads = 0;
    };
    const FrameStats& lastFrame() const { return stats_; }

private:
    struct Overlay {
        const DrawList2D* list;
        int order;
    };
    struct FrameLists;
    Matrix4x4 ShadowMatrix(const Camera& cam, const Vector3& lightDirection) const;
    int SeeThroughHoles(const Camera& cam, SeeThroughHole* out) const;
    World& world_;
    std::unique_ptr<FrameLists> lists_;
    std::unique_ptr<GLRenderer> gl_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Light*> lights_;
    std::vector<Overlay> overlays_;
    Vector3 seeThrough_[kMaxSeeThrough] = {};
    int seeThroughCount_ = 0;
    FrameStats stats_;
};

}  // namespace Engine
