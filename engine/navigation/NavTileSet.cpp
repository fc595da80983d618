/*
 * Saves a set of navmesh tiles as one flat byte buffer and loads it back. A fixed header is
 * followed by each tile's ref, size and data, with numbers in the machine's own byte order. Write
 * adds up the size first and fills the buffer through Writer, and Read takes the same fields in
 * the same order through Reader, checking sizes against the bytes left. A failed Read can leave
 * params and tiles partly filled.
 */
#include "engine/navigation/NavTileSet.h"

#include <cstring>

namespace engine {

namespace {

constexpr int32_t kMagic = 'M' << 24 | 'S' << 16 | 'E' << 8 | 'T';
constexpr int32_t kVersion = 1;
constexpr size_t kHeaderSize = 3 * 4 + sizeof(NavTileSet::Params);
static_assert(sizeof(NavTileSet::Params) == 28, "dtNavMeshParams is 28 bytes");

// Writes into a buffer sized up front (vector::insert of a few bytes trips GCC's overflow check).
struct Writer {
    std::vector<unsigned char>& out;
    size_t at = 0;
    void Bytes(const void* p, size_t n) {
        // An empty tile's data pointer may be null, which memcpy must not be given.
        if (n) std::memcpy(out.data() + at, p, n);
        at += n;
    }
    template <typename T>
    void Put(const T& v) {
        Bytes(&v, sizeof v);
    }
};

// `at` never passes the end of bytes, so the subtraction in Get cannot wrap around.
struct Reader {
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
    template <typename T>
    bool Get(T& v) {
        if (bytes.size() - at < sizeof v) return false;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
};

}  // namespace

std::vector<unsigned char> NavTileSet::Write() const {
    size_t total = kHeaderSize;
    for (const Tile& t : tiles)
        total += 8 + t.data.size();
    // Writer does no bounds check, so this total must match what is put below: one tile of 100
    // bytes takes 40 + 8 + 100 = 148.
    std::vector<unsigned char> out(total);
    Writer w{out};
    w.Put(kMagic);
    w.Put(kVersion);
    w.Put(static_cast<int32_t>(tiles.size()));
    w.Put(params);
    for (const Tile& t : tiles) {
        w.Put(t.ref);
        w.Put(static_cast<int32_t>(t.data.size()));
        w.Bytes(t.data.data(), t.data.size());
    }
    return out;
}

std::string NavTileSet::Read(const std::vector<unsigned char>& bytes) {
    Reader r{bytes};
    int32_t magic = 0, version = 0, count = 0;
    if (!r.Get(magic) || !r.Get(version) || !r.Get(count) || !r.Get(params))
        return "too short for a tile-set header";
    if (magic != kMagic) return "not a navmesh tile set (no MSET header)";
    if (version != kVersion) return "tile-set version " + std::to_string(version) + ", expected 1";
    // Each tile takes at least its 8-byte header, so a count the file cannot hold is refused before
    // anything is allocated for it.
    if (count < 0 || count > params.maxTiles || static_cast<size_t>(count) > (bytes.size() - r.at) / 8)
        return "bad tile count " + std::to_string(count);
    tiles.assign(static_cast<size_t>(count), Tile{});
    for (Tile& t : tiles) {
        int32_t size = 0;
        if (!r.Get(t.ref) || !r.Get(size)) return "cut off in a tile header";
        if (!t.ref || size <= 0 || static_cast<size_t>(size) > bytes.size() - r.at)
            return "a tile's size runs past the end of the file";
        t.data.assign(bytes.begin() + static_cast<long>(r.at),
                      bytes.begin() + static_cast<long>(r.at) + size);
        r.at += static_cast<size_t>(size);
    }
    if (r.at != bytes.size()) return "bytes after the last tile";
    return {};
}

}  // namespace engine
