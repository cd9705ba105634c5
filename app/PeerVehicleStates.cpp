#include "PeerVehicleStates.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

void PeerVehicleStates::Step(const testpeer::TestPeer& peer, GameObjectManager* objects) {
    const std::vector<testpeer::Bytes>& received = peer.GetWorldPackets();
    const size_t dropped = peer.GetWorldPacketsDropped();
    // Packets the peer let go before this turn read them are past hearing.
    mSeen = std::max(mSeen, dropped);
    for (; mSeen < dropped + received.size(); ++mSeen) {
        const testpeer::Bytes& packet = received[mSeen - dropped];
        if (packet.empty() || packet[0] != VehicleStateMessage::kOpcode) {
            continue;
        }
        KorvaneBitStream bytes(packet.data(), static_cast<uint32_t>(packet.size()));
        VehicleStateMessage state;
        state.ReadFrom(bytes);
        if (!state.IsValid()) {
            std::printf("The built-in world heard a vehicle state it could not read.\n");
            continue;
        }
        const Vector3d at(state.mPosition[0], state.mPosition[1], state.mPosition[2]);
        const auto last = mReported.find(state.mObjectGuid);
        if (last != mReported.end() && (at - last->second).Length() < kReportDistance) {
            continue;
        }
        const GameObject* vehicle =
            objects != nullptr ? objects->GetObject(state.mObjectGuid) : nullptr;
        const std::string type = vehicle != nullptr && !vehicle->GetClassName().IsNull()
                                     ? vehicle->GetClassName().c_str()
                                     : "a vehicle it does not know";
        std::printf("The built-in world heard %s (guid %u) %s (%.1f, %.1f, %.1f).\n", type.c_str(),
                    static_cast<unsigned>(state.mObjectGuid),
                    last == mReported.end() ? "at" : "driven to", at.x, at.y, at.z);
        std::fflush(stdout);
        mReported[state.mObjectGuid] = at;
    }
}
