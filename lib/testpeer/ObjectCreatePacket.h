#pragma once
#include <cstdint>

#include "testpeer/TestPeer.h"

class GameObject;

namespace testpeer {

// The create message of the object as the world server sends it: the type's
// index and the guid, then the object's state (its own, a clear child bit,
// the part after its children) written at the bit offset where the message
// carries it, since strings in the state align to the whole message's
// bytes.  The object is left as it was.
Bytes ObjectCreatePacket(GameObject& object, uint32_t typeIndex, uint16_t guid);

}  // namespace testpeer
