#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// Triangles on the CPU: positions, normals and texture coordinates per vertex, and three indices
// per triangle. Front faces wind clockwise as seen from outside (the content's convention).
// Shading is flat (face normals come from the triangle itself); the vertex normals serve the
// outline, which pushes the hull out along them, so they should be averaged across hard edges.
//
// A dynamic mesh (the hitman's view cone) is refilled through the setters, which bump the
// version; the renderer uploads a mesh again whenever its version changes.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }

    // Copies into the existing storage, so refilling a mesh of the same size every frame does
    // not allocate. Missing normals or uvs read as up and (0, 0).
    void SetVertices(const Vector3* data, std::size_t count);
    void SetVertices(const std::vector<Vector3>& v) { SetVertices(v.data(), v.size()); }
    void SetNormals(const Vector3* data, std::size_t count);
    void SetNormals(const std::vector<Vector3>& n) { SetNormals(n.data(), n.size()); }
    void SetUVs(const Vector2* data, std::size_t count);
    void SetUVs(const std::vector<Vector2>& uv) { SetUVs(uv.data(), uv.size()); }
    // Indices that name no vertex are dropped with the rest of their triangle when drawn.
    void SetTriangles(const std::uint32_t* data, std::size_t count);
    void SetTriangles(const std::vector<std::uint32_t>& t) { SetTriangles(t.data(), t.size()); }
    void Clear();
    // Outline normals: the average of the face normals around each position, shared by every
    // vertex at that position so the pushed-out hull stays closed.
    void RecalculateNormals();

    // Drawn without back-face culling (open shapes: quads, discs, the view cone).
    bool doubleSided = false;

    // Identity and change count, for the renderer's GPU copies.
    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Axis-aligned bounds of the vertices in mesh space.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;

    // The shared primitives, sized as the content expects: "Cube" (alias "Box") 1 x 1 x 1,
    // "Sphere" diameter 1, "Cylinder" and "Capsule" 2 tall and 1 wide, "Cone" 1 tall with a base
    // of diameter 1 at y = 0, "Disc" diameter 1 facing up, "Quad" 1 x 1 facing -z, "Plane"
    // 10 x 10 facing up. All centred on the origin except the cone. Null for an unknown name.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);

private:
    static std::uint64_t NewId();
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

}  // namespace Engine
