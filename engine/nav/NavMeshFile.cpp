// NavMesh::Save and NavMesh::Load: the baked form of a navigation mesh.
//
// Layout (little-endian, as the phones and desktops we ship on are): a FileHeader, then per tile
// its data size (uint32) and Detour's tile data. The payload checksum covers everything after
// the header, so a flipped byte anywhere is caught before Detour reads it.

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <fmt/format.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

// Four bare bytes without a terminator, so they are compared by length with memcmp.
constexpr char kMagic[4] = {'Q', 'N', 'A', 'V'};
// Raise whenever the layout, or what a build makes of the same settings, changes.
constexpr uint32_t kVersion = 1;

// Written and read as raw bytes, so the order and types of the fields are the file format.
// NavMeshBuildSettings is embedded, which makes a change to that struct a change of format too.
struct FileHeader {
    char magic[4];
    uint32_t version;
    NavMeshBuildSettings settings;
    uint32_t sourceChecksum;
    uint32_t payloadSize;
    uint32_t payloadChecksum;
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolys;
    int32_t tileCount;
};
static_assert(std::is_trivially_copyable_v<FileHeader>);
// Eighteen fields of four bytes, 72 in all. A field added here or to the settings trips this, a
// reminder to raise kVersion as well.
static_assert(sizeof(FileHeader) == 4 * 18, "the header has no padding");

uint32_t Crc(const char* data, size_t size) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

template <typename T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Used for both sides of the mismatch message, so the differing value can be read off.
std::string DescribeSettings(const NavMeshBuildSettings& s) {
    return fmt::format("agentRadius {}, agentHeight {}, maxClimb {}, maxSlope {}, cellSize {}",
                       s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize);
}

// The reason the header refuses the file, or empty.
std::string CheckHeader(const FileHeader& header, size_t fileSize,
                        const NavMeshBuildSettings& expectedSettings, uint32_t expectedSource) {
    // The order matters: the later fields mean something only once the magic and version match.
    // The file must hold at least a header, or the size subtraction below would wrap; Load checks
    // that first.
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0)
        return "not a baked navigation mesh";
    if (header.version != kVersion)
        return fmt::format("baked by format version {}, this build reads {}; bake it again",
                           header.version, kVersion);
    // This also bounds the checksum in Load, which reads payloadSize bytes.
    if (header.payloadSize != fileSize - sizeof(FileHeader))
        return fmt::format("{} bytes of tiles, the header promises {}; truncated or corrupted",
                           fileSize - sizeof(FileHeader), header.payloadSize);
    // Exact float comparison works because the settings are stored bit for bit.
    if (!(header.settings == expectedSettings))
        return fmt::format("baked with {}, the scene asks for {}; bake it again",
                           DescribeSettings(header.settings), DescribeSettings(expectedSettings));
    if (header.sourceChecksum != expectedSource)
        return "baked from other geometry than the scene has now; bake it again";
    return {};
}

}  // namespace

// The payload is gathered first, because the header in front of it needs its size, checksum and
// tile count.
bool NavMesh::Save(const std::string& file, std::string& error) const {
    const dtNavMesh& mesh = *m_mesh;
    std::string payload;
    int32_t tileCount = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Detour has a fixed number of tile slots, and those without a tile are skipped. tileCount
        // therefore counts the tiles written, not the slots.
        if (!tile || !tile->header || !tile->dataSize) continue;
        Append(payload, static_cast<uint32_t>(tile->dataSize));
        payload.append(reinterpret_cast<const char*>(tile->data), tile->dataSize);
        ++tileCount;
    }
    // The grid parameters are stored as they are, so Load sets up the same tile and polygon limits
    // that the build chose.
    const dtNavMeshParams* params = mesh.getParams();
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.version = kVersion;
    header.settings = m_settings;
    header.sourceChecksum = m_sourceChecksum;
    header.payloadSize = static_cast<uint32_t>(payload.size());
    header.payloadChecksum = Crc(payload.data(), payload.size());
    std::memcpy(header.origin, params->orig, sizeof(header.origin));
    header.tileWidth = params->tileWidth;
    header.tileHeight = params->tileHeight;
    header.maxTiles = params->maxTiles;
    header.maxPolys = params->maxPolys;
    header.tileCount = tileCount;

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
    // A stream that failed to open or to write stays failed, so this one test covers the opening
    // and both writes. The flush brings out errors still held in the buffer.
    if (!out.flush()) {
        error = fmt::format("{}: cannot be written", file);
        return false;
    }
    return true;
}

// Checks from the outside in: file length, header, checksum, then each tile's size. Any refusal
// returns null with the file's name and the reason in error.
std::unique_ptr<NavMesh> NavMesh::Load(const std::string& file,
                                       const NavMeshBuildSettings& expectedSettings,
                                       uint32_t expectedSource, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: no such file", file);
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto refuse = [&](const std::string& reason) -> std::unique_ptr<NavMesh> {
        error = fmt::format("{}: {}", file, reason);
        return nullptr;
    };
    if (bytes.size() < sizeof(FileHeader)) return refuse("too short to be a baked navigation mesh");
    FileHeader header;
    // Copied out rather than cast in place, as the string's bytes are not a FileHeader object.
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (std::string reason = CheckHeader(header, bytes.size(), expectedSettings, expectedSource);
        !reason.empty())
        return refuse(reason);
    const char* payload = bytes.data() + sizeof(FileHeader);
    if (Crc(payload, header.payloadSize) != header.payloadChecksum)
        return refuse("checksum mismatch; the file is corrupted");

    dtNavMeshParams params{};
    std::memcpy(params.orig, header.origin, sizeof(params.orig));
    params.tileWidth = header.tileWidth;
    params.tileHeight = header.tileHeight;
    params.maxTiles = header.maxTiles;
    params.maxPolys = header.maxPolys;
    dtNavMesh* detour = dtAllocNavMesh();
    std::unique_ptr<NavMesh> mesh(new NavMesh(detour, header.settings, header.sourceChecksum));
    if (dtStatusFailed(detour->init(&params))) return refuse("Detour refused its parameters");

    // Offset into the payload. A tile of 1000 bytes moves it from 0 to 4 past the size, then to
    // 1004, where the next size begins.
    size_t at = 0;
    for (int32_t i = 0; i < header.tileCount; ++i) {
        uint32_t size = 0;
        if (at + sizeof(size) > header.payloadSize) return refuse("a tile is cut short");
        std::memcpy(&size, payload + at, sizeof(size));
        at += sizeof(size);
        // Save skips tiles without data, so a size of zero cannot come from it.
        if (size == 0 || at + size > header.payloadSize) return refuse("a tile is cut short");
        // Detour frees the block itself with dtFree, so it has to come from dtAlloc, and it must
        // be a copy because bytes goes away on return.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(data, payload + at, size);
        at += size;
        if (dtStatusFailed(
                detour->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            // Detour takes ownership only on success, so a refused block is released here.
            dtFree(data);
            return refuse(fmt::format("Detour refused tile {}", i));
        }
    }
    return mesh;
}

}  // namespace engine
