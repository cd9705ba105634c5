#include "testpeer/ObjectCreatePacket.h"

#include <vector>

#include "core/BitStream.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/registry/GameObject.h"

namespace testpeer {

Bytes ObjectCreatePacket(GameObject& object, uint32_t typeIndex, uint16_t guid, bool detailed,
                         uint16_t parentGuid) {
    ObjectCreateMessage sent;
    ObjectCreateMessage header;
    for (ObjectCreateMessage* message : {&sent, &header}) {
        message->mClassId = typeIndex;
        message->mObjectGuid = guid;
        message->SetDetailed(detailed);
        if (const GameObject* parent = object.GetParent()) {
            message->SetParent(parentGuid != 0 ? parentGuid : parent->GetGuid(),
                               object.GetSlotIndex());
        }
    }
    header.Write();
    const uint32_t lead = static_cast<uint32_t>(header.GetStream().GetWritePosition()) % 8;
    BitStream shifted(4096);
    if (lead > 0) {
        shifted.WriteUInt32(0, lead);
    }
    // The object's children (a soldier's holsters and backpack) ride along.
    (void)object.WriteBodyToStream(shifted, detailed);
    if (lead > 0) {
        shifted.ReadUInt32(lead);
    }
    // The message takes its state as WriteBits bytes, whose last partial
    // byte holds its bits at the low end; ReadBits hands them over in that
    // form.  The stream's own buffer keeps them at the high end, and a state
    // that did not fill its last byte arrived with its final bits changed.
    const int bits = static_cast<int>(shifted.GetWritePosition() - shifted.GetReadPosition());
    std::vector<uint8_t> state(static_cast<size_t>(bits + 7) / 8, 0);
    shifted.ReadBits(state.data(), bits);
    sent.SetState(state, bits);
    return TestPeer::Serialise(sent);
}

}  // namespace testpeer
