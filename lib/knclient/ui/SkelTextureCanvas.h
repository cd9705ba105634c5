#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "ui/UICanvas.h"

// An image canvas bound to a device texture.  Its least form holds the
// texture it is given (the font atlas makes one from its pixels); resolving
// a texture by name through the engine comes with the client UI module.
class SkelTextureCanvas : public UICanvas {
public:
    SkelTextureCanvas() = default;
    ~SkelTextureCanvas() override;

    // A canvas of the same texture name, its texture not yet loaded.
    UIRef<UIBaseObject> Clone() const override;

    // Copies width x height ARGB pixels into a new A8R8G8B8 texture of the
    // device and takes that size; false (nothing changed) when the device
    // refuses the texture or the pixels are too few.
    [[nodiscard]] bool LoadPixels(platform::device::Device& device, uint32_t width, uint32_t height,
                                  const std::vector<uint32_t>& argb);

    platform::device::Texture* GetTexture() const { return mTexture.get(); }
    const std::string& GetTextureName() const { return mTextureName; }
    void SetTextureName(std::string name) { mTextureName = std::move(name); }

private:
    std::string mTextureName;
    std::unique_ptr<platform::device::Texture> mTexture;
};
