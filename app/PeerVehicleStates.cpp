#include "PeerVehicleStates.h"

#include <cstdio>
#include <string>

#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

void PeerVehicleStates::Step(const testpeer::TestPeer& peer, GameObjectManager* objects) {
    mSeen = peer.VisitWorldPacketsSince(mSeen, [&](const testpeer::Bytes& packet) {
        if (packet.empty() || packet[0] != VehicleStateMessage::kOpcode) {
            return;
        }
        KorvaneBitStream bytes(packet.data(), static_cast<uint32_t>(packet.size()));
        VehicleStateMessage state;
        state.ReadFrom(bytes);
        if (!state.IsValid()) {
            std::printf("The built-in world heard a vehicle state it could not read.\n");
            return;
        }
        const Vector3d at(state.mPosition[0], state.mPosition[1], state.mPosition[2]);
        const auto last = mReported.find(state.mObjectGuid);
        if (last != mReported.end() && (at - last->second).Length() < kReportDistance) {
            return;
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
    });
}
