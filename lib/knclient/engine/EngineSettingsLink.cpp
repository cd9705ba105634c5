/*
 * Passes each client setting straight on to the engine and keeps no state beyond the engine
 * reference. Results the engine returns for the shadow and decal levels are dropped, so the
 * settings never learn of a refusal.
 */
#include "knclient/engine/EngineSettingsLink.h"

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"

void EngineSettingsLink::EnableLayer(uint32_t layer, bool on) {
    on ? mEngine.EnableRenderLayer(layer) : mEngine.DisableRenderLayer(layer);
}

bool EngineSettingsLink::IsLayerEnabled(uint32_t layer) const {
    return mEngine.IsRenderLayerEnabled(layer);
}

void EngineSettingsLink::SetRenderMode(int32_t mode) {
    mEngine.SetRenderMode(mode);
}

// Without a thunk both values are dropped, not kept for later.
void EngineSettingsLink::SetTextureMemory(int32_t fullResBuffer, int32_t perFrame) {
    if (engine3d::MyThunk* thunk = mEngine.GetThunk()) {
        thunk->SetTextureMemoryBudget(fullResBuffer);
        thunk->ResetFrameTextureBudget(perFrame);
    }
}

void EngineSettingsLink::SetShadowLevel(int32_t level) {
    (void)mEngine.SetShadowDetail(level);
}

void EngineSettingsLink::SetDecalLevel(int32_t level) {
    (void)mEngine.SetDecalDetail(level);
}

void EngineSettingsLink::SetEffectLimits(int32_t third, int32_t second, int32_t first) {
    // Negative limits make no sense as counts; they read as none.
    auto count = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v); };
    // A plain cast would turn -1 into 4294967295; here it becomes 0.
    mEngine.ConfigureEffectPools(count(third), count(second), count(first));
}
