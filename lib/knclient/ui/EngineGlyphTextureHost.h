#pragma once
#include <map>

#include "game_engine/EngineHandle.h"
#include "knclient/ui/GlyphTextureHost.h"

namespace engine3d {
class MyThunk;
}

// Glyph textures through the engine facade: a dynamic texture bound as
// stage 0 of the material "cachedfontN_mat" from the materials database.
class EngineGlyphTextureHost : public GlyphTextureHost {
public:
    explicit EngineGlyphTextureHost(engine3d::MyThunk& thunk) : mThunk(thunk) {}
    TextureId CreateGlyphTexture(int32_t kind, const std::string& materialName) override;
    uint8_t* LockGlyphTexture(TextureId texture, int32_t& pitch) override;
    void UnlockGlyphTexture(TextureId texture) override;

private:
    engine3d::MyThunk& mThunk;
    std::map<TextureId, engine3d::E3DHandle> mTextures;
    TextureId mNext = 1;
};
