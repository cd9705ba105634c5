#pragma once
#include <cstdint>

#include "knclient/engine/ClientSettingsEngine.h"

namespace engine3d {
class Engine3d;
}

// The client settings' way into the engine once it exists: render layers,
// the shadow and decal levels and the effect limits.  The engine has no
// operations for the mesh detail and the memory shares; those the settings
// keep in their own words.
class EngineSettingsLink final : public ClientSettingsEngine {
public:
    explicit EngineSettingsLink(engine3d::Engine3d& engine) : mEngine(engine) {}

    void EnableLayer(uint32_t layer, bool on) override;
    bool IsLayerEnabled(uint32_t layer) const override;
    void SetShadowLevel(int32_t level) override;
    void SetDecalLevel(int32_t level) override;
    // The effect factory takes the limits once per run; later calls change
    // nothing there.
    void SetEffectLimits(int32_t third, int32_t second, int32_t first) override;
    void SetMeshDetail(int32_t, bool) override {}
    void SetMemoryFractions(float, float) override {}
    // The texture factory's memory budget (at least 64 MiB) and its frame
    // budget, which always starts again at 32 MiB.
    void SetTextureMemory(int32_t fullResBuffer, int32_t perFrame) override;
    void SetRenderMode(int32_t mode) override;

private:
    engine3d::Engine3d& mEngine;
};
