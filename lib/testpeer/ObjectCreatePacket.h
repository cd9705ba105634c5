#pragma once
#include <cstdint>

#include "testpeer/TestPeer.h"

class GameObject;

namespace testpeer {

// The create message of the object as the world server sends it: the type's
// index and the guid, then the object's state (its own, its children's
// blocks, the part after its children) written at the bit offset where the message
// carries it, since strings in the state align to the whole message's
// bytes.  The object is left as it was.  The detailed form (opcode 24) is
// the one a player gets of his own soldier: every slot, not only holsters.
// An object that has a parent is made in the parent's slot it holds, and its
// state carries no place of its own.  A parent standing in for another
// object (`parentGuid` not 0) names that object's guid instead of its own.
Bytes ObjectCreatePacket(GameObject& object, uint32_t typeIndex, uint16_t guid,
                         bool detailed = false, uint16_t parentGuid = 0);

}  // namespace testpeer
