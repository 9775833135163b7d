/*
 * Holds triangle meshes on the CPU and builds the stock shapes. The setters raise a version
 * number, which together with the id lets a GPU copy be matched to its mesh and refreshed. The
 * shape makers add points and triangles to a Builder, whose Finish copies them into a Mesh and
 * computes the normals. Primitive runs the makers on first use and then hands out the same shared
 * meshes.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <map>
#include <string>
#include <tuple>

namespace Engine {

// Ids count up from 1 and are not reused, so data cached for a destroyed mesh cannot be taken for
// a newer one's.
std::uint64_t Mesh::NewId() {
    static std::uint64_t next = 1;
    return next++;
}

Mesh::Mesh() : id_(NewId()) {}

Mesh::Mesh(const Mesh& other)
    : doubleSided(other.doubleSided),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      triangles_(other.triangles_),
      id_(NewId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other)
        return *this;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    triangles_ = other.triangles_;
    doubleSided = other.doubleSided;
    // The id stays and the version goes up instead of being copied. A copied version could equal
    // one already uploaded under this id, and the new contents would go unnoticed.
    MarkChanged();
    return *this;
}

// The other arrays stay as they are, so their lengths may disagree until they are refilled too.
// Normals are not recomputed here.
void Mesh::SetVertices(const Vector3* data, std::size_t count) {
    vertices_.assign(data, data + count);
    MarkChanged();
}

void Mesh::SetNormals(const Vector3* data, std::size_t count) {
    normals_.assign(data, data + count);
    MarkChanged();
}

void Mesh::SetUVs(const Vector2* data, std::size_t count) {
    uv_.assign(data, data + count);
    MarkChanged();
}

void Mesh::SetTriangles(const std::uint32_t* data, std::size_t count) {
    triangles_.assign(data, data + count);
    MarkChanged();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    // Weld by position (quantised to a micro-unit) so hard edges share one averaged normal.
    using KeyT = std::tuple<long, long, long>;
    // The key rounds to steps of 0.00001 units: x = 0.5 and x = 0.500001 both give 50000 and share
    // a sum, where an exact comparison would keep them apart.
    auto key = [](const Vector3& p) {
        return KeyT{std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
    };
    std::map<KeyT, Vector3> sum;
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size())
            continue;
        Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        Vector3 unit = Vec3::Normalized(n);
        // Weighted by the corner angle, so how a face is split into triangles does not matter.
        const std::uint32_t corner[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            const Vector3& p = vertices_[corner[k]];
            Vector3 e1 = Vec3::Normalized(vertices_[corner[(k + 1) % 3]] - p);
            Vector3 e2 = Vec3::Normalized(vertices_[corner[(k + 2) % 3]] - p);
            // Rounding can push the dot product of two unit vectors slightly past 1, where acos
            // returns NaN and would spoil the sum for this position.
            float angle = std::acos(Mathf::Clamp(glm::dot(e1, e2), -1.0f, 1.0f));
            // At a cube corner the three faces add 90 degrees each, as one triangle corner or as
            // two of 45, so the corner's normal leans equally along x, y and z.
            sum[key(p)] += unit * angle;
        }
    }
    normals_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        auto it = sum.find(key(vertices_[i]));
        // A vertex that no valid triangle uses has no entry and gets up, as does one whose sum
        // normalises to zero.
        Vector3 n = it == sum.end() ? Vec3::up : Vec3::Normalized(it->second);
        normals_[i] = n == Vec3::zero ? Vec3::up : n;
    }
    MarkChanged();
}

Vector3 Mesh::boundsMin() const {
    if (vertices_.empty())
        return Vec3::zero;
    // Starting from a real vertex matters: for x values 2 and 5 the minimum is 2, while a start at
    // zero would give 0.
    Vector3 m = vertices_[0];
    for (const Vector3& v : vertices_)
        m = glm::min(m, v);
    return m;
}

Vector3 Mesh::boundsMax() const {
    if (vertices_.empty())
        return Vec3::zero;
    Vector3 m = vertices_[0];
    for (const Vector3& v : vertices_)
        m = glm::max(m, v);
    return m;
}

// ---------------------------------------------------------------- primitives

namespace {

constexpr float kPi = Mathf::PI;

// Collects vertices and triangles; each triangle is wound so that it faces away from `inside`
// (or along `facing` for flat shapes), which keeps every primitive's winding right by
// construction.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(const Vector3& p, const Vector2& tex) {
        v.push_back(p);
        uv.push_back(tex);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // The cross product shows which side the triangle faces; if it points against `facing`,
    // swapping two corners turns it round. Callers may therefore pass the corners in either order.
    void TriFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& facing) {
        Vector3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (Vec3::SqrMagnitude(n) < 1e-14f)
            return;  // degenerate (pole fans)
        if (glm::dot(n, facing) < 0)
            std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // Takes the direction from `inside` to the centroid as outward, which holds for a convex shape
    // around that point. For a flat shape containing the point, this direction lies in the plane
    // and picks no side.
    void TriOutward(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& inside) {
        Vector3 centroid = (v[a] + v[b] + v[c]) / 3.0f;
        TriFacing(a, b, c, centroid - inside);
    }
    void QuadOutward(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                     const Vector3& inside) {
        TriOutward(a, b, c, inside);
        TriOutward(a, c, d, inside);
    }
    std::shared_ptr<Mesh> Finish(bool doubleSided) {
        auto m = std::make_shared<Mesh>();
        m->SetVertices(v);
        m->SetUVs(uv);
        m->SetTriangles(t);
        // Reads both vertices and triangles, so it has to follow their setters.
        m->RecalculateNormals();
        m->doubleSided = doubleSided;
        return m;
    }
};

std::shared_ptr<Mesh> MakeCube() {
    Builder b;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : axes) {
        // u must not be parallel to n, or the cross product would be zero. For n = (1, 0, 0), u is
        // (0, 1, 0), w is (0, 0, 1) and i0 lies at (0.5, -0.5, -0.5).
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 w = glm::cross(n, u);
        Vector3 c = n * 0.5f;
        std::uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, {0, 1});
        std::uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, {1, 1});
        std::uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, {1, 0});
        std::uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, {0, 0});
        b.QuadOutward(i0, i1, i2, i3, Vec3::zero);
    }
    return b.Finish(false);
}

// A ring of `segments` + 1 vertices (the seam repeats for the texture) at height y.
std::uint32_t Ring(Builder& b, int segments, float radius, float y, float v) {
    std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    // The last step returns to the first position but with u = 1 instead of 0; without it the
    // closing segment would run the texture backwards.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        b.Add({std::sin(a) * radius, y, std::cos(a) * radius},
              {static_cast<float>(i) / static_cast<float>(segments), v});
    }
    return first;
}

void JoinRings(Builder& b, std::uint32_t r0, std::uint32_t r1, int segments,
               const Vector3& inside) {
    for (int i = 0; i < segments; ++i) {
        std::uint32_t a = r0 + static_cast<std::uint32_t>(i),
                      c = r1 + static_cast<std::uint32_t>(i);
        b.QuadOutward(a, a + 1, c + 1, c, inside);
    }
}

// Adds its own rim instead of reusing a side ring, because the texture is laid out here as a
// circle around (0.5, 0.5). Rim positions match the side's, so both still get one welded normal.
void Cap(Builder& b, int segments, float radius, float y, const Vector3& facing) {
    std::uint32_t centre = b.Add({0, y, 0}, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        b.Add({std::sin(a) * radius, y, std::cos(a) * radius},
              {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i)
        b.TriFacing(centre, first + static_cast<std::uint32_t>(i),
                    first + static_cast<std::uint32_t>(i) + 1, facing);
}

// Sphere-like: rings of latitude from the bottom pole to the top one, the middle stretched
// by `cylinder` (0 for a sphere, the straight part for a capsule).
std::shared_ptr<Mesh> MakeRounded(float radius, float cylinder, int segments, int rings) {
    Builder b;
    std::vector<std::uint32_t> starts;
    int half = rings / 2;
    for (int r = 0; r <= rings; ++r) {
        float lat = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        // For the capsule (radius 0.5, cylinder 1, 10 rings) row 5 is the equator: it is placed at
        // y = -0.5, the extra ring below at 0.5, and the poles at -1 and 1. An odd `rings` would
        // leave no row on the equator.
        float y = std::sin(lat) * radius + (r <= half ? -cylinder / 2 : cylinder / 2);
        float v = 1.0f - static_cast<float>(r) / static_cast<float>(rings);
        starts.push_back(Ring(b, segments, std::cos(lat) * radius, y, v));
        if (cylinder > 0 && r == half) {
            float y2 = std::sin(lat) * radius + cylinder / 2;
            starts.push_back(Ring(b, segments, std::cos(lat) * radius, y2, v));
        }
    }
    // The pole rings shrink almost to a point, so one triangle of each quad there has next to no
    // area and TriFacing drops it.
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        JoinRings(b, starts[i], starts[i + 1], segments, Vec3::zero);
    return b.Finish(false);
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    Builder b;
    std::uint32_t bottom = Ring(b, segments, 0.5f, -1, 1);
    std::uint32_t top = Ring(b, segments, 0.5f, 1, 0);
    JoinRings(b, bottom, top, segments, Vec3::zero);
    Cap(b, segments, 0.5f, 1, Vec3::up);
    Cap(b, segments, 0.5f, -1, Vec3::down);
    return b.Finish(false);
}

std::shared_ptr<Mesh> MakeCone(int segments) {
    Builder b;
    std::uint32_t base = Ring(b, segments, 0.5f, 0, 1);
    const Vector3 inside{0, 0.25f, 0};
    for (int i = 0; i < segments; ++i) {
        // The tip is repeated per segment so that its u sits mid-segment: with 16 segments the
        // first gets 0.5 / 16 = 0.03125. Welding still gives the copies one normal.
        std::uint32_t apex =
            b.Add({0, 1, 0}, {(static_cast<float>(i) + 0.5f) / static_cast<float>(segments), 0});
        b.TriOutward(base + static_cast<std::uint32_t>(i), base + static_cast<std::uint32_t>(i) + 1,
                     apex, inside);
    }
    Cap(b, segments, 0.5f, 0, Vec3::down);
    return b.Finish(false);
}

std::shared_ptr<Mesh> MakeDisc(int segments) {
    Builder b;
    Cap(b, segments, 0.5f, 0, Vec3::up);
    return b.Finish(true);
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    std::uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, {0, 1});
    std::uint32_t i1 = b.Add({0.5f, -0.5f, 0}, {1, 1});
    std::uint32_t i2 = b.Add({0.5f, 0.5f, 0}, {1, 0});
    std::uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, {0, 0});
    // The quad contains the origin, so TriOutward could not tell its sides apart; the facing is
    // given directly.
    b.TriFacing(i0, i1, i2, Vec3::back);
    b.TriFacing(i0, i2, i3, Vec3::back);
    return b.Finish(true);
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    std::uint32_t i0 = b.Add({-5, 0, -5}, {0, 1});
    std::uint32_t i1 = b.Add({5, 0, -5}, {1, 1});
    std::uint32_t i2 = b.Add({5, 0, 5}, {1, 0});
    std::uint32_t i3 = b.Add({-5, 0, 5}, {0, 0});
    b.TriFacing(i0, i1, i2, Vec3::up);
    b.TriFacing(i0, i2, i3, Vec3::up);
    return b.Finish(false);
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    // Built once on first use; the low segment counts are the faceted toy look.
    static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> primitives = [] {
        std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> m;
        auto cube = MakeCube();
        m["Cube"] = cube;
        m["Box"] = cube;
        m["Sphere"] = MakeRounded(0.5f, 0, 16, 10);
        m["Capsule"] = MakeRounded(0.5f, 1.0f, 16, 10);
        m["Cylinder"] = MakeCylinder(16);
        m["Cone"] = MakeCone(16);
        m["Disc"] = MakeDisc(24);
        m["Quad"] = MakeQuad();
        m["Plane"] = MakePlane();
        return m;
    }();
    // std::less<> lets the string_view be compared without building a string. Names must match
    // exactly, including case.
    auto it = primitives.find(name);
    return it == primitives.end() ? nullptr : it->second;
}

}  // namespace Engine
