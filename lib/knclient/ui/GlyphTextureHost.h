#pragma once
#include <cstdint>
#include <string>

// What the glyph cache asks of the engine: square dynamic textures bound as
// stage 0 of a named material, and their texels for upload.  The engine's
// form (EngineGlyphTextureHost) goes through the engine facade.
class GlyphTextureHost {
public:
    using TextureId = uint64_t;  // 0: none
    virtual ~GlyphTextureHost() = default;
    // A texture of the engine's dynamic kind (25-28), bound to the material
    // of that name.  0 when no material has the name (a glyph texture never
    // falls back to a shared material) or no texture can be made.
    virtual TextureId CreateGlyphTexture(int32_t kind, const std::string& materialName) = 0;
    // Texels as bytes blue, green, red, alpha; null when the texture cannot
    // be locked.
    virtual uint8_t* LockGlyphTexture(TextureId texture, int32_t& pitch) = 0;
    virtual void UnlockGlyphTexture(TextureId texture) = 0;
};
