#pragma once
#include <map>
#include <string>
#include <string_view>

#include "knclient/ui/GlyphTextureHost.h"
#include "platform/device/Device.h"
#include "ui/UIRef.h"
#include "ui/UIServices.h"

class SkelTextureCanvas;

namespace ui_probe {

// The glyph cache's textures on the probe's device, without an engine: the
// UI manager asks this factory for the canvas of a glyph material
// ("cachedfontN_mat") just before the cache asks for its texture, so both
// are one device texture that the font's glyphs are written into and the
// UI draws from.  The same text the program draws is drawn here.
class ProbeGlyphs final : public UICanvasFactory, public GlyphTextureHost {
public:
    explicit ProbeGlyphs(platform::device::Device& device) : mDevice(device) {}
    ~ProbeGlyphs() override;
    ProbeGlyphs(const ProbeGlyphs&) = delete;
    ProbeGlyphs& operator=(const ProbeGlyphs&) = delete;

    // An empty canvas for a glyph material's name; null for any other name.
    UIRef<UICanvas> CreateCanvas(std::string_view group, std::string_view name) override;
    // The canvas of that name given a square texture of the kind's edge
    // (kinds 25 to 28: 64 to 512 texels); 0 when no canvas was made for the
    // name or the device refuses the texture.
    TextureId CreateGlyphTexture(int32_t kind, const std::string& materialName) override;
    uint8_t* LockGlyphTexture(TextureId texture, int32_t& pitch) override;
    void UnlockGlyphTexture(TextureId texture) override;

private:
    SkelTextureCanvas* Find(TextureId texture) const;

    platform::device::Device& mDevice;
    std::map<std::string, UIRef<SkelTextureCanvas>, std::less<>> mCanvases;
    std::map<TextureId, UIRef<SkelTextureCanvas>> mTextures;
    TextureId mNext = 1;
};

}  // namespace ui_probe
