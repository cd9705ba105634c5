#pragma once
#include <cstdint>
#include <vector>

class GameObject;
class GameObjectManager;
class LocalGuidFactoryInterface;
class MapContents;

// Makes the game objects of a loaded map: every placed record whose type
// name is a game-object type becomes an object under the map's running
// guid, which is also its map id.  Scenery of other types stays the
// engine's.  The placed list's guids are taken from the client's factory,
// so a client-made object never takes a map object's guid.
class MapObjectLoader {
public:
    MapObjectLoader(GameObjectManager& objects, LocalGuidFactoryInterface* guids)
        : mObjects(objects), mGuids(guids) {}

    // The first list: guids count up from 1 in file order (skipped records
    // keep their places).
    void LoadPlaced(const MapContents& contents);
    // The second list (ground cover) keeps the guids its records carry.
    void LoadGroundCover(const MapContents& contents);

    const std::vector<GameObject*>& GetCreated() const { return mCreated; }

private:
    void Create(const MapContents& contents, uint32_t index, bool placed, uint32_t guid,
                uint32_t mapId);

    GameObjectManager& mObjects;
    LocalGuidFactoryInterface* mGuids;
    std::vector<GameObject*> mCreated;
    uint32_t mCounter = 0;
};
