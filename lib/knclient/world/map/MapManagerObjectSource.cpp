/*
 * Forwards the map loader's requests to the map manager, its tiled map helper and two optional
 * callbacks supplied at construction. The trees and the helper are asked from the manager at the
 * time of the call, so they follow the map it then holds. The manager is kept by reference and
 * must outlive this object.
 */
#include "knclient/world/map/MapManagerObjectSource.h"

#include <utility>

#include "core/diagnostics/Log.h"
#include "knclient/world/map/MapManager.h"
#include "knclient/world/map/TiledMapHelper.h"

MapManagerObjectSource::MapManagerObjectSource(const MapManager& manager, HandleBinder binder,
                                               CreationBinder creation)
    : manager_(manager), binder_(std::move(binder)), creation_(std::move(creation)) {}

engine3d::E3DHandle MapManagerObjectSource::GetGenericTree() const {
    return manager_.GetGenericTree();
}

engine3d::E3DHandle MapManagerObjectSource::GetObjectTree() const {
    return manager_.GetObjectTree();
}

void MapManagerObjectSource::CreateScriptObjects(GameObjectManager& objects,
                                                 LocalGuidFactoryInterface* guids) {
    TiledMapHelper* helper = manager_.GetTiledMapHelper();
    // A missing helper returns quietly and is tested first, so the error below is logged only when
    // there was a helper to ask.
    if (helper == nullptr) {
        return;
    }
    if (guids == nullptr) {
        klog::Error("MapManagerObjectSource", "CreateScriptObjects",
                    "No guid allocator: the map's script objects were not created");
        return;
    }
    helper->CreateScriptObjects(objects, *guids);
}

void MapManagerObjectSource::SetObjectEngineHandle(GameObject& object, engine3d::E3DHandle handle) {
    if (binder_) {
        binder_(object, handle);
    }
}

void MapManagerObjectSource::ExpectObjectEngineHandle(GameObjectManager& objects, uint16_t guid,
                                                      engine3d::E3DHandle handle) {
    if (creation_) {
        creation_(objects, guid, handle);
    }
}
