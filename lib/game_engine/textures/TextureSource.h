#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

namespace platform::device {
class Device;
}

namespace engine3d {

class Texture;  // the texture factory's record; materials only pass it on

// What materials need of the texture factory: textures by name, binding to
// a device stage, priming and sizes.  The texture factory answers for it; the
// null form knows no textures.
class TextureSource {
public:
    virtual ~TextureSource() = default;
    virtual Texture* LocateTexture(StringRef) { return nullptr; }
    virtual void ApplyTexture(Texture*, platform::device::Device*, int /*stage*/) {}
    virtual void PrefetchTexture(Texture*) {}
    virtual void GetTextureSize(Texture*, int& width, int& height) { width = height = 0; }
    virtual void ReleaseDeviceTextures() {}
    virtual Texture* CreateTexture(const char* /*prefix*/, int /*width*/, int /*height*/) {
        return nullptr;
    }
    virtual bool DeleteTexture(StringRef) { return false; }
    // Raised whenever a texture gives up a device copy: a binder that keeps
    // textures bound binds them again once it changes.
    virtual uint32_t GetReleaseCount() const { return 0; }
};

TextureSource& NullTextureSource();

}  // namespace engine3d
