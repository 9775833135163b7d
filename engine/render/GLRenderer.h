#pragma once
// The OpenGL side of the renderer: shaders, GPU copies of meshes and bitmaps, render targets
// and the draw passes. Only RenderSystem uses it; the GL context must be current throughout.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

class Mesh;
class Material;
class ParticleSystem;

struct MeshDraw {
    const Mesh* mesh;
    const Material* material;
    Matrix4x4 model;
    std::uint32_t layerBit;
    bool outline;
    Color outlineColor;
    float outlineWidth;
    bool castShadows;
    Vector3 centre;  // world, for sorting blended surfaces
};

struct ParticleDraw {
    const ParticleSystem* system;
    Matrix4x4 model;  // identity for world-space systems
    std::uint32_t layerBit;
};

struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    ViewRect pixelRect;  // bottom-left origin, in target pixels
    Camera::ClearFlags clearFlags;
    Color background;
    std::uint32_t cullingMask;
    const Bitmap* target;  // null: the screen
    bool receiveShadows;   // the frame's shadow map covers what this camera sees
};

class GLRenderer {
public:
    // Texels along each side of the sun's shadow map.
    static constexpr int kShadowMapSize = 1024;
    static std::unique_ptr<GLRenderer> Create(std::string* error);
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    void BeginFrame(int width, int height, const Color& clear);
    // Renders the depth of the opaque, lit, shadow-casting meshes as the sun sees them; later
    // camera passes of this frame darken what it hides.
    void DrawShadowMap(const Matrix4x4& lightViewProj, const std::vector<MeshDraw>& meshes,
                       std::uint32_t layerMask, RenderSystem::FrameStats& stats);
    void DrawCamera(const CameraView& cam, const std::vector<MeshDraw>& meshes,
                    const std::vector<ParticleDraw>& particles, const RenderSystem::Lighting& light,
                    RenderSystem::FrameStats& stats);
    void DrawOverlay(const DrawList2D& list, RenderSystem::FrameStats& stats);
    void EndFrame();
    bool ReadPixels(Bitmap& out) const;

private:
    GLRenderer() = default;
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::uint32_t version = 0;
        std::int32_t indexCount = 0;
        std::int64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned texture = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
    };
    struct RenderTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    bool Init(std::string* error);
    GpuMesh* Upload(const Mesh& mesh, RenderSystem::FrameStats& stats);
    unsigned Texture(const Bitmap* bitmap, bool* flipV, RenderSystem::FrameStats& stats);
    RenderTarget* Target(const Bitmap& bitmap);
    void DrawMesh(const MeshDraw& d, const CameraView& cam, bool outlinePass,
                  RenderSystem::FrameStats& stats);
    void DrawParticles(const CameraView& cam, const std::vector<ParticleDraw>& particles,
                       RenderSystem::FrameStats& stats);
    void Evict();

    unsigned meshProgram_ = 0, overlayProgram_ = 0, particleProgram_ = 0, depthProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowDepth_ = 0, shadowColor_ = 0;
    Matrix4x4 shadowMatrix_{1.0f};
    bool shadowsOn_ = false;
    unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned whiteTexture_ = 0;
    int width_ = 0, height_ = 0;
    std::int64_t frame_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, RenderTarget> targets_;
    // Uniform locations, looked up once.
    struct MeshUniforms {
        int model, viewProj, viewport, outline, outlineColor, color, emission, tex, hasTex, texST,
            lit, lightDir, lightColor, sky, ground, camPos;
    } mu_{};
    struct OverlayUniforms {
        int screen, tex, hasTex, flipV;
    } ou_{};
    struct ParticleUniforms {
        int viewProj;
    } pu_{};
    struct ShadowUniforms {
        int map, matrix, on, depthModel, depthViewProj;
    } su_{};
    // Scratch storage reused every frame.
    std::vector<float> vertexScratch_;
    std::vector<std::uint32_t> indexScratch_;
    std::vector<std::pair<float, std::uint32_t>> order_;
    std::vector<float> particleScratch_;
};

}  // namespace Engine
