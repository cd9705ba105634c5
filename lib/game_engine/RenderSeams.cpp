/*
 * Gives out one default object per render seam, built on the first call and shared by every later
 * caller, so the returned references stay valid until static destruction.
 */
#include "game_engine/RenderSeams.h"

namespace engine3d {

RenderOptions& NullRenderOptions() {
    static RenderOptions options;
    return options;
}
MeshRenderList& NullMeshRenderList() {
    static MeshRenderList list;
    return list;
}
LightFactory& NullLightFactory() {
    static LightFactory factory;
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

}  // namespace engine3d
