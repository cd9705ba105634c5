#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <memory>

#include "core/text/StringRef.h"
#include "game_engine/textures/TextureKind.h"
#include "platform/device/Device.h"

class ByteReader;

// DDS bytes to device textures and back: textures made by kind, file levels
// copied into them, released textures kept for reuse, and our own stand-in
// for the extension library (DXT surfaces the device cannot take are decoded
// to A8R8G8B8, cube maps read face by face).
namespace engine3d {

class RenderCore;

using DeviceTexturePtr = std::unique_ptr<platform::device::Texture>;

// Where the bytes of a texture file come from (the texture factory).
class TextureFileSource {
public:
    virtual ~TextureFileSource() = default;
    // Fills reader over the bytes of the file; false when it exists nowhere.
    virtual bool GetTextureFile(StringRef fileName, ByteReader& reader, uint32_t classBits,
                                bool lowResolution) = 0;
};

class DxTex {
public:
    // Pooled textures are trimmed once more than this many bytes are pooled
    // and an entry waited more than kTrimAge trims.
    static constexpr int32_t kTrimPoolBytes = 0xA00000;
    static constexpr int32_t kTrimAge = 20;
    // The largest side of a file the extension-library stand-in reads.
    static constexpr uint32_t kMaxFileSide = 4096;

    DxTex(RenderCore& core, TextureFileSource& files);
    ~DxTex();
    DxTex(const DxTex&) = delete;
    DxTex& operator=(const DxTex&) = delete;

    DeviceTexturePtr CreateDeviceTexture(TextureKind kind, bool withMips, bool renderTarget);
    // Copies the file's levels (reader after the header) into texture; with
    // skip the file's top level is passed over.  Levels the reader cannot
    // fill stay as made.  0, or the failing device result.
    platform::device::HResult CopyDdsLevels(platform::device::Texture& texture, ByteReader& reader,
                                            bool skipTopLevel);
    DeviceTexturePtr DirectXGetTextureHandle(StringRef fileName, TextureKind& kind, int32_t& width,
                                             int32_t& height, uint32_t classBits,
                                             bool lowResolution);
    DeviceTexturePtr DirectXCreateTextureFromMemory(StringRef name, ByteReader& reader,
                                                    TextureKind& kind, int32_t& width,
                                                    int32_t& height, bool skipTopLevel);
    DeviceTexturePtr DirectXLoadCubeTexture(StringRef fileName);
    void ReleaseTextureHandle(DeviceTexturePtr texture, TextureKind kind, bool destroy);
    void TrimRecycledTextures();
    static uint8_t* LockTextureLevel0(platform::device::Texture* texture, int32_t& pitch);
    static void UnlockTextureLevel0(platform::device::Texture* texture);
    TextureKind GetTextureFileKind(StringRef name);
    void SetDeviceTexture(uint32_t stage, platform::device::Texture* texture);

    // The extension-library stand-in: a texture of the file's own size and
    // levels; DXT data the device cannot take, and every other layout,
    // become A8R8G8B8.  With skip the file's top level is left out.
    DeviceTexturePtr CreateTextureFromFileInMemory(const uint8_t* data, size_t size,
                                                   bool skipTopLevel);
    // A cube texture from a file with six faces; null otherwise.
    DeviceTexturePtr CreateCubeTextureFromFileInMemory(const uint8_t* data, size_t size);

    // The recycling pool, for the factory's accounting and for tests.
    size_t GetPooledCount() const { return pool_.size(); }
    int32_t GetPoolMemory() const { return poolMemory_; }
    int32_t GetTrimCounter() const { return trimCounter_; }
    bool HasDxt5() const;
    bool HasDxt1() const;

private:
    // DirectXCreateTextureFromMemory without its timer.
    DeviceTexturePtr CreateFromMemory(StringRef name, ByteReader& reader, TextureKind& kind,
                                      int32_t& width, int32_t& height, bool skipTopLevel);
    struct Pooled {
        DeviceTexturePtr texture;
        TextureKind kind;
        int32_t stamp;
    };
    platform::device::Device* Device() const;
    // Decodes the file's levels (from the second with skip) into an
    // A8R8G8B8 texture whose level 0 has the size of the first level used.
    void DecodeLevelsInto(platform::device::Texture& texture, const uint8_t* data, size_t size,
                          bool skipTopLevel);

    RenderCore& core_;
    TextureFileSource& files_;
    std::list<Pooled> pool_;
    int32_t poolMemory_ = 0;
    int32_t trimCounter_ = 0;
    // What SetDeviceTexture last put on each stage, so that a released
    // texture leaves the stages that still hold it.
    std::array<platform::device::Texture*, 8> bound_{};
};

}  // namespace engine3d
