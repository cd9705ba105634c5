/*
 * Loads a pose's two square grids and answers direction lookups from them. Load hands the opened
 * file to Read, which leaves the pose untouched until both grids are in memory; the size set there
 * is what HasGrid, and so Lookup, goes by.
 */
#include "game_engine/resources/ReferencePose.h"

#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/ChunkFile.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {
constexpr uint32_t kSizeMask = 0x3FFFFFFF;
}  // namespace FILE_LOCAL
}  // namespace

std::unique_ptr<ReferencePose> ReferencePose::Load(StringRef animation) {
    auto pose = std::make_unique<ReferencePose>();
    pose->name = animation;
    const std::string fileName = std::string(animation.c_str()) + ".ref";
    if (!platform::os::IsSafeContentName(fileName)) {
        klog::Warning("ReferencePose", "Load", "refused reference pose name %s", fileName.c_str());
        return pose;
    }
    ChunkFile file(fileName.c_str(), true);
    pose->Read(file);
    return pose;
}

void ReferencePose::Read(ChunkedData& file) {
    uint8_t major = 0, minor = 0;
    if (!file.IsChunked() || !file.FindChunk("refpose", major, minor)) {
        return;
    }
    std::string text;
    uint32_t n = 0;
    if (!file.ReadString(text) || !file.ReadBytes(&n, 4)) {
        return;
    }
    // With n below 2^30, n * n stays below 2^60 and cannot overflow the 64-bit count.
    n &= FILE_LOCAL::kSizeMask;
    // Both grids must lie in the chunk before anything is allocated.
    const uint64_t cells = uint64_t(n) * n;
    // A cell takes 8 bytes, 4 in each grid, so n = 3 needs 72 bytes.
    if (n == 0 || cells > file.Reader().GetBytesLeft() / 8) {
        if (n != 0) {
            klog::Warning("ReferencePose", "Read", "%s: a %u by %u grid does not fit its chunk",
                          name.c_str(), n, n);
        }
        return;
    }
    std::vector<int32_t> a(cells), b(cells);
    if (!file.ReadBytes(a.data(), cells * 4) || !file.ReadBytes(b.data(), cells * 4)) {
        return;
    }
    size = int32_t(n);
    first = std::move(a);
    second = std::move(b);
}

bool ReferencePose::Lookup(int32_t a, int32_t b, int32_t& outA, int32_t& outB) const {
    if (!HasGrid()) {
        return false;
    }
    const int64_t n = size;
    // Maps -4096..4095 onto 0..n-1 and clamps the rest. With n = 8, -4096 gives 0, 0 gives 4 and
    // 4095 gives 7; 4096 would give 8 and is held at 7.
    auto index = [n](int64_t v) {
        const int64_t i = (v + 4096) * n / 8192;
        return i < 0 ? 0 : (i >= n ? n - 1 : i);
    };
    // The grids lie row by row, a picking the column and b the row.
    const size_t cell = size_t(index(a) + n * index(b));
    outA = first[cell];
    outB = second[cell];
    return true;
}

}  // namespace engine3d
