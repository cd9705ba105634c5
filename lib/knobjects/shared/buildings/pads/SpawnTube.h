#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class SpawnTubeProperties;

// A tube soldiers spawn from.  Once the map is loaded, a tube with flag 9
// answers for the damage of the nearest door.
class SpawnTube : public GameObjectKind<MapObject, ObjectClassId::SpawnTube> {
public:
    static constexpr float kDoorRadius = 10.0f;

    SpawnTube(SpawnTubeProperties* properties, uint16_t guid);
    ~SpawnTube() override;
    void ResolveProperties() override;
    // Waits for the map (Game_MapLoaded).
    bool PostCreate() override;
    // The record's "damageable".
    bool IsDamageableSelf() const override;

    SpawnTubeProperties* GetSpawnTubeProperties() const { return mSpawnTubeProperties; }

protected:
    void OnMapLoaded() override;

private:
    SpawnTubeProperties* mSpawnTubeProperties;
};
