#include "knclient/engine/EngineSettingsLink.h"

#include "game_engine/Engine3d.h"

void EngineSettingsLink::EnableLayer(uint32_t layer, bool on) {
    on ? mEngine.EnableRenderLayer(layer) : mEngine.DisableRenderLayer(layer);
}

bool EngineSettingsLink::IsLayerEnabled(uint32_t layer) const {
    return mEngine.IsRenderLayerEnabled(layer);
}

void EngineSettingsLink::SetShadowLevel(int32_t level) {
    (void)mEngine.SetShadowDetail(level);
}

void EngineSettingsLink::SetDecalLevel(int32_t level) {
    (void)mEngine.SetDecalDetail(level);
}
