/*
 * Supplies the shared do-nothing neighbours for a render core and the base performance monitor's
 * two actions. Each null object is a function-local static, made on first call, so callers share
 * one instance and start-up order does not matter.
 */
#include "game_engine/render/RenderSeams.h"

#include "core/diagnostics/Log.h"
#include "core/memory/MyMem.h"

namespace engine3d {

RenderOptions& NullRenderOptions() {
    static RenderOptions options;
    return options;
}
MeshRenderList& NullMeshRenderList() {
    static MeshRenderList list;
    return list;
}
LightLocator& NullLightLocator() {
    static LightLocator factory;
    return factory;
}
MaterialBinder& NullMaterialBinder() {
    static MaterialBinder binder;
    return binder;
}
AfterScenePass& NullAfterScenePass() {
    static AfterScenePass pass;
    return pass;
}
TextureResidency& NullTextureResidency() {
    static TextureResidency residency;
    return residency;
}

void PerformanceMonitorLink::ToggleLogging() {
    // Flips this bit alone; other state bits survive.
    state_ ^= kLoggingOn;
    klog::Info("PerformanceMonitor", "HandleKey", "%s",
               (state_ & kLoggingOn) != 0 ? "PerformanceMonitor: ON" : "PerformanceMonitor: OFF");
}

void PerformanceMonitorLink::WriteMemoryReport() {
    if (MyMem* mem = MyMem::Instance(); mem != nullptr) {
        mem->Report();
    }
}

}  // namespace engine3d
