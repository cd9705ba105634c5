#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/buildings/MapObject.h"

class SpawnPointProperties;

// A point where soldiers or vehicles appear.  One class serves two class ids
// (player spawn points and other spawn points); it is a kind of the id it
// was created with.  Its record lists the types spawned there and how.
class SpawnPoint : public MapObject {
public:
    static constexpr uint32_t kPlayerTypeId = ObjectClassId::PlayerSpawnPoint;
    static constexpr uint32_t kTypeId = ObjectClassId::SpawnPoint;

    SpawnPoint(SpawnPointProperties* properties, uint16_t guid);
    ~SpawnPoint() override;
    bool IsKindOf(uint32_t typeId) const override;
    void ResolveProperties() override;
    bool IsDamageableSelf() const override { return false; }

    SpawnPointProperties* GetSpawnPointProperties() const { return mSpawnPointProperties; }
    // The record's spawn type names by entry ("null" for entries not given);
    // empty without a record.
    const std::vector<StringRef>& GetSpawnTypes() const;
    int32_t GetSpawnDelay() const;
    int32_t GetSpawnMax() const;

private:
    SpawnPointProperties* mSpawnPointProperties;
};
