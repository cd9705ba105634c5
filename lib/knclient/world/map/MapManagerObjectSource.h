#pragma once
#include <functional>

#include "game_engine/EngineHandle.h"
#include "knclient/world/map/MapLoader.h"

class GameObject;
class GameObjectManager;
class LocalGuidFactoryInterface;
class MapManager;

// The map manager as the map loader sees it: the trees of the loaded map,
// the tiled map helper's script objects, and a hook through which the game
// session keeps the engine object of each created map object (the client
// object that holds it lives above this library).
class MapManagerObjectSource final : public MapObjectSource {
public:
    using HandleBinder = std::function<void(GameObject&, engine3d::E3DHandle)>;
    // Hands a handle to the coming creation of the guid's object.
    using CreationBinder = std::function<void(GameObjectManager&, uint16_t, engine3d::E3DHandle)>;

    // Without a binder the engine handles are not kept anywhere; without a
    // creation binder the objects get them only after they are made.
    explicit MapManagerObjectSource(const MapManager& manager, HandleBinder binder = {},
                                    CreationBinder creation = {});

    engine3d::E3DHandle GetGenericTree() const override;
    engine3d::E3DHandle GetObjectTree() const override;
    // Nothing without a loaded map's helper or without a guid allocator
    // (logged): every script object needs a fresh guid.
    void CreateScriptObjects(GameObjectManager& objects, LocalGuidFactoryInterface* guids) override;
    void SetObjectEngineHandle(GameObject& object, engine3d::E3DHandle handle) override;
    void ExpectObjectEngineHandle(GameObjectManager& objects, uint16_t guid,
                                  engine3d::E3DHandle handle) override;

private:
    const MapManager& manager_;
    HandleBinder binder_;
    CreationBinder creation_;
};
