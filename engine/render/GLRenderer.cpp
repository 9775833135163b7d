#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {
namespace {

// Shader bodies are GLSL ES 3.0 compatible; only this header changes for a phone build
// ("#version 300 es\nprecision highp float;\n").
constexpr const char* kHeader = "#version 330 core\n";

constexpr const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uOutline;
uniform vec4 uTexST;
out vec3 vWorld;
out vec2 vUV;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec4 clip = uViewProj * world;
    if (uOutline > 0.0) {
        // Push the hull out along the normal by a fixed number of screen pixels.
        vec3 n = normalize(mat3(uModel) * aNormal);
        vec4 tip = uViewProj * vec4(world.xyz + n * 0.05, 1.0);
        vec2 dir = tip.xy / max(tip.w, 1e-4) - clip.xy / max(clip.w, 1e-4);
        float len = length(dir);
        if (len > 1e-6) clip.xy += dir / len * uOutline * 2.0 / uViewport * clip.w;
    }
    vWorld = world.xyz;
    vUV = aUV * uTexST.xy + uTexST.zw;
    gl_Position = clip;
}
)";

constexpr const char* kMeshFS = R"(
in vec3 vWorld;
in vec2 vUV;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTex;
uniform float uHasTex;
uniform float uLit;
uniform float uOutline;
uniform vec4 uOutlineColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamPos;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowOn;
out vec4 fragColor;
float Shadow(vec3 n, float ndl) {
    if (uShadowOn < 0.5 || ndl <= 0.0) return 1.0;
    // Offset along the normal against acne; hardware comparison with bilinear filtering at
    // four taps gives a soft, steady edge.
    vec4 p = uShadowMatrix * vec4(vWorld + n * 0.05, 1.0);
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    q.z -= 0.0015;
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(q.xy + vec2(-0.75, -0.75) * texel, q.z));
    lit += texture(uShadowMap, vec3(q.xy + vec2(0.75, -0.75) * texel, q.z));
    lit += texture(uShadowMap, vec3(q.xy + vec2(-0.75, 0.75) * texel, q.z));
    lit += texture(uShadowMap, vec3(q.xy + vec2(0.75, 0.75) * texel, q.z));
    return lit * 0.25;
}
void main() {
    if (uOutline > 0.0) {
        fragColor = uOutlineColor;
        return;
    }
    vec4 base = uColor;
    if (uHasTex > 0.5) base *= texture(uTex, vUV);
    vec3 rgb = base.rgb;
    if (uLit > 0.5) {
        // Facet normal from the triangle itself: the flat-shaded low-poly look.
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
        float ndl = max(dot(n, uLightDir), 0.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        rgb = base.rgb * (ambient + uLightColor * ndl * Shadow(n, ndl));
    }
    fragColor = vec4(rgb + uEmission.rgb, base.a);
}
)";

constexpr const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

constexpr const char* kDepthFS = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

constexpr const char* kOverlayVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kOverlayFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uHasTex;
uniform float uFlipV;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTex > 0.5) {
        vec2 uv = vUV;
        if (uFlipV > 0.5) uv.y = 1.0 - uv.y;
        c *= texture(uTex, uv);
    }
    fragColor = c;
}
)";

constexpr const char* kParticleVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out float vShape;
void main() {
    vUV = aUV;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kParticleFS = R"(
in vec2 vUV;
in vec4 vColor;
in float vShape;
out vec4 fragColor;
float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
    vec2 p = vUV * 2.0 - 1.0;
    float r = length(p);
    float a;
    vec3 rgb = vColor.rgb;
    if (vShape < 0.5) {
        // Puff: a soft ball, lighter towards its top.
        a = 1.0 - smoothstep(0.55, 1.0, r);
        rgb *= 0.85 + 0.25 * clamp(p.y * 0.5 + 0.5, 0.0, 1.0);
    } else if (vShape < 1.5) {
        float d = star5(vec2(p.x, p.y), 0.9, 0.45);
        a = 1.0 - smoothstep(-0.04, 0.04, d);
        rgb *= 1.0 + 0.3 * (1.0 - smoothstep(0.0, 0.5, r));
    } else {
        float d = abs(r - 0.8) - 0.12;
        a = 1.0 - smoothstep(-0.04, 0.04, d);
    }
    if (a <= 0.003) discard;
    fragColor = vec4(rgb, vColor.a * a);
}
)";

unsigned Compile(GLenum type, const char* body, std::string* error) {
    unsigned s = glCreateShader(type);
    const char* parts[2] = {kHeader, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error)
            *error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs, std::string* error) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return 0;
    unsigned f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error)
            *error = std::string("shader does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void SetBlend(bool blended, bool additive) {
    if (!blended) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

constexpr std::int64_t kEvictAfterFrames = 300;
constexpr int kShadowSize = GLRenderer::kShadowMapSize;

}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::Create(std::string* error) {
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    if (!r->Init(error))
        return nullptr;
    return r;
}

bool GLRenderer::Init(std::string* error) {
    int version = epoxy_gl_version();
    bool desktop = epoxy_is_desktop_gl();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        if (error)
            *error = std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") +
                     " is needed, the context offers " + std::to_string(version / 10) + "." +
                     std::to_string(version % 10);
        return false;
    }
    meshProgram_ = Link(kMeshVS, kMeshFS, error);
    overlayProgram_ = Link(kOverlayVS, kOverlayFS, error);
    particleProgram_ = Link(kParticleVS, kParticleFS, error);
    depthProgram_ = Link(kDepthVS, kDepthFS, error);
    if (!meshProgram_ || !overlayProgram_ || !particleProgram_ || !depthProgram_)
        return false;

    auto u = [](unsigned p, const char* n) { return glGetUniformLocation(p, n); };
    mu_ = {u(meshProgram_, "uModel"),        u(meshProgram_, "uViewProj"),
           u(meshProgram_, "uViewport"),     u(meshProgram_, "uOutline"),
           u(meshProgram_, "uOutlineColor"), u(meshProgram_, "uColor"),
           u(meshProgram_, "uEmission"),     u(meshProgram_, "uTex"),
           u(meshProgram_, "uHasTex"),       u(meshProgram_, "uTexST"),
           u(meshProgram_, "uLit"),          u(meshProgram_, "uLightDir"),
           u(meshProgram_, "uLightColor"),   u(meshProgram_, "uSky"),
           u(meshProgram_, "uGround"),       u(meshProgram_, "uCamPos")};
    ou_ = {u(overlayProgram_, "uScreen"), u(overlayProgram_, "uTex"), u(overlayProgram_, "uHasTex"),
           u(overlayProgram_, "uFlipV")};
    pu_ = {u(particleProgram_, "uViewProj")};
    su_ = {u(meshProgram_, "uShadowMap"), u(meshProgram_, "uShadowMatrix"),
           u(meshProgram_, "uShadowOn"), u(depthProgram_, "uModel"), u(depthProgram_, "uViewProj")};

    glGenTextures(1, &shadowDepth_);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenTextures(1, &shadowColor_);
    glBindTexture(GL_TEXTURE_2D, shadowColor_);
    // GLES 3.0 wants a colour attachment's worth of completeness; a tiny format is enough.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kShadowSize, kShadowSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shadowColor_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error)
            *error = "the shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    static_assert(sizeof(Vertex2D) == 32, "Vertex2D is uploaded as it lies in memory");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    vertexScratch_.reserve(4096);
    indexScratch_.reserve(4096);
    order_.reserve(512);
    particleScratch_.reserve(64 * 1024);
    return true;
}

GLRenderer::~GLRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.texture);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteBuffers(1, &overlayIbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(overlayProgram_);
    glDeleteProgram(particleProgram_);
    glDeleteProgram(depthProgram_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowDepth_);
    glDeleteTextures(1, &shadowColor_);
}

// ---------------------------------------------------------------- resources

GLRenderer::GpuMesh* GLRenderer::Upload(const Mesh& mesh, RenderSystem::FrameStats& stats) {
    GpuMesh& g = meshes_[mesh.id()];
    g.lastUsed = frame_;
    if (g.vao && g.version == mesh.version())
        return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    vertexScratch_.resize(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float* o = &vertexScratch_[i * 8];
        Vector3 nn = i < n.size() ? n[i] : Vec3::up;
        Vector2 tt = i < uv.size() ? uv[i] : Vector2(0);
        o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z;
        o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
        o[6] = tt.x, o[7] = tt.y;
    }
    indexScratch_.clear();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        if (t[i] < v.size() && t[i + 1] < v.size() && t[i + 2] < v.size())
            indexScratch_.insert(indexScratch_.end(), {t[i], t[i + 1], t[i + 2]});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)),
                 vertexScratch_.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                 indexScratch_.data(), GL_DYNAMIC_DRAW);
    g.indexCount = static_cast<std::int32_t>(indexScratch_.size());
    g.version = mesh.version();
    stats.meshUploads++;
    return &g;
}

GLRenderer::RenderTarget* GLRenderer::Target(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return nullptr;
    RenderTarget& t = targets_[bitmap.id];
    t.lastUsed = frame_;
    if (t.fbo && t.width == bitmap.width && t.height == bitmap.height)
        return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = bitmap.width;
    t.height = bitmap.height;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render target {}x{} is incomplete", t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &t;
}

unsigned GLRenderer::Texture(const Bitmap* bitmap, bool* flipV, RenderSystem::FrameStats& stats) {
    *flipV = false;
    if (!bitmap)
        return whiteTexture_;
    if (auto it = targets_.find(bitmap->id); it != targets_.end()) {
        // A camera's picture: GL rows run bottom-up.
        it->second.lastUsed = frame_;
        *flipV = true;
        return it->second.color;
    }
    std::size_t bytes = static_cast<std::size_t>(std::max(0, bitmap->width)) *
                        static_cast<std::size_t>(std::max(0, bitmap->height)) * 4;
    if (bitmap->width <= 0 || bitmap->height <= 0 || bitmap->rgba.size() < bytes)
        return whiteTexture_;
    GpuTexture& t = textures_[bitmap->id];
    t.lastUsed = frame_;
    if (t.texture && t.version == bitmap->version)
        return t.texture;
    if (!t.texture)
        glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, bitmap->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = bitmap->version;
    stats.textureUploads++;
    return t.texture;
}

void GLRenderer::Evict() {
    // Meshes and bitmaps that have gone unused for a while (destroyed effects, old text) let
    // their GPU copies go.
    auto stale = [this](std::int64_t lastUsed) { return frame_ - lastUsed > kEvictAfterFrames; };
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (stale(it->second.lastUsed)) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (stale(it->second.lastUsed)) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (stale(it->second.lastUsed)) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- frame

void GLRenderer::BeginFrame(int width, int height, const Color& clear) {
    ++frame_;
    shadowsOn_ = false;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLRenderer::DrawShadowMap(const Matrix4x4& lightViewProj, const std::vector<MeshDraw>& meshes,
                               std::uint32_t layerMask, RenderSystem::FrameStats& stats) {
    shadowMatrix_ = lightViewProj;
    shadowsOn_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(su_.depthViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    for (const MeshDraw& d : meshes) {
        if (!d.castShadows || !(d.layerBit & layerMask) || d.material->transparent() ||
            d.material->shader != Material::Shader::Lit)
            continue;
        GpuMesh* g = Upload(*d.mesh, stats);
        if (!g || g->indexCount == 0)
            continue;
        glUniformMatrix4fv(su_.depthModel, 1, GL_FALSE, &d.model[0][0]);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        stats.drawCalls++;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

void GLRenderer::DrawMesh(const MeshDraw& d, const CameraView& cam, bool outlinePass,
                          RenderSystem::FrameStats& stats) {
    GpuMesh* g = Upload(*d.mesh, stats);
    if (!g || g->indexCount == 0)
        return;
    const Material& m = *d.material;
    Color c = m.color();
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, &d.model[0][0]);
    if (outlinePass) {
        glUniform1f(mu_.outline, std::max(0.5f, d.outlineWidth));
        glUniform4f(mu_.outlineColor, d.outlineColor.r, d.outlineColor.g, d.outlineColor.b,
                    d.outlineColor.a * c.a);
    } else {
        glUniform1f(mu_.outline, 0.0f);
        Color e = m.GetColor("_Emission", Color(0, 0, 0, 0));
        glUniform4f(mu_.color, c.r, c.g, c.b, c.a);
        glUniform4f(mu_.emission, e.r, e.g, e.b, e.a);
        glUniform1f(mu_.lit, m.shader == Material::Shader::Lit ? 1.0f : 0.0f);
        const Bitmap* tex = m.GetTexture("_MainTex");
        bool flip = false;
        unsigned id = Texture(tex, &flip, stats);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        glUniform1f(mu_.hasTex, tex ? 1.0f : 0.0f);
        Vector4 st = m.GetVector("_MainTex_ST", Vector4(1, 1, 0, 0));
        if (flip)
            st = {st.x, -st.y, st.z, 1.0f - st.w};
        glUniform4f(mu_.texST, st.x, st.y, st.z, st.w);
    }
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    stats.drawCalls++;
    stats.triangles += g->indexCount / 3;
    (void)cam;
}

void GLRenderer::DrawCamera(const CameraView& cam, const std::vector<MeshDraw>& meshes,
                            const std::vector<ParticleDraw>& particles,
                            const RenderSystem::Lighting& light, RenderSystem::FrameStats& stats) {
    int targetW = width_, targetH = height_;
    if (cam.target) {
        RenderTarget* t = Target(*cam.target);
        if (!t)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        targetW = t->width;
        targetH = t->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    int x = static_cast<int>(std::lround(cam.pixelRect.x));
    int y = static_cast<int>(std::lround(cam.pixelRect.y));
    int w = static_cast<int>(std::lround(cam.pixelRect.width));
    int h = static_cast<int>(std::lround(cam.pixelRect.height));
    x = std::clamp(x, 0, targetW);
    y = std::clamp(y, 0, targetH);
    w = std::clamp(w, 0, targetW - x);
    h = std::clamp(h, 0, targetH - y);
    if (w == 0 || h == 0)
        return;
    stats.cameras++;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == Camera::ClearFlags::Color) {
        const Color& b = cam.background;
        // Render targets keep the alpha so a model view can sit on a panel.
        glClearColor(b.r, b.g, b.b, cam.target ? b.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    Matrix4x4 viewProj = cam.projection * cam.view;
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform2f(mu_.viewport, static_cast<float>(w), static_cast<float>(h));
    Vector3 toLight = -Vec3::Normalized(light.direction);
    glUniform3f(mu_.lightDir, toLight.x, toLight.y, toLight.z);
    glUniform3f(mu_.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(mu_.sky, light.sky.r, light.sky.g, light.sky.b);
    glUniform3f(mu_.ground, light.ground.r, light.ground.g, light.ground.b);
    glUniform3f(mu_.camPos, cam.position.x, cam.position.y, cam.position.z);
    glUniform1i(mu_.tex, 0);
    glUniform1i(su_.map, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(su_.matrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
    glUniform1f(su_.on, shadowsOn_ && cam.receiveShadows ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);

    // Opaque surfaces.
    SetBlend(false, false);
    for (const MeshDraw& d : meshes) {
        if (!(d.layerBit & cam.cullingMask) || d.material->transparent())
            continue;
        if (d.mesh->doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        DrawMesh(d, cam, false, stats);
    }
    // Outlines: the pushed-out back faces, so only the rim shows around the mesh.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    for (const MeshDraw& d : meshes) {
        if (!d.outline || !(d.layerBit & cam.cullingMask) || d.material->color().a <= 0.01f)
            continue;
        bool blended = d.material->transparent() || d.outlineColor.a < 0.999f;
        SetBlend(blended, false);
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        DrawMesh(d, cam, true, stats);
    }
    glDepthMask(GL_TRUE);

    // Blended surfaces from far to near.
    order_.clear();
    for (std::uint32_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& d = meshes[i];
        if (!(d.layerBit & cam.cullingMask) || !d.material->transparent())
            continue;
        Vector4 v = cam.view * Vector4(d.centre, 1.0f);
        order_.push_back({v.z - static_cast<float>(d.material->sortingOrder) * 1e-3f, i});
    }
    std::sort(order_.begin(), order_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    glDepthMask(GL_FALSE);
    glCullFace(GL_BACK);
    for (const auto& [depth, i] : order_) {
        const MeshDraw& d = meshes[i];
        if (d.material->color().a <= 0.001f && d.material->blend != Material::Blend::Additive &&
            d.material->GetColor("_Emission", Color::Clear()).a <= 0.001f)
            continue;
        SetBlend(true, d.material->blend == Material::Blend::Additive);
        if (d.mesh->doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        DrawMesh(d, cam, false, stats);
    }

    DrawParticles(cam, particles, stats);

    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

void GLRenderer::DrawParticles(const CameraView& cam, const std::vector<ParticleDraw>& particles,
                               RenderSystem::FrameStats& stats) {
    // Camera right and up in world space, from the rows of the view matrix.
    Vector3 right{cam.view[0][0], cam.view[1][0], cam.view[2][0]};
    Vector3 up{cam.view[0][1], cam.view[1][1], cam.view[2][1]};
    Matrix4x4 viewProj = cam.projection * cam.view;
    bool programSet = false;
    for (int pass = 0; pass < 2; ++pass) {  // alpha-blended, then additive
        particleScratch_.clear();
        for (const ParticleDraw& pd : particles) {
            const ParticleSystem& ps = *pd.system;
            if (!(pd.layerBit & cam.cullingMask) || ps.additive != (pass == 1))
                continue;
            float shape = static_cast<float>(static_cast<int>(ps.shape));
            float scale = glm::length(Vector3(pd.model[0]));
            for (const auto& p : ps.particles()) {
                Vector3 centre = Vector3(pd.model * Vector4(p.position, 1.0f));
                float half = ps.CurrentSize(p) * scale * 0.5f;
                Color c = ps.CurrentColor(p);
                float a = p.rotation * Mathf::Deg2Rad;
                float ca = std::cos(a), sa = std::sin(a);
                Vector3 ax, ay;
                if (ps.align == ParticleSystem::Align::Ground) {
                    ax = Vector3(ca, 0, sa) * half;
                    ay = Vector3(-sa, 0, ca) * half;
                } else {
                    ax = (right * ca + up * sa) * half;
                    ay = (-right * sa + up * ca) * half;
                }
                const Vector3 corners[4] = {centre - ax + ay, centre + ax + ay, centre + ax - ay,
                                            centre - ax - ay};
                const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                const int tri[6] = {0, 1, 2, 0, 2, 3};
                for (int k : tri) {
                    const Vector3& q = corners[k];
                    particleScratch_.insert(
                        particleScratch_.end(),
                        {q.x, q.y, q.z, uvs[k].x, 1.0f - uvs[k].y, c.r, c.g, c.b, c.a, shape});
                }
            }
        }
        if (particleScratch_.empty())
            continue;
        if (!programSet) {
            glUseProgram(particleProgram_);
            glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            programSet = true;
        }
        SetBlend(true, pass == 1);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(float)),
                     particleScratch_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleScratch_.size() / 10));
        stats.drawCalls++;
        stats.triangles += static_cast<std::int64_t>(particleScratch_.size() / 30);
    }
}

void GLRenderer::DrawOverlay(const DrawList2D& list, RenderSystem::FrameStats& stats) {
    if (list.commands.empty() || list.vertices.empty())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    SetBlend(true, false);
    glUseProgram(overlayProgram_);
    glUniform2f(ou_.screen, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(ou_.tex, 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand2D& cmd : list.commands) {
        if (cmd.indexCount == 0)
            continue;
        if (static_cast<std::size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size()) {
            continue;  // a malformed command never reads past the index buffer
        }
        if (cmd.clip.enabled()) {
            glEnable(GL_SCISSOR_TEST);
            int cx = static_cast<int>(std::floor(cmd.clip.x));
            int cy = static_cast<int>(
                std::floor(static_cast<float>(height_) - cmd.clip.y - cmd.clip.height));
            glScissor(cx, cy, static_cast<int>(std::ceil(cmd.clip.width)),
                      static_cast<int>(std::ceil(cmd.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        bool flip = false;
        unsigned tex = Texture(cmd.texture, &flip, stats);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1f(ou_.hasTex, cmd.texture ? 1.0f : 0.0f);
        glUniform1f(ou_.flipV, flip ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.firstIndex) *
                                               sizeof(std::uint32_t)));
        stats.drawCalls++;
        stats.triangles += cmd.indexCount / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

void GLRenderer::EndFrame() {
    glBindVertexArray(0);
    if (frame_ % 60 == 0)
        Evict();
}

bool GLRenderer::ReadPixels(Bitmap& out) const {
    if (width_ <= 0 || height_ <= 0)
        return false;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL rows run bottom-up; bitmaps top-down.
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = out.rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    out.version++;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace Engine
