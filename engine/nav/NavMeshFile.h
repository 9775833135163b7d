#pragma once
// The navigation file of a scene ("nav/<scene>.navmesh"): the baked tile-cache layers of its
// floors and fixed obstacles, with the hash of the input they were baked from, so a load can
// tell a fresh file from a stale one. The payload is zlib-compressed and checked with CRC-32, so
// a damaged file is refused rather than read. Kept out of public headers.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/NavBake.h"

namespace Engine::NavDetail {

struct NavMeshFileData {
    std::uint64_t inputHash = 0;
    BakeSettings settings;
    NavGrid grid;
    std::vector<std::vector<unsigned char>> layers;  // each as the tile cache takes it
};

// The file's bytes; empty when compression fails (out of memory).
std::vector<unsigned char> WriteNavMeshFile(const NavMeshFileData& data);
// False with `problem` saying what is wrong (truncated, wrong format, checksum, bad layer).
bool ReadNavMeshFile(std::span<const unsigned char> bytes, NavMeshFileData& out,
                     std::string& problem);

}  // namespace Engine::NavDetail
