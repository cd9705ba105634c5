#pragma once
#include <cstdint>

// What the client settings hand to the engine facade: render layers and the
// graphics levels. The engine implements it once it exists; until then the
// settings only keep their words.
class ClientSettingsEngine {
public:
    virtual ~ClientSettingsEngine() = default;

    // Layers are the engine's layer numbers: 0x1..0x80 and 1024.
    virtual void EnableLayer(uint32_t layer, bool on) = 0;
    virtual bool IsLayerEnabled(uint32_t layer) const = 0;
    virtual void SetShadowLevel(int32_t level) = 0;
    virtual void SetDecalLevel(int32_t level) = 0;
    // The effect limits in the order the effect system takes them.
    virtual void SetEffectLimits(int32_t third, int32_t second, int32_t first) = 0;
    virtual void SetMeshDetail(int32_t level, bool high) = 0;
    // The shares of memory the engine may give its two caches, set at start
    // from the machine's physical memory.
    virtual void SetMemoryFractions(float first, float second) = 0;
    // The texture memory the engine may keep loaded (the full-resolution
    // buffer) and may bind at full resolution in one frame, in bytes.
    virtual void SetTextureMemory(int32_t fullResBuffer, int32_t perFrame) {
        (void)fullResBuffer;
        (void)perFrame;
    }
    // The graphics path of the settings (0..8), which picks the engine's
    // material variants and shaders.
    virtual void SetRenderMode(int32_t mode) = 0;
};
