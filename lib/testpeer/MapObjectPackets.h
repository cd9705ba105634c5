#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "testpeer/TestPeer.h"

class GameObjectManager;
class StringRef;

namespace testpeer {

// One object of a map's contents as the world server announces it after the
// client's zone entry: its type, the guid the server gives it, where it
// stands and its create message.
struct MapObjectPacket {
    std::string type;
    uint16_t guid = 0;
    Vector3d position;
    Bytes packet;
};

// The create messages of the objects placed in "contents_<map>.mpo", guids
// counting up from firstGuid in the file's order.  Each object is made once
// from the manager's records as a model (with a guid of its own), written and
// let go again; a type the records do not know, or one that cannot be made,
// is skipped and named in `skipped`.  Empty when the contents file is
// missing or unreadable.
std::vector<MapObjectPacket> BuildMapObjectPackets(GameObjectManager& objects,
                                                   const std::string& mapName, uint16_t firstGuid,
                                                   std::vector<std::string>* skipped = nullptr);

// The state block a world server sends for a door the map made (its guid is
// the client's map loader's): the door's map-object part, then its open bit.
// Written from a model of the type (made under a guid of its own and let go
// again), so the block matches what the type's doors read.  Empty when the
// type is unknown or no door.
Bytes DoorStatePacket(GameObjectManager& objects, StringRef doorType, uint16_t guid, bool open);

}  // namespace testpeer
