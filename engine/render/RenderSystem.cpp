/*
 * Collects the scene's drawable components and turns them into one frame of renderer calls.
 * Components register themselves in plain pointer lists that own nothing, so each must unregister
 * before it is destroyed. OnAnimate advances the particles, with or without graphics. OnRender
 * flattens active meshes and particles into reusable draw lists, chooses and sorts the cameras,
 * then drives GLRenderer in a fixed order: begin, shadow map, cameras, overlays, end. The order of
 * registration matters, since it settles ties between cameras and decides which light is used.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {
namespace {

// Compares addresses, so registering an item twice keeps one entry at its original place and it is
// not drawn twice.
template <class T>
void AddUnique(std::vector<T*>& v, T& item) {
    if (std::find(v.begin(), v.end(), &item) == v.end())
        v.push_back(&item);
}

template <class T>
void RemoveItem(std::vector<T*>& v, T& item) {
    // Keeps the order: cameras and lights pick the first, renderers draw in order.
    auto it = std::find(v.begin(), v.end(), &item);
    if (it != v.end())
        v.erase(it);
}

constexpr const char* kMainCameraTag = "MainCamera";

// Layer 3 gives 8. A layer outside 0 to 31 gives 0, which shares no bit with any culling mask;
// shifting by such a number would be undefined.
std::uint32_t LayerBit(const GameObject& go) {
    return go.layer >= 0 && go.layer < 32 ? (1u << go.layer) : 0u;
}

}  // namespace

// Per-frame draw lists, kept between frames so building them does not allocate.
struct RenderSystem::FrameLists {
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
};

// The reserved sizes are starting capacities, not limits; the vectors still grow past them.
RenderSystem::RenderSystem(World& world) : world_(world), lists_(std::make_unique<FrameLists>()) {
    lists_->meshes.reserve(1024);
    lists_->particles.reserve(128);
    cameras_.reserve(8);
    sortedCameras_.reserve(8);
    renderers_.reserve(1024);
    particles_.reserve(128);
    overlays_.reserve(8);
}

// Defined here because FrameLists and GLRenderer are incomplete types in the header, and
// unique_ptr needs the full type to delete them. The GL context must still be current at this
// point.
RenderSystem::~RenderSystem() {
    DetachGraphics();
}

// Calling it again while attached changes nothing and returns true. After a failure gl_ stays
// null, so frames are skipped and a later call can try again.
bool RenderSystem::AttachGraphics(std::string* error) {
    if (gl_)
        return true;
    std::string why;
    gl_ = GLRenderer::Create(&why);
    if (!gl_) {
        Log::Error("renderer not started: {}", why);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void RenderSystem::DetachGraphics() {
    gl_.reset();
}

bool RenderSystem::ReadPixels(Bitmap& out) const {
    return gl_ && gl_->ReadPixels(out);
}

void RenderSystem::AddOverlay(const DrawList2D& list, int order) {
    // Adding a list that is already registered moves it to the new order instead of drawing it
    // twice.
    RemoveOverlay(list);
    // Relies on overlays_ being sorted, which this insertion keeps true. upper_bound lands after
    // equal orders: adding order 0 to {0, 0, 5} inserts at index 2.
    auto it = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(it, {&list, order});
}

void RenderSystem::RemoveOverlay(const DrawList2D& list) {
    std::erase_if(overlays_, [&](const Overlay& o) { return o.list == &list; });
}

void RenderSystem::Register(Camera& c) {
    AddUnique(cameras_, c);
}
void RenderSystem::Unregister(Camera& c) {
    RemoveItem(cameras_, c);
}
void RenderSystem::Register(MeshRenderer& r) {
    AddUnique(renderers_, r);
}
void RenderSystem::Unregister(MeshRenderer& r) {
    RemoveItem(renderers_, r);
}
void RenderSystem::Register(ParticleSystem& p) {
    AddUnique(particles_, p);
}
void RenderSystem::Unregister(ParticleSystem& p) {
    RemoveItem(particles_, p);
}
void RenderSystem::Register(Light& l) {
    AddUnique(lights_, l);
}
void RenderSystem::Unregister(Light& l) {
    RemoveItem(lights_, l);
}

// Walks backwards so that the latest registered tagged camera wins. This first pass does not look
// at targetTexture, so the main camera may draw to a texture, and OnRender checks for that. In the
// fallback the strict comparison leaves equal depths with the camera registered first.
Camera* RenderSystem::mainCamera() const {
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it)
        if ((*it)->isActiveAndEnabled() && (*it)->gameObject().tag == kMainCameraTag)
            return *it;
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && !c->targetTexture && (!best || c->depth < best->depth))
            best = c;
    return best;
}

void RenderSystem::SetSeeThrough(const Vector3* points, int count) {
    // Points beyond the limit are dropped: of 12 the first 8 are kept. A count of zero or less
    // clears the set without reading `points`. The copies stay in use until the next call.
    seeThroughCount_ = std::clamp(count, 0, kMaxSeeThrough);
    for (int i = 0; i < seeThroughCount_; ++i)
        seeThrough_[i] = points[i];
}

// `out` needs room for kMaxSeeThrough entries; the result says how many were filled.
int RenderSystem::SeeThroughHoles(const Camera& cam, SeeThroughHole* out) const {
    int n = 0;
    const float tanHalf = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    for (int i = 0; i < seeThroughCount_; ++i) {
        const Vector3 v = cam.WorldToViewportPoint(seeThrough_[i]);
        // Skips points behind the camera or closer than the near plane, which also keeps the
        // division below away from a zero depth.
        if (v.z <= cam.nearClipPlane)
            continue;
        // Viewport 0..1 becomes -1..1, so 0.75 maps to 0.5. The radius is divided by the half
        // extent of the view at that depth: 1.2 units at depth 10 with a 60 degree field of view
        // gives about 0.21.
        out[n++] = {{v.x * 2 - 1, v.y * 2 - 1}, v.z, seeThroughRadius / (v.z * tanHalf)};
    }
    return n;
}

RenderSystem::Lighting RenderSystem::CurrentLighting() const {
    for (Light* l : lights_) {
        if (!l->isActiveAndEnabled())
            continue;
        Lighting out;
        out.direction = l->transform().forward();
        out.color = l->color;
        out.intensity = l->intensity;
        out.sky = l->skyColor;
        out.ground = l->groundColor;
        return out;
    }
    return defaultLighting;
}

Matrix4x4 RenderSystem::ShadowMatrix(const Camera& cam, const Vector3& lightDirection) const {
    // Cover the ground the camera sees: where its corner and centre rays meet y = 0 (or a point
    // shadowDistance out where they miss it), in a box the size of those points' spread.
    ViewRect r = cam.pixelRect();
    const Vector2 probes[5] = {{r.x, r.y},
                               {r.x + r.width, r.y},
                               {r.x, r.y + r.height},
                               {r.x + r.width, r.y + r.height},
                               {r.x + r.width * 0.5f, r.y + r.height * 0.5f}};
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vector2& p : probes) {
        Ray ray = cam.ScreenPointToRay(p);
        float t = shadowDistance;
        // Only rays that clearly point down can meet the ground ahead; nearly level ones would
        // divide by almost zero. From height 10 with a direction y of -0.5, t is 20, within the
        // default cap of 40.
        if (ray.direction.y < -1e-3f)
            t = std::min(t, -ray.origin.y / ray.direction.y);
        // A camera below the ground looking down gives a negative t, which is held at 0 so that
        // the point is not taken from behind it.
        Vector3 hit = ray.GetPoint(std::max(0.0f, t));
        lo = glm::min(lo, hit);
        hi = glm::max(hi, hit);
    }
    Vector3 centre = (lo + hi) * 0.5f;
    // Half the diagonal reaches every corner of the box from any light angle. A spread of 12 by 0
    // by 16 has a diagonal of 20, so the radius is 10 plus a margin of 2.
    float radius = std::max(2.0f, glm::length(hi - lo) * 0.5f + 2.0f);
    Vector3 dir = Vec3::Normalized(lightDirection);
    if (dir == Vec3::zero)
        dir = Vec3::down;
    // lookAt cannot build its axes when `up` is parallel to the view direction, so a nearly
    // vertical light uses forward instead.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward : Vec3::up;
    // The eye stands radius + 30 back from the centre and the far plane below is at twice that, so
    // casters well outside the box towards the light still fall within the depth range.
    Matrix4x4 view = glm::lookAtLH(centre - dir * (radius + 30.0f), centre, up);
    // Snap the centre to whole shadow-map texels so edges do not crawl as the camera follows.
    float texel = 2 * radius / static_cast<float>(GLRenderer::kShadowMapSize);
    Vector4 c = view * Vector4(centre, 1);
    Vector2 snap{std::round(c.x / texel) * texel - c.x, std::round(c.y / texel) * texel - c.y};
    view = glm::translate(Matrix4x4(1.0f), Vector3(snap, 0)) * view;
    Matrix4x4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 2 * radius + 60.0f);
    return proj * view;
}

void RenderSystem::OnAnimate(float dt) {
    // Iterates the registration list itself, so Simulate must not register or unregister a
    // particle system.
    for (ParticleSystem* p : particles_)
        if (p->isActiveAndEnabled())
            p->Simulate(dt);
}

void RenderSystem::OnRender() {
    // Reset before the early return, so lastFrame() reports zeros for a frame that was not drawn.
    // The renderer calls below receive the same counters.
    stats_ = {};
    if (!gl_ || !drawFrames)
        return;
    FrameLists& lists = *lists_;
    lists.meshes.clear();
    lists.particles.clear();
    for (MeshRenderer* r : renderers_) {
        if (!r->isActiveAndEnabled() || !r->mesh() || !r->sharedMaterial())
            continue;
        const Matrix4x4& m = r->transform().localToWorldMatrix();
        const Mesh& mesh = *r->mesh();
        const Material& mat = *r->sharedMaterial();
        // The middle of the bounds in world space, since a mesh's own origin may lie at its edge
        // or outside it. Bounds from (0,0,0) to (2,4,2) give the local point (1,2,1).
        Vector3 centre = Vector3(m * Vector4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
        std::uint16_t flags = 0;
        const auto set = [&flags](bool on, MeshDraw::Flags f) {
            if (on)
                flags |= f;
        };
        // Shadows and silhouettes are granted only to opaque lit materials, whatever the renderer
        // component asks for.
        const bool transparent = mat.transparent();
        const bool lit = mat.shader == Material::Shader::Lit;
        set(lit, MeshDraw::Lit);
        set(transparent, MeshDraw::Transparent);
        set(mat.blend == Material::Blend::Additive, MeshDraw::Additive);
        set(r->outline, MeshDraw::Outline);
        set(r->castShadows && lit && !transparent, MeshDraw::CastShadows);
        set(mat.GetFloat("_SeeThrough") > 0.5f, MeshDraw::SeeThrough);
        set(r->silhouetteColor.a > 0.001f && lit && !transparent, MeshDraw::Silhouette);
        set(mesh.doubleSided, MeshDraw::DoubleSided);
        // Holds the mesh by address, so the mesh has to live until the frame is drawn; the lists
        // are cleared before they are filled again.
        lists.meshes.push_back({&mesh, mat.GetTexture("_MainTex"), m, mat.color(),
                                mat.GetColor("_Emission", Color(0, 0, 0, 0)),
                                mat.GetVector("_MainTex_ST", Vector4(1, 1, 0, 0)), r->outlineColor,
                                r->outlineWidth, r->silhouetteColor, centre,
                                LayerBit(r->gameObject()), mat.sortingOrder, flags});
    }
    for (ParticleSystem* p : particles_) {
        if (!p->isActiveAndEnabled() || p->particles().empty())
            continue;
        // World-space particles already have world positions and get the identity matrix; the
        // others follow their object's transform.
        lists.particles.push_back(
            {p, p->worldSpace ? Matrix4x4(1.0f) : p->transform().localToWorldMatrix(),
             LayerBit(p->gameObject())});
    }

    sortedCameras_.clear();
    Camera* main = mainCamera();
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && (c == main || c->gameObject().tag != kMainCameraTag))
            sortedCameras_.push_back(c);
    // Pictures for the UI first, then the screen cameras; each group by depth.
    std::stable_sort(sortedCameras_.begin(), sortedCameras_.end(), [](Camera* a, Camera* b) {
        // A texture camera of depth 5 comes before screen cameras of depth -1 and 0. The stable
        // sort leaves equal depths in the order of registration.
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt)
            return at;
        return a->depth < b->depth;
    });

    gl_->BeginFrame(Screen::width(), Screen::height(), emptyColor);
    Lighting light = CurrentLighting();
    // The shadow map is fitted to the main camera's view, so none is drawn when there is no main
    // camera or when it renders to a texture. It has to precede the camera passes that use it.
    if (shadows && main && !main->targetTexture)
        gl_->DrawShadowMap(ShadowMatrix(*main, light.direction), lists.meshes, main->cullingMask,
                           stats_);
    // Declared outside the loop because the view keeps a pointer to it, which must stay valid
    // through DrawCamera. Only the main camera on screen gets holes.
    SeeThroughHole holes[kMaxSeeThrough];
    for (Camera* c : sortedCameras_) {
        const bool screen = c->targetTexture == nullptr;
        CameraView view{c->worldToCameraMatrix(),
                        c->projectionMatrix(),
                        c->transform().position(),
                        c->transform().forward(),
                        c->pixelRect(),
                        c->clearFlags,
                        c->backgroundColor,
                        c->cullingMask,
                        c->targetTexture.get(),
                        screen};
        if (c == main && screen) {
            view.holes = holes;
            view.holeCount = SeeThroughHoles(*c, holes);
        }
        gl_->DrawCamera(view, lists.meshes, lists.particles, light, stats_);
    }
    // Drawn after every camera so that they cover the 3D picture; AddOverlay has already put them
    // in order.
    for (const Overlay& o : overlays_)
        gl_->DrawOverlay(*o.list, stats_);
    gl_->EndFrame();
}

}  // namespace Engine
