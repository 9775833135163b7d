/*
 * Turns baked tile layers into one self-checking block of bytes and back. Writing gathers
 * settings, grid and layers into a payload, compresses it and puts a fixed header with sizes and a
 * checksum in front. Reading takes the same fields in the same order, so the two functions must
 * change together. It checks the header first, then the unpacked payload, then each layer against
 * the grid just read. The output is filled along the way, so its contents count only when the
 * result is true.
 */
#include "engine/nav/NavMeshFile.h"

#include <zlib.h>

#include <cstring>

namespace Engine::NavDetail {

namespace {

constexpr char kMagic[8] = {'T', 'O', 'V', 'U', 'N', 'A', 'V', '\0'};
constexpr std::uint32_t kFormat = 1;
// Magic, format, input hash, raw size, checksum and packed size: 32 bytes. The packed data is
// found at this offset, so a new header field must be counted here too.
constexpr std::size_t kHeaderSize = 8 + 4 + 8 + 4 + 4 + 4;
// Far above any level's payload (the largest is about 250 KB): a size beyond it is damage.
constexpr std::uint32_t kMaxPayload = 32u << 20;

// Little-endian fields, as the game's targets all are.
struct Writer {
    std::vector<unsigned char>& out;
    template <class T>
    void Put(const T& v) {
        // Copies the object's raw bytes, so the type decides the size in the file. Callers convert
        // to fixed-width integers first for that reason.
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
    void Bytes(const std::vector<unsigned char>& b) { out.insert(out.end(), b.begin(), b.end()); }
};

struct Reader {
    std::span<const unsigned char> in;
    std::size_t at = 0;
    template <class T>
    bool Get(T& v) {
        // `at` never passes the end, so the subtraction cannot wrap. On false neither `v` nor `at`
        // has changed.
        if (in.size() - at < sizeof(T))
            return false;
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

std::uint32_t Crc(const std::vector<unsigned char>& b) {
    return static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), b.data(), static_cast<uInt>(b.size())));
}

// A layer the tile cache can take without reading past its end: its header matches the grid
// and the plain layer data that follows is complete.
bool LayerFits(const std::vector<unsigned char>& layer, const NavMeshFileData& d) {
    // Rounded up to a multiple of four, which is where Detour looks for the layer data behind the
    // header.
    const std::size_t headerSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~std::size_t{3};
    if (layer.size() < headerSize)
        return false;
    dtTileCacheLayerHeader h;
    std::memcpy(&h, layer.data(), sizeof h);
    // Three bytes per cell (height, area, connections): a layer of 48 by 48 cells must have 6912
    // bytes after its header.
    return h.magic == DT_TILECACHE_MAGIC && h.version == DT_TILECACHE_VERSION &&
           h.width == d.settings.tileSize && h.height == d.settings.tileSize && h.tx >= 0 &&
           h.tx < d.grid.tilesX && h.ty >= 0 && h.ty < d.grid.tilesZ && h.tlayer >= 0 &&
           h.tlayer < kMaxLayers &&
           layer.size() == headerSize + std::size_t{3} * h.width * h.height;
}

}  // namespace

std::vector<unsigned char> WriteNavMeshFile(const NavMeshFileData& d) {
    std::vector<unsigned char> payload;
    Writer p{payload};
    const BakeSettings& s = d.settings;
    p.Put(s.agentRadius);
    p.Put(s.agentHeight);
    p.Put(s.agentMaxClimb);
    p.Put(s.cellSize);
    p.Put(s.cellHeight);
    p.Put(std::int32_t{s.tileSize});
    for (float v : d.grid.bmin)
        p.Put(v);
    for (float v : d.grid.bmax)
        p.Put(v);
    p.Put(std::int32_t{d.grid.tilesX});
    p.Put(std::int32_t{d.grid.tilesZ});
    p.Put(static_cast<std::uint32_t>(d.layers.size()));
    for (const auto& layer : d.layers) {
        p.Put(static_cast<std::uint32_t>(layer.size()));
        p.Bytes(layer);
    }

    // compressBound gives the worst case for the buffer; compress2 then replaces the size with the
    // one really used, to which the buffer is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, payload.data(), static_cast<uLong>(payload.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<unsigned char> out;
    Writer w{out};
    out.insert(out.end(), kMagic, kMagic + 8);
    w.Put(kFormat);
    w.Put(d.inputHash);
    w.Put(static_cast<std::uint32_t>(payload.size()));
    // Taken over the unpacked payload, so the reader checks what came out of decompression as
    // well.
    w.Put(Crc(payload));
    w.Put(static_cast<std::uint32_t>(packed.size()));
    w.Bytes(packed);
    return out;
}

bool ReadNavMeshFile(std::span<const unsigned char> bytes, NavMeshFileData& d,
                     std::string& problem) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 8) != 0) {
        problem = "not a navigation file";
        return false;
    }
    Reader h{bytes, 8};
    std::uint32_t format = 0, rawSize = 0, crc = 0, packedSize = 0;
    // These results need no check: the size test above already ensures a whole header.
    h.Get(format);
    h.Get(d.inputHash);
    h.Get(rawSize);
    h.Get(crc);
    h.Get(packedSize);
    if (format != kFormat) {
        problem = "format " + std::to_string(format) + ", expected " + std::to_string(kFormat);
        return false;
    }
    // Tested before the payload is allocated, because `rawSize` comes from the file. The packed
    // data must fill the rest exactly: a file of 1032 bytes has to announce 1000.
    if (packedSize != bytes.size() - kHeaderSize || rawSize > kMaxPayload) {
        problem = "truncated or padded";
        return false;
    }
    std::vector<unsigned char> payload(rawSize);
    uLongf unpacked = rawSize;
    if (uncompress(payload.data(), &unpacked, bytes.data() + kHeaderSize, packedSize) != Z_OK ||
        unpacked != rawSize || Crc(payload) != crc) {
        problem = "checksum mismatch";
        return false;
    }

    Reader p{payload};
    BakeSettings& s = d.settings;
    std::int32_t tileSize = 0, tilesX = 0, tilesZ = 0;
    std::uint32_t count = 0;
    // The first failed read stops the chain, and `ok` keeps the later reads from running.
    bool ok = p.Get(s.agentRadius) && p.Get(s.agentHeight) && p.Get(s.agentMaxClimb) &&
              p.Get(s.cellSize) && p.Get(s.cellHeight) && p.Get(tileSize);
    for (float& v : d.grid.bmin)
        ok = ok && p.Get(v);
    for (float& v : d.grid.bmax)
        ok = ok && p.Get(v);
    ok = ok && p.Get(tilesX) && p.Get(tilesZ) && p.Get(count);
    s.tileSize = tileSize;
    d.grid.tilesX = tilesX;
    d.grid.tilesZ = tilesZ;
    d.grid.tileWorld = s.tileSize * s.cellSize;
    if (!ok || tileSize < 1 || tileSize > 255 || tilesX < 1 || tilesZ < 1 ||
        count >
            static_cast<std::uint32_t>(tilesX) * static_cast<std::uint32_t>(tilesZ) * kMaxLayers) {
        problem = "bad grid";
        return false;
    }
    d.layers.clear();
    d.layers.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t size = 0;
        // Compared with the bytes left rather than added to the position, so a huge size cannot
        // wrap around.
        if (!p.Get(size) || size > payload.size() - p.at) {
            problem = "layer " + std::to_string(i) + " truncated";
            return false;
        }
        auto& layer =
            d.layers.emplace_back(payload.begin() + static_cast<std::ptrdiff_t>(p.at),
                                  payload.begin() + static_cast<std::ptrdiff_t>(p.at + size));
        p.at += size;
        if (!LayerFits(layer, d)) {
            problem = "layer " + std::to_string(i) + " does not fit the grid";
            return false;
        }
    }
    if (p.at != payload.size()) {
        problem = "trailing data";
        return false;
    }
    return true;
}

}  // namespace Engine::NavDetail
