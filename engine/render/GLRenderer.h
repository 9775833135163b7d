#pragma once
// The OpenGL side of the renderer: shaders, GPU copies of meshes and bitmaps, render targets
// and the draw passes. Only RenderSystem uses it; the GL context must be current throughout.
//
// Meshes are drawn instanced: every surface of a pass that shares a mesh, a texture and the
// same render state goes out in one draw call, with its transform and material values as
// per-instance data. Overlay commands whose small bitmaps fit a shared atlas are drawn together.
#include <array>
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
class ParticleSystem;

// One surface to draw this frame, its material's values read out once.
struct MeshDraw {
    enum Flags : std::uint16_t {
        Lit = 1 << 0,
        Transparent = 1 << 1,
        Additive = 1 << 2,
        Outline = 1 << 3,
        CastShadows = 1 << 4,
        SeeThrough = 1 << 5,   // cut away where it stands between the camera and a character
        Silhouette = 1 << 6,   // drawn in silhouetteColor where something hides it
        DoubleSided = 1 << 7,  // the mesh's own setting
    };
    const Mesh* mesh;
    const Bitmap* texture;  // "_MainTex", or null
    Matrix4x4 model;
    Color color;     // "_Color", as authored (sRGB)
    Color emission;  // "_Emission"
    Vector4 texST;   // "_MainTex_ST"
    Color outlineColor;
    float outlineWidth;
    Color silhouetteColor;
    Vector3 centre;  // world, for sorting blended surfaces
    std::uint32_t layerBit;
    int sortingOrder;
    std::uint16_t flags;
    bool Has(Flags f) const { return (flags & f) != 0; }
};

struct ParticleDraw {
    const ParticleSystem* system;
    Matrix4x4 model;  // identity for world-space systems
    std::uint32_t layerBit;
};

// A character the camera keeps in view: see-through surfaces are cut away in a circle of
// `radius` (in normalised device units of the screen's height) around `ndc`, where they lie
// nearer than `depth`.
struct SeeThroughHole {
    Vector2 ndc;
    float depth;
    float radius;
};

struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    Vector3 forward;
    ViewRect pixelRect;  // bottom-left origin, in target pixels
    Camera::ClearFlags clearFlags;
    Color background;
    std::uint32_t cullingMask;
    const Bitmap* target;  // null: the screen
    bool receiveShadows;   // the frame's shadow map covers what this camera sees
    const SeeThroughHole* holes = nullptr;
    int holeCount = 0;
};

class GLRenderer {
public:
    // Texels along each side of the sun's shadow map.
    static constexpr int kShadowMapSize = 1024;
    static constexpr int kMaxHoles = RenderSystem::kMaxSeeThrough;
    // Side of the overlay atlas, and the largest bitmap side that goes into it.
    static constexpr int kAtlasSize = 2048;
    static constexpr int kAtlasMaxItem = 512;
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
    // A bitmap's place in the overlay atlas, in texels.
    struct AtlasSlot {
        int x = 0, y = 0, width = 0, height = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
    };
    // What one mesh instance hands the shaders, laid out as the vertex attributes read it.
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];
        float texST[4];
        float params[4];  // lit, outline pixels, see-through, unused
    };
    // A stretch of instances drawn in one call.
    struct Run {
        const MeshDraw* first;  // carries the mesh, texture and state of the whole run
        std::uint32_t start = 0, count = 0;
    };
    enum class Pass { Shadow, Opaque, Outline, Silhouette, Blended };

    bool Init(std::string* error);
    GpuMesh* Upload(const Mesh& mesh, RenderSystem::FrameStats& stats);
    unsigned Texture(const Bitmap* bitmap, bool* flipV, RenderSystem::FrameStats& stats);
    RenderTarget* Target(const Bitmap& bitmap);
    // Sorts the draws of `pass` that `cam` sees into runs and uploads their instances.
    void Gather(Pass pass, const std::vector<MeshDraw>& meshes, std::uint32_t layerMask,
                const CameraView* cam, RenderSystem::FrameStats& stats);
    void DrawRun(const Run& run, Pass pass, RenderSystem::FrameStats& stats);
    void DrawPass(Pass pass, const std::vector<MeshDraw>& meshes, std::uint32_t layerMask,
                  const CameraView* cam, RenderSystem::FrameStats& stats);
    void DrawParticles(const CameraView& cam, const std::vector<ParticleDraw>& particles,
                       RenderSystem::FrameStats& stats);
    // Where `bitmap` lies in the overlay atlas (copied in on first use); null when it does not
    // go there (too large, a camera's picture, or no room left this frame).
    const AtlasSlot* AtlasPlace(const Bitmap& bitmap, RenderSystem::FrameStats& stats);
    void ResetAtlas();
    void Evict();

    unsigned meshProgram_ = 0, overlayProgram_ = 0, particleProgram_ = 0, depthProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowDepth_ = 0, shadowColor_ = 0;
    Matrix4x4 shadowMatrix_{1.0f};
    bool shadowsOn_ = false;
    unsigned instanceVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned atlasTexture_ = 0;
    int width_ = 0, height_ = 0;
    std::int64_t frame_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, RenderTarget> targets_;
    std::unordered_map<std::uint64_t, AtlasSlot> atlas_;
    // Shelf packing of the atlas: the current shelf's top, height and next free x.
    int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
    std::int64_t atlasResetFrame_ = -1;
    // Uniform locations, looked up once.
    struct MeshUniforms {
        int viewProj, viewport, viewRect, tex, hasTex, lightDir, lightColor, sky, ground, exposure,
            camPos, camForward, holes, holeCount;
    } mu_{};
    struct OverlayUniforms {
        int screen, tex, hasTex, flipV;
    } ou_{};
    struct ParticleUniforms {
        int viewProj;
    } pu_{};
    struct ShadowUniforms {
        int map, matrix, on, depthViewProj;
    } su_{};
    // Scratch storage reused every frame.
    struct SortItem {
        std::uint64_t mesh, texture;
        float depth;
        std::uint32_t index;
        std::uint16_t state;
    };
    std::vector<float> vertexScratch_;
    std::vector<std::uint32_t> indexScratch_;
    std::vector<SortItem> sort_;
    std::vector<Instance> instances_;
    std::vector<Run> runs_;
    std::vector<float> particleScratch_;
    // One overlay draw: what it binds.
    struct OverlayBatch {
        unsigned texture;
        bool hasTexture, flip;
        ClipRect clip;
    };
    std::vector<Vertex2D> overlayVertices_;
    std::vector<std::uint32_t> overlayIndices_;
    std::vector<DrawCommand2D> overlayCommands_;
    std::vector<OverlayBatch> overlayBatches_;
    std::vector<std::uint8_t> atlasScratch_;
};

}  // namespace Engine
