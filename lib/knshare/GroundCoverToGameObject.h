#pragma once
#include <cstdint>
#include <map>

#include "core/text/StringRef.h"

// While a map loads: the game-object type name that belongs to each placed
// map-object guid of the ground-cover lists.  One instance per process.
class GroundCoverToGameObject {
public:
    static GroundCoverToGameObject* GetInstance();
    static void DeleteInstance();

    GroundCoverToGameObject() = default;
    virtual ~GroundCoverToGameObject() = default;
    GroundCoverToGameObject(const GroundCoverToGameObject&) = delete;
    GroundCoverToGameObject& operator=(const GroundCoverToGameObject&) = delete;

    // False (the first name kept) when the guid is already in the map.
    bool Add(int32_t guid, StringRef typeName);
    // False, typeName untouched, when the guid is not in the map.
    bool Find(int32_t guid, StringRef& typeName) const;
    void Clear() { entries_.clear(); }

private:
    std::map<int32_t, StringRef> entries_;
};
