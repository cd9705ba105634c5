#include "testpeer/ObjectCreatePacket.h"

#include <vector>

#include "core/BitStream.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/registry/GameObject.h"

namespace testpeer {

Bytes ObjectCreatePacket(GameObject& object, uint32_t typeIndex, uint16_t guid, bool detailed) {
    ObjectCreateMessage sent;
    ObjectCreateMessage header;
    for (ObjectCreateMessage* message : {&sent, &header}) {
        message->mClassId = typeIndex;
        message->mObjectGuid = guid;
        message->SetDetailed(detailed);
    }
    header.Write();
    const uint32_t lead = static_cast<uint32_t>(header.GetStream().GetWritePosition()) % 8;
    BitStream shifted(4096);
    if (lead > 0) {
        shifted.WriteUInt32(0, lead);
    }
    // The object's children (a soldier's holsters and backpack) ride along.
    (void)object.WriteBodyToStream(shifted, detailed);
    BitStream state(4096);
    if (lead > 0) {
        shifted.ReadUInt32(lead);
    }
    while (shifted.GetReadPosition() < shifted.GetWritePosition()) {
        state.WriteUInt32(shifted.ReadUInt32(1), 1);
    }
    sent.SetState(std::vector<uint8_t>(state.GetData(), state.GetData() + state.GetBytesWritten()),
                  state.GetWritePosition());
    return TestPeer::Serialise(sent);
}

}  // namespace testpeer
