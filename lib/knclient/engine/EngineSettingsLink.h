#pragma once
#include <cstdint>

#include "knclient/engine/ClientSettingsEngine.h"

namespace engine3d {
class Engine3d;
}

// The client settings' way into the engine once it exists: render layers and
// the shadow and decal levels.  The engine has no operations yet for the
// effect limits, the mesh detail and the memory shares; those the settings
// keep in their own words.
class EngineSettingsLink final : public ClientSettingsEngine {
public:
    explicit EngineSettingsLink(engine3d::Engine3d& engine) : mEngine(engine) {}

    void EnableLayer(uint32_t layer, bool on) override;
    bool IsLayerEnabled(uint32_t layer) const override;
    void SetShadowLevel(int32_t level) override;
    void SetDecalLevel(int32_t level) override;
    void SetEffectLimits(int32_t, int32_t, int32_t) override {}
    void SetMeshDetail(int32_t, bool) override {}
    void SetMemoryFractions(float, float) override {}

private:
    engine3d::Engine3d& mEngine;
};
