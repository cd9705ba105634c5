/*
 * Gives the glyph cache its textures by making them in the engine, binding each to an existing
 * material and handing out small ids that a map turns back into engine handles for locking and
 * unlocking.
 */
#include "knclient/ui/EngineGlyphTextureHost.h"

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"

GlyphTextureHost::TextureId EngineGlyphTextureHost::CreateGlyphTexture(
    int32_t kind, const std::string& materialName) {
    const StringRef name = InternName(materialName.c_str());
    // Only the texture's own material: LocateMaterial would make one up, and
    // the "ui_null" fallback is shared by every untextured quad.
    if (!mThunk.MaterialExists(name)) {
        return 0;
    }
    const engine3d::E3DHandle material = mThunk.LocateMaterial(name);
    const engine3d::E3DHandle texture = mThunk.CreateDynamicTexture(kind);
    if (material.IsNull() || texture.IsNull() ||
        !mThunk.GetEngine().SetMaterialTexture(material, texture, 0)) {
        return 0;
    }
    // Ids start at 1 and go up, so 0 stays free to mean failure. Only a texture that was bound
    // gets an id.
    const TextureId id = mNext++;
    mTextures[id] = texture;
    return id;
}

// An unknown id gives null and leaves pitch untouched.
uint8_t* EngineGlyphTextureHost::LockGlyphTexture(TextureId texture, int32_t& pitch) {
    const auto it = mTextures.find(texture);
    return it != mTextures.end() ? mThunk.LockTexture(it->second, pitch) : nullptr;
}

void EngineGlyphTextureHost::UnlockGlyphTexture(TextureId texture) {
    const auto it = mTextures.find(texture);
    if (it != mTextures.end()) {
        mThunk.UnlockTexture(it->second);
    }
}
