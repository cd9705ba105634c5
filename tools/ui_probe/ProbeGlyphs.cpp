/*
 * Gives the glyph cache its textures on the probe's device by playing both the canvas factory and
 * the texture host. CreateCanvas stores an empty canvas under the material's name,
 * CreateGlyphTexture later finds it by that name and gives it pixels and an id, and the lock calls
 * reach the same canvas by id. The canvas must therefore be made before its texture is asked for.
 */
#include "ui_probe/ProbeGlyphs.h"

#include <cstdint>
#include <vector>

#include "knclient/ui/canvas/SkelTextureCanvas.h"

namespace ui_probe {

namespace {

constexpr std::string_view kGlyphPrefix = "cachedfont";
constexpr int32_t kFirstKind = 25;
constexpr int32_t kLastKind = 28;
constexpr uint32_t kFirstEdge = 64;

}  // namespace

ProbeGlyphs::~ProbeGlyphs() = default;

UIRef<UICanvas> ProbeGlyphs::CreateCanvas(std::string_view, std::string_view name) {
    // The prefix alone decides, so whatever follows it is kept as part of the map key.
    if (name.substr(0, kGlyphPrefix.size()) != kGlyphPrefix) {
        return UIRef<UICanvas>();
    }
    auto canvas = MakeUIRef<SkelTextureCanvas>();
    mCanvases[std::string(name)] = canvas;
    return canvas;
}

GlyphTextureHost::TextureId ProbeGlyphs::CreateGlyphTexture(int32_t kind,
                                                            const std::string& materialName) {
    const auto it = mCanvases.find(materialName);
    if (it == mCanvases.end() || kind < kFirstKind || kind > kLastKind) {
        return 0;
    }
    // Each kind doubles the edge: kind 27 gives 64 << 2 = 256 texels. The range check above keeps
    // the shift between 0 and 3.
    const uint32_t edge = kFirstEdge << (kind - kFirstKind);
    // Clear texels: a glyph cell that was never written draws nothing.
    if (!it->second->LoadPixels(mDevice, edge, edge, std::vector<uint32_t>(edge * edge, 0u))) {
        return 0;
    }
    // Ids count up from 1, which leaves 0 free to mean failure.
    const TextureId id = mNext++;
    mTextures[id] = it->second;
    return id;
}

SkelTextureCanvas* ProbeGlyphs::Find(TextureId texture) const {
    const auto it = mTextures.find(texture);
    return it != mTextures.end() ? it->second.Get() : nullptr;
}

// Null for an unknown id, a canvas with no texture or a refused lock; pitch is written only on
// success.
uint8_t* ProbeGlyphs::LockGlyphTexture(TextureId texture, int32_t& pitch) {
    SkelTextureCanvas* canvas = Find(texture);
    platform::device::LockedRect locked;
    if (canvas == nullptr || canvas->GetTexture() == nullptr ||
        platform::device::Failed(canvas->GetTexture()->LockRect(0, locked, nullptr, 0))) {
        return nullptr;
    }
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.bits);
}

void ProbeGlyphs::UnlockGlyphTexture(TextureId texture) {
    if (SkelTextureCanvas* canvas = Find(texture); canvas != nullptr && canvas->GetTexture()) {
        (void)canvas->GetTexture()->UnlockRect(0);
    }
}

}  // namespace ui_probe
