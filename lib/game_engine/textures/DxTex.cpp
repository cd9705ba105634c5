/*
 * Turns DDS bytes into device textures along two routes. One derives a texture kind from the
 * header and fills a pooled or new texture of that kind; the other makes a texture of the file's
 * own size. On both, levels are copied as they are when the format can be used directly, and
 * otherwise decoded to RGBA8 and stored as A8R8G8B8. The returned pointer owns the texture until
 * it is released, which clears it from the tracked stages and may park it in the pool for the next
 * request of that kind.
 */
#include "game_engine/textures/DxTex.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/textures/DdsHeader.h"
#include "platform/device/DxtDecoder.h"

namespace engine3d {

using platform::device::DecodeDxtSurface;
using platform::device::DxtSurfaceBytes;

namespace dev = platform::device;

namespace {

// The file's level i of a chain starting at width × height: its offset from
// the first level and its size.
struct LevelSpan {
    size_t offset = 0;
    uint32_t bytes = 0, width = 0, height = 0;
};

// Walks the chain from the top, adding up the levels before the wanted one. For DXT1 at 256 × 256,
// level 1 is 128 × 128 at offset 32768 and level 2 is 64 × 64 at offset 40960. Sides stop
// shrinking at 1. Asking for the level just past the end gives the length of the whole chain in
// offset, which the cube loader relies on.
LevelSpan FileLevel(uint32_t format, uint32_t width, uint32_t height, uint32_t level) {
    LevelSpan span;
    for (uint32_t i = 0;; ++i) {
        span.width = width;
        span.height = height;
        span.bytes = DdsLevelBytes(format, width, height);
        if (i == level) {
            return span;
        }
        span.offset += span.bytes;
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
}

// Rounds down: 256 gives 8, 100 gives 6, and both 0 and 1 give 0. One more than this for the
// larger side is the length of a full mip chain.
uint32_t LevelLog2(uint32_t v) {
    uint32_t n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// RGBA8 rows to A8R8G8B8 rows (B, G, R, A in memory) at a pitch.
void StoreArgb(const uint8_t* rgba, uint32_t width, uint32_t height, uint8_t* out, int32_t pitch) {
    for (uint32_t y = 0; y < height; ++y) {
        // Output rows start pitch bytes apart, which may be more than width * 4, while input rows
        // are packed.
        uint8_t* row = out + size_t(y) * size_t(pitch);
        const uint8_t* in = rgba + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            row[4 * x] = in[4 * x + 2];
            row[4 * x + 1] = in[4 * x + 1];
            row[4 * x + 2] = in[4 * x];
            row[4 * x + 3] = in[4 * x + 3];
        }
    }
}

constexpr uint32_t kCubeFaces = 6;

// DXT2 and DXT4 are not counted here, so the file-size loaders treat files with those codes as
// data to decode, not as blocks to hand over.
bool IsDxt(uint32_t format) {
    return format == dev::fmt::kDxt1 || format == dev::fmt::kDxt3 || format == dev::fmt::kDxt5;
}

}  // namespace

DxTex::DxTex(RenderCore& core, TextureFileSource& files) : core_(core), files_(files) {}

DxTex::~DxTex() = default;

dev::Device* DxTex::Device() const {
    return core_.GetDevice();
}

bool DxTex::HasDxt5() const {
    return (core_.GetRenderContextFlags() & rcflag::kNoDxt5) == 0;
}

bool DxTex::HasDxt1() const {
    return (core_.GetRenderContextFlags() & rcflag::kNoDxt1) == 0;
}

DeviceTexturePtr DxTex::CreateDeviceTexture(TextureKind kind, bool withMips, bool renderTarget) {
    const uint32_t width = uint32_t(TextureKindWidth(kind));
    const uint32_t height = uint32_t(TextureKindHeight(kind));
    const uint32_t levels = withMips ? uint32_t(TextureKindMipCount(kind)) : 1;
    // Only requests with mips and without render-target use are served from the pool. The match is
    // by kind alone, and a recycled texture still holds its old pixels until the caller overwrites
    // them.
    if (withMips && !renderTarget) {
        for (auto it = pool_.begin(); it != pool_.end(); ++it) {
            if (it->kind == kind) {
                DeviceTexturePtr texture = std::move(it->texture);
                // The pool's byte count must drop by the same kind size that was added on release,
                // or trimming would work from a wrong total.
                poolMemory_ -= TextureKindMemorySize(kind);
                pool_.erase(it);
                return texture;
            }
        }
    }
    uint32_t format = TextureKindFormat(kind);
    if (format == 0 || Device() == nullptr) {
        return nullptr;
    }
    uint32_t usage = 0;
    dev::Pool where = dev::Pool::kManaged;
    // A render target ignores the kind's format: it is A8R8G8B8 in the default pool, and only its
    // size comes from the kind.
    if (renderTarget) {
        format = dev::fmt::kA8R8G8B8;
        usage = dev::usage::kRenderTarget;
        where = dev::Pool::kDefault;
    }
    DeviceTexturePtr texture;
    if (dev::Failed(
            Device()->CreateTexture(width, height, levels, usage, format, where, texture))) {
        return nullptr;
    }
    return texture;
}

// The texture's levels drive the loop, not the file's, so the file must hold levels of the same
// format and sizes in the same order. Short data is not reported: the result is a failure only
// when a device call fails or the format has no known size.
dev::HResult DxTex::CopyDdsLevels(dev::Texture& texture, ByteReader& reader, bool skipTopLevel) {
    const uint32_t levels = texture.GetLevelCount();
    for (uint32_t i = 0; i < levels; ++i) {
        dev::SurfaceDesc desc;
        if (const dev::HResult hr = texture.GetLevelDesc(i, desc); dev::Failed(hr)) {
            return hr;
        }
        const bool compressed = IsDxt(desc.format);
        const uint32_t texel = dev::fmt::BytesPerPixel(desc.format);
        // This test comes before the lock, so the early return leaves no level locked.
        if (!compressed && texel == 0) {
            return dev::result::kFail;
        }
        dev::LockedRect locked;
        if (const dev::HResult hr = texture.LockRect(i, locked, nullptr, 0); dev::Failed(hr)) {
            return hr;
        }
        const uint32_t levelBytes = DdsLevelBytes(desc.format, desc.width, desc.height);
        if (skipTopLevel && i == 0) {
            // The top level of the file is twice as wide and high.  The row
            // size, not the lock pitch, measures it: a padded pitch is the
            // device's, not the file's.
            const size_t skip = size_t(levelBytes) * 4;
            // With a 128 × 128 DXT1 texture, level 0 takes 8192 bytes, so 32768 are skipped, which
            // is the size of the file's 256 × 256 top level.
            if (reader.GetBytesLeft() < skip) {
                // Too few bytes for the skip means the smaller levels are missing too. Marking the
                // reader as used up keeps the file's top level from being read into a smaller one.
                reader.MarkExhausted();
            } else {
                // reader is the caller's object, so replacing it moves the caller's position as
                // well.
                ByteReader rest(reader.GetCursor() + skip, reader.GetBytesLeft() - skip);
                reader = rest;
            }
        }
        auto* bits = static_cast<uint8_t*>(locked.bits);
        if (compressed) {
            (void)reader.Read(bits, levelBytes);
        } else {
            // File rows are packed while texture rows lie pitch bytes apart, so each row is read
            // on its own. The break leaves only this inner loop, and the unlock below still runs.
            for (uint32_t y = 0; y < desc.height; ++y) {
                if (!reader.Read(bits + size_t(y) * size_t(locked.pitch), desc.width * texel)) {
                    break;
                }
            }
        }
        (void)texture.UnlockRect(i);
    }
    return 0;
}

// data must start at the DDS magic, because the header is parsed again here to learn the file's
// format. That format can differ from the texture's, which is the reason for decoding.
void DxTex::DecodeLevelsInto(dev::Texture& texture, const uint8_t* data, size_t size,
                             bool skipTopLevel) {
    ByteReader reader(data, size);
    const DdsInfo info = ReadDdsInfo(reader);
    if (info.format == 0) {
        return;
    }
    const uint8_t* levels = reader.GetCursor();
    const size_t bytesLeft = reader.GetBytesLeft();
    std::vector<uint8_t> rgba;
    for (uint32_t i = 0; i < texture.GetLevelCount(); ++i) {
        // With skip, texture level 0 takes file level 1, level 1 takes level 2, and so on.
        const LevelSpan span =
            FileLevel(info.format, info.width, info.height, i + (skipTopLevel ? 1 : 0));
        if (span.bytes == 0 || span.offset + span.bytes > bytesLeft) {
            return;  // what the file lacks stays as made
        }
        dev::SurfaceDesc desc;
        // StoreArgb writes as many rows and columns as the file level has, so a texture level of
        // another size would be overrun or left half filled. A mismatch ends the work before
        // anything is locked.
        if (dev::Failed(texture.GetLevelDesc(i, desc)) || desc.width != span.width ||
            desc.height != span.height) {
            return;
        }
        // One buffer serves all levels. It is largest for the first one, so later resizes need no
        // new allocation.
        rgba.resize(size_t(span.width) * span.height * 4);
        if (!DecodeDdsLevel(info.format, levels + span.offset, span.bytes, span.width, span.height,
                            rgba.data())) {
            return;
        }
        dev::LockedRect locked;
        if (dev::Failed(texture.LockRect(i, locked, nullptr, 0))) {
            return;
        }
        StoreArgb(rgba.data(), span.width, span.height, static_cast<uint8_t*>(locked.bits),
                  locked.pitch);
        (void)texture.UnlockRect(i);
    }
}

DeviceTexturePtr DxTex::DirectXCreateTextureFromMemory(StringRef name, ByteReader& reader,
                                                       TextureKind& kind, int32_t& width,
                                                       int32_t& height, bool skipTopLevel) {
    const CounterScope timer(core_.GetMonitor(), perfcounter::kTextureLoad);
    return CreateFromMemory(name, reader, kind, width, height, skipTopLevel);
}

DeviceTexturePtr DxTex::CreateFromMemory(StringRef name, ByteReader& reader, TextureKind& kind,
                                         int32_t& width, int32_t& height, bool skipTopLevel) {
    // Position and length are saved before the header is read, since that moves the reader. The
    // decoding path needs the bytes from the magic on, while the copying path needs the reader
    // just after the header.
    const uint8_t* data = reader.GetCursor();
    const size_t size = reader.GetBytesLeft();
    kind = GetDdsTextureKind(reader);
    // An unknown kind is logged but does not return here: width and height are still set from kind
    // 0 below.
    if (kind == 0) {
        Engine3dLog(
            "(dxtex.cpp)::DirectXGetTextureHandle: Unknown texture type for %s (.fdx may "
            "be corrupt)\n",
            name.c_str());
    }
    if (skipTopLevel && kind != 0) {
        // A format without a texture of half the size loads whole.
        if (const TextureKind half = HalfTextureKind(kind); half != 0) {
            kind = half;
        } else {
            // The flag has to agree with the chosen kind. If the kind stays at full size, filling
            // must begin with the file's top level.
            skipTopLevel = false;
        }
    } else {
        skipTopLevel = false;
    }
    width = TextureKindWidth(kind);
    height = TextureKindHeight(kind);
    const uint32_t format = TextureKindFormat(kind);
    // DXT5 kinds above 20 are left out of the replacement and take the copying path whatever the
    // device flags say.
    const bool replace = (format == dev::fmt::kDxt5 && kind <= 20 && !HasDxt5()) ||
                         (format == dev::fmt::kDxt1 && !HasDxt1());
    // kind is the caller's variable, so the caller receives the 32-bit kind. It has to hand that
    // one back on release, because the pool matches and counts memory by kind. width and height
    // were set earlier and stay right, as the size does not change.
    if (replace) {
        // The 32-bit kind of the same size: DXT5 kinds + 10, DXT1 kinds + 20.
        kind += format == dev::fmt::kDxt5 ? 10 : 20;
        DeviceTexturePtr texture = CreateDeviceTexture(kind, true, false);
        if (texture != nullptr) {
            DecodeLevelsInto(*texture, data, size, skipTopLevel);
        }
        return texture;
    }
    DeviceTexturePtr texture = CreateDeviceTexture(kind, true, false);
    if (texture != nullptr) {
        (void)CopyDdsLevels(*texture, reader, skipTopLevel);
    }
    return texture;
}

DeviceTexturePtr DxTex::DirectXGetTextureHandle(StringRef fileName, TextureKind& kind,
                                                int32_t& width, int32_t& height, uint32_t classBits,
                                                bool lowResolution) {
    // One sample for the read and the creation together.
    const CounterScope timer(core_.GetMonitor(), perfcounter::kTextureLoad);
    ByteReader reader;
    // On this failure kind, width and height are left untouched, so the caller must test the
    // returned pointer before using them.
    if (!files_.GetTextureFile(fileName, reader, classBits, lowResolution)) {
        Engine3dLog("(dxtex.cpp)::DirectXGetTextureHandle: TEXTURE FILE: No data for %s\n",
                    fileName.c_str());
        return nullptr;
    }
    return CreateFromMemory(fileName, reader, kind, width, height, false);
}

// data must begin at the DDS magic. Both ways of filling start from it: blocks are copied through
// a reader placed after the header, while decoding parses the header once more.
DeviceTexturePtr DxTex::CreateTextureFromFileInMemory(const uint8_t* data, size_t size,
                                                      bool skipTopLevel) {
    ByteReader reader(data, size);
    const DdsInfo info = ReadDdsInfo(reader);
    // The header is held against the bytes present: the top level must be
    // there, and sizes stay within what a device makes.
    if (info.format == 0 || Device() == nullptr || info.width == 0 || info.height == 0 ||
        info.width > kMaxFileSide || info.height > kMaxFileSide ||
        DdsLevelBytes(info.format, info.width, info.height) > reader.GetBytesLeft()) {
        return nullptr;
    }
    uint32_t width = info.width, height = info.height, levels = info.levels;
    // The top level is left out only if the header gives another one to use in its place;
    // otherwise the flag is cleared and the file loads at full size.
    if (skipTopLevel && levels > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        --levels;
    } else {
        skipTopLevel = false;
    }
    // Limits the header's level count to what the size allows. At 256 × 64 the larger side gives 8
    // + 1 = 9 levels, so a count of 12 becomes 9.
    levels = std::min(levels, LevelLog2(std::max(width, height)) + 1);
    DeviceTexturePtr texture;
    // Whether the device takes a DXT format is found out by trying. A refusal is no error here and
    // falls through to the A8R8G8B8 texture below.
    if (IsDxt(info.format) &&
        dev::Succeeded(Device()->CreateTexture(width, height, levels, 0, info.format,
                                               dev::Pool::kManaged, texture)) &&
        texture != nullptr) {
        // The device takes the blocks as they are.
        ByteReader rest(reader.GetCursor(), reader.GetBytesLeft());
        (void)CopyDdsLevels(*texture, rest, skipTopLevel);
        return texture;
    }
    texture.reset();
    if (dev::Failed(Device()->CreateTexture(width, height, levels, 0, dev::fmt::kA8R8G8B8,
                                            dev::Pool::kManaged, texture))) {
        return nullptr;
    }
    DecodeLevelsInto(*texture, data, size, skipTopLevel);
    return texture;
}

// Accepts only square faces, and wants bytes for at least six top levels before any texture is
// made. Smaller levels may be missing, which the copy loop handles.
DeviceTexturePtr DxTex::CreateCubeTextureFromFileInMemory(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    const DdsInfo info = ReadDdsInfo(reader);
    if (info.format == 0 || !info.cubeMap || info.width == 0 || info.width != info.height ||
        info.width > kMaxFileSide || Device() == nullptr ||
        uint64_t(DdsLevelBytes(info.format, info.width, info.height)) * 6 > reader.GetBytesLeft()) {
        return nullptr;
    }
    // This is the number of levels made per face. The distance between faces in the file still
    // follows the header's own count, so the two must not be mixed.
    const uint32_t levels = std::min(info.levels, LevelLog2(info.width) + 1);
    const bool asIs = IsDxt(info.format);
    std::unique_ptr<dev::CubeTexture> cube;
    const uint32_t format = asIs ? info.format : dev::fmt::kA8R8G8B8;
    if (dev::Failed(Device()->CreateCubeTexture(info.width, levels, 0, format, dev::Pool::kManaged,
                                                cube)) ||
        cube == nullptr) {
        // A second attempt makes sense only for DXT, since any other format has already asked for
        // A8R8G8B8.
        if (!asIs ||
            dev::Failed(Device()->CreateCubeTexture(info.width, levels, 0, dev::fmt::kA8R8G8B8,
                                                    dev::Pool::kManaged, cube)) ||
            cube == nullptr) {
            return nullptr;
        }
    }
    dev::SurfaceDesc top;
    (void)cube->GetLevelDesc(0, top);
    // The format the cube really got decides this, as the fallback above may have changed it. An
    // A8R8G8B8 file needs no decoding either, because file and texture share the B, G, R, A order.
    const bool decode = top.format != info.format;
    // Faces lie one after another, each with the file's whole chain.
    const LevelSpan chain = FileLevel(info.format, info.width, info.height, info.levels);
    const uint8_t* faces = reader.GetCursor();
    const size_t left = reader.GetBytesLeft();
    std::vector<uint8_t> rgba;
    for (uint32_t face = 0; face < kCubeFaces; ++face) {
        // For DXT1 faces of 128 × 128 with two levels, a chain is 8192 + 2048 = 10240 bytes, so
        // face 3 starts at 30720.
        const size_t faceOffset = chain.offset * face;
        for (uint32_t i = 0; i < levels; ++i) {
            const LevelSpan span = FileLevel(info.format, info.width, info.height, i);
            if (faceOffset + span.offset + span.bytes > left) {
                return cube;  // the rest stays as made
            }
            const uint8_t* bytes = faces + faceOffset + span.offset;
            dev::LockedRect locked;
            if (dev::Failed(cube->LockFace(dev::CubeFace(face), i, locked, nullptr, 0))) {
                // A failed lock costs only this level. Nothing was locked, so the unlock is passed
                // over and the next level is tried.
                continue;
            }
            auto* bits = static_cast<uint8_t*>(locked.bits);
            if (!decode) {
                std::memcpy(bits, bytes, span.bytes);
            } else {
                rgba.resize(size_t(span.width) * span.height * 4);
                // If decoding fails, the level keeps its contents and control still reaches the
                // unlock.
                if (DecodeDdsLevel(info.format, bytes, span.bytes, span.width, span.height,
                                   rgba.data())) {
                    StoreArgb(rgba.data(), span.width, span.height, bits, locked.pitch);
                }
            }
            (void)cube->UnlockFace(dev::CubeFace(face), i);
        }
    }
    return cube;
}

DeviceTexturePtr DxTex::DirectXLoadCubeTexture(StringRef fileName) {
    ByteReader reader;
    if (!files_.GetTextureFile(fileName, reader, 2, false)) {
        return nullptr;
    }
    const char* text = fileName.c_str();
    // The first seven letters of the name, in either case, choose the loader, not the cube flag in
    // the file. A file so named without six usable faces gives null; there is no second try as a
    // flat texture.
    if (strncasecmp(text, "cubemap", 7) == 0) {
        return CreateCubeTextureFromFileInMemory(reader.GetCursor(), reader.GetBytesLeft());
    }
    return CreateTextureFromFileInMemory(reader.GetCursor(), reader.GetBytesLeft(), false);
}

// Takes ownership, so the caller's pointer is empty afterwards. kind must be the one the texture
// was created with, since the pool entry and its memory count rest on it.
void DxTex::ReleaseTextureHandle(DeviceTexturePtr texture, TextureKind kind, bool destroy) {
    if (texture == nullptr) {
        return;
    }
    const CounterScope timer(core_.GetMonitor(), perfcounter::kTextureRelease);
    // bound_ holds plain pointers, so every tracked stage is cleared before the texture is
    // destroyed or pooled. Otherwise a stage could keep a dangling pointer, or show a recycled
    // texture's new contents.
    for (uint32_t stage = 0; stage < bound_.size(); ++stage) {
        if (bound_[stage] == texture.get()) {
            SetDeviceTexture(stage, nullptr);
        }
    }
    // Without DXT5 support nothing is pooled, and each released texture is destroyed when this
    // function returns.
    if (!destroy && HasDxt5()) {
        // The stamp is the trim count at release, from which the entry's age is measured later.
        pool_.push_back({std::move(texture), kind, trimCounter_});
        poolMemory_ += TextureKindMemorySize(kind);
    }
    // Otherwise the texture goes with the pointer.
}

void DxTex::TrimRecycledTextures() {
    // Counts every call, even those that find nothing to do, so age is measured in calls and not
    // in time.
    ++trimCounter_;
    if (pool_.empty() || poolMemory_ <= kTrimPoolBytes) {
        return;
    }
    auto oldest = pool_.begin();
    for (auto it = pool_.begin(); it != pool_.end(); ++it) {
        if (it->stamp < oldest->stamp) {
            oldest = it;
        }
    }
    // An entry stamped 5 survives at count 25 and goes at count 26. At most one entry goes per
    // call, so a full pool shrinks gradually.
    if (trimCounter_ - oldest->stamp > kTrimAge) {
        // The size must be subtracted first, because erase destroys the entry that oldest points
        // to.
        poolMemory_ -= TextureKindMemorySize(oldest->kind);
        pool_.erase(oldest);
    }
}

// pitch is written only on success. Each non-null result needs a matching UnlockTextureLevel0,
// after which the pointer must no longer be used.
uint8_t* DxTex::LockTextureLevel0(dev::Texture* texture, int32_t& pitch) {
    if (texture == nullptr) {
        return nullptr;
    }
    dev::LockedRect locked;
    if (dev::Failed(texture->LockRect(0, locked, nullptr, 0))) {
        return nullptr;
    }
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.bits);
}

void DxTex::UnlockTextureLevel0(dev::Texture* texture) {
    if (texture != nullptr) {
        (void)texture->UnlockRect(0);
    }
}

TextureKind DxTex::GetTextureFileKind(StringRef name) {
    // name comes without its extension. Up to 507 characters fit together with ".dds" and the
    // terminator.
    char fileName[512];
    std::snprintf(fileName, sizeof fileName, "%s.dds", name.c_str());
    ByteReader reader;
    if (!files_.GetTextureFile(InternName(fileName), reader, 2, false)) {
        return 0;
    }
    return GetDdsTextureKind(reader);
}

void DxTex::SetDeviceTexture(uint32_t stage, dev::Texture* texture) {
    // Only the first eight stages are remembered, so ReleaseTextureHandle can clear just those;
    // higher stages go straight to the device. The pointer is stored without ownership, and also
    // when there is no device.
    if (stage < bound_.size()) {
        bound_[stage] = texture;
    }
    if (Device() != nullptr) {
        (void)Device()->SetTexture(stage, texture);
    }
}

}  // namespace engine3d
