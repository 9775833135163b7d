/*
 * Draws frames with OpenGL from lists of meshes, particles and overlay triangles. BeginFrame comes
 * first, then DrawShadowMap if shadows are wanted, DrawCamera for each camera, DrawOverlay and
 * EndFrame; BeginFrame switches shadows off, so the map has to be redrawn every frame. For each
 * mesh pass, Gather sorts the draws into runs that share mesh, texture and state and fills one
 * instance buffer, and DrawRun issues one instanced call per run. GPU copies are cached by id and
 * version, stamped with the frame of their last use, and dropped by Evict.
 */
#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {
namespace {

// Shader bodies are GLSL ES 3.0 compatible; only this header changes for a phone build
// ("#version 300 es\nprecision highp float;\n").
constexpr const char* kHeader = "#version 330 core\n";

// Per-vertex attributes at 0-2; per-instance ones from 3 on (see GLRenderer::Instance).
constexpr const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
layout(location = 9) in vec4 aTexST;
layout(location = 10) in vec4 aParams;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
out vec3 vWorld;
out vec2 vUV;
out float vDepth;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec4 clip = uViewProj * world;
    if (aParams.y > 0.0) {
        // Push the hull out along the normal by a fixed number of screen pixels.
        vec3 n = normalize(mat3(model) * aNormal);
        vec4 tip = uViewProj * vec4(world.xyz + n * 0.05, 1.0);
        vec2 dir = tip.xy / max(tip.w, 1e-4) - clip.xy / max(clip.w, 1e-4);
        float len = length(dir);
        if (len > 1e-6) clip.xy += dir / len * aParams.y * 2.0 / uViewport * clip.w;
    }
    vWorld = world.xyz;
    vUV = aUV * aTexST.xy + aTexST.zw;
    vDepth = dot(world.xyz - uCamPos, uCamForward);
    vColor = aColor;
    vEmission = aEmission;
    vParams = aParams;
    gl_Position = clip;
}
)";

// Shades in linear light and converts to sRGB at the end. An outline instance (vParams.y > 0)
// leaves early with its plain colour. The light factor is capped at 1 per channel, so light alone
// never lifts a surface above its own colour; emission is added after the cap. A hole's radius
// counts in half view heights. At r = 0.85 smoothstep gives 0.5, so the 8 of 16 dither cells with
// a higher threshold are discarded; below 0.7 all of them are.
constexpr const char* kMeshFS = R"(
in vec3 vWorld;
in vec2 vUV;
in float vDepth;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vParams;
uniform sampler2D uTex;
uniform float uHasTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uExposure;
uniform vec3 uCamPos;
uniform vec4 uViewRect;
uniform vec4 uHoles[8];
uniform int uHoleCount;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowOn;
out vec4 fragColor;
vec3 ToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
vec3 ToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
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
// Cuts a round hole through a see-through surface where it stands in front of a character,
// solid at the middle and dithered towards the rim.
void SeeThrough() {
    vec2 ndc = (gl_FragCoord.xy - uViewRect.xy) / uViewRect.zw * 2.0 - 1.0;
    float aspect = uViewRect.z / uViewRect.w;
    ivec2 p = ivec2(gl_FragCoord.xy) & 3;
    int bayer[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
    float threshold = (float(bayer[p.y * 4 + p.x]) + 0.5) / 16.0;
    for (int i = 0; i < uHoleCount; ++i) {
        vec4 h = uHoles[i];
        if (vDepth > h.z - 0.4) continue;
        vec2 d = ndc - h.xy;
        d.x *= aspect;
        float r = length(d) / h.w;
        if (r < 1.0 && smoothstep(0.7, 1.0, r) < threshold) discard;
    }
}
void main() {
    if (vParams.y > 0.0) {
        fragColor = vColor;
        return;
    }
    if (vParams.z > 0.5 && uHoleCount > 0) SeeThrough();
    vec3 albedo = ToLinear(vColor.rgb);
    float alpha = vColor.a;
    if (uHasTex > 0.5) {
        vec4 t = texture(uTex, vUV);
        albedo *= ToLinear(t.rgb);
        alpha *= t.a;
    }
    vec3 rgb = albedo;
    if (vParams.x > 0.5) {
        // Facet normal from the triangle itself: the flat-shaded low-poly look.
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
        float ndl = max(dot(n, uLightDir), 0.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 light = (ambient + uLightColor * ndl * Shadow(n, ndl)) * uExposure;
        rgb = albedo * min(light, vec3(1.0));
    }
    rgb += ToLinear(vEmission.rgb);
    fragColor = vec4(ToSrgb(rgb), alpha);
}
)";

// The attribute locations are those of the mesh shader, so the vertex arrays built by Upload serve
// both programs. Enabled attributes that this shader does not declare are simply not read.
constexpr const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0); }
)";

// The colour written here never lands, because DrawShadowMap masks colour writes; only the depth
// matters.
constexpr const char* kDepthFS = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Maps top-left pixels to clip space with y turned over: on a 720 x 1280 screen (0, 0) becomes
// (-1, 1) and (720, 1280) becomes (1, -1).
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

// Texture and vertex colour are multiplied as stored, without the linear conversion the mesh
// shader does. uFlipV turns v over for camera pictures, whose first row is the bottom one.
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

// DrawParticles has already spread each particle into world-space corners, so only the view
// projection is left to apply. The shape number is equal at all corners of a quad, so
// interpolation does not change it.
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

// Draws shapes from formulas instead of a texture: vShape below 0.5 is a soft ball, below 1.5 a
// five-pointed star, above that a ring. Comparing at the halves tolerates rounding in the
// interpolated number. star5 mirrors the point onto one arm and returns a signed distance,
// negative inside. The ring's distance is |r - 0.8| - 0.12, so it is solid from about 0.68 to
// 0.92, with an edge softened by 0.04 either way.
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

// Returns 0 on failure, after deleting the shader. GL joins the two strings into one source, which
// keeps the #version line first, as GLSL requires; a body must therefore not carry its own.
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
    // Deleting a shader that is still attached only marks it: GL keeps it as long as the program
    // needs it and frees it with the program. Doing it here covers the failed link as well.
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
    // Additive drawing adds the source colour scaled by its alpha and leaves the destination's
    // alpha alone, so a glow does not change how opaque a render target is. Normal blending builds
    // alpha up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Five seconds at 60 fps. EndFrame looks for stale entries on every 60th frame, so one can live up
// to 60 frames longer than this.
constexpr std::int64_t kEvictAfterFrames = 300;
constexpr int kShadowSize = GLRenderer::kShadowMapSize;
// Transparent texels around each atlas entry, copied from its edge so filtering never reaches a
// neighbour.
constexpr int kAtlasPad = 2;
// The atlas keeps a white block at its corner: plain-colour quads sample it and join the batch.
constexpr int kAtlasWhite = 4;
// Locations 3 to 10 in the mesh vertex shader; the depth shader reads 3 to 6 of them. A change
// here has to be made in both shaders and in the Instance layout.
constexpr int kFirstInstanceAttribute = 3;
constexpr int kInstanceAttributes = 8;  // four matrix columns, colour, emission, tiling, params

// The same curve as ToLinear in the mesh shader. The two must agree, because the exposure worked
// out here scales light that is multiplied with colours converted there.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Vector3 ToLinear(const Color& c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
}

// The light in linear units and the scale that brings the face turned most to the sun (with
// the sky behind it) to exactly 1 in each channel, so no surface ever shows more than its own
// colour. That face lies between the sun's direction and straight up.
struct LinearLight {
    // toLight is a unit vector from the surface towards the sun, the opposite of
    // Lighting::direction. The others are linear RGB values.
    Vector3 toLight, sun, sky, ground, exposure;
};
LinearLight Linearise(const RenderSystem::Lighting& light) {
    LinearLight l;
    // Without a direction no face would be turned to the sun, so a zero vector becomes light from
    // straight above.
    l.toLight = -Vec3::Normalized(light.direction);
    if (l.toLight == Vec3::zero)
        l.toLight = Vec3::up;
    l.sun = ToLinear(light.color) * std::max(0.0f, light.intensity);
    l.sky = ToLinear(light.sky);
    l.ground = ToLinear(light.ground);
    // Tries 17 normals between the sun's direction and straight up and keeps the brightest value
    // of each channel. The small starting value keeps the division below finite when every light
    // is black. With the sun overhead at 1 and a sky of 0.4 the peak is 1.4, so the exposure is
    // 0.714.
    Vector3 peak(1e-4f);
    for (int k = 0; k <= 16; ++k) {
        const float t = static_cast<float>(k) / 16;
        Vector3 n = Vec3::Normalized(l.toLight * (1 - t) + Vec3::up * t);
        // With light from straight below, the two directions cancel at t = 0.5 and leave no
        // normal; up is used for that step.
        if (n == Vec3::zero)
            n = Vec3::up;
        const Vector3 ambient = glm::mix(l.ground, l.sky, n.y * 0.5f + 0.5f);
        peak = glm::max(peak, ambient + l.sun * std::max(0.0f, glm::dot(n, l.toLight)));
    }
    l.exposure = Vector3(1.0f) / peak;
    return l;
}

// glm keeps a matrix column after column, the order GL reads, so the 16 floats go over unchanged
// and arrive in the shader as aModel0 to aModel3.
void CopyMatrix(const Matrix4x4& m, float (&out)[16]) {
    std::memcpy(out, &m[0][0], sizeof out);
}
void CopyColor(const Color& c, float (&out)[4]) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::Create(std::string* error) {
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    // On failure the unique_ptr destroys the half-built renderer, so the destructor also has to
    // cope with an Init that stopped early.
    if (!r->Init(error))
        return nullptr;
    return r;
}

bool GLRenderer::Init(std::string* error) {
    static_assert(kMaxHoles == 8, "the mesh shader declares uHoles[8]");
    static_assert(sizeof(Instance) == 32 * sizeof(float), "instances are uploaded as they lie");
    int version = epoxy_gl_version();
    bool desktop = epoxy_is_desktop_gl();
    // epoxy gives the version as ten times the major number plus the minor, so 33 is 3.3. Desktop
    // GL and GLES number their versions separately, hence the two limits.
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        if (error)
            *error = std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") +
                     " is needed, the context offers " + std::to_string(version / 10) + "." +
                     std::to_string(version % 10);
        return false;
    }
    // All four are linked before the check, and each failure overwrites `error`, so it holds the
    // message of the last program that failed.
    meshProgram_ = Link(kMeshVS, kMeshFS, error);
    overlayProgram_ = Link(kOverlayVS, kOverlayFS, error);
    particleProgram_ = Link(kParticleVS, kParticleFS, error);
    depthProgram_ = Link(kDepthVS, kDepthFS, error);
    if (!meshProgram_ || !overlayProgram_ || !particleProgram_ || !depthProgram_)
        return false;

    auto u = [](unsigned p, const char* n) { return glGetUniformLocation(p, n); };
    // The locations are assigned by position, so their order must match the fields of the uniform
    // structs. GL gives -1 for a name that is not an active uniform, and setting location -1 does
    // nothing.
    mu_ = {u(meshProgram_, "uViewProj"),   u(meshProgram_, "uViewport"),
           u(meshProgram_, "uViewRect"),   u(meshProgram_, "uTex"),
           u(meshProgram_, "uHasTex"),     u(meshProgram_, "uLightDir"),
           u(meshProgram_, "uLightColor"), u(meshProgram_, "uSky"),
           u(meshProgram_, "uGround"),     u(meshProgram_, "uExposure"),
           u(meshProgram_, "uCamPos"),     u(meshProgram_, "uCamForward"),
           u(meshProgram_, "uHoles"),      u(meshProgram_, "uHoleCount")};
    ou_ = {u(overlayProgram_, "uScreen"), u(overlayProgram_, "uTex"), u(overlayProgram_, "uHasTex"),
           u(overlayProgram_, "uFlipV")};
    pu_ = {u(particleProgram_, "uViewProj")};
    su_ = {u(meshProgram_, "uShadowMap"), u(meshProgram_, "uShadowMatrix"),
           u(meshProgram_, "uShadowOn"), u(depthProgram_, "uViewProj")};

    glGenTextures(1, &shadowDepth_);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // With a compare mode and linear filtering the hardware compares neighbouring texels first and
    // then blends the results, so one lookup can already return a partly lit value. The mesh
    // shader's sampler2DShadow needs this mode; without it the lookup is undefined.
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
    // Each attribute pointer remembers the array buffer bound when it is set, so the vertex buffer
    // has to be bound first. The element buffer binding belongs to the vertex array itself and
    // must be made while that array is bound.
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
    // Ten floats per corner: position 3, uv 2, colour 4 and shape 1, in the order DrawParticles
    // writes them.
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

    // Texture returns this one pixel for a null bitmap or one without enough data. Sampling it
    // gives 1 in each channel, so the draw's own colour passes through unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &instanceVbo_);
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Has to follow the allocation of the atlas, because it writes the white block into that
    // storage.
    ResetAtlas();

    vertexScratch_.reserve(4096);
    indexScratch_.reserve(4096);
    sort_.reserve(1024);
    instances_.reserve(1024);
    runs_.reserve(256);
    particleScratch_.reserve(64 * 1024);
    overlayVertices_.reserve(8192);
    overlayCommands_.reserve(256);
    return true;
}

GLRenderer::~GLRenderer() {
    // GL names are plain integers that nothing else frees, so each kind is deleted by hand. The
    // context that made them must still be current, so the renderer has to go before its window
    // does.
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
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &atlasTexture_);
}

// ---------------------------------------------------------------- resources

GLRenderer::GpuMesh* GLRenderer::Upload(const Mesh& mesh, RenderSystem::FrameStats& stats) {
    // The lookup creates an empty entry the first time a mesh id is seen, and a vao of 0 then
    // means nothing has been generated. An entry of the right version returns at once, but is
    // stamped as used so Evict leaves it alone.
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
        // Eight floats per vertex: position at 0, normal at 3, uv at 6. The loop that fills
        // vertexScratch_ writes the same order.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
        // The instance attributes advance once per instance; their buffer and offset are set
        // for each draw.
        for (int a = 0; a < kInstanceAttributes; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(kFirstInstanceAttribute + a));
            glVertexAttribDivisor(static_cast<GLuint>(kFirstInstanceAttribute + a), 1);
        }
    } else {
        // Binding the vertex array brings its element buffer back, but not the array buffer.
        // Without the second bind the vertices would overwrite whichever buffer was bound last,
        // such as the instance buffer.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    vertexScratch_.resize(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float* o = &vertexScratch_[i * 8];
        // A mesh with fewer normals or uvs than vertices gets up and (0, 0) for the rest, instead
        // of a read past the end.
        Vector3 nn = i < n.size() ? n[i] : Vec3::up;
        Vector2 tt = i < uv.size() ? uv[i] : Vector2(0);
        o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z;
        o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
        o[6] = tt.x, o[7] = tt.y;
    }
    // A triangle that names a missing vertex is left out, so the GPU never fetches beyond the
    // buffer. One or two indices left over at the end are ignored: 7 indices give at most 2
    // triangles.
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
    // Counts the indices that were kept, not those of the mesh. It can be 0, and DrawRun then
    // draws nothing.
    g.indexCount = static_cast<std::int32_t>(indexScratch_.size());
    g.version = mesh.version();
    stats.meshUploads++;
    return &g;
}

GLRenderer::RenderTarget* GLRenderer::Target(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return nullptr;
    // One target per bitmap id, kept from frame to frame. Storage is made again only when the
    // bitmap's size changes; the GL names stay the same, but the old picture is lost.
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
    // Depth and stencil share one buffer. The stencil is needed here as much as on the screen,
    // because DrawCamera runs the silhouette pass for render targets too.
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
    // Looked up before the pixel check below, because a camera's bitmap need not have its rgba
    // filled in and would otherwise come out as the white texture. A bitmap is listed here once a
    // camera has drawn into it.
    if (auto it = targets_.find(bitmap->id); it != targets_.end()) {
        // A camera's picture: GL rows run bottom-up.
        it->second.lastUsed = frame_;
        *flipV = true;
        return it->second.color;
    }
    // A negative size counts as 0, and the sizes are widened before they are multiplied. A bitmap
    // with fewer bytes than its size calls for gets the white texture, as glTexImage2D would read
    // past its end.
    std::size_t bytes = static_cast<std::size_t>(std::max(0, bitmap->width)) *
                        static_cast<std::size_t>(std::max(0, bitmap->height)) * 4;
    if (bitmap->width <= 0 || bitmap->height <= 0 || bitmap->rgba.size() < bytes)
        return whiteTexture_;
    GpuTexture& t = textures_[bitmap->id];
    t.lastUsed = frame_;
    // The version alone decides, so pixels changed without raising it keep showing their old
    // picture.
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
    // erase returns the next entry, so the loop steps forward itself only when nothing was
    // removed. The GL objects go first, because the entry holds the only record of their names.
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
    for (auto it = atlas_.begin(); it != atlas_.end();) {
        // Its room comes back when the atlas is next reset.
        if (stale(it->second.lastUsed))
            it = atlas_.erase(it);
        else
            ++it;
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
    // frame_ is the clock behind the lastUsed stamps, the eviction age and the limit of one atlas
    // reset per frame, so it has to advance once per frame and nowhere else.
    ++frame_;
    shadowsOn_ = false;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The scissor rectangle and the write masks also restrict glClear. Whatever an earlier draw
    // left of them is undone first, or parts of the old picture, depth or stencil would survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

namespace {

// Render-state bits of a run, beyond its mesh and texture.
enum RunState : std::uint16_t {
    // DrawRun takes its GL state from the first draw of a run. Any property that changes that
    // state within a pass needs a bit here, or draws that differ in it would be merged and follow
    // the first one.
    kDoubleSided = 1 << 0,
    kMarksSilhouette = 1 << 1,  // opaque: writes the stencil that keeps a silhouette off itself
    kAdditive = 1 << 2,
    kBlendedOutline = 1 << 3,
};

}  // namespace

// Fills instances_ and runs_ for one pass and uploads the instances. DrawPass must draw the runs
// before the next Gather overwrites them. Each run points at an element of `meshes`, so that list
// must not change in between.
void GLRenderer::Gather(Pass pass, const std::vector<MeshDraw>& meshes, std::uint32_t layerMask,
                        const CameraView* cam, RenderSystem::FrameStats& stats) {
    sort_.clear();
    for (std::uint32_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& d = meshes[i];
        if (!(d.layerBit & layerMask))
            continue;
        std::uint16_t state = 0;
        bool textured = false;
        switch (pass) {
            case Pass::Shadow:
                if (!d.Has(MeshDraw::CastShadows))
                    continue;
                break;
            case Pass::Opaque:
                if (d.Has(MeshDraw::Transparent))
                    continue;
                textured = true;
                if (d.Has(MeshDraw::DoubleSided))
                    state |= kDoubleSided;
                if (d.Has(MeshDraw::Silhouette))
                    state |= kMarksSilhouette;
                break;
            case Pass::Outline:
                if (!d.Has(MeshDraw::Outline) || d.color.a <= 0.01f)
                    continue;
                // DrawRun tests the same condition to choose blending, so the two must stay alike.
                // As solid outlines have the lower state, they sort ahead of the blended ones.
                if (d.Has(MeshDraw::Transparent) || d.outlineColor.a < 0.999f)
                    state |= kBlendedOutline;
                break;
            case Pass::Silhouette:
                if (!d.Has(MeshDraw::Silhouette))
                    continue;
                break;
            case Pass::Blended:
                if (!d.Has(MeshDraw::Transparent))
                    continue;
                if (d.color.a <= 0.001f && !d.Has(MeshDraw::Additive) && d.emission.a <= 0.001f)
                    continue;
                textured = true;
                if (d.Has(MeshDraw::DoubleSided))
                    state |= kDoubleSided;
                if (d.Has(MeshDraw::Additive))
                    state |= kAdditive;
                break;
        }
        float depth = 0;
        if (pass == Pass::Blended && cam) {
            // The depth is the distance of the draw's centre along the camera's forward axis. Each
            // step of sortingOrder brings it 0.001 nearer: at distance 5, order 10 sorts as 4.99
            // and is drawn after, so on top of, an order of 0.
            const Vector4 v = cam->view * Vector4(d.centre, 1.0f);
            depth = v.z - static_cast<float>(d.sortingOrder) * 1e-3f;
        }
        // 0 means no texture; bitmap ids from NewId start at 1. Passes that ignore textures use 0
        // throughout, so draws that differ only in their texture still share a run.
        const std::uint64_t tex = textured && d.texture ? d.texture->id : 0;
        sort_.push_back({d.mesh->id(), tex, depth, i, state});
    }
    const auto sameRun = [](const SortItem& a, const SortItem& b) {
        return a.mesh == b.mesh && a.texture == b.texture && a.state == b.state;
    };
    // The stable sort keeps draws of equal depth in list order, so they do not swap places from
    // one frame to the next.
    if (pass == Pass::Blended) {
        // Far to near; only neighbours that share everything go out together.
        std::stable_sort(sort_.begin(), sort_.end(),
                         [](const SortItem& a, const SortItem& b) { return a.depth > b.depth; });
    } else {
        // This order serves batching only, since the depth buffer settles what is visible. The
        // index comes last to give equal draws a fixed order, which std::sort alone does not
        // promise.
        std::sort(sort_.begin(), sort_.end(), [](const SortItem& a, const SortItem& b) {
            if (a.state != b.state)
                return a.state < b.state;
            if (a.mesh != b.mesh)
                return a.mesh < b.mesh;
            if (a.texture != b.texture)
                return a.texture < b.texture;
            return a.index < b.index;
        });
    }

    instances_.clear();
    runs_.clear();
    bool flip = false;
    for (std::size_t k = 0; k < sort_.size(); ++k) {
        const MeshDraw& d = meshes[sort_[k].index];
        // A run is an unbroken stretch of equal neighbours: sorted items A, A, B give one run with
        // start 0 and count 2 and another with start 2 and count 1.
        if (k == 0 || !sameRun(sort_[k - 1], sort_[k])) {
            runs_.push_back({&d, static_cast<std::uint32_t>(instances_.size()), 0});
            // A camera's picture on a mesh is stored bottom-up.
            flip = false;
            // Called here for the flip flag alone; DrawRun asks again when it binds the texture.
            // The second call finds the version up to date and uploads nothing.
            if (sort_[k].texture != 0)
                Texture(d.texture, &flip, stats);
        }
        runs_.back().count++;
        Instance& in = instances_.emplace_back();
        CopyMatrix(d.model, in.model);
        Vector4 st = d.texST;
        // Puts the flip into the tiling: 1 - (v * st.y + st.w) equals v * -st.y + (1 - st.w). With
        // st.y = 1 and st.w = 0, v = 0.25 comes out as 0.75.
        if (flip)
            st = {st.x, -st.y, st.z, 1.0f - st.w};
        in.texST[0] = st.x, in.texST[1] = st.y, in.texST[2] = st.z, in.texST[3] = st.w;
        // The shaders read params as x = lit, y = outline width in pixels and z = see-through; the
        // fourth value stays 0.
        in.params[0] = d.Has(MeshDraw::Lit) ? 1.0f : 0.0f;
        in.params[1] = 0;
        in.params[2] = d.Has(MeshDraw::SeeThrough) ? 1.0f : 0.0f;
        in.params[3] = 0;
        CopyColor(d.color, in.color);
        CopyColor(d.emission, in.emission);
        // The outline fades with its surface: an outline alpha of 0.8 on a surface of 0.5 gives
        // 0.4. A width above 0 is what makes the vertex shader push the hull out and the fragment
        // shader return the plain colour. In a view 720 pixels wide, 3 pixels are 3 * 2 / 720 =
        // 0.0083 in NDC; the shader multiplies by clip.w so the offset survives the perspective
        // divide.
        if (pass == Pass::Outline) {
            Color c = d.outlineColor;
            c.a *= d.color.a;
            CopyColor(c, in.color);
            in.params[1] = std::max(0.5f, d.outlineWidth);
        } else if (pass == Pass::Silhouette) {
            // One flat colour: unlit, without emission and without see-through holes, whatever the
            // surface itself asks for.
            CopyColor(d.silhouetteColor, in.color);
            CopyColor(Color(0, 0, 0, 0), in.emission);
            in.params[0] = 0;
            in.params[2] = 0;
        }
    }
    if (instances_.empty())
        return;
    // glBufferData replaces the whole store on each pass, so instances of the previous pass that
    // the GPU has yet to read are not overwritten.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void GLRenderer::DrawRun(const Run& run, Pass pass, RenderSystem::FrameStats& stats) {
    // The first draw speaks for the whole run: Gather has made sure that mesh, texture and state
    // bits agree. Everything that differs between the draws comes from the instance buffer.
    const MeshDraw& d = *run.first;
    GpuMesh* g = Upload(*d.mesh, stats);
    if (!g || g->indexCount == 0)
        return;
    const bool doubleSided = d.Has(MeshDraw::DoubleSided);
    switch (pass) {
        case Pass::Shadow:
        case Pass::Silhouette:
            break;
        case Pass::Opaque: {
            if (doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            // Reference 1 marks the pixels where a mesh with a silhouette is in view. Reference 0
            // wipes the mark when a nearer surface without one is drawn over it. DrawCamera sets
            // GL_REPLACE for a passed depth test only, so hidden pixels change nothing.
            glStencilFunc(GL_ALWAYS, d.Has(MeshDraw::Silhouette) ? 1 : 0, 0xFF);
            break;
        }
        case Pass::Outline: {
            const bool blended = d.Has(MeshDraw::Transparent) || d.outlineColor.a < 0.999f;
            SetBlend(blended, false);
            // A solid outline hides what lies behind it. A blended one leaves the depth alone, so
            // surfaces behind it that are drawn later still appear.
            glDepthMask(blended ? GL_FALSE : GL_TRUE);
            break;
        }
        case Pass::Blended:
            SetBlend(true, d.Has(MeshDraw::Additive));
            if (doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            break;
    }
    if (pass == Pass::Opaque || pass == Pass::Blended) {
        bool flip = false;
        const Bitmap* tex = d.texture;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Texture(tex, &flip, stats));
        glUniform1f(mu_.hasTex, tex ? 1.0f : 0.0f);
    } else if (pass != Pass::Shadow) {
        glUniform1f(mu_.hasTex, 0.0f);
    }
    glBindVertexArray(g->vao);
    // Upload may have left a mesh's vertex buffer bound, and the pointers below take whichever
    // buffer is bound now.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 has no draw call that starts at a given instance, so the attribute pointers are moved
    // instead. A run with start 3 begins at byte 3 * 128 = 384, and each further attribute lies 16
    // bytes on.
    const std::size_t base = static_cast<std::size_t>(run.start) * sizeof(Instance);
    for (int a = 0; a < kInstanceAttributes; ++a)
        glVertexAttribPointer(static_cast<GLuint>(kFirstInstanceAttribute + a), 4, GL_FLOAT,
                              GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + static_cast<std::size_t>(a) * 16));
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.count));
    stats.drawCalls++;
    stats.triangles += static_cast<std::int64_t>(g->indexCount / 3) * run.count;
}

void GLRenderer::DrawPass(Pass pass, const std::vector<MeshDraw>& meshes, std::uint32_t layerMask,
                          const CameraView* cam, RenderSystem::FrameStats& stats) {
    Gather(pass, meshes, layerMask, cam, stats);
    for (const Run& run : runs_)
        DrawRun(run, pass, stats);
}

void GLRenderer::DrawShadowMap(const Matrix4x4& lightViewProj, const std::vector<MeshDraw>& meshes,
                               std::uint32_t layerMask, RenderSystem::FrameStats& stats) {
    // The matrix and the flag are kept for the cameras drawn later in the frame, which look
    // shadows up with them. The call belongs after BeginFrame, which clears the flag, and before
    // DrawCamera.
    shadowMatrix_ = lightViewProj;
    shadowsOn_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The clear below writes depth only while the depth mask is on, and an earlier pass may have
    // switched it off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides are drawn, so a thin sheet or an open mesh casts a shadow whichever way it faces
    // the light.
    glDisable(GL_CULL_FACE);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(su_.depthViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    DrawPass(Pass::Shadow, meshes, layerMask, nullptr, stats);
    // No later step turns colour writes on again, so without this line the cameras and the overlay
    // would draw nothing visible.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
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
    // The position is clamped first and the size then limited to what remains: on a target 720
    // wide, x = 600 with width 300 leaves 120.
    x = std::clamp(x, 0, targetW);
    y = std::clamp(y, 0, targetH);
    w = std::clamp(w, 0, targetW - x);
    h = std::clamp(h, 0, targetH - y);
    if (w == 0 || h == 0)
        return;
    stats.cameras++;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, but the scissor does. It keeps a camera that fills part
    // of the target from wiping the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (cam.clearFlags == Camera::ClearFlags::Color) {
        const Color& b = cam.background;
        // Render targets keep the alpha so a model view can sit on a panel.
        glClearColor(b.r, b.g, b.b, cam.target ? b.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (cam.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    const Matrix4x4 viewProj = cam.projection * cam.view;
    const LinearLight l = Linearise(light);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform2f(mu_.viewport, static_cast<float>(w), static_cast<float>(h));
    glUniform4f(mu_.viewRect, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                static_cast<float>(h));
    glUniform3f(mu_.lightDir, l.toLight.x, l.toLight.y, l.toLight.z);
    glUniform3f(mu_.lightColor, l.sun.x, l.sun.y, l.sun.z);
    glUniform3f(mu_.sky, l.sky.x, l.sky.y, l.sky.z);
    glUniform3f(mu_.ground, l.ground.x, l.ground.y, l.ground.z);
    glUniform3f(mu_.exposure, l.exposure.x, l.exposure.y, l.exposure.z);
    glUniform3f(mu_.camPos, cam.position.x, cam.position.y, cam.position.z);
    glUniform3f(mu_.camForward, cam.forward.x, cam.forward.y, cam.forward.z);
    // The whole array is sent each time with unused entries at 0; the shader reads the first
    // holeCount of them. A null holes pointer counts as no holes, and any beyond kMaxHoles are
    // dropped.
    float holes[kMaxHoles * 4] = {};
    const int holeCount = std::clamp(cam.holes ? cam.holeCount : 0, 0, kMaxHoles);
    for (int i = 0; i < holeCount; ++i) {
        holes[i * 4 + 0] = cam.holes[i].ndc.x;
        holes[i * 4 + 1] = cam.holes[i].ndc.y;
        holes[i * 4 + 2] = cam.holes[i].depth;
        holes[i * 4 + 3] = cam.holes[i].radius;
    }
    glUniform4fv(mu_.holes, kMaxHoles, holes);
    glUniform1i(mu_.holeCount, holeCount);
    glUniform1i(mu_.tex, 0);
    // The shadow map has a unit of its own because GL rejects a draw in which samplers of
    // different types point at the same unit. That holds with shadows off as well, so it is bound
    // in either case.
    glUniform1i(su_.map, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    // Texture uploads bind to whichever unit is active. If unit 1 stayed active, an upload during
    // Gather would push the shadow map off it.
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(su_.matrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
    glUniform1f(su_.on, shadowsOn_ && cam.receiveShadows ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles seen clockwise are front faces, the reverse of GL's default. The culling in the
    // passes below depends on it.
    glFrontFace(GL_CW);

    // Opaque surfaces; those that show a silhouette mark where they are seen in the stencil.
    SetBlend(false, false);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawPass(Pass::Opaque, meshes, cam.cullingMask, &cam, stats);
    glDisable(GL_STENCIL_TEST);

    // Outlines: the pushed-out back faces, so only the rim shows around the mesh.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    DrawPass(Pass::Outline, meshes, cam.cullingMask, &cam, stats);
    // A blended outline drawn last leaves depth writing off.
    glDepthMask(GL_TRUE);

    // Silhouettes: what lies behind something nearer and is not itself in view; each pixel
    // once.
    glCullFace(GL_BACK);
    glEnable(GL_STENCIL_TEST);
    // Pixels marked 1 by the opaque pass show the mesh itself and are skipped. A silhouette pixel
    // becomes 1 when drawn, so overlapping triangles do not blend their colour in twice.
    // GL_GREATER lets through only what lies behind a depth already written.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    SetBlend(true, false);
    DrawPass(Pass::Silhouette, meshes, cam.cullingMask, &cam, stats);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);

    // Blended surfaces from far to near.
    glDepthMask(GL_FALSE);
    // Depth is still tested, so opaque surfaces hide blended ones, but not written, so a blended
    // surface cannot cut away particles that are drawn after it.
    DrawPass(Pass::Blended, meshes, cam.cullingMask, &cam, stats);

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
    // The program and its state are set when the first quads turn up, so a camera with no
    // particles to show skips them. The second pass relies on that state still being in place.
    bool programSet = false;
    for (int pass = 0; pass < 2; ++pass) {  // alpha-blended, then additive
        particleScratch_.clear();
        for (const ParticleDraw& pd : particles) {
            const ParticleSystem& ps = *pd.system;
            if (!(pd.layerBit & cam.cullingMask) || ps.additive != (pass == 1))
                continue;
            float shape = static_cast<float>(static_cast<int>(ps.shape));
            // The length of the matrix's first column is the scale along x, and it is used for the
            // whole particle.
            float scale = glm::length(Vector3(pd.model[0]));
            for (const auto& p : ps.particles()) {
                Vector3 centre = Vector3(pd.model * Vector4(p.position, 1.0f));
                float half = ps.CurrentSize(p) * scale * 0.5f;
                Color c = ps.CurrentColor(p);
                float a = p.rotation * Mathf::Deg2Rad;
                float ca = std::cos(a), sa = std::sin(a);
                Vector3 ax, ay;
                // ax and ay are half-edges of the quad with rotation and size already in them. A
                // ground particle lies flat in the world's xz plane; the others are built from the
                // camera's right and up and so face it.
                if (ps.align == ParticleSystem::Align::Ground) {
                    ax = Vector3(ca, 0, sa) * half;
                    ay = Vector3(-sa, 0, ca) * half;
                } else {
                    ax = (right * ca + up * sa) * half;
                    ay = (-right * sa + up * ca) * half;
                }
                const Vector3 corners[4] = {centre - ax + ay, centre + ax + ay, centre + ax - ay,
                                            centre - ax - ay};
                // Here v runs down from the top left corner. It is written out as 1 - v, which
                // puts 1 at the top, where the shader lightens the puff.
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
        // One particle is 6 corners of 10 floats, 60 in all, which makes 2 triangles. The counts
        // here and below follow from that layout.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleScratch_.size() / 10));
        stats.drawCalls++;
        stats.triangles += static_cast<std::int64_t>(particleScratch_.size() / 30);
    }
}

void GLRenderer::ResetAtlas() {
    // Forgets every slot, while old pixels stay in the texture until something is placed over
    // them. Pointers from AtlasPlace and coordinates worked out from them no longer hold after
    // this call, which is why DrawOverlay starts its batches again.
    atlas_.clear();
    atlasResetFrame_ = frame_;
    // The first shelf begins to the right of the white block and is at least as tall, so no entry
    // is ever placed over it.
    shelfX_ = kAtlasWhite;
    shelfY_ = 0;
    shelfHeight_ = kAtlasWhite;
    const std::vector<std::uint8_t> white(kAtlasWhite * kAtlasWhite * 4, 255);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasWhite, kAtlasWhite, GL_RGBA, GL_UNSIGNED_BYTE,
                    white.data());
}

// Packs bitmaps left to right on shelves that stack along y. Null means the bitmap has no slot:
// the caller uses the bitmap's own texture or, if atlasResetFrame_ has changed, places everything
// anew. Bitmaps over kAtlasMaxItem are refused, and so are camera pictures, whose pixels exist
// only on the GPU.
const GLRenderer::AtlasSlot* GLRenderer::AtlasPlace(const Bitmap& bitmap,
                                                    RenderSystem::FrameStats& stats) {
    const std::size_t bytes = static_cast<std::size_t>(std::max(0, bitmap.width)) *
                              static_cast<std::size_t>(std::max(0, bitmap.height)) * 4;
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > kAtlasMaxItem ||
        bitmap.height > kAtlasMaxItem || bitmap.rgba.size() < bytes ||
        targets_.count(bitmap.id) != 0)
        return nullptr;
    auto it = atlas_.find(bitmap.id);
    if (it != atlas_.end() && it->second.version == bitmap.version) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    AtlasSlot slot;
    // A bitmap whose size changed gets a new place. Its old room stays taken until the next reset.
    if (it != atlas_.end() && it->second.width == bitmap.width &&
        it->second.height == bitmap.height) {
        slot = it->second;  // new pixels, same place
    } else {
        const int w = bitmap.width + 2 * kAtlasPad, h = bitmap.height + 2 * kAtlasPad;
        // Too wide for what is left of this shelf: the next one starts below the tallest entry so
        // far.
        if (shelfX_ + w > kAtlasSize) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h > kAtlasSize) {
            // Full: start over (once a frame; the caller then places this frame's bitmaps
            // again), or leave this one out of the atlas.
            if (atlasResetFrame_ != frame_)
                ResetAtlas();
            return nullptr;
        }
        // In a fresh atlas a 20 x 10 bitmap takes 24 x 14 with its padding. Its pixels land at (6,
        // 2), shelfX_ goes from 4 to 28 and the shelf becomes 14 tall.
        slot.x = shelfX_ + kAtlasPad;
        slot.y = shelfY_ + kAtlasPad;
        slot.width = bitmap.width;
        slot.height = bitmap.height;
        shelfX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    // The bitmap with its edge repeated into the padding around it.
    const int pw = bitmap.width + 2 * kAtlasPad, ph = bitmap.height + 2 * kAtlasPad;
    atlasScratch_.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4);
    for (int y = 0; y < ph; ++y) {
        // Clamping repeats the edge: for a bitmap 10 high, padded rows 0 to 2 read row 0 and rows
        // 11 to 13 read row 9.
        const int sy = std::clamp(y - kAtlasPad, 0, bitmap.height - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - kAtlasPad, 0, bitmap.width - 1);
            std::memcpy(&atlasScratch_[(static_cast<std::size_t>(y) * pw + x) * 4],
                        &bitmap.rgba[(static_cast<std::size_t>(sy) * bitmap.width + sx) * 4], 4);
        }
    }
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x - kAtlasPad, slot.y - kAtlasPad, pw, ph, GL_RGBA,
                    GL_UNSIGNED_BYTE, atlasScratch_.data());
    stats.textureUploads++;
    slot.version = bitmap.version;
    slot.lastUsed = frame_;
    AtlasSlot& stored = atlas_[bitmap.id];
    stored = slot;
    return &stored;
}

void GLRenderer::DrawOverlay(const DrawList2D& list, RenderSystem::FrameStats& stats) {
    if (list.commands.empty() || list.vertices.empty())
        return;
    // Each command's triangles are copied out: the ones whose bitmap sits in the atlas (and the
    // plain-colour ones, which sample its white corner) get atlas coordinates, and neighbours
    // that then share a texture and a clip are drawn together.
    std::vector<OverlayBatch>& batches = overlayBatches_;
    // Gives up with false as soon as placing a bitmap has reset the atlas, because vertices
    // already written would point into slots that no longer exist.
    const auto build = [&]() -> bool {
        const std::int64_t resetBefore = atlasResetFrame_;
        overlayVertices_.clear();
        overlayIndices_.clear();
        overlayCommands_.clear();
        batches.clear();
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        for (const DrawCommand2D& cmd : list.commands) {
            if (cmd.indexCount == 0)
                continue;
            // The first index is widened before the sum, so two large 32-bit values cannot wrap
            // round and pass the test.
            if (static_cast<std::size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size())
                continue;  // a malformed command never reads past the index buffer
            const std::uint32_t* idx = &list.indices[cmd.firstIndex];
            bool valid = true;
            bool inUnit = true;
            for (std::uint32_t k = 0; k < cmd.indexCount; ++k) {
                if (idx[k] >= list.vertices.size()) {
                    valid = false;
                    break;
                }
                // In the atlas a uv outside 0..1 would land on a neighbouring bitmap, so such a
                // command keeps its own texture. The slack of 0.001 allows for rounding.
                const Vector2& uv = list.vertices[idx[k]].uv;
                inUnit =
                    inUnit && uv.x >= -1e-3f && uv.x <= 1.001f && uv.y >= -1e-3f && uv.y <= 1.001f;
            }
            if (!valid)
                continue;
            const AtlasSlot* slot = nullptr;
            bool plain = cmd.texture == nullptr;
            if (cmd.texture && inUnit) {
                slot = AtlasPlace(*cmd.texture, stats);
                if (atlasResetFrame_ != resetBefore)
                    return false;
            }
            OverlayBatch b{};
            b.clip = cmd.clip;
            // Plain colour counts as textured too: the white it samples leaves the colour as it
            // is, and the command can join neighbours that use the atlas.
            if (slot || plain) {
                b.texture = atlasTexture_;
                b.hasTexture = true;
            } else {
                b.hasTexture = cmd.texture != nullptr;
                b.texture = Texture(cmd.texture, &b.flip, stats);
            }
            const std::uint32_t first = static_cast<std::uint32_t>(overlayIndices_.size());
            for (std::uint32_t k = 0; k < cmd.indexCount; ++k) {
                Vertex2D v = list.vertices[idx[k]];
                if (plain) {
                    // The middle of the 4 x 4 white block, 2 texels from each edge, so linear
                    // filtering blends white with white.
                    v.uv = {kAtlasWhite * 0.5f * inv, kAtlasWhite * 0.5f * inv};
                } else if (slot) {
                    // Moves the uv from the bitmap into the atlas: with the slot at x = 6 and 20
                    // wide, u = 0.5 becomes texel 16, divided by the atlas size.
                    v.uv = {
                        (static_cast<float>(slot->x) + v.uv.x * static_cast<float>(slot->width)) *
                            inv,
                        (static_cast<float>(slot->y) + v.uv.y * static_cast<float>(slot->height)) *
                            inv};
                }
                // Each index gets its own copy of the vertex. Commands may share a vertex and yet
                // need different atlas coordinates for it.
                overlayIndices_.push_back(static_cast<std::uint32_t>(overlayVertices_.size()));
                overlayVertices_.push_back(v);
            }
            // Compared with the last batch only. Joining an earlier one would move the triangles
            // ahead of what was drawn in between and change what covers what.
            const bool joins = !batches.empty() && batches.back().texture == b.texture &&
                               batches.back().hasTexture == b.hasTexture &&
                               batches.back().flip == b.flip && batches.back().clip.x == b.clip.x &&
                               batches.back().clip.y == b.clip.y &&
                               batches.back().clip.width == b.clip.width &&
                               batches.back().clip.height == b.clip.height;
            if (joins) {
                overlayCommands_.back().indexCount += cmd.indexCount;
            } else {
                // The two lists grow together, so entry i of one belongs to entry i of the other;
                // the draw loop below relies on it.
                batches.push_back(b);
                overlayCommands_.push_back({nullptr, first, cmd.indexCount, cmd.clip});
            }
        }
        return true;
    };
    // The second result needs no check: AtlasPlace resets at most once a frame, and whatever still
    // does not fit then falls back to its own texture.
    if (!build()) {
        // The atlas filled up and started over: everything is placed again (once a frame).
        build();
    }
    if (overlayCommands_.empty())
        return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // The overlay has no depth: the order of the list alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    SetBlend(true, false);
    glUseProgram(overlayProgram_);
    glUniform2f(ou_.screen, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(ou_.tex, 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(overlayVertices_.size() * sizeof(Vertex2D)),
                 overlayVertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(overlayIndices_.size() * sizeof(std::uint32_t)),
                 overlayIndices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (std::size_t i = 0; i < overlayCommands_.size(); ++i) {
        const DrawCommand2D& cmd = overlayCommands_[i];
        const OverlayBatch& b = batches[i];
        if (cmd.clip.enabled()) {
            glEnable(GL_SCISSOR_TEST);
            int cx = static_cast<int>(std::floor(cmd.clip.x));
            // glScissor counts from the bottom left, the clip from the top left: on a screen 1280
            // high, y = 100 with height 200 gives 1280 - 100 - 200 = 980.
            int cy = static_cast<int>(
                std::floor(static_cast<float>(height_) - cmd.clip.y - cmd.clip.height));
            glScissor(cx, cy, static_cast<int>(std::ceil(cmd.clip.width)),
                      static_cast<int>(std::ceil(cmd.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1f(ou_.hasTex, b.hasTexture ? 1.0f : 0.0f);
        glUniform1f(ou_.flipV, b.flip ? 1.0f : 0.0f);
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
    // With no vertex array bound, an element buffer bound between frames does not end up in one of
    // the renderer's arrays.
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
    // Drops errors left by earlier calls, so the check at the end reports on this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL rows run bottom-up; bitmaps top-down.
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in, and the middle row of an odd height stays where it is: with
    // 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = out.rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The framebuffer's alpha is whatever blending left behind and would make parts of a saved
    // picture see-through, so the result is made opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    // Marks the pixels as changed, so the renderer uploads them again if this bitmap has been
    // drawn before.
    out.version++;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace Engine
