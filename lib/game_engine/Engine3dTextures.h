#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Textures and flat files beyond the fast rows.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dTextures {
public:
    explicit Engine3dTextures(Engine3d& engine) : engine_(engine) {}
    Engine3dTextures(const Engine3dTextures&) = delete;
    Engine3dTextures& operator=(const Engine3dTextures&) = delete;

    // --- Textures and flat files beyond the fast rows (Engine3dTextures.cpp).
    // The stage takes the texture (kind texture) through the material factory.
    bool ForceTexture(E3DHandle material, int stage, Texture* texture);  // false
    // The level-0 texels; a lock that succeeds also reports the size.
    uint8_t* LockTexture(E3DHandle texture, int32_t& width, int32_t& height,
                         int32_t& pitch);  // null
    // 1 when a locked texture was unlocked.
    int UnlockTexture(E3DHandle texture);  // 0
    bool SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask, bool loadNow);
    bool LoadTextureFromFlatFile(uint32_t classBits, StringRef name, int index);
    // Gives the flat file back wherever it is registered, with its textures.
    bool ReleaseFlatFile(E3DHandle flatFile);  // false
    // Only one texture of the group stays loaded.
    void SetMutuallyExclusiveTextures(int32_t count, const StringRef* names);
    void SetTextureLoadRate(int32_t rate);
    void SetTextureOption(uint32_t word);
    void SetTextureSwitch(uint8_t value);
    // Loads the textures of one size class from the named flat file; the
    // number loaded.
    int32_t LoadFlatFileTextures(int32_t sizeClass, StringRef flatFile, int32_t value);
    // arguments[0] names the flat file; false when none has the name.
    bool UnloadFlatFileTextures(int32_t count, const StringRef* arguments);
    // Bytes; 0 without a device.
    uint32_t GetAvailableTextureMemory() const;
    // Every material takes its textures from the texture factory again.
    void ResetMaterialFactory();

private:
    Engine3d& engine_;
};

}  // namespace engine3d
