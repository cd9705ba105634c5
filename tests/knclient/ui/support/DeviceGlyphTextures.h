#pragma once
// Glyph textures of the glyph cache on a real device, for the GL tests.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "knclient/ui/GlyphTextureHost.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "platform/device/Device.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/UIRef.h"

namespace uitest {

inline constexpr int32_t kEdge = 256;

// Glyph textures on the device: texels are staged in memory and, at each
// unlock, become the pixels of the texture canvas named after the glyph
// texture's material, which the UI manager hands the font.
class DeviceGlyphTextures : public GlyphTextureHost, public UICanvasFactory {
public:
    explicit DeviceGlyphTextures(platform::device::Device& device) : mDevice(device) {}
    TextureId CreateGlyphTexture(int32_t, const std::string& material) override {
        const TextureId id = ++mNext;
        mTexels[id].assign(static_cast<size_t>(kEdge) * kEdge * 4, 0);
        mNames[id] = material;
        return id;
    }
    uint8_t* LockGlyphTexture(TextureId texture, int32_t& pitch) override {
        pitch = kEdge * 4;
        return mTexels[texture].data();
    }
    void UnlockGlyphTexture(TextureId texture) override {
        const std::vector<uint8_t>& bytes = mTexels[texture];
        std::vector<uint32_t> argb(static_cast<size_t>(kEdge) * kEdge);
        for (size_t i = 0; i < argb.size(); ++i) {
            argb[i] = (uint32_t{bytes[i * 4 + 3]} << 24) | (uint32_t{bytes[i * 4 + 2]} << 16) |
                      (uint32_t{bytes[i * 4 + 1]} << 8) | bytes[i * 4];
        }
        UIRef<SkelTextureCanvas>& canvas = mCanvases[mNames[texture]];
        if (canvas == nullptr) {
            canvas = MakeUIRef<SkelTextureCanvas>();
        }
        (void)canvas->LoadPixels(mDevice, kEdge, kEdge, argb);
    }
    UIRef<UICanvas> CreateCanvas(std::string_view, std::string_view name) override {
        UIRef<SkelTextureCanvas>& canvas = mCanvases[std::string(name)];
        if (canvas == nullptr) {
            canvas = MakeUIRef<SkelTextureCanvas>();
        }
        return UIRef<UICanvas>(canvas.Get());
    }

private:
    platform::device::Device& mDevice;
    TextureId mNext = 0;
    std::map<TextureId, std::vector<uint8_t>> mTexels;
    std::map<TextureId, std::string> mNames;
    std::map<std::string, UIRef<SkelTextureCanvas>> mCanvases;
};

}  // namespace uitest
